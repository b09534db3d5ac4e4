/*
 * Drives the login, OS warning, settings and general-situation windows with key presses and
 * clicks, then checks what they return, which messages they raise and which bytes they leave on
 * disk. RunLogin and EditRecord block while their window is open, so a test first queues its
 * actions with WhenModal and then makes the call. A RecordingMessageSink, created before the step
 * that raises a message, collects the texts for comparison. Where a refusal or an untouched text
 * must change nothing, the file's bytes are compared with those from before.
 */
#include "base/basehelpers.h"
#include "base/deployment.h"
#include "entry/entryprogram.h"
#include "entry/password.h"
#include "entry/startup.h"
#include "entry/ui/generalsituation.h"
#include "entry/ui/login.h"
#include "entry/ui/oscheck.h"
#include "entry/ui/settingsdialog.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/printerchoice.h"
#include "platform/printersetup.h"
#include "startupfixture.h"
#include "testing/recordingmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::RecordingMessageSink;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

const QString& Hash() {
    // Filled on the first call only, so the program in memory and its control.ini get one and the
    // same hash string.
    static const QString hash = HashPassword("secret1");
    return hash;
}

// Runs `act` on the modal window once it is shown.
void WhenModal(std::function<void(QWidget*)> act) {
    // A zero timer fires only when an event loop runs, here that of the modal window, so it must
    // be queued before the call that opens the window. The lambda holds its own copy of act
    // because the parameter is gone by then. ASSERT_NE returns from the lambda alone: the failure
    // is recorded, but the test goes on.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

// Puts the hash of "secret1" both into program.loginPassword and into the control.ini of a folder
// of its own, so the two agree at the start of a test. folder is declared before program and
// therefore outlives it.
struct Program {
    Program() {
        program.programFolder = folder.path();
        program.loginPassword = Hash();
        EXPECT_TRUE(SaveLoginPassword(program.ControlIniPath(), Hash()).isEmpty());
    }
    TempFolder folder;
    EntryProgram program;
};

} // namespace

TEST(LoginWindow, EnterMovesOnAndTheRightPasswordLogsIn) {
    Program p;
    RecordingMessageSink sink;
    bool enterKeptOpen = false;
    WhenModal([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>("Edit1");
        auto* button = w->findChild<QPushButton*>("Button1");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // With input methods off, the keys reach the field as typed and are not composed into
        // Japanese text first.
        EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
        QTest::keyClicks(edit, "secret1");
        QTest::keyClick(edit, Qt::Key_Return);
        // The first Enter may only move the focus to the button. This has to be noted before the
        // next Enter ends the window, and is checked once RunLogin has returned.
        enterKeptOpen = w->isVisible() && w->focusWidget() == button;
        QTest::keyClick(button, Qt::Key_Return);
    });
    EXPECT_TRUE(RunLogin(p.program));
    EXPECT_TRUE(enterKeptOpen);
    EXPECT_TRUE(sink.texts.isEmpty());
}

TEST(LoginWindow, OneAttemptOnlyAndTheCloseBoxCountsAsWrong) {
    // None of these equals "secret1": the leading space is not trimmed, the missing last character
    // matters, and closing the window counts like a wrong entry. The settings window differs, as
    // it accepts spaces around the current password.
    const std::function<void(QWidget*)> attempts[] = {
        [](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>("Edit1"), " secret1");
            w->findChild<QPushButton*>("Button1")->click();
        },
        [](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>("Edit1"), "secret");
            w->findChild<QPushButton*>("Button1")->click();
        },
        [](QWidget* w) { w->close(); },
    };
    for (const auto& attempt : attempts) {
        Program p;
        const QByteArray before = ReadBytes(p.program.ControlIniPath());
        RecordingMessageSink sink;
        // The action runs once, so RunLogin returns only if the window ends after a single wrong
        // try. A window waiting for another try would block the test here.
        WhenModal(attempt);
        EXPECT_FALSE(RunLogin(p.program));
        EXPECT_EQ(sink.texts,
                  QStringList{QStringLiteral(
                      "ログインパスワードがちがっています。\r\n変更したパスワードをご使用"
                      "ください。\r\nプログラムを終了します。")});
        EXPECT_EQ(ReadBytes(p.program.ControlIniPath()), before);
    }
}

