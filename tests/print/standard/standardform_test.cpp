// stdprint's form in the shell: its settings in control.ini and its dialog.
#include "base/deployment.h"
#include "platform/messages.h"
#include "platform/printerchoice.h"
#include "print/common/previewwindow.h"
#include "print/standard/settingsdialog.h"
#include "print/standard/standardform.h"
#include "print/standard/standardsettings.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

struct StdFixture {
    StdFixture() {
        printers.names = {"Office", "Other"};
        printers.defaultName = "Office";
        dataPath = WriteSurveyFile(folder.file("r.txt"),
                                   {HeaderLine("20190501"), ItemLine("0101", "麻痺がある。")});
    }
    bool Create() { return shell.Create(dataPath, LaunchToken(), {874, 630}, {1280, 1024}); }
    platform::IniFile ini() { return platform::IniFile(folder.file("control.ini")); }

    TempFolder folder;
    platform::RecordingPrinters printers;
    print::standard::StandardForm form;
    print::PrintShell shell{form, printers, folder.path()};
    QString dataPath;
};

// Opens the settings with the preview's button and runs `inDialog` while the
// dialog is up; the dialog is closed afterwards.
void WithSettingsDialog(
    print::PreviewWindow& window, print::standard::StandardForm& form,
    const std::function<void(print::standard::StandardSettingsDialog&)>& inDialog) {
    QTimer::singleShot(0, [&] {
        print::standard::StandardSettingsDialog* dialog = form.settingsDialog();
        ASSERT_NE(dialog, nullptr);
        inDialog(*dialog);
        dialog->closeButton->click();
    });
    window.settingsButton->click();
}

TEST(StandardSettingsTest, DefaultsAndALongFontNameCutTo31Bytes) {
    TempFolder folder;
    platform::IniFile ini(folder.file("control.ini"));
    print::RBoxAry box;
    print::standard::LoadSettings(ini, box);
    EXPECT_EQ(box.FontSize, 10);
    EXPECT_EQ(box.FontName, "ＭＳ Ｐ明朝");
    EXPECT_FALSE(print::standard::ReadEraSwitch(ini));

    const QString longName = QStringLiteral("とても長い名前のフォントファミリー名です");
    ini.WriteString("Bikou", "Font", longName);
    ini.WriteInteger("Bikou", "Size", 12);
    print::standard::LoadSettings(ini, box);
    EXPECT_EQ(box.FontName, longName.left(15));
    EXPECT_EQ(box.FontSize, 12);
    print::standard::SaveSettings(ini, box);
    EXPECT_EQ(ini.ReadString("Bikou", "Font", ""), longName.left(15));
}

TEST(StandardFormTest, FontChosenInTheDialogIsFaceAndSizeOnlyAndStartsTheNextProgram) {
    StdFixture f;
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    {
        print::PreviewWindow window(f.shell);
        window.show();
        EXPECT_EQ(window.windowTitle(), "標準様式 認定調査票（特記事項）プレビュー");
        const double tabBefore = f.form.sheet().NotesBox().TabLength;
        WithSettingsDialog(window, f.form, [&](print::standard::StandardSettingsDialog& dialog) {
            EXPECT_EQ(dialog.printerNameLabel->text(), "Office");
            EXPECT_EQ(dialog.fontNameLabel->text(), "ＭＳ Ｐ明朝");
            dialog.chooseFont = [](const QFont&) {
                QFont bold(QStringLiteral("IPAGothic"), 14);
                bold.setBold(true);
                bold.setItalic(true);
                return std::optional<QFont>(bold);
            };
            dialog.notesFontButton->click();
            // The face under the name the other programs read.
            EXPECT_EQ(dialog.fontNameLabel->text(), "ＭＳ ゴシック");
            EXPECT_EQ(dialog.fontSizeLabel->text(), "14");
        });
        const print::RBoxAry& box = f.form.sheet().NotesBox();
        EXPECT_EQ(box.FontName, "ＭＳ ゴシック");
        EXPECT_EQ(box.FontSize, 14);
        EXPECT_GT(box.TabLength, tabBefore); // laid out again with the new font

        platform::RecordingCanvas canvas(96);
        f.form.DrawPage(1, canvas, f.shell.PreviewTarget());
        bool sawNote = false;
        for (const auto& c : canvas.calls) {
            if (c.text == "麻") {
                sawNote = true;
                EXPECT_EQ(c.fontName, "ＭＳ ゴシック");
                EXPECT_EQ(c.fontSize, 14);
                EXPECT_EQ(c.styles, platform::FontStyles{});
            }
        }
        EXPECT_TRUE(sawNote);
        window.close();
    }
    // The next print program that reads [Bikou] starts with that font.
    print::standard::StandardForm next;
    next.SetupBoxes();
    next.LoadSettings(f.ini());
    EXPECT_EQ(next.sheet().NotesBox().FontName, "ＭＳ ゴシック");
    EXPECT_EQ(next.sheet().NotesBox().FontSize, 14);
    EXPECT_TRUE(sink.texts.isEmpty());
}

