// The form of 月影市 in the print shell: its settings window, the whole
// preparation again after it, and the settings written at close.
#include "base/deployment.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"
#include "print/tsukikage/settingsdialog.h"
#include "print/tsukikage/tsukikageform.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"
#include "tsukikagefixtures.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace tokki::test::tsukikage {
namespace {

using print::tsukikage::TsukikageSettings;

// A settings dialog with what it needs, without a preview window or a data file. The order of the
// members matters: the shell is built from the form, the printers and the folder, and the dialog
// from the settings and the shell. The dialog exists before the constructor's body selects a
// printer, so ShowCurrentSettings comes last to bring "PDF" into the label.
struct Dialog {
    Dialog() {
        printers.names = {"PDF", "Office"};
        printers.defaultName = "PDF";
        shell.SelectPrinter("PDF");
        dialog.ShowCurrentSettings();
    }
    TempFolder folder;
    platform::RecordingPrinters printers;
    print::tsukikage::TsukikageForm form;
    print::PrintShell shell{form, printers, folder.path()};
    TsukikageSettings settings;
    platform::RecordingMessageSink messages;
    print::tsukikage::TsukikageSettingsDialog dialog{settings, shell, nullptr};
};

TEST(TsukikageSettingsDialogTest, ControlsAndTheirValues) {
    Dialog d;
    d.settings.offsetYMm = 0;
    EXPECT_EQ(d.dialog.windowTitle(), "印刷設定");
    EXPECT_EQ(d.dialog.size(), QSize(402, 248));
    EXPECT_EQ(d.dialog.printerNameLabel->text(), "PDF");
    EXPECT_EQ(d.dialog.topMarginEdit->text(), "0");
    EXPECT_EQ(d.dialog.leftMarginEdit->text(), "0");
    EXPECT_EQ(d.dialog.generalSituationPenEdit->text(), "2");
    EXPECT_EQ(d.dialog.noteRulePenEdit->text(), "1");
    const struct {
        const char* name;
        QString text;
    } controls[] = {
        {"Button4", "プリンタの変更"},
        {"Button3", "閉じる"},
        {"Button1", "概況欄フォント変更"},
        {"Button2", "特記事項欄フォント変更"},
        {"Label6", "印刷位置の調整"},
        {"Label2", "上余白（-3で3mm狭くなる）"},
        {"Label3", "左余白（3で3mm広くなる）"},
        {"Label7", "罫線の太さの調整（印刷時のみ）"},
        {"Label8", "概況の枠"},
        {"Label9", "本文罫線"},
        {"Label10", "2が標準"},
        {"Label11", "1が標準"},
    };
    for (const auto& c : controls) {
        // Labels and buttons share no text method in QWidget, so the text is read as a Qt
        // property. The assertion stops the test at an absent control, which the next line would
        // dereference.
        QObject* control = d.dialog.findChild<QObject*>(c.name);
        ASSERT_TRUE(control) << c.name;
        EXPECT_EQ(control->property("text").toString(), c.text) << c.name;
    }
    EXPECT_EQ(d.dialog.topMarginEdit->geometry(), QRect(232, 78, 41, 21));
    EXPECT_EQ(d.dialog.notesFontButton->geometry(), QRect(16, 159, 145, 33));
}

// Starts from the default settings, so that a case states only what differs from them; a refused
// entry is expected to equal the defaults.
TsukikageSettings With(const std::function<void(TsukikageSettings&)>& change) {
    TsukikageSettings s;
    change(s);
    return s;
}

// Compares the four numbers that can be typed and leaves the fonts out. Exact comparison of the
// offsets works because values such as -3 and 1.5 have exact binary forms.
bool SameNumbers(const TsukikageSettings& a, const TsukikageSettings& b) {
    return a.offsetXMm == b.offsetXMm && a.offsetYMm == b.offsetYMm && a.lineGai == b.lineGai &&
           a.lineBun == b.lineBun;
}

// A fixed dialog, as the entry program's are: a title and a close box, no
// minimise or maximise, no resizing.
TEST(TsukikageSettingsDialogTest, IsAFixedDialog) {
    Dialog d;
    const Qt::WindowFlags flags = d.dialog.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Qt resizes a window only between these two sizes, so equal ones leave no other size.
    EXPECT_EQ(d.dialog.minimumSize(), d.dialog.maximumSize());
}

// Calls the four Take methods directly, without moving the focus. An accepted entry stays as
// typed, so "1,5" is still shown with its comma while 1.5 is stored. A refused one gives a
// message, the field returns to the stored value and the settings stay as they were. The pen
// widths refuse 0 and 2.5 but take 3.
TEST(TsukikageSettingsDialogTest, LeavingAFieldStoresItsValueOrRefusesIt) {
    const auto unchanged = [](TsukikageSettings&) {};
    const struct {
        const char* what;
        int field; // 1 to 4
        QString typed;
        QString shownAfter;
        QString message;
        TsukikageSettings expected;
    } cases[] = {
        {"top margin -3", 1, "-3", "-3", "", With([](auto& s) { s.offsetYMm = -3; })},
        {"left margin with a decimal comma", 2, "1,5", "1,5", "",
         With([](auto& s) { s.offsetXMm = 1.5; })},
        {"top margin not a number", 1, "abc", "0", print::tsukikage::OffsetRefusedMessage(),
         With(unchanged)},
        {"left margin empty", 2, "", "0", print::tsukikage::OffsetRefusedMessage(),
         With(unchanged)},
        {"frame pen 3", 3, "3", "3", "", With([](auto& s) { s.lineGai = 3; })},
        {"frame pen 0", 3, "0", "2", print::tsukikage::PenWidthRefusedMessage(), With(unchanged)},
        {"rule pen 2.5", 4, "2.5", "1", print::tsukikage::PenWidthRefusedMessage(),
         With(unchanged)},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so that no stored value or message of the case before is
        // counted.
        Dialog d;
        QLineEdit* edits[] = {d.dialog.topMarginEdit, d.dialog.leftMarginEdit,
                              d.dialog.generalSituationPenEdit, d.dialog.noteRulePenEdit};
        // In the same order as `edits`: field 3 picks generalSituationPenEdit and
        // TakeGeneralSituationPen, both at index 2. A field added to one array needs its partner
        // at the same place in the other.
        void (print::tsukikage::TsukikageSettingsDialog::*exits[])() = {
            &print::tsukikage::TsukikageSettingsDialog::TakeTopMargin,
            &print::tsukikage::TsukikageSettingsDialog::TakeLeftMargin,
            &print::tsukikage::TsukikageSettingsDialog::TakeGeneralSituationPen,
            &print::tsukikage::TsukikageSettingsDialog::TakeNoteRulePen};
        edits[c.field - 1]->setText(c.typed);
        (d.dialog.*exits[c.field - 1])();
        EXPECT_EQ(edits[c.field - 1]->text(), c.shownAfter) << c.what;
        // The whole list is compared, so a message shown twice fails as well as a missing one; an
        // empty `message` expects none.
        EXPECT_EQ(d.messages.texts, c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.what;
        EXPECT_TRUE(SameNumbers(d.settings, c.expected)) << c.what;
    }
}

TEST(TsukikageSettingsDialogTest, ClosingWhileTypingStoresTheField) {
    Dialog d;
    d.dialog.show();
    // The focus makes this the field being typed in. No Take method is called here, so the 3 can
    // reach the settings only through the closing.
    d.dialog.leftMarginEdit->setFocus();
    d.dialog.leftMarginEdit->setText("3");
    d.dialog.reject(); // the close box
    EXPECT_EQ(d.settings.offsetXMm, 3);
}

TEST(TsukikageSettingsDialogTest, FontsAndPrinter) {
    Dialog d;
    QFont offered;
    // Replaces the font window with a function that notes the font it was offered and answers at
    // once. The offered 10 points show that the choice starts from the current setting, and the 14
    // of the answer must then be stored.
    d.dialog.chooseFont = [&offered](const QFont& initial) -> std::optional<QFont> {
        offered = initial;
        QFont font(QStringLiteral("IPAMincho"));
        font.setPointSize(14);
        return font;
    };
    d.dialog.ChangeNotesFont();
    EXPECT_EQ(offered.pointSize(), 10);
    EXPECT_EQ(d.settings.bunFontName, "ＭＳ 明朝") << "kept under the system's name";
    EXPECT_EQ(d.settings.bunFontSize, 14);
    EXPECT_EQ(d.settings.gaiFontName, "ＭＳ Ｐゴシック") << "the other font stays";
    // The same function is still in place and answers 14 points again, this time for the other
    // font.
    d.dialog.ChangeGeneralSituationFont();
    EXPECT_EQ(d.settings.gaiFontSize, 14);

    // A cancelled dialog changes nothing.
    d.dialog.chooseFont = [](const QFont&) -> std::optional<QFont> { return std::nullopt; };
    // Set apart from the 14 chosen before, so that storing the earlier choice again would show.
    d.settings.bunFontSize = 10;
    d.dialog.ChangeNotesFont();
    EXPECT_EQ(d.settings.bunFontSize, 10);

    d.dialog.choosePrinter = [] { return QStringLiteral("Office"); };
    d.dialog.SelectPrinter();
    EXPECT_EQ(d.shell.printerName(), "Office");
    EXPECT_EQ(d.dialog.printerNameLabel->text(), "Office");
    // An empty name means that no printer was chosen; the one selected before stays.
    d.dialog.choosePrinter = [] { return QString(); };
    d.dialog.SelectPrinter();
    EXPECT_EQ(d.shell.printerName(), "Office");
}

// A shell with a temporary folder holding one data file and an empty Gaikyo folder. The
// constructor only writes files and names the printers; loading waits for Create, so a test can
// first write control.ini or replace the data file.
struct FormFixture {
    FormFixture() {
        printers.names = {"PDF", "Office"};
        printers.defaultName = "PDF";
        EXPECT_TRUE(QDir().mkpath(folder.file("NinteiData/Gaikyo")));
        QStringList record{kRecord.Header()};
        // 60 notes of a line each at 10 points, two lines each at 16.
        for (int i = 1; i <= 60; ++i)
            record << ItemLine("0101", QStringLiteral("特記事項%1、").arg(i) + Kanji(30));
        dataPath = WriteSurveyFile(folder.file("NinteiData/999995_0000000123.txt"), record);
    }
    bool Create() { return shell.Create(dataPath, LaunchToken(), QSize(1280, 1024)); }
    platform::IniFile ini() { return platform::IniFile(folder.file("control.ini")); }
    // The texts of page `page` as the preview draws it.
    std::vector<Row> PageRows(int page) {
        // One target serves for drawing and for converting back to mm, so the positions in the
        // rows are in the scale of the preview.
        platform::RecordingCanvas canvas(96);
        form.DrawPage(page, canvas, shell.PreviewTarget());
        return Rows(canvas, shell.PreviewTarget());
    }

    TempFolder folder;
    platform::RecordingPrinters printers;
    print::tsukikage::TsukikageForm form;
    print::PrintShell shell{form, printers, folder.path()};
    QString dataPath;
};

// Opens the settings with the preview's button and runs `inDialog` while the
// window is up; it is closed with its "閉じる" afterwards.
void WithSettingsDialog(
    print::PreviewWindow& window, print::tsukikage::TsukikageForm& form,
    const std::function<void(print::tsukikage::TsukikageSettingsDialog&)>& inDialog) {
    // Queued before the click, because the click returns only when the settings window has closed;
    // the event loop running meanwhile fires the timer. That wait also keeps the captured
    // references valid.
    QTimer::singleShot(0, [&] {
        print::tsukikage::TsukikageSettingsDialog* dialog = form.settingsDialog();
        ASSERT_NE(dialog, nullptr);
        inDialog(*dialog);
        dialog->closeButton->click();
    });
    window.settingsButton->click();
}

TEST(TsukikageFormTest, ThePreviewWindowAndTheDefaultsWithoutControlIni) {
    FormFixture f;
    // In place before Create, so that messages from loading and the first preparation are recorded
    // too.
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    const TsukikageSettings& s = f.form.sheet().Settings;
    EXPECT_EQ(s.bunFontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(s.gaiFontSize, 10);
    EXPECT_EQ(s.lineGai, 2);
    print::PreviewWindow window(f.shell);
    window.show();
    EXPECT_EQ(window.size(), QSize(892, 701));
    EXPECT_EQ(window.windowTitle(), "月影市様式 認定調査票（特記事項）プレビュー");
    EXPECT_EQ(window.closeButton->geometry(), QRect(816, 4, 57, 33));
    EXPECT_EQ(window.pageScrollBox->geometry(), QRect(0, 49, 892, 652));
    // At 5.3 mm a line the 60 notes alone take 318 mm, more than the 251 mm of a full page, so one
    // page cannot hold them.
    EXPECT_EQ(f.shell.PageCount, 2);
    EXPECT_TRUE(FindRow(f.PageRows(1), "1 / 2"));
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join("|").toStdString();
    window.close();
}

TEST(TsukikageFormTest, AfterTheSettingsTheWholePreparationRunsAgain) {
    FormFixture f;
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    {
        // The window has its own block, so it is closed and gone before control.ini is read below.
        print::PreviewWindow window(f.shell);
        window.show();
        ASSERT_EQ(f.shell.PageCount, 2);
        // Leaves page 1 first; otherwise a preparation that went back to the first page would go
        // unnoticed.
        window.nextPageButton->click();
        ASSERT_EQ(f.shell.CurrentPage, 2);
        WithSettingsDialog(window, f.form, [](print::tsukikage::TsukikageSettingsDialog& dialog) {
            EXPECT_EQ(dialog.printerNameLabel->text(), "PDF");
            // At 16 points the 60 notes become 120 lines. Even at 5.3 mm each these take 636 mm,
            // more than two pages of 251 mm.
            dialog.chooseFont = [](const QFont&) {
                QFont font(QStringLiteral("IPAPGothic"));
                font.setPointSize(16);
                return std::optional<QFont>(font);
            };
            dialog.notesFontButton->click();
            dialog.topMarginEdit->setText("-3");
            // setText does not count as leaving the field in Qt, so that step is called by hand.
            dialog.TakeTopMargin();
            dialog.choosePrinter = [] { return QStringLiteral("Office"); };
            dialog.changePrinterButton->click();
        });
        // The notes broken again at 16 points: more pages, the page kept.
        EXPECT_GT(f.shell.PageCount, 2);
        EXPECT_EQ(f.shell.CurrentPage, 2);
        EXPECT_EQ(f.shell.printerName(), "Office");
        const std::vector<Row> rows = f.PageRows(2);
        const Row* number = FindRow(rows, QStringLiteral("2 / %1").arg(f.shell.PageCount));
        ASSERT_TRUE(number);
        // The page number moves from 13.5 to 10.5 mm. The tolerance of 0.3 mm is just over one
        // pixel at 96 dpi, 0.26 mm.
        EXPECT_NEAR(number->y, 13.5 - 3.0, 0.3) << "the top margin 3 mm narrower";

        // Nothing is written before the window closes; then all ten keys.
        EXPECT_FALSE(QFile::exists(f.folder.file("control.ini")));
        window.close();
    }
    platform::IniFile ini = f.ini();
    // Includes values this test did not touch, such as the general situation's font and the pens:
    // defaults are written as well.
    const char* keys[][2] = {{"PrintForm", "Top"}, {"PrintForm", "Left"}, {"GaiFont", "Name"},
                             {"GaiFont", "Size"},  {"BunFont", "Name"},   {"BunFont", "Size"},
                             {"PrintOffset", "X"}, {"PrintOffset", "Y"},  {"Line", "Gai"},
                             {"Line", "Bun"}};
    for (const auto& k : keys)
        EXPECT_TRUE(ini.ValueExists(k[0], k[1])) << k[0] << " " << k[1];
    EXPECT_EQ(ini.ReadString("BunFont", "Name", ""), "ＭＳ Ｐゴシック");
    EXPECT_EQ(ini.ReadInteger("BunFont", "Size", 0), 16);
    // Read as text to check the written form, "-3" without decimals.
    EXPECT_EQ(ini.ReadString("PrintOffset", "Y", ""), "-3");
}

TEST(TsukikageFormTest, APageBeyondTheNewCountShowsHeaderTitleAndFooter) {
    FormFixture f;
    platform::RecordingMessageSink sink;
    // Written before Create, so the form starts at 16 points with more than two pages and the
    // dialog can then reduce them.
    platform::IniFile(f.folder.file("control.ini")).WriteInteger("BunFont", "Size", 16);
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    // Kept from before the change: it tells the loop where to stop and later serves as a page
    // number beyond the new count.
    const int before = f.shell.PageCount;
    ASSERT_GT(before, 2);
    while (f.shell.CurrentPage < before)
        window.nextPageButton->click();
    WithSettingsDialog(window, f.form, [](print::tsukikage::TsukikageSettingsDialog& dialog) {
        dialog.chooseFont = [](const QFont&) {
            QFont font(QStringLiteral("IPAPGothic"));
            font.setPointSize(10);
            return std::optional<QFont>(font);
        };
        dialog.notesFontButton->click();
    });
    EXPECT_EQ(f.shell.PageCount, 2);
    // The window moves to the new last page, with no page after it.
    EXPECT_EQ(f.shell.CurrentPage, 2);
    EXPECT_EQ(window.pageNumberLabel->text(), "2");
    EXPECT_FALSE(window.nextPageButton->isEnabled());
    // A page beyond the count, drawn all the same, is the empty sheet.
    const std::vector<Row> rows = f.PageRows(before);
    // The footer shows the page asked for over the new count: page 4 would read "4 / 2".
    EXPECT_TRUE(FindRow(rows, QStringLiteral("%1 / 2").arg(before)));
    EXPECT_TRUE(FindRow(rows, "認定調査票(特記事項)"));
    EXPECT_EQ(rows.size(), 10u) << "eight header texts, the title and the footer";
    window.close();
}

TEST(TsukikageFormTest, OneMessageForLinesThatCannotBeRead) {
    FormFixture f;
    // Replaces the 60 notes before anything is loaded. Two labels have letters, one in its first
    // half and one in its second, between two readable lines.
    WriteSurveyFile(f.dataPath, {kRecord.Header(), ItemLine("0101", "前"), ItemLine("ab01", "x"),
                                 ItemLine("01cd", "y"), ItemLine("0202", "後")});
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    // A second preparation, as after the settings window. Two bad lines and two runs still give a
    // single message, and the readable notes on both sides of the bad lines remain.
    f.shell.Prepare();
    EXPECT_EQ(sink.texts, QStringList{"印刷用データの読み込みに失敗しました。"});
    EXPECT_EQ(f.form.sheet().Data.notes.size(), 2);
}

// A general-situation file that cannot be read is named with the reason;
// the data file is not blamed and every note is printed.
TEST(TsukikageFormTest, AnUnreadableGeneralSituationIsNamedAndTheNotesPrinted) {
    const struct {
        const char* what;
        bool folder; // a folder in the file's place, else a file too large
    } cases[] = {{"a folder in its place", true}, {"a 5 MB file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormFixture f;
        // The general situation has the data file's name, in the Gaikyo folder beside it.
        const QString general = f.folder.file("NinteiData/Gaikyo/999995_0000000123.txt");
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(general));
        } else {
            WriteBytes(general, QByteArray(5 * 1024 * 1024, 'a'));
        }
        platform::RecordingMessageSink sink;
        ASSERT_TRUE(f.Create());
        f.shell.Prepare();
        // One message although Prepare ran again. The assertion guards the reads of texts[0]
        // below.
        ASSERT_EQ(sink.texts.size(), 1);
        EXPECT_TRUE(sink.texts[0].startsWith("概況のファイルを読み込めませんでした。"))
            << sink.texts[0].toStdString();
        EXPECT_TRUE(sink.texts[0].contains(general)) << sink.texts[0].toStdString();
        EXPECT_EQ(f.form.sheet().Data.notes.size(), 60);
        EXPECT_TRUE(f.form.sheet().GeneralSituationLines.isEmpty());
    }
}

} // namespace
} // namespace tokki::test::tsukikage
