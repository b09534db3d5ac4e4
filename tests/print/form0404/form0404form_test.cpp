// Form 0404 in the print shell: its preview window, the settings read at
// the start, its settings dialog and the layout after it, printing.
#include "base/deployment.h"
#include "form0404_fixture.h"
#include "platform/messages.h"
#include "print/common/previewwindow.h"
#include "print/form0404/form0404form.h"
#include "print/form0404/settingsdialog.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace tokki::test {
namespace {

// The record of insured number 0000123456.
const SurveyFileLines kRecord{QStringLiteral("0000123456"), QStringLiteral("20240401")};

// A form in its print shell, over a temporary folder that holds the data file and, when given,
// control.ini. Both files are written in the constructor, so they are there before Create starts
// the shell. The shell is built from the form, the printers and the folder path, so it has to stay
// declared after them.
struct Fixture {
    explicit Fixture(const QStringList& lines, const QStringList& ini = {}) {
        // Two printers, so that a test can change from the default to another one.
        printers.names = {"Office", "Other"};
        printers.defaultName = "Office";
        dataPath = WriteSurveyFile(folder.file("r.txt"), lines);
        if (!ini.isEmpty())
            WriteSurveyFile(folder.file("control.ini"), ini);
    }
    bool Create() { return shell.Create(dataPath, LaunchToken(), {1280, 1024}); }
    platform::IniFile ini() { return platform::IniFile(folder.file("control.ini")); }
    // The note characters drawn in the first row of box g on the page.
    QString FirstRow(int g, int page) {
        // The page is drawn on a recording canvas and filtered by position: text in the notes'
        // font size, right of the box's left edge and within the first row of 6.375 mm. The group
        // numbers printed left of the box fall out by their x.
        platform::RecordingCanvas canvas(96);
        form.DrawPage(page, canvas, shell.PreviewTarget());
        const print::RBoxAry& box = form.sheet().Boxes[g];
        const double pxPerMm = 96 / 25.4;
        QString row;
        for (const auto& c : canvas.calls)
            if (c.kind == platform::RecordingCanvas::Kind::Text && c.fontSize == box.FontSize &&
                c.x > box.Left * pxPerMm && c.y > box.Top * pxPerMm &&
                c.y < (box.Top + 6.375) * pxPerMm)
                row += c.text;
        return row;
    }

