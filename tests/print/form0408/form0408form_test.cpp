// Form 0408 in the shell: its preview window, its settings dialog and what
// the dialog changes in the preview and in control.ini.
#include "base/deployment.h"
#include "platform/messages.h"
#include "print/common/previewwindow.h"
#include "print/form0408/form0408form.h"
#include "print/form0408/settingsdialog.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace tokki::test {
namespace {

using print::form0408::Form0408;
using print::form0408::Form0408SettingsDialog;

// The tests work on the real preview window and settings dialog of the form, with printers and
// messages replaced by recording ones. A Fixture writes a survey file into a temporary folder,
// Create loads it through the shell, and a PreviewWindow is then built on that shell.
// WithSettingsDialog opens the dialog from the window and runs a test's steps inside it. Outcomes
// are read from the sheet's settings, the laid-out note lines and the page image, and from
// control.ini once the window has been closed.
const QString kLabel(print::kLabelMark);

// The order of the members matters. The shell is constructed from form, printers and the folder's
// path, so these are declared before it, and being destroyed in reverse order they also outlive
// it.
struct Fixture {
    explicit Fixture(const QStringList& lines = {HeaderLine(), ItemLine("0101", "麻痺がある。"),
                                                 ItemLine("0201", "移乗は見守り。")}) {
        // The shell member already exists when this body runs, so the printer names must be set
        // before Create is called, not before the shell is constructed.
        printers.names = {"Office", "Other"};
        printers.defaultName = "Office";
        dataPath = WriteSurveyFile(folder.file("r.txt"), lines);
    }
    bool Create() { return shell.Create(dataPath, LaunchToken(), {1280, 1024}); }
    // A new IniFile for each call, so a test holds no object opened before the window was closed.
    platform::IniFile ini() { return platform::IniFile(folder.file("control.ini")); }
    // Returns a copy of the laid-out lines. A list or count taken earlier therefore stays as it
    // was when the dialog lays the notes out again.
    QStringList Notes() { return form.sheet().NotesBox().LineData; }

    TempFolder folder;
    platform::RecordingPrinters printers;
    Form0408 form;
    print::PrintShell shell{form, printers, folder.path()};
    QString dataPath;
};

// The two ways out differ in effect: the close button takes over every value of the dialog, the
// title bar drops the values that wait for closing.
enum class Closing { CloseButton, TitleBar };

// Opens the settings with the preview's button, runs `inDialog` while the
// dialog is up, and closes it as told.
void WithSettingsDialog(print::PreviewWindow& window, Form0408& form,
                        const std::function<void(Form0408SettingsDialog&)>& inDialog,
                        Closing closing = Closing::CloseButton) {
    // Queued before the click below, because the click returns only after the dialog is closed;
    // the callback runs in the dialog's event loop. The lambda refers to this function's
    // parameters, so it depends on the click lasting that long.
    QTimer::singleShot(0, [&] {
        Form0408SettingsDialog* dialog = form.settingsDialog();
        // A failed ASSERT leaves only this lambda, not the test that called the helper.
        ASSERT_NE(dialog, nullptr);
        inDialog(*dialog);
        if (closing == Closing::CloseButton)
            dialog->closeButton->click();
        else
            dialog->reject(); // as the title bar's close button does
    });
    window.settingsButton->click();
}

TEST(Form0408FormTest, PreviewWindowAsTheFormHasIt) {
    Fixture f;
    // The sink stands before Create so that messages raised while the file is loaded are recorded
    // too.
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    // The title is checked before and after showing, since the form's own title is not there until
    // the window is shown.
    EXPECT_EQ(window.windowTitle(), "Form1");
    ASSERT_TRUE(test::ShowPreviewWithPrinter(window));
    EXPECT_EQ(window.windowTitle(), "0408様式 認定調査票（特記事項）プレビュー");
    EXPECT_EQ(window.size(), QSize(892, 701));
    EXPECT_TRUE(window.printerNameLabel->isVisible());
    EXPECT_EQ(window.printerNameLabel->text(), "Office");
    EXPECT_EQ(f.form.PrintJobTitle(), "Tokki");
    EXPECT_TRUE(sink.texts.isEmpty());
    window.close();
}

TEST(Form0408FormTest, DialogShowsOnlyTheFirstControlsUntilEnlarged) {
    Fixture f;
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    WithSettingsDialog(window, f.form, [&](Form0408SettingsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "印刷設定");
        EXPECT_EQ(dialog.size(), QSize(392, 257));
        EXPECT_FALSE(dialog.moreBelowLabel->isVisible());
        EXPECT_EQ(dialog.printerNameLabel->text(), "Office");
        // The dialog is 257 pixels high, so a control whose top is at 257 or more lies wholly
        // below its visible edge until the dialog is enlarged.
        for (QSpinBox* upDown :
             {dialog.frameWidthUpDown, dialog.xMagnificationUpDown, dialog.yMagnificationUpDown,
              dialog.xOffsetUpDown, dialog.yOffsetUpDown})
            EXPECT_GE(upDown->y(), 257) << upDown->objectName().toStdString();
        EXPECT_LE(dialog.groupGapCheckBox->geometry().bottom(), 257);
        // The magnifications read as the design shows them.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit1")->text(), "1,000");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit2")->text(), "5");
        EXPECT_TRUE(dialog.findChild<QLineEdit*>("Edit1")->isReadOnly());
        EXPECT_FALSE(dialog.findChild<QLineEdit*>("Edit4")->isReadOnly());
        // The calibration group at the design's places (edit and arrows).
        EXPECT_EQ(dialog.xMagnificationUpDown->geometry(), QRect(88, 296, 73, 22));
        EXPECT_EQ(dialog.xOffsetUpDown->geometry(), QRect(256, 296, 73, 22));
        EXPECT_EQ(dialog.yMagnificationUpDown->geometry(), QRect(88, 344, 73, 22));
        EXPECT_EQ(dialog.yOffsetUpDown->geometry(), QRect(256, 344, 73, 22));
        EXPECT_EQ(dialog.findChild<QLabel*>("Label11")->pos(), QPoint(240, 368));
        // Ranges of the controls.
        dialog.xMagnificationUpDown->setValue(2000);
        // QSpinBox pulls a value outside its range to the nearest limit, so the limit can be read
        // back: 2000 becomes 1030, 0 becomes 980 and 99 becomes 15.
        EXPECT_EQ(dialog.xMagnificationUpDown->value(), 1030);
        dialog.yMagnificationUpDown->setValue(0);
        EXPECT_EQ(dialog.yMagnificationUpDown->value(), 980);
        dialog.frameWidthUpDown->setValue(99);
        EXPECT_EQ(dialog.frameWidthUpDown->value(), 15);
    });
    window.close();
}

