// The preview window of the 星見市 form: the general-situation editor over
// the page, its file, the settings dialog and what is written at closing.
#include "base/deployment.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/textfile.h"
#include "print/common/previewwindow.h"
#include "print/hoshimi/hoshimiform.h"
#include "print/hoshimi/settingsdialog.h"
#include "printfixtures.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tokki::test {
namespace {

using platform::RecordingMessageSink;
using print::hoshimi::HoshimiForm;
using print::hoshimi::TForm2;

const QString kFolderMessage =
    QStringLiteral("概況データを保存するフォルダをNinteiData内に作成します。");
const QString kPrompt = QStringLiteral("概況をここに入力");
const QString kTau = QString(print::kLabelMark);

// A program folder with NinteiData/999995_0000000123.txt; the window is
// made and shown by Start, closed by Close, as often as a test likes.
struct HoshimiFixture {
    explicit HoshimiFixture(const QStringList& record = {}) {
        printers.names = {"Office"};
        printers.defaultName = "Office";
        QDir().mkpath(folder.file("NinteiData"));
        dataPath = WriteSurveyFile(
            folder.file("NinteiData/999995_0000000123.txt"),
            record.isEmpty() ? QStringList{HeaderLine("20200401"), ItemLine("0101", "所見")}
                             : record);
    }
    QString GaikyoPath() const { return folder.file("NinteiData/Gaikyo/999995_0000000123.txt"); }
    void Start() {
        form = std::make_unique<HoshimiForm>();
        shell = std::make_unique<print::PrintShell>(*form, printers, folder.path());
        ASSERT_TRUE(shell->Create(dataPath, LaunchToken(), {1280, 1024}));
        window = std::make_unique<print::TForm1>(*shell);
        window->show();
    }
    void Close() {
        window->close();
        window.reset();
        shell.reset();
        form.reset();
    }
    const QStringList& Box(int k) { return form->layout().Boxes[k].LineData; }
    void Type(const QString& text) {
        form->Memo1->setFocus();
        form->Memo1->insertPlainText(text);
    }

    TempFolder folder;
    platform::RecordingPrinters printers;
    QString dataPath;
    std::unique_ptr<HoshimiForm> form;
    std::unique_ptr<print::PrintShell> shell;
    std::unique_ptr<print::TForm1> window;
};

QStringList FileLines(const QString& path) {
    return platform::ReadTextFile(path).lines;
}

TEST(HoshimiWindowTest, PreparedWindowWithItsOwnControls) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    EXPECT_EQ(f.window->windowTitle(), "星見市版 認定調査票（概況調査/特記事項）プレビュー");
    EXPECT_EQ(f.window->size(), QSize(892, 701));
    EXPECT_EQ(f.window->SpeedButton7->geometry(), QRect(816, 4, 57, 33));
    // The general-situation folder is made, after its message.
    EXPECT_EQ(sink.texts, QStringList{kFolderMessage});
    EXPECT_TRUE(QFileInfo(f.folder.file("NinteiData/Gaikyo")).isDir());

    ASSERT_TRUE(f.form->CheckBox1);
    EXPECT_EQ(f.form->CheckBox1->text(), "概況を保存する");
    EXPECT_TRUE(f.form->CheckBox1->isChecked());
    EXPECT_EQ(f.form->SpeedButton5->text(), "概況入力");
    EXPECT_FALSE(f.form->Memo1->isVisible());
    EXPECT_EQ(f.form->Memo1->placeholderText(), kPrompt);
    EXPECT_TRUE(f.form->Memo1->toPlainText().isEmpty());
    // Over the general-situation section of the page.
    EXPECT_EQ(f.form->Memo1->pos(),
              f.window->Image1->pos() + QPoint(int(15 * 96 / 25.4), int(49 * 96 / 25.4)));
    EXPECT_EQ(f.form->Memo1->palette().color(QPalette::Base), QColor(255, 255, 136));
    // One page: both page buttons off.
    EXPECT_FALSE(f.window->SpeedButton3->isEnabled());
    EXPECT_FALSE(f.window->SpeedButton4->isEnabled());
    EXPECT_EQ(f.Box(10), QStringList{"令和 2年 4月 1日"});
    EXPECT_TRUE(f.Box(2).isEmpty());
    f.Close();

    // The folder is there now: no message the second time.
    RecordingMessageSink again;
    f.Start();
    EXPECT_TRUE(again.texts.isEmpty());
    f.Close();
}

