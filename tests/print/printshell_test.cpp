/*
 * Runs the argument parser, the start checks and the preview window inside the test process, with
 * printers and messages recorded instead of real. The start tests hand RunPrintProgram a callback
 * that notes whether a window would have been shown, then compare the exit code and the messages.
 * The window tests go through a ShellFixture: Create takes its data file, a PreviewWindow is put
 * on the shell, and button clicks drive the shell, the form and the recorded jobs. The message
 * sink is passed to nothing, so it must exist before anything reports.
 */
#include "base/deployment.h"
#include "platform/messages.h"
#include "platform/singleinstance.h"
#include "print/common/marks.h"
#include "print/common/previewwindow.h"
#include "print/common/printprogram.h"
#include "printfixtures.h"
#include "testform.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QApplication>
#include <QFontDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using platform::RecordingMessageSink;
using platform::RecordingPrinters;

const QString kTokenMessage = QStringLiteral("不正なプログラムからコールされました。終了します。");
const QString kMissingMessage =
    QStringLiteral("読み込む対象のデータが見つかりません。\r\n終了します。");
const QString kPrinted = QStringLiteral("認定調査票（特記事項）が印刷されました。");

// A shell on a record of `notes` notes (two a page), with one printer.
struct ShellFixture {
    explicit ShellFixture(int notes = 5) {
        printers.names = {"Office", "Other"};
        printers.defaultName = "Office";
        dataPath = WriteSurveyFile(folder.file("r.txt"), RecordLines(notes, "所見"));
    }
    // Kept apart from the constructor so that a test can change the printers or rewrite the data
    // file first. The sizes are the window's and the screen's.
    bool Create() { return shell.Create(dataPath, LaunchToken(), {874, 630}, {1280, 1024}); }

    // Members are built in this order, so the folder, the printers and the form exist before the
    // shell that is given them, and outlive it.
    TempFolder folder;
    RecordingPrinters printers;
    TestForm form;
    print::PrintShell shell{form, printers, folder.path()};
    QString dataPath;
};

TEST(PrintProgramTest, ParsesTheTwoArgumentsAndTheBatchOptions) {
    const print::PrintProgramArgs a =
        print::ParsePrintArguments({"/a b/r.txt", "tok", "--pdf", "/o/x.pdf", "--print"});
    EXPECT_EQ(a.dataPath, "/a b/r.txt");
    EXPECT_EQ(a.token, "tok");
    EXPECT_EQ(a.pdfPath, "/o/x.pdf");
    EXPECT_TRUE(a.print);
    EXPECT_TRUE(a.batch());
    EXPECT_FALSE(print::ParsePrintArguments({"r", "t"}).batch());
    // An option without its file name is reported through the error text of the parsed arguments.
    EXPECT_FALSE(print::ParsePrintArguments({"r", "t", "--pdf"}).error.isEmpty());
}

TEST(PrintProgramTest, TheApplicationIsTitledForMessagesAndSpeaksJapaneseInQtsDialogs) {
    print::SetUpPrintApplication();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "特記事項印刷");
    const QFontDialog fontDialog;
    // Without a translator translate() hands back the source text, and this line would still pass;
    // the comparison with the English title after it is what shows that a translation is loaded.
    EXPECT_EQ(fontDialog.windowTitle(), QCoreApplication::translate("QFontDialog", "Select Font"));
    EXPECT_NE(fontDialog.windowTitle(), "Select Font");
}

TEST(PrintProgramTest, ASecondPrintProgramIsRefused) {
    TempFolder folder;
    // Held under the same title and folder that RunPrintProgram is given, as if another print
    // program were running. Token and data file are good, so the lock alone causes the refusal.
    platform::SingleInstanceLock running(print::PrintApplicationTitle(), folder.path());
    ASSERT_TRUE(running.TryLock());

    RecordingMessageSink sink;
    RecordingPrinters printers;
    TestForm form;
    bool windowShown = false;
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(1, "x"));
    const int code =
        print::RunPrintProgram(print::ParsePrintArguments({data, LaunchToken()}), form, printers,
                               folder.path(), folder.path(), [&](print::PrintShell&) {
                                   windowShown = true;
                                   return 0;
                               });
    EXPECT_EQ(code, print::kExitRefused);
    EXPECT_EQ(sink.texts, QStringList{"既に起動しています。"});
    EXPECT_FALSE(windowShown);
}