TEST(OsWarningWindow, ShowsTheSystemAndSwitchesItselfOffAtOnce) {
    EntryProgram program;
    OsCheckDialog w(program);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("OSチェック"));
    EXPECT_EQ(w.osNameLabel()->text(), GetOSName() + QStringLiteral("　です。"));
    w.SetOSName("Win8");
    EXPECT_EQ(w.osNameLabel()->text(), QStringLiteral("Win8　です。"));
    // osCheckOff follows the box at each click, without waiting for the window to close: the first
    // click sets it, the second clears it.
    w.dontShowAgainBox()->click();
    EXPECT_TRUE(program.osCheckOff);
    w.dontShowAgainBox()->click();
    EXPECT_FALSE(program.osCheckOff);
    w.closeButton()->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(SettingsWindow, PrinterSizeReadsWithXThenWithTheMultiplicationSign) {
    Program p;
    SettingsDialog w(p.program);
    int dialogs = 0;
    // Replaces the real printer dialog. The counter goes up before it is compared, so the first
    // click gets false and the second gets true.
    w.runPrinterDialog = [&](platform::PrinterSetup&, QWidget*) {
        ++dialogs;
        return dialogs == 2; // the first one is cancelled
    };
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ログインパスワード・プリンター設定"));
    EXPECT_FALSE(w.printerNameLabel()->text().isEmpty());
    // The separator tells which step wrote the label: the size shown on opening, and kept after a
    // cancel, has " X ", while an accepted dialog rewrites it with " × ".
    const QRegularExpression withX(QStringLiteral("^\\d+mm X \\d+mm$"));
    const QRegularExpression withTimes(QStringLiteral("^\\d+mm × \\d+mm$"));
    EXPECT_TRUE(withX.match(w.printableSizeLabel()->text()).hasMatch())
        << w.printableSizeLabel()->text().toStdString();
    w.printerButton()->click();
    EXPECT_TRUE(withX.match(w.printableSizeLabel()->text()).hasMatch());
    w.printerButton()->click();
    EXPECT_TRUE(withTimes.match(w.printableSizeLabel()->text()).hasMatch())
        << w.printableSizeLabel()->text().toStdString();
    // The tool below the client area stays hidden.
    EXPECT_FALSE(w.decodeButton()->isVisible());
    EXPECT_FALSE(w.toolResultField()->isVisible());
}

TEST(SettingsWindow, PrinterButtonOpensThePrinterChoice) {
    Program p;
    SettingsDialog w(p.program);
    // runPrinterDialog is not replaced in this test, so the click takes the window's own route,
    // and the one recorded offer shows that it reached the printer choice.
    platform::RecordingPrinterChoice choice; // cancels
    w.show();
    const QString before = w.printerNameLabel()->text();
    w.printerButton()->click();
    ASSERT_EQ(choice.offers.size(), 1u);
    EXPECT_EQ(w.printerNameLabel()->text(), before);
}

TEST(SettingsWindow, NoPrinterInstalledSaysSoAndDescribesThePdfOutput) {
    // Passing false gives the set-up without a printer, whatever the machine has. The description
    // then falls back to PDF output on a whole A4 sheet in landscape, 297 by 210 mm.
    platform::PrinterSetup printer(false);
    const platform::PrinterDescription d = printer.Describe();
    EXPECT_TRUE(d.pdfOutput);
    EXPECT_EQ(d.name, QStringLiteral("プリンターなし（PDFファイルに出力）"));
    EXPECT_EQ(platform::PrintableSizeText(d, " X "), QStringLiteral("297mm X 210mm"));
}

TEST(SettingsWindow, PasswordChangeThroughTheWindow) {
    Program p;
    SettingsDialog w(p.program);
    w.runPrinterDialog = [](platform::PrinterSetup&, QWidget*) { return false; };
    w.show();
    RecordingMessageSink sink;
    // Only the current password is wrong. The two new entries must survive the refusal, because
    // the second try below refills nothing but the first field.
    w.currentPasswordField()->setText("wrong");
    w.newPasswordField()->setText("newpass");
    w.repeatedPasswordField()->setText("newpass");
    w.changePasswordButton()->click();
    EXPECT_EQ(w.currentPasswordField()->text(), QString()); // emptied for another try
    EXPECT_EQ(w.focusWidget(), w.currentPasswordField());
    // The surrounding spaces are dropped before the comparison, so this counts as "secret1".
    w.currentPasswordField()->setText(" secret1 ");
    w.changePasswordButton()->click();
    EXPECT_EQ(sink.texts,
              (QStringList{QStringLiteral("現在のログインパスワードを入力してください。"),
                           QStringLiteral("新しいパスワードに変更されました。")}));
    EXPECT_EQ(w.newPasswordField()->text(), QStringLiteral("newpass")); // fields are kept
    // Read back through a new IniFile, so the check covers what reached the disk. The stored value
    // must verify against "newpass" without containing it as plain text.
    const QString stored =
        platform::IniFile(p.program.ControlIniPath()).ReadString("Login", "Pass", {});
    EXPECT_TRUE(VerifyPassword("newpass", stored));
    EXPECT_FALSE(ReadBytes(p.program.ControlIniPath()).contains("newpass"));
}

namespace {

// One form serves several EditRecord calls within a test, so text or state left from an earlier
// call would show in the next one. File() is the path expected for insurer 999995 and insured
// person 0000000123.
class GeneralSituationWindow : public ::testing::Test {
  protected:
    QString File() const { return folder.file("NinteiData/Gaikyo/999995_0000000123.txt"); }
    TempFolder folder;
    RecordingMessageSink sink;
    GeneralSituationDialog form;
};

} // namespace