    TempFolder folder;
    platform::RecordingPrinters printers;
    print::form0404::Form0404 form;
    print::PrintShell shell{form, printers, folder.path()};
    QString dataPath;
};

// Opens the settings with the preview's button, runs `inDialog` while the
// dialog is up, then closes it with "閉じる" or by its title bar.
void WithSettingsDialog(
    print::PreviewWindow& window, print::form0404::Form0404& form,
    const std::function<void(print::form0404::Form0404SettingsDialog&)>& inDialog, bool byButton) {
    // Queued before the click below, because that click returns only when the dialog has closed.
    // The timer then fires in the dialog's own event loop, while the locals captured by reference
    // still exist.
    QTimer::singleShot(0, [&] {
        print::form0404::Form0404SettingsDialog* dialog = form.settingsDialog();
        // A failed ASSERT leaves only this lambda; the calling test goes on.
        ASSERT_NE(dialog, nullptr);
        inDialog(*dialog);
        if (byButton)
            dialog->closeButton->click();
        else
            dialog->close();
    });
    window.settingsButton->click();
}

TEST(Form0404Window, PreviewWindowAndPrinting) {
    QStringList lines{kRecord.Header()};
    // Six one-line notes, items 0101 to 0106, in a box with four rows: two are left over for a
    // second page.
    for (int i = 1; i <= 6; ++i)
        lines << kRecord.Item(QStringLiteral("01%1").arg(i, 2, 10, QLatin1Char('0')), "短い記述");
    Fixture f(lines);
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    // Showing the window replaces this short title with the full one checked next.
    EXPECT_EQ(window.windowTitle(), "0404");
    window.show();
    EXPECT_EQ(window.windowTitle(), "0404様式 認定調査票（概況調査/特記事項）プレビュー");
    EXPECT_EQ(window.size(), QSize(892, 701));
    EXPECT_TRUE(window.printerCaptionLabel->isHidden());
    EXPECT_TRUE(window.printerNameLabel->isHidden());
    EXPECT_EQ(window.printAllButton->geometry(), QRect(8, 4, 89, 33));
    EXPECT_EQ(window.printPageButton->geometry(), QRect(112, 4, 89, 33));
    EXPECT_EQ(window.previousPageButton->geometry(), QRect(328, 4, 73, 33));
    EXPECT_EQ(window.pageNumberLabel->pos(), QPoint(408, 10));
    EXPECT_EQ(window.nextPageButton->geometry(), QRect(424, 4, 73, 33));
    EXPECT_EQ(window.settingsButton->geometry(), QRect(624, 4, 97, 33));
    EXPECT_EQ(window.closeButton->geometry(), QRect(816, 4, 57, 33));
    EXPECT_EQ(f.shell.PageCount, 2);
    EXPECT_EQ(window.pageCountLabel->text(), "2");

    // One job without a title of its own; the frames as wide as the
    // setting, the dotted rules 1 pixel.
    window.printAllButton->click();
    // Asserted and not just expected, because the first job is read right after.
    ASSERT_EQ(f.printers.jobs.size(), 1u);
    const auto& job = *f.printers.jobs[0];
    EXPECT_EQ(job.title, "");
    ASSERT_EQ(job.sheets.size(), 2u);
    int frames = 0;
    // The second sheet is examined, so the frames are shown to be drawn in full on a continuation
    // page too.
    for (const auto& c : job.sheets[1]->calls) {
        if (c.kind == platform::RecordingCanvas::Kind::Rectangle) {
            // 5 is the width in force without a control.ini.
            EXPECT_EQ(c.penWidth, 5);
            ++frames;
        }
        if (c.kind == platform::RecordingCanvas::Kind::Line) {
            EXPECT_EQ(c.penWidth, 1);
        }
    }
    EXPECT_EQ(frames, 74);
    EXPECT_TRUE(sink.texts.contains("認定調査票（特記事項）が印刷されました。"));
    window.close();
}

TEST(Form0404Window, ReadingFailureIsShownAndEmptyLinesBeepOnceWhenLaidOut) {
    // The first note ends in a line break and so leaves an empty line behind it; the last line has
    // letters where the item number belongs and cannot be read.
    Fixture f({kRecord.Header(), kRecord.Item("0101", "昼[改行]"), kRecord.Item("0102", "夕"),
               QStringLiteral("999995_0000123456-ab01  00後")});
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    f.shell.Prepare();
    EXPECT_EQ(sink.texts, QStringList{"印刷用データの読み込みに失敗しました。"});
    EXPECT_EQ(sink.beeps, 1);
    // The first note's text, its empty line and the second note take three of the four rows.
    EXPECT_EQ(f.shell.PageCount, 1);
    // Drawing twice must add no beep, since the beep belongs to laying out and not to drawing.
    f.shell.RenderPreviewPage(1);
    f.shell.RenderPreviewPage(1);
    EXPECT_EQ(sink.beeps, 1);
    EXPECT_EQ(f.FirstRow(1, 1), "昼");
}

// Images drawn on the insured number's row.
int InsuredDigitsDrawn(Fixture& f) {
    // Digit images sit 1 mm below the top of their cells, so those of the row at 19.7 mm are found
    // at 20.7 mm. The municipal code is on the same row but starts at 41.2 mm, and the limit of
    // 111 mm leaves it out.
    platform::RecordingCanvas canvas(96);
    f.form.DrawPage(1, canvas, f.shell.PreviewTarget());
    const double pxPerMm = 96 / 25.4;
    int n = 0;
    for (const auto& c : canvas.calls)
        if (c.kind == platform::RecordingCanvas::Kind::Image &&
            std::abs(c.rect.top() / pxPerMm - 20.7) < 0.3 && c.rect.left() / pxPerMm > 111)
            ++n;
    return n;
}

TEST(Form0404Window, NoLeadingZerosFromControlIniOnTheFirstPreview) {
    // The number 0000123456 has four leading zeros, so with the switch set six of its ten digits
    // are drawn. The second fixture has no control.ini and shows that all ten are drawn by
    // default.
    Fixture f({kRecord.Header()}, {"[UserNumber]", "NonZero=1"});
    ASSERT_TRUE(f.Create());
    f.shell.Prepare();
    EXPECT_EQ(InsuredDigitsDrawn(f), 6);

    Fixture plain({kRecord.Header()});
    ASSERT_TRUE(plain.Create());
    plain.shell.Prepare();
    EXPECT_EQ(InsuredDigitsDrawn(plain), 10);
}

TEST(Form0404Dialog, LineWidthTakenOnlyByTheCloseButton) {
    Fixture f({kRecord.Header()});
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    // Twelve clicks up from 5 would reach 17, so the limit of 15 is met on the way. The check for
    // 5 at the start also proves, on the second opening, that closing by the title bar dropped the
    // value.
    const auto toFifteen = [](print::form0404::Form0404SettingsDialog& dialog) {
        EXPECT_EQ(dialog.lineWidthEdit->text(), "5");
        for (int i = 0; i < 12; ++i)
            dialog.lineWidthUpDown->upButton()->click();
        EXPECT_EQ(dialog.lineWidthEdit->text(), "15"); // at most 15
        EXPECT_EQ(dialog.lineWidthUpDown->position(), 15);
    };
    WithSettingsDialog(window, f.form, toFifteen, false);
    EXPECT_EQ(f.form.sheet().FrameWidth, 5);
    WithSettingsDialog(window, f.form, toFifteen, true);
    EXPECT_EQ(f.form.sheet().FrameWidth, 15);
    // The line width changes nothing in the preview.
    const QImage preview = window.pageImage();
    // Set past the dialog to a clearly different width, so that an equal picture means the preview
    // ignores it. It goes back to 15 before the window closes, as the saved value is checked
    // afterwards.
    f.form.sheet().FrameWidth = 1;
    window.RenderCurrentPage();
    EXPECT_EQ(window.pageImage(), preview);
    f.form.sheet().FrameWidth = 15;
    window.close();
    EXPECT_EQ(f.ini().ReadString("Waku", "Width", ""), "15");
}

TEST(Form0404Dialog, FontPrinterAndSwitchesActAtOnceAndTheTextsAreLaidOutAgain) {
    // A note in every group one character longer than four lines at 11
    // points: five lines, four at 9.
    Sheet0404 probe;
    probe.Load({kRecord0404.Header(), kRecord0404.Item("0101", QString(300, QChar(u'あ')))});
    // The length of a full line is measured, not fixed, so the test follows the font's real
    // widths. Were it 37 characters, each note would have 4 × 37 + 1 = 149, which puts one
    // character in a fifth line and so on page 2.
    const qsizetype perLine = probe.Lines(1)[1].size();
    QStringList lines{kRecord.Header()};
    for (int g = 1; g <= 7; ++g)
        lines << kRecord.Item(QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0')) + "01",
                              QString(4 * perLine + 1, QChar(u'あ')));
    Fixture f(lines);
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    ASSERT_EQ(f.shell.PageCount, 2);
    // The first rows at the old size, compared after the font change: a smaller font must fit more
    // characters.
    std::vector<qsizetype> before;
    for (int g = 1; g <= 7; ++g)
        before.push_back(f.FirstRow(g, 1).size());
    // Page 2 is shown on purpose, so that the shrinking to one page later removes the page in
    // view.
    window.nextPageButton->click();
    ASSERT_EQ(f.shell.CurrentPage, 2);
    // The data file is not read again after the dialog.
    ASSERT_TRUE(QFile::remove(f.dataPath));

    WithSettingsDialog(
        window, f.form,
        [&](print::form0404::Form0404SettingsDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "印刷設定");
            EXPECT_EQ(dialog.printerNameEdit->text(), "Office");
            EXPECT_TRUE(dialog.pageLabelCheckBox->isChecked());
            EXPECT_FALSE(dialog.blankLeadingZerosCheckBox->isChecked());
            EXPECT_EQ(dialog.pageLabelCheckBox->text(), "0404 の横にページ番号を印刷する");
            EXPECT_EQ(dialog.blankLeadingZerosCheckBox->text(), "対象者番号の先行０を表示しない");
            // Each switch is checked right after its click, while the dialog is still open: unlike
            // the line width, it does not wait for the close button.
            dialog.pageLabelCheckBox->click();
            EXPECT_FALSE(f.form.sheet().PageNumberSwitch);
            dialog.blankLeadingZerosCheckBox->click();
            EXPECT_TRUE(f.form.sheet().NoLeadingZeros);

            // The choosers are replaced by functions, so no further dialog opens. An empty name
            // stands for a cancelled printer choice, an empty optional for a cancelled font
            // choice.
            dialog.choosePrinter = [] { return QStringLiteral("Other"); };
            dialog.changePrinterButton->click();
            EXPECT_EQ(dialog.printerNameEdit->text(), "Other");
            dialog.choosePrinter = [] { return QString(); }; // cancelled
            dialog.changePrinterButton->click();
            EXPECT_EQ(dialog.printerNameEdit->text(), "Other");

            dialog.chooseFont = [](const QFont&) { return std::optional<QFont>(); };
            dialog.notesFontButton->click();
            EXPECT_EQ(f.form.sheet().Boxes[7].FontSize, 11);
            // The font is offered in bold, but only its face and size may reach the boxes; their
            // styles are checked to be empty below.
            dialog.chooseFont = [](const QFont&) {
                QFont bold(QStringLiteral("IPAPGothic"), 9);
                bold.setBold(true);
                return std::optional<QFont>(bold);
            };
            dialog.notesFontButton->click();
        },
        true);