TEST(HoshimiWindowTest, TypedGeneralSituationIsShownWrittenAndLoadedAgain) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    const QImage before = f.window->pageImage();
    f.form->SpeedButton5->click();
    EXPECT_EQ(f.form->SpeedButton5->text(), "概況閉じる");
    EXPECT_TRUE(f.form->Memo1->isVisible());
    for (QToolButton* b : {f.window->SpeedButton1, f.window->SpeedButton2, f.window->SpeedButton3,
                           f.window->SpeedButton4, f.window->SpeedButton6})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    QTest::keyClicks(f.form->Memo1, "abc");
    f.Type(QStringLiteral("\n\n長男と同居。"));
    f.form->SpeedButton5->click();
    EXPECT_EQ(f.form->SpeedButton5->text(), "概況入力");
    EXPECT_FALSE(f.form->Memo1->isVisible());
    EXPECT_EQ(f.Box(2), QStringList({"abc", "長男と同居。"}));
    EXPECT_NE(f.window->pageImage(), before) << "the page shows it at once";
    // All five on again, whatever the page.
    for (QToolButton* b : {f.window->SpeedButton1, f.window->SpeedButton2, f.window->SpeedButton3,
                           f.window->SpeedButton4, f.window->SpeedButton6})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // Closing the editor does not write; closing the program does.
    EXPECT_FALSE(QFileInfo::exists(f.GaikyoPath()));
    f.Close();
    EXPECT_EQ(FileLines(f.GaikyoPath()), QStringList({"abc", "", "長男と同居。"}));
    EXPECT_TRUE(ReadBytes(f.GaikyoPath()).endsWith("\r\n"));

    f.Start();
    EXPECT_EQ(f.Box(2), QStringList({"abc", "長男と同居。"}));
    EXPECT_EQ(f.form->Memo1->toPlainText(), "abc\n\n長男と同居。");
    f.Close();
}

TEST(HoshimiWindowTest, ThePromptIsNeverAGeneralSituation) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    f.form->SpeedButton5->click();
    f.form->SpeedButton5->click();
    EXPECT_TRUE(f.Box(2).isEmpty()) << "closing the editor without typing";
    // The settings dialog rebuilds box 2 from the editor: still nothing.
    QTimer::singleShot(0, [&] { f.form->settingsDialog()->Button3->click(); });
    f.window->SpeedButton6->click();
    EXPECT_TRUE(f.Box(2).isEmpty());
    f.Close();
    EXPECT_FALSE(QFileInfo::exists(f.GaikyoPath())) << "nothing typed, no file";
}

TEST(HoshimiWindowTest, UntickedTheFileIsNeitherLoadedNorWritten) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    QDir().mkpath(f.folder.file("NinteiData/Gaikyo"));
    platform::WriteTextFile(f.GaikyoPath(), {"前回の概況"});
    const QByteArray original = ReadBytes(f.GaikyoPath());

    f.Start();
    EXPECT_EQ(f.Box(2), QStringList{"前回の概況"});
    f.form->CheckBox1->setChecked(false);
    f.form->SpeedButton5->click();
    f.Type(QStringLiteral("書き換え"));
    f.Close();
    EXPECT_EQ(ReadBytes(f.GaikyoPath()), original);
    EXPECT_FALSE(platform::IniFile(f.folder.file("control.ini"))
                     .ReadBool(QStringLiteral("Hozon"), QStringLiteral("option"), true));

    f.Start();
    EXPECT_FALSE(f.form->CheckBox1->isChecked());
    EXPECT_TRUE(f.Box(2).isEmpty());
    EXPECT_TRUE(f.form->Memo1->toPlainText().isEmpty());
    // Ticked again without anything typed: the file that was not loaded
    // is not emptied.
    f.form->CheckBox1->setChecked(true);
    f.Close();
    EXPECT_EQ(ReadBytes(f.GaikyoPath()), original);
}

TEST(HoshimiWindowTest, AFileThatCannotBeWrittenIsReportedAndTheSettingsAreSaved) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    f.form->SpeedButton5->click();
    f.Type(QStringLiteral("書けない概況"));
    // The folder has become a file: the general situation cannot be written.
    ASSERT_TRUE(QDir(f.folder.file("NinteiData/Gaikyo")).removeRecursively());
    WriteBytes(f.folder.file("NinteiData/Gaikyo"), "x");
    sink.texts.clear();
    f.Close();
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("概況のファイルを保存できませんでした。"))
        << sink.texts[0].toStdString();
    const platform::IniFile ini(f.folder.file("control.ini"));
    EXPECT_EQ(ini.ReadString("Print", "sw5", "missing"), "0");
    EXPECT_EQ(ini.ReadString("Gaikyou", "Line", "missing"), "6");
}

// A general-situation file that cannot be read is reported and never
// replaced by the empty editor.
TEST(HoshimiWindowTest, AnUnreadableFileIsReportedAndKept) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    QDir().mkpath(f.folder.file("NinteiData/Gaikyo"));
    // Beyond the largest file the programs read.
    WriteBytes(f.GaikyoPath(), QByteArray(5 * 1024 * 1024, 'a'));
    f.Start();
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("概況のファイルを読み込めませんでした。"))
        << sink.texts[0].toStdString();
    EXPECT_TRUE(f.Box(2).isEmpty());
    f.form->SpeedButton5->click();
    f.Type(QStringLiteral("上書きしない"));
    sink.texts.clear();
    f.Close();
    EXPECT_EQ(ReadBytes(f.GaikyoPath()).size(), 5 * 1024 * 1024);
    EXPECT_EQ(
        sink.texts,
        QStringList{"概況のファイルを読み込めなかったため、入力した概況は保存しませんでした。"});
}