TEST(PrintProgramTest, RefusedStartsShowTheirMessagesInOrderAndLeaveControlIniAlone) {
    // The token and the data file are both checked: with both wrong, both messages appear, the
    // token's first.
    struct Case {
        bool goodToken;
        bool fileExists;
        QStringList messages;
    } cases[] = {
        {false, false, {kTokenMessage, kMissingMessage}},
        {false, true, {kTokenMessage}},
        {true, false, {kMissingMessage}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const QByteArray ini = "[PrintForm]\r\nTop=5\r\nLeft=7\r\n";
        WriteBytes(folder.file("control.ini"), ini);
        const QString data = folder.file("r.txt");
        if (c.fileExists)
            WriteSurveyFile(data, RecordLines(1, "x"));
        RecordingMessageSink sink;
        RecordingPrinters printers;
        TestForm form;
        bool windowShown = false;
        const int code = print::RunPrintProgram(
            print::ParsePrintArguments({data, c.goodToken ? LaunchToken() : "000000000000"}), form,
            printers, folder.path(), folder.path(), [&](print::PrintShell&) {
                windowShown = true;
                return 0;
            });
        EXPECT_EQ(code, print::kExitRefused);
        EXPECT_EQ(sink.texts, c.messages);
        EXPECT_FALSE(windowShown);
        // A refused start must not reach the form or save a window position, so control.ini has to
        // stay the same byte for byte.
        EXPECT_EQ(form.prepareCount, 0);
        EXPECT_EQ(ReadBytes(folder.file("control.ini")), ini);
    }
}

// One page is the edge case: both buttons start enabled there too, and a click on next cannot
// leave page 1 but still disables the button.
TEST(PreviewWindowTest, NavigationDisablesAButtonOnlyWhenItsClickReachesTheEnd) {
    for (int pages : {1, 3}) {
        ShellFixture f(pages * 2);
        RecordingMessageSink sink;
        ASSERT_TRUE(f.Create());
        print::PreviewWindow window(f.shell);
        window.show();
        ASSERT_EQ(f.shell.PageCount, pages);
        EXPECT_EQ(window.windowTitle(), "テスト様式 プレビュー");
        EXPECT_TRUE(window.previousPageButton->isEnabled());
        EXPECT_TRUE(window.nextPageButton->isEnabled());

        // For three pages this makes four clicks, of which two turn a page. click() on a disabled
        // button does nothing, so the rest must leave the last page in place.
        for (int click = 0; click < pages + 1; ++click)
            window.nextPageButton->click();
        EXPECT_EQ(f.shell.CurrentPage, pages);
        EXPECT_EQ(window.pageNumberLabel->text(), QString::number(pages));
        EXPECT_FALSE(window.nextPageButton->isEnabled());
        EXPECT_TRUE(window.previousPageButton->isEnabled());

        // Going back takes pages - 1 turns. The one click more must not pass page 1, and with a
        // single page it is the click that disables the button.
        for (int click = 0; click < pages; ++click)
            window.previousPageButton->click();
        EXPECT_EQ(f.shell.CurrentPage, 1);
        EXPECT_EQ(window.pageNumberLabel->text(), "1");
        EXPECT_FALSE(window.previousPageButton->isEnabled());
        EXPECT_TRUE(window.nextPageButton->isEnabled());
        EXPECT_TRUE(sink.texts.isEmpty());
        window.hide();
    }
}

TEST(PreviewWindowTest, PrintingSendsOneJobOfTheRightSheets) {
    // With two notes a page, 6 notes make 3 sheets and 1 note makes 1. The last case turns to page
    // 2 and sends that page only.
    struct Case {
        int notes;
        bool allPages;
        int currentPage;
        QStringList pageTexts; // the page number drawn on each sheet
    } cases[] = {
        {6, true, 1, {"1 ページ", "2 ページ", "3 ページ"}},
        {1, true, 1, {"1 ページ"}},
        {6, false, 2, {"2 ページ"}},
    };
    for (const Case& c : cases) {
        ShellFixture f(c.notes);
        RecordingMessageSink sink;
        ASSERT_TRUE(f.Create());
        print::PreviewWindow window(f.shell);
        window.show();
        for (int p = 1; p < c.currentPage; ++p)
            window.nextPageButton->click();
        (c.allPages ? window.printAllButton : window.printPageButton)->click();

        ASSERT_EQ(f.printers.jobs.size(), 1u);
        const auto& job = *f.printers.jobs[0];
        EXPECT_EQ(job.printerName, "Office");
        EXPECT_EQ(job.title, "Tokki");
        EXPECT_TRUE(job.ended);
        // Has to be an ASSERT: the loop indexes pageTexts by sheet number, and surplus sheets
        // would read past its end.
        ASSERT_EQ(job.sheets.size(), static_cast<size_t>(c.pageTexts.size()));
        for (size_t s = 0; s < job.sheets.size(); ++s)
            EXPECT_EQ(job.sheets[s]->Texts().value(0), c.pageTexts[static_cast<qsizetype>(s)]);
        // Drawn at the printer's resolution: 20 mm at 600 dpi.
        EXPECT_EQ(job.sheets[0]->calls[0].x, 472);
        EXPECT_EQ(sink.texts, QStringList{kPrinted});
        window.hide();
    }
}

TEST(PreviewWindowTest, AFailedJobIsReportedAndNotConfirmed) {
    ShellFixture f;
    // Makes the recorded printers turn the job down with this text. The list compared has exactly
    // one entry, so a confirmation after the failure would fail the test too.
    f.printers.refuseWith = "プリンタ「Office」への印刷に失敗しました。";
    RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    window.printAllButton->click();
    EXPECT_EQ(sink.texts, QStringList{f.printers.refuseWith});
}

// Three things can set off the lookup: the first page being shown, a print click or the settings
// button. Whichever comes first, the later ones use the answer already there, so defaultAsked ends
// at 1.
TEST(PreviewWindowTest, TheDefaultPrinterIsAskedForOnceAfterTheFirstPageOrWhenNeededSooner) {
    enum class First { Paint, PrintButton, SettingsButton };
    for (const First first : {First::Paint, First::PrintButton, First::SettingsButton}) {
        SCOPED_TRACE(static_cast<int>(first));
        ShellFixture f;
        RecordingMessageSink sink;
        ASSERT_TRUE(f.Create());
        QString printerInDialog;
        // The name is read from inside the dialog's hook, since it has to be known before the
        // dialog opens.
        f.form.onSettings = [&](print::PrintShell& shell) {
            printerInDialog = shell.printerName();
            return print::AfterSettings::Keep;
        };
        print::PreviewWindow window(f.shell);
        window.show();
        // The page is there before the printing system was asked anything.
        EXPECT_FALSE(window.pageImage().isNull());
        EXPECT_EQ(f.printers.defaultAsked, 0);
        EXPECT_TRUE(window.printerNameLabel->text().isEmpty());
        switch (first) {
        case First::Paint:
            break;
        case First::PrintButton:
            window.printPageButton->click();
            ASSERT_EQ(f.printers.jobs.size(), 1u);
            EXPECT_EQ(f.printers.jobs[0]->printerName, "Office");
            break;
        case First::SettingsButton:
            window.settingsButton->click();
            EXPECT_EQ(printerInDialog, "Office");
            break;
        }
        // In the two button cases the printer is already known here; the wait, the page turn and
        // the repaint must not ask again.
        ASSERT_TRUE(ShowPreviewWithPrinter(window));
        window.nextPageButton->click();
        window.repaint();
        EXPECT_EQ(f.printers.defaultAsked, 1);
        EXPECT_EQ(window.printerNameLabel->text(), "Office");
    }
}

TEST(PreviewWindowTest, WithoutAPrinterThePagesGoToAChosenPdfFile) {
    ShellFixture f(4);
    f.printers.names.clear();
    f.printers.defaultName.clear();
    RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    ASSERT_TRUE(test::ShowPreviewWithPrinter(window));
    EXPECT_TRUE(window.printerNameLabel->text().contains("PDF"));

    // The callback takes the place of a file dialog. An empty path sends no job and shows neither
    // a failure nor a confirmation.
    window.choosePdfPath = [] { return QString(); }; // cancelled
    window.printAllButton->click();
    EXPECT_TRUE(f.printers.jobs.empty());
    EXPECT_TRUE(sink.texts.isEmpty());

    window.choosePdfPath = [] { return QStringLiteral("/tmp/x.pdf"); };
    window.printAllButton->click();
    ASSERT_EQ(f.printers.jobs.size(), 1u);
    EXPECT_EQ(f.printers.jobs[0]->pdfPath, "/tmp/x.pdf");
    EXPECT_EQ(f.printers.jobs[0]->sheets.size(), 2u);
    EXPECT_EQ(sink.texts, QStringList{kPrinted});
}

// Page 3 of 3 is open when the settings cut the record to one page, so the current page must come
// down from 3 to 1, while the printer picked in the dialog survives the new preparation.
TEST(PreviewWindowTest, SettingsKeepThePageThatStillExistsAndTheChosenPrinter) {
    ShellFixture f(6);
    RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    window.nextPageButton->click();
    window.nextPageButton->click();
    ASSERT_EQ(f.shell.CurrentPage, 3);

    // The dialog picks another printer, and the record now has one page.
    f.form.onSettings = [&](print::PrintShell& shell) {
        shell.SelectPrinter("Other");
        WriteSurveyFile(f.dataPath, RecordLines(1, "x"));
        return print::AfterSettings::PrepareAgain;
    };
    window.settingsButton->click();
    EXPECT_EQ(f.form.settingsShown, 1);
    // One preparation from the opening and one for PrepareAgain, which reads the rewritten file.
    EXPECT_EQ(f.form.prepareCount, 2);
    EXPECT_EQ(f.shell.PageCount, 1);
    // The page the layout no longer has is not shown: its new last page is.
    EXPECT_EQ(f.shell.CurrentPage, 1);
    EXPECT_EQ(window.pageNumberLabel->text(), "1");
    EXPECT_FALSE(window.nextPageButton->isEnabled());
    EXPECT_EQ(window.printerNameLabel->text(), "Other");

    window.printPageButton->click();
    ASSERT_EQ(f.printers.jobs.size(), 1u);
    EXPECT_EQ(f.printers.jobs[0]->printerName, "Other");
    EXPECT_EQ(f.printers.jobs[0]->sheets[0]->Texts(),
              (QStringList{"1 ページ", "(1-1)" + QString(print::kLabelMark) + "x1"}));
}

TEST(PreviewWindowTest, ClosingSavesThePositionAndAReadFailureShowsItsMessage) {
    ShellFixture f;
    // Replaces the fixture's file before Create. The second item's number, 01x1, makes the reading
    // fail, while the note before it is kept, so notes.size() is 1.
    WriteSurveyFile(f.dataPath, {HeaderLine(), ItemLine("0101", "a"), ItemLine("01x1", "b")});
    RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    {
        print::PreviewWindow window(f.shell);
        window.show();
        EXPECT_EQ(sink.texts, QStringList{"印刷用データの読み込みに失敗しました。"});
        EXPECT_EQ(f.form.data.notes.size(), 1);
        window.move(40, 60);
        window.closeButton->click();
        EXPECT_FALSE(window.isVisible());
    }
    platform::IniFile ini(f.folder.file("control.ini"));
    EXPECT_TRUE(ini.ValueExists("PrintForm", "Top"));
    EXPECT_TRUE(ini.ValueExists("PrintForm", "Left"));
}

} // namespace
} // namespace tokki::test