    EXPECT_EQ(f.shell.printerName(), "Other");
    for (int g = 1; g <= 7; ++g) {
        const print::RBoxAry& box = f.form.sheet().Boxes[g];
        // The chosen substitute face is stored under the name of the system font it stands for.
        EXPECT_EQ(box.FontName, "ＭＳ Ｐゴシック");
        EXPECT_EQ(box.FontSize, 9);
        EXPECT_EQ(box.FontStyles, platform::FontStyles{});
        EXPECT_GT(f.FirstRow(g, 1).size(), before[g - 1]) << g;
    }
    EXPECT_EQ(f.shell.PageCount, 1);
    EXPECT_EQ(window.pageCountLabel->text(), "1");
    // The page shown is past the new count: the new last page is shown,
    // with no page after it.
    EXPECT_EQ(f.shell.CurrentPage, 1);
    EXPECT_EQ(window.pageNumberLabel->text(), "1");
    EXPECT_NE(f.FirstRow(1, 1), "");
    EXPECT_FALSE(window.nextPageButton->isEnabled());
    // With the data file gone, a second reading would have reported a failure here; the new layout
    // comes from the record already held.
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join('\n').toStdString();
    window.close();

    const platform::IniFile ini = f.ini();
    // Read only after the window has closed. The leading zero switch is under the same section and
    // key that a new start reads it from.
    EXPECT_EQ(ini.ReadString("Tokki", "Size", ""), "9");
    EXPECT_EQ(ini.ReadString("Tokki", "Font", ""), "ＭＳ Ｐゴシック");
    EXPECT_EQ(ini.ReadString("Page", "SW", ""), "0");
    EXPECT_EQ(ini.ReadString("UserNumber", "NonZero", ""), "1");
}

} // namespace
} // namespace tokki::test