TEST(Form0408FormTest, Button3TakesEveryValueAndTheTitleBarDropsThem) {
    for (const Closing closing : {Closing::CloseButton, Closing::TitleBar}) {
        SCOPED_TRACE(closing == Closing::CloseButton ? "閉じる" : "title bar");
        // A new folder, form and shell for each way of closing, so nothing saved in the first pass
        // reaches the second.
        Fixture f;
        platform::RecordingMessageSink sink;
        ASSERT_TRUE(f.Create());
        {
            print::PreviewWindow window(f.shell);
            window.show();
            const QImage before = window.pageImage();
            WithSettingsDialog(
                window, f.form,
                [](Form0408SettingsDialog& dialog) {
                    dialog.frameWidthUpDown->setValue(9);
                    // Magnifications are entered in thousandths: 1030 is stored as 1.03 and 1010
                    // as 1.01.
                    dialog.xMagnificationUpDown->setValue(1030);
                    dialog.yMagnificationUpDown->setValue(1010);
                    // Offsets are entered in tenths: 10 is stored as 1.0 and -15 as -1.5.
                    dialog.xOffsetUpDown->setValue(10);
                    dialog.yOffsetUpDown->setValue(-15);
                    for (QCheckBox* box :
                         {dialog.printMunicipalCodeCheckBox, dialog.printInsuredNumberCheckBox,
                          dialog.printSurveyDateCheckBox, dialog.printHeadingsCheckBox,
                          dialog.groupGapCheckBox})
                        box->setChecked(false);
                },
                closing);
            const print::form0408::Settings& s = f.form.sheet().settings;
            if (closing == Closing::CloseButton) {
                EXPECT_EQ(s.FrameWidth, 9);
                EXPECT_DOUBLE_EQ(s.x_Bai, 1.03);
                EXPECT_DOUBLE_EQ(s.y_Bai, 1.01);
                EXPECT_DOUBLE_EQ(s.x_offset, 1.0);
                EXPECT_DOUBLE_EQ(s.y_offset, -1.5);
                EXPECT_FALSE(s.sw1 || s.sw2 || s.sw3 || s.sw4 || s.sw5);
                EXPECT_NE(window.pageImage(), before);
            } else {
                // No control.ini was written beforehand, so untouched settings equal a
                // default-constructed Settings.
                EXPECT_EQ(s, print::form0408::Settings{});
                EXPECT_EQ(window.pageImage(), before);
            }
            window.close();
        }
        // Read after the block above has closed and destroyed the window. The fallbacks, an empty
        // text and 0, match none of the expected values, so a key that was not written fails in
        // both passes.
        const platform::IniFile ini = f.ini();
        EXPECT_EQ(ini.ReadString("Print", "x_offset", ""),
                  closing == Closing::CloseButton ? "1" : "0");
        EXPECT_EQ(ini.ReadInteger("Waku", "Width", 0), closing == Closing::CloseButton ? 9 : 5);
    }
}