// A printer whose printable area begins 12 pt in from the sheet's corner (a
// PostScript driver's margins): its canvas starts there, so every call of
// the sheet lies 100 device pixels (12 pt at 600 dpi) up and left of where
// a printer without margins has it, and the ink lands where the preview
// and the PDF file put it.
TEST(StandardFormTest, OnPaperEveryPositionCountsFromTheSheetsCorner) {
    const auto printedSheets = [](QPointF physicalOffsetMm) {
        StdFixture f;
        f.printers.physicalOffsetMm = physicalOffsetMm;
        f.dataPath = WriteSurveyFile(f.folder.file("r.txt"),
                                     RecordLines(30, QStringLiteral("日常生活では左手を使う。")));
        platform::RecordingMessageSink sink;
        EXPECT_TRUE(f.Create());
        f.shell.Prepare();
        EXPECT_EQ(f.shell.PrintPages(1, f.shell.PageCount),
                  print::PrintShell::PrintOutcome::Printed);
        std::vector<std::vector<platform::RecordingCanvas::Call>> sheets;
        for (const auto& sheet : f.printers.jobs.at(0)->sheets)
            sheets.push_back(sheet->calls);
        return sheets;
    };
    const auto flat = printedSheets({});
    const auto withMargins = printedSheets({12 * 25.4 / 72, 12 * 25.4 / 72});
    ASSERT_EQ(withMargins.size(), flat.size());
    ASSERT_GE(flat.size(), 2u);
    for (size_t s = 0; s < flat.size(); ++s) {
        ASSERT_EQ(withMargins[s].size(), flat[s].size());
        for (size_t i = 0; i < flat[s].size(); ++i) {
            const auto& a = flat[s][i];
            const auto& b = withMargins[s][i];
            SCOPED_TRACE(
                QStringLiteral("sheet %1, call %2 %3").arg(s).arg(i).arg(a.text).toStdString());
            EXPECT_EQ(b.text, a.text);
            const QPoint shift(100, 100);
            switch (a.kind) {
            case platform::RecordingCanvas::Kind::Line:
                EXPECT_EQ(QPoint(b.x2, b.y2), QPoint(a.x2, a.y2) - shift);
                [[fallthrough]];
            case platform::RecordingCanvas::Kind::Text:
                EXPECT_EQ(QPoint(b.x, b.y), QPoint(a.x, a.y) - shift);
                break;
            default:
                EXPECT_EQ(b.rect, a.rect.translated(-shift));
            }
        }
    }
}

TEST(StandardFormTest, EraSwitchShowsAtOnceIsStoredAndIsUsedFromTheStart) {
    StdFixture f;
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    EXPECT_FALSE(f.form.sheet().EraDate);
    const QImage plain = window.pageImage();
    WithSettingsDialog(window, f.form, [&](print::standard::StandardSettingsDialog& dialog) {
        EXPECT_FALSE(dialog.eraDateCheckBox->isChecked());
        dialog.eraDateCheckBox->click();
        EXPECT_TRUE(f.form.sheet().EraDate);
        // The header date of the preview changed before the dialog closed.
        EXPECT_NE(window.pageImage(), plain);
        platform::RecordingPrinterChoice choice;
        choice.answers = {std::nullopt, QStringLiteral("Other")};
        dialog.changePrinterButton->click(); // cancelled: nothing changes
        EXPECT_EQ(dialog.printerNameLabel->text(), "Office");
        EXPECT_EQ(f.shell.printerName(), "Office");
        dialog.changePrinterButton->click();
        ASSERT_EQ(choice.offers.size(), 2u); // the one printer choice dialog
        EXPECT_EQ(choice.offers[0].current, "Office");
        EXPECT_EQ(choice.offers[0].names, f.printers.names);
        EXPECT_EQ(dialog.printerNameLabel->text(), "Other");
        // The preview's printer label follows at once.
        EXPECT_EQ(window.printerNameLabel->text(), "Other");
        // The dialog stands in the middle of the preview window.
        const QPoint offCentre = dialog.frameGeometry().center() - window.frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2);
    });
    EXPECT_TRUE(f.ini().ReadBool("Reki", "SW", false));
    EXPECT_EQ(window.printerNameLabel->text(), "Other");
    EXPECT_EQ(f.shell.printerName(), "Other");

    platform::RecordingCanvas canvas(96);
    f.form.DrawPage(1, canvas, f.shell.PreviewTarget());
    EXPECT_EQ(canvas.Texts().value(0), "調査日 令和01年05月01日");

    // Closing the dialog without touching the box writes its state again;
    // a new run takes the stored switch from the start.
    WithSettingsDialog(window, f.form, [](print::standard::StandardSettingsDialog&) {});
    EXPECT_TRUE(f.ini().ReadBool("Reki", "SW", false));
    print::standard::StandardForm next;
    next.SetupBoxes();
    next.LoadSettings(f.ini());
    EXPECT_TRUE(next.sheet().EraDate);
}