TEST(HoshimiWindowTest, LongGeneralSituationMakesASecondPage) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    EXPECT_FALSE(f.window->SpeedButton4->isEnabled());
    f.form->SpeedButton5->click();
    f.Type(QStringLiteral("一\n二\n三\n四\n五\n六\n七\n八"));
    f.form->SpeedButton5->click();
    EXPECT_EQ(f.shell->PageCount, 2);
    ASSERT_TRUE(f.window->SpeedButton4->isEnabled());
    f.window->SpeedButton4->click();
    EXPECT_EQ(f.shell->CurrentPage, 2);
    EXPECT_FALSE(f.window->SpeedButton4->isEnabled());
    // On the last page "次のページ" is on again after the editor; it keeps
    // the last page and turns itself off.
    f.form->SpeedButton5->click();
    f.form->SpeedButton5->click();
    ASSERT_TRUE(f.window->SpeedButton4->isEnabled());
    f.window->SpeedButton4->click();
    EXPECT_EQ(f.shell->CurrentPage, 2);
    EXPECT_FALSE(f.window->SpeedButton4->isEnabled());
    f.Close();
}

TEST(HoshimiWindowTest, SettingsDialogChangesAtOnceAndRebuildsTheBoxes) {
    HoshimiFixture f({HeaderLine("20200401"), ItemLine("0101", "い"), ItemLine("0102", "ろ"),
                      ItemLine("0301", "は")});
    RecordingMessageSink sink;
    f.Start();
    EXPECT_EQ(f.Box(3).size(), 3);
    f.form->SpeedButton5->click();
    f.Type(QStringLiteral("概況"));
    f.form->SpeedButton5->click();

    QTimer::singleShot(0, [&] {
        TForm2* d = f.form->settingsDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "印刷設定");
        EXPECT_EQ(d->size(), QSize(486, 360));
        EXPECT_EQ(d->Label1->text(), "Office");
        EXPECT_EQ(d->UpDown1->value(), 6);
        EXPECT_EQ(d->UpDownPenWidth->value(), 10);
        EXPECT_EQ(d->UpDownTabLen->value(), 15);
        EXPECT_EQ(d->UpDown2->value(), 1000);
        EXPECT_EQ(d->UpDown2->text(), "1,000");
        EXPECT_EQ(d->UpDown4->value(), 0);
        EXPECT_FALSE(d->CheckBox5->isChecked());
        // Each arrow counts at once.
        for (int i = 0; i < 25; ++i)
            d->UpDown4->stepUp();
        EXPECT_DOUBLE_EQ(f.form->layout().Settings.x_offset, 2.5);
        d->UpDown2->stepUp();
        EXPECT_DOUBLE_EQ(f.form->layout().Settings.x_Bai, 1.001);
        d->UpDownTabLen->stepUp();
        EXPECT_EQ(f.form->layout().Boxes[3].TabLength, 16);
        d->UpDown1->stepDown();
        EXPECT_EQ(f.form->layout().Boxes[2].Lines, 5);
        d->CheckBox5->click();
        EXPECT_TRUE(f.form->layout().Settings.sw5);
        d->Button3->click();
    });
    f.window->SpeedButton6->click();
    EXPECT_EQ(f.Box(10), QStringList{"令和 02年 4月 1日"});
    EXPECT_EQ(f.Box(3).size(), 4);
    EXPECT_EQ(f.Box(3)[2], kTau + "　");
    EXPECT_EQ(f.Box(2), QStringList{"概況"});
    f.Close();

    // Every key with the values in force.
    const platform::IniFile ini(f.folder.file("control.ini"));
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } keys[] = {
        {"Print", "x_offset", "2.5"}, {"Print", "x_Bai", "1.001"}, {"Print", "sw5", "1"},
        {"Bikou", "TabLen", "16"},    {"Gaikyou", "Line", "5"},    {"Hozon", "option", "1"},
        {"Waku", "Width", "10"},      {"PrintForm", "Top", ""},    {"PrintForm", "Left", ""},
    };
    for (const auto& k : keys) {
        const QString value = ini.ReadString(k.section, k.key, "missing");
        EXPECT_NE(value, "missing") << k.section << " " << k.key;
        if (*k.value) {
            EXPECT_EQ(value, QString::fromUtf8(k.value)) << k.section << " " << k.key;
        }
    }
}

TEST(HoshimiWindowTest, ReadingFailureKeepsWhatWasReadAndTheWindowWhole) {
    HoshimiFixture f({HeaderLine("20200401"), ItemLine("0101", "前"), ItemLine("0A01", "x"),
                      ItemLine("0201", "後")});
    RecordingMessageSink sink;
    f.Start();
    EXPECT_TRUE(sink.texts.contains("印刷用データの読み込みに失敗しました。"));
    EXPECT_EQ(f.Box(3), QStringList{"( 1 - 1 )　" + kTau + "前"});
    EXPECT_FALSE(f.window->pageImage().isNull());
    f.Close();
}

} // namespace
} // namespace tokki::test