TEST(Form0408FormTest, GroupBordersStayOneEmptyLineThroughTheDialogAndGoWithSw5) {
    Fixture f;
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    // Item 0101 is labelled 1-1 and 0201 is labelled 2-1. The line between them holds only the
    // label mark: it is the empty line at the border of two groups.
    const QStringList marked{"1-1" + kLabel + "麻痺がある。", kLabel,
                             "2-1" + kLabel + "移乗は見守り。"};
    EXPECT_EQ(f.Notes(), marked);
    // The close button takes the values again even when none changed. A layout that added a border
    // to the one already there would give four lines instead of three after the first closing.
    for (int i = 0; i < 3; ++i) {
        WithSettingsDialog(window, f.form, [](Form0408SettingsDialog&) {});
        EXPECT_EQ(f.Notes(), marked) << "after closing " << i + 1 << " times";
    }
    WithSettingsDialog(window, f.form, [](Form0408SettingsDialog& dialog) {
        dialog.groupGapCheckBox->setChecked(false);
    });
    EXPECT_EQ(f.Notes(),
              (QStringList{"1-1" + kLabel + "麻痺がある。", "2-1" + kLabel + "移乗は見守り。"}));
    window.close();
}

TEST(Form0408FormTest, FontAndPrinterTakeEffectAtOnceAndTheLabelShowsThePrinterThatPrints) {
    // A note long enough that a larger font needs more lines.
    Fixture f({HeaderLine(), ItemLine("0101", QString(120, QChar(u'あ')))});
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    const qsizetype linesBefore = f.Notes().size();
    WithSettingsDialog(
        window, f.form,
        [&](Form0408SettingsDialog& dialog) {
            // The choosers are replaced by functions that answer at once; a real font or printer
            // dialog would wait for a user.
            dialog.chooseFont = [](const QFont&) {
                return std::optional<QFont>(QFont(QStringLiteral("IPAGothic"), 16));
            };
            dialog.notesFontButton->click();
            // The name kept is not the family picked: IPAGothic goes in and ＭＳ ゴシック is held, which
            // is also the name control.ini has at the end. The size is taken as picked.
            EXPECT_EQ(f.form.sheet().NotesBox().FontName, "ＭＳ ゴシック");
            EXPECT_EQ(f.form.sheet().NotesBox().FontSize, 16);
            dialog.choosePrinter = [] { return QStringLiteral("Other"); };
            dialog.changePrinterButton->click();
            EXPECT_EQ(dialog.printerNameLabel->text(), "Other");
            EXPECT_EQ(window.printerNameLabel->text(), "Other");
        },
        Closing::TitleBar);
    // Kept although the dialog was closed by its title bar.
    EXPECT_EQ(f.form.sheet().NotesBox().FontSize, 16);
    EXPECT_GT(f.Notes().size(), linesBefore);
    EXPECT_EQ(window.printerNameLabel->text(), "Other");
    EXPECT_EQ(f.shell.printerName(), "Other");
    window.printAllButton->click();
    // Stops the test before jobs[0] is read if nothing was printed.
    ASSERT_EQ(f.printers.jobs.size(), 1u);
    EXPECT_EQ(f.printers.jobs[0]->printerName, "Other");
    EXPECT_EQ(f.printers.jobs[0]->title, "Tokki");
    window.close();
    EXPECT_EQ(f.ini().ReadInteger("Bikou", "Size", 0), 16);
    EXPECT_EQ(f.ini().ReadString("Bikou", "Font", ""), "ＭＳ ゴシック");
}

TEST(Form0408FormTest, UnreadableLineShowsTheMessageAndKeepsTheNotesBefore) {
    Fixture f({HeaderLine(), ItemLine("0101", "読めた"),
               QStringLiteral("999995_0000000123-ab01  00読めない")});
    platform::RecordingMessageSink sink;
    // Create succeeds although the last line, with letters after its dash, cannot be read; the
    // failure shows only as a message.
    ASSERT_TRUE(f.Create());
    print::PreviewWindow window(f.shell);
    window.show();
    // Comparing the whole list also proves that the message came exactly once.
    EXPECT_EQ(sink.texts, QStringList{"印刷用データの読み込みに失敗しました。"});
    ASSERT_FALSE(f.Notes().isEmpty());
    EXPECT_EQ(f.Notes().first(), "1-1" + kLabel + "読めた");
    window.close();
}

} // namespace
} // namespace tokki::test
