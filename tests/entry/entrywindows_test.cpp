// The whole start of noteentry as the program runs it: creation checks,
// settings, login, first showing, and the settings written at close.

#include "base/cp932.h"
#include "base/deployment.h"
#include "entry/entryprogram.h"
#include "entry/ui/entrywindows.h"
#include "entry/ui/mainwindow.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "startupfixture.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::RecordingMessageSink;
using tokki::test::TempFolder;

namespace {

// Types the password into the login window once it is shown.
void LogInWith(const QString& password) {
    // The timer is queued before Start() is called and fires inside the event loop of the modal
    // login window, while Start() is still waiting for it. Calling this after Start() would be too
    // late. The password is captured by value because the caller's temporary string is gone by the
    // time the timer fires.
    QTimer::singleShot(0, [password] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w->findChild<QLineEdit*>("Edit1"), password);
        w->findChild<QPushButton*>("Button1")->click();
    });
}

// A fixed work area is handed to Start(), so the expected window position does not depend on the
// screen the test runs on.
const QRect kWorkArea(0, 0, 1280, 1000);

} // namespace

TEST(EntryWindows, FirstStartThenTheChoicesComeBackAtTheNextStart) {
    TempFolder folder;
    test::InstallDataFiles(folder.path());
    {
        // The first run has its own scope, so its window and program are destroyed before
        // control.ini is read and a second program starts on the same folder. The windows object
        // is built on the program and is therefore declared after it, which makes it go first.
        RecordingMessageSink sink;
        EntryProgram program;
        EntryWindows windows(program);
        LogInWith(QStringLiteral("tokki")); // the initial password of a new data folder
        ASSERT_TRUE(windows.Start(folder.path(), kWorkArea));
        EXPECT_EQ(
            sink.texts,
            (QStringList{QStringLiteral("データ保存用フォルダを作成します。"),
                         QStringLiteral("ユーザーの例文を登録する「Reibun.txt」を作成します。")}));
        MainWindow* form = windows.mainWindow();
        // Start() has returned and the window is already showing, so the geometry below is that of
        // a visible window.
        ASSERT_TRUE(form->isVisible());
        // No [MainForm]: a 900 x 668 window centred in the work area.
        EXPECT_EQ(form->frameGeometry().topLeft(), QPoint((1280 - 904) / 2, (1000 - 694) / 2));
        // size() leaves out the window frame, so the frame constants are subtracted from the outer
        // 900 x 668. The Width read back from control.ini further down is the outer 900 again.
        EXPECT_EQ(form->size(), QSize(900 - kMainFrameWidth, 668 - kMainFrameHeight));
        EXPECT_EQ(form->PrintForm(), QStringLiteral("標準様式"));

        // Both values differ from what a first start gives, so finding them in the file and in the
        // second run proves that they were stored and not merely defaulted.
        form->SetInsurerNumber(QStringLiteral("999995"));
        form->SetPrintForm(QStringLiteral("月影市様式"));
        EXPECT_TRUE(form->close());
    }
    const platform::IniFile ini(folder.file("control.ini"));
    EXPECT_EQ(ini.ReadString("Data", "City", ""), QStringLiteral("999995"));
    EXPECT_EQ(ini.ReadString("Print", "Form", ""), QStringLiteral("月影市様式"));
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 900);
    // The login leaves an encoded Argon2id hash in the settings, not the plain password. Just the
    // prefix is compared, because parameters, salt and hash follow it.
    EXPECT_TRUE(ini.ReadString("Login", "Pass", "").startsWith(QStringLiteral("$argon2id$")));

    RecordingMessageSink sink;
    EntryProgram program;
    EntryWindows windows(program);
    // The second login is checked against the settings the first run left behind. No message is
    // expected this time, since the folder and the example file announced at the first start now
    // exist.
    LogInWith(QStringLiteral("tokki"));
    ASSERT_TRUE(windows.Start(folder.path(), kWorkArea));
    EXPECT_TRUE(sink.texts.isEmpty());
    EXPECT_EQ(windows.mainWindow()->InsurerNumber(), QStringLiteral("999995"));
    EXPECT_EQ(windows.mainWindow()->PrintForm(), QStringLiteral("月影市様式"));
    EXPECT_TRUE(windows.mainWindow()->close());
}