namespace tokki::test {
namespace {

TEST(PreviewWindowTest, AFormMayLayItselfOutAfterItsSettings) {
    ShellFixture f(6);
    RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    ASSERT_EQ(f.form.prepareCount, 1);
    // Six notes give three pages, so a count of 7 can only come from the form's new layout.
    f.form.relaidPages = 7;
    f.form.onSettings = [](print::PrintShell&) { return print::AfterSettings::LayOutAgain; };
    window.settingsButton->click();
    EXPECT_EQ(f.form.prepareCount, 1); // the data file is not read again
    EXPECT_EQ(f.form.relayOuts, 1);
    EXPECT_EQ(f.shell.PageCount, 7);
}

// One wheel step is an angle delta of 120. Three steps down move 3 x 16 = 48 pixels, and one step
// up brings the bar back to 48 - 16 = 32.
TEST(PreviewWindowTest, EachWheelStepScrolls16Pixels) {
    ShellFixture f;
    RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    QScrollBar* bar = window.pageScrollBox->verticalScrollBar();
    // With a shorter range the bar could stop at its end and the steps could not be measured.
    ASSERT_GT(bar->maximum(), 100);
    // The pixel delta stays null so that the angle delta counts. The event goes to the viewport,
    // where a scroll area takes its wheel events from.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.pageScrollBox->viewport(), &event);
    };
    wheel(-120 * 3); // three steps down
    EXPECT_EQ(bar->value(), 48);
    wheel(120);
    EXPECT_EQ(bar->value(), 32);
}

} // namespace
} // namespace tokki::test