TEST(StandardFormTest, ASizeChangeKeepsTheFontNameTheOtherProgramsRead) {
    StdFixture f;
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    {
        print::PreviewWindow window(f.shell);
        window.show();
        WithSettingsDialog(window, f.form, [&](print::standard::StandardSettingsDialog& dialog) {
            // The dialog offers the substitute face; the user changes the size.
            dialog.chooseFont = [](const QFont& initial) {
                QFont font = initial;
                font.setPointSize(12);
                return std::optional<QFont>(font);
            };
            dialog.notesFontButton->click();
            EXPECT_EQ(dialog.fontNameLabel->text(), "ＭＳ Ｐ明朝");
            EXPECT_EQ(dialog.fontSizeLabel->text(), "12");
        });
        window.close();
    }
    EXPECT_EQ(f.ini().ReadString("Bikou", "Font", ""), "ＭＳ Ｐ明朝");
    EXPECT_EQ(f.ini().ReadInteger("Bikou", "Size", 0), 12);
}

TEST(StandardFormTest, TheShellKeepsTheWindowPositionAndMeasuresTheLayout) {
    StdFixture f;
    WriteBytes(f.folder.file("control.ini"), "[PrintForm]\r\nTop=15\r\nLeft=25\r\n");
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    {
        print::PreviewWindow window(f.shell);
        window.show();
        EXPECT_EQ(window.pos(), QPoint(25, 15));
        EXPECT_EQ(window.size(), QSize(874, 630));
        // The layout was measured with the shell's one measurer.
        EXPECT_EQ(f.shell.measurer().FontName(), "ＭＳ Ｐ明朝");
        window.move(30, 40);
        window.close();
    }
    EXPECT_EQ(f.ini().ReadInteger("PrintForm", "Top", 0), 40);
    EXPECT_EQ(f.ini().ReadInteger("PrintForm", "Left", 0), 30);
    EXPECT_EQ(f.ini().ReadString("Bikou", "Font", ""), "ＭＳ Ｐ明朝");
}

TEST(StandardFormTest, AFontThatShortensTheRecordShowsItsNewLastPage) {
    StdFixture f;
    // A long record: about 75 pages in the default 10 points.
    const QString text = QString(1900, QChar(u'あ'));
    QStringList record{HeaderLine()};
    for (int i = 0; i < 88; ++i)
        record << ItemLine(QStringLiteral("01%1").arg(1 + i % 2, 2, 10, QLatin1Char('0')), text);
    WriteSurveyFile(f.dataPath, record);
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    const int before = f.shell.PageCount;
    ASSERT_GE(before, 70);
    while (window.nextPageButton->isEnabled())
        window.nextPageButton->click();
    ASSERT_EQ(f.shell.CurrentPage, before);

    WithSettingsDialog(window, f.form, [](print::standard::StandardSettingsDialog& dialog) {
        dialog.chooseFont = [](const QFont&) {
            return std::optional<QFont>(QFont(QStringLiteral("IPAPMincho"), 6));
        };
        dialog.notesFontButton->click();
    });
    const int after = f.shell.PageCount;
    ASSERT_LT(after, before);
    // The preview, its page number and the page header agree on the new
    // last page, and 前のページ goes back from there.
    EXPECT_EQ(f.shell.CurrentPage, after);
    EXPECT_EQ(window.pageNumberLabel->text(), QString::number(after));
    EXPECT_FALSE(window.nextPageButton->isEnabled());
    EXPECT_TRUE(window.previousPageButton->isEnabled());
    platform::RecordingCanvas canvas(96);
    f.form.DrawPage(f.shell.CurrentPage, canvas, f.shell.PreviewTarget());
    QStringList texts;
    for (const auto& c : canvas.calls)
        texts << c.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("%1/%1 ページ").arg(after)));
    EXPECT_TRUE(texts.contains(QStringLiteral("あ"))) << "the last page shows notes";
    window.previousPageButton->click();
    EXPECT_EQ(f.shell.CurrentPage, after - 1);
    EXPECT_EQ(window.pageNumberLabel->text(), QString::number(after - 1));
    EXPECT_TRUE(window.nextPageButton->isEnabled());
    window.close();
}

TEST(StandardFormTest, ReadFailureLeavesOutTheLineItCannotRead) {
    StdFixture f;
    WriteSurveyFile(f.dataPath, {HeaderLine(), ItemLine("0101", "残る。"), ItemLine("0x02", "x"),
                                 ItemLine("0103", "続く。")});
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    f.shell.Prepare();
    EXPECT_EQ(sink.texts, QStringList{"印刷用データの読み込みに失敗しました。"});
    const QStringList& lines = f.form.sheet().NotesBox().LineData;
    EXPECT_TRUE(lines.contains(QStringLiteral("(1-1)") + print::kLabelMark + "残る。"));
    // The line with letters in its item code is left out; the note after it
    // is read.
    EXPECT_TRUE(lines.contains(QStringLiteral("(1-3)") + print::kLabelMark + "続く。"));
    EXPECT_EQ(lines.size(), 9); // the two notes and seven group marks
}

} // namespace
} // namespace tokki::test