TEST(EntryWindows, WrongPasswordEndsAndWritesNothing) {
    TempFolder folder;
    test::InstallDataFiles(folder.path());
    {
        // A complete good run comes first, so that everything a first start creates is already
        // there. Without it the snapshots would differ for reasons that have nothing to do with
        // the password.
        RecordingMessageSink sink;
        EntryProgram program;
        EntryWindows windows(program);
        LogInWith(QStringLiteral("tokki"));
        ASSERT_TRUE(windows.Start(folder.path(), kWorkArea));
        EXPECT_TRUE(windows.mainWindow()->close());
    }
    // Taken after the first window has closed and written its settings, and before the second
    // start touches the folder.
    const auto before = test::Snapshot(folder.path());
    RecordingMessageSink sink;
    EntryProgram program;
    EntryWindows windows(program);
    LogInWith(QStringLiteral("wrong"));
    EXPECT_FALSE(windows.Start(folder.path(), kWorkArea));
    // value(0) yields an empty string for an empty list, so a missing message fails the comparison
    // instead of reading outside the list.
    EXPECT_EQ(sink.texts.value(0), QStringLiteral("ログインパスワードがちがっています。\r\n"
                                                  "変更したパスワードをご使用ください。\r\n"
                                                  "プログラムを終了します。"));
    EXPECT_EQ(test::Snapshot(folder.path()), before);
}

TEST(EntryWindows, MissingDataFileEndsBeforeAnyWindow) {
    TempFolder folder;
    test::InstallDataFiles(folder.path());
    // One required file is enough to stop the start; the others stay in place.
    QFile::remove(folder.file("Data/PrintForm.txt"));
    RecordingMessageSink sink;
    EntryProgram program;
    EntryWindows windows(program);
    // No login is queued here. Start() has to return before it opens the modal login window, which
    // would otherwise wait for input that nobody gives.
    EXPECT_FALSE(windows.Start(folder.path(), kWorkArea));
    EXPECT_EQ(windows.mainWindow(), nullptr);
    EXPECT_EQ(sink.texts.last(),
              QStringLiteral("必要なデータファイルが見つかりません。\r\nプログラムを終了します。"));
    // The settings file must not appear either: a start that is refused this early leaves no
    // settings behind.
    EXPECT_FALSE(QFile::exists(folder.file("control.ini")));
}

TEST(EntryWindows, GeneralSituationButtonFollowsTheFormAndPrintingSavesFirst) {
    TempFolder folder;
    test::InstallDataFiles(folder.path());
    RecordingMessageSink sink;
    EntryProgram program;
    EntryWindows windows(program);
    LogInWith(QStringLiteral("tokki"));
    ASSERT_TRUE(windows.Start(folder.path(), kWorkArea));
    MainWindow* form = windows.mainWindow();
    // The two numbers make up the name of the record's file, here 999995_0000000123.txt, so they
    // are set before the record is created.
    form->SetInsurerNumber(QStringLiteral("999995"));
    form->findChild<QComboBox*>("ComboBox2")->setEditText(QStringLiteral("0000000123"));
    form->CreateNewRecord();
    ASSERT_TRUE(form->editing());

    auto* button6 = form->findChild<QPushButton*>("Button6");
    // The expected state flips from row to row, so a button that misses one change of form fails
    // at that row. The names are kept as UTF-8 char pointers so that they can also be streamed
    // into the failure message.
    const struct {
        const char* form;
        bool enabled;
    } forms[] = {
        {"標準様式", false}, {"星見市様式", true}, {"0404様式", false}, {"月影市様式", true}};
    for (const auto& f : forms) {
        form->SetPrintForm(QString::fromUtf8(f.form));
        EXPECT_EQ(button6->isEnabled(), f.enabled) << f.form;
    }

    // A new record is saved by printing even when its print program is not
    // in the folder, which is then reported.
    form->GroupEditor(1)->setPlainText(QStringLiteral("(1-1)右上肢に麻痺がある。"));
    form->SetPrintForm(QStringLiteral("標準様式"));
    // Drops the messages of the first start, so the exact comparison below sees just what printing
    // reports.
    sink.texts.clear();
    form->findChild<QPushButton*>("Button5")->click();
    EXPECT_TRUE(QFile::exists(folder.file("NinteiData/999995_0000000123.txt")));
    EXPECT_EQ(sink.texts, QStringList{QStringLiteral("印刷用のプログラムが見つかりません。")});

    // An empty selection does nothing, not even save.
    QFile::remove(folder.file("NinteiData/999995_0000000123.txt"));
    // The file was removed first, so its existence afterwards would show that the click had saved.
    // The typed record is still open in the editor at this point.
    sink.texts.clear();
    form->SetPrintForm(QString());
    form->findChild<QPushButton*>("Button5")->click();
    EXPECT_FALSE(QFile::exists(folder.file("NinteiData/999995_0000000123.txt")));
    EXPECT_TRUE(sink.texts.isEmpty());

    sink.answers = {true}; // what was typed goes
    // Editing is ended before close(), so the window closes without an open record. The answer has
    // to be queued before this call, which asks for it.
    form->DiscardAndEndEditing();
    EXPECT_TRUE(form->close());
}