// Nothing typed, nothing written: no file is made, and one that is there
// keeps its bytes, its time and its mode.
TEST_F(GeneralSituationWindow, OpeningAndClosingWithoutTypingWritesNothing) {
    WhenModal([](QWidget* w) { w->findChild<QPushButton*>("Button1")->click(); });
    EXPECT_FALSE(form.EditRecord(folder.path(), "999995", "0000000123"));
    EXPECT_FALSE(QFileInfo::exists(File()));
    EXPECT_TRUE(sink.texts.isEmpty());

    // The folder for this file exists because the EditRecord call above made it, even though it
    // wrote no file.
    WriteBytes(File(), "\x8a\x54\x8b\xb5\r\n");
    ASSERT_TRUE(QFile::setPermissions(File(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup));
    // An hour back, so that even a rewrite with identical bytes would show as a newer time.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    WhenModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(form.EditRecord(folder.path(), "999995", "0000000123"));
    EXPECT_EQ(ReadBytes(File()), QByteArray("\x8a\x54\x8b\xb5\r\n"));
    EXPECT_EQ(QFileInfo(File()).lastModified(), old);
    // The mask drops the Owner flags, which lie above 0x0fff, and leaves those for User, Group and
    // Other: 0x0600 for the user plus 0x0040 for the group.
    EXPECT_EQ(QFileInfo(File()).permissions() & 0x0fff,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
}

TEST_F(GeneralSituationWindow, TextIsLoadedEditedAndWrittenInItsEncoding) {
    ASSERT_TRUE(QDir().mkpath(folder.file("NinteiData/Gaikyo")));
    WriteBytes(File(), "\xEF\xBB\xBF一行目\r\n\r\n");
    // Unchanged, the file is left as it is.
    WhenModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(form.EditRecord(folder.path(), "999995", "0000000123"));
    EXPECT_EQ(ReadBytes(File()), QByteArray("\xEF\xBB\xBF一行目\r\n\r\n"));

    WhenModal([](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        // The last line end is taken off on loading and put back on saving. The file's two line
        // ends thus show as one, the new text lands on the empty second line, and the result ends
        // in a single CRLF with the byte order mark still in front.
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("一行目\n"));
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText("二行目");
        w->close();
    });
    EXPECT_TRUE(form.EditRecord(folder.path(), "999995", "0000000123"));
    EXPECT_EQ(ReadBytes(File()), QByteArray("\xEF\xBB\xBF一行目\r\n二行目\r\n"));
}

TEST_F(GeneralSituationWindow, DefaultNumbersAreRefusedAfterTheFolderIsMade) {
    // No action is queued, since a refusal must come before any window opens; an open window would
    // block the test. All zeros in either number is enough to be refused.
    EXPECT_FALSE(form.EditRecord(folder.path(), "000000", "0000000123"));
    EXPECT_FALSE(form.EditRecord(folder.path(), "999995", "0000000000"));
    EXPECT_EQ(sink.texts,
              QStringList(2, QStringLiteral("保険者番号もしくは被保険者番号を入力してください。")));
    EXPECT_TRUE(QFileInfo(folder.file("NinteiData/Gaikyo")).isDir());
    EXPECT_TRUE(QDir(folder.file("NinteiData/Gaikyo")).isEmpty());
    // A number that could lead out of the data folder never reaches a path.
    EXPECT_FALSE(form.EditRecord(folder.path(), "../../x", "0000000123"));
    EXPECT_EQ(sink.texts.size(), 3);
}

namespace {

// Types a password into the login window and presses Enter twice.
void TypeAtLogin(const QString& password) {
    WhenModal([password](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>("Edit1");
        QTest::keyClicks(edit, password);
        QTest::keyClick(edit, Qt::Key_Return);
        // Sent to whichever widget has the focus after the first Enter, which the login window
        // moves to its button.
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    });
}

} // namespace

TEST(StartSequence, FirstStartTakesTheInitialPasswordOnly) {
    TempFolder folder;
    tokki::test::InstallDataFiles(folder.path());
    RecordingMessageSink sink;
    // Each call builds a new EntryProgram on the same folder, so the second start knows of the
    // first only through the files left there.
    const auto start = [&] {
        EntryProgram program;
        EXPECT_TRUE(RunFormCreate(program, folder.path(), QSize(1280, 1024), [](const QString&) {
                        return platform::DriveInfo{};
                    }).goOn);
        return program;
    };
    EntryProgram first = start();
    TypeAtLogin(Deployment().initialLoginPassword);
    EXPECT_TRUE(RunLogin(first));
    RunOsCheck(first); // Linux is a checked system: no window to close

    EntryProgram second = start();
    // Taken after the second start has run, so that only a change made by the refused login would
    // show.
    const QByteArray before = ReadBytes(folder.file("control.ini"));
    TypeAtLogin(Deployment().defaultLoginPassword);
    EXPECT_FALSE(RunLogin(second));
    EXPECT_EQ(ReadBytes(folder.file("control.ini")), before);
}