TEST(EntryWindows, PrintingStartsTheProgramOnlyAfterTheSaveWentThrough) {
    TempFolder folder;
    test::InstallDataFiles(folder.path());
    RecordingMessageSink sink;
    EntryProgram program;
    EntryWindows windows(program);
    QList<QStringList> started;
    // Replaces the real process start with a recorder: program and arguments are put into one
    // list, and a default result is returned. Nothing is launched, and the number of entries
    // counts the starts.
    windows.SetProcessStarter([&started](const QString& p, const QStringList& a) {
        started << (QStringList{p} + a);
        return platform::StartResult{};
    });
    LogInWith(QStringLiteral("tokki"));
    ASSERT_TRUE(windows.Start(folder.path(), kWorkArea));
    // An empty file is enough for the print program to be found. Without it the click would end in
    // the "not found" message and the starter would not be reached.
    QFile stdprint(folder.file("stdprint"));
    ASSERT_TRUE(stdprint.open(QIODevice::WriteOnly));
    stdprint.close();
    MainWindow* form = windows.mainWindow();
    form->SetInsurerNumber(QStringLiteral("999995"));
    form->findChild<QComboBox*>("ComboBox2")->setEditText(QStringLiteral("0000000123"));
    form->CreateNewRecord();
    form->SetPrintForm(QStringLiteral("標準様式"));
    const QString data = folder.file("NinteiData/999995_0000000123.txt");

    // A line without a label is left out and reported; the print goes on
    // with what was saved.
    form->GroupEditor(1)->setPlainText(QStringLiteral("(1-1)右上肢に麻痺がある。\nラベルのない行"));
    sink.texts.clear();
    form->findChild<QPushButton*>("Button5")->click();
    // The single message is the one about the unlabelled line. The start itself adds none.
    EXPECT_EQ(sink.texts.size(), 1);
    // Fatal on purpose, because the next line indexes the first entry.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{folder.file("stdprint"), data, LaunchToken()}));
    // The record file is in CP932, so the text is converted before its bytes are searched for.
    EXPECT_TRUE(
        test::ReadBytes(data).contains(ToAnsi(QStringLiteral("右上肢に麻痺がある。")).bytes));

    // A save the surveyor declines (characters the file cannot hold) starts
    // nothing and leaves the file as it was.
    const QByteArray saved = test::ReadBytes(data);
    form->GroupEditor(1)->setPlainText(QStringLiteral("(1-1)右上肢に麻痺がある。😀"));
    // The emoji has no CP932 code, so saving asks first, and this answer declines.
    sink.answers = {false};
    form->findChild<QPushButton*>("Button5")->click();
    // The count is still 1 from the first print; a second start would make it 2.
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(test::ReadBytes(data), saved);

    sink.answers = {true}; // the typing goes
    form->DiscardAndEndEditing();
    EXPECT_TRUE(form->close());
}
