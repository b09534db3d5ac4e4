// noteentry from the keyboard alone, as a surveyor who does not take the
// mouse works: the login, the numbers, a new record, an item's examples by
// F2, an example taken with Return, and the save; and the keys of the text
// editors (Tab moves on, a pasted tab is a blank, Ctrl+Y redoes).

#include "base/cp932.h"
#include "entry/entryprogram.h"
#include "entry/ui/entrywindows.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "startupfixture.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::RecordingMessageSink;
using tokki::test::TempFolder;

namespace {

const QRect kWorkArea(0, 0, 1280, 1000);

// The control that takes the keys: the application's focus, or, while a
// window just shown is still being activated, that window's focus.
QWidget* Focus() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    return window ? window->focusWidget() : nullptr;
}

QString FocusName() {
    QWidget* w = Focus();
    // An editable combo box's line edit stands for the box.
    if (w && !w->parentWidget())
        return w->objectName();
    if (w && qobject_cast<QLineEdit*>(w) && w->objectName().isEmpty())
        return w->parentWidget()->objectName();
    return w ? w->objectName() : QString();
}

void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(Focus(), nullptr);
    QTest::keyClick(Focus(), static_cast<Qt::Key>(key), modifiers);
}

// Tab until the control of that object name has the focus.
bool TabTo(const QString& name) {
    for (int k = 0; k < 60; ++k) {
        if (FocusName() == name)
            return true;
        QTest::keyClick(Focus(), Qt::Key_Tab);
    }
    return FocusName() == name;
}

// Runs `step` once a modal window of that object name is shown. The timer
// that looks for it belongs to the application, and goes once it has run
// the step, so that nothing of it outlives the test.
void WhenModalShows(const QString& name, std::function<void(QWidget*)> step) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        step(modal);
    });
    poll->start(20);
}

} // namespace

TEST(KeyboardPath, ANoteWithItsExampleFromLoginToSaveWithoutAClick) {
    TempFolder folder;
    test::InstallDataFiles(folder.path());
    RecordingMessageSink sink;
    EntryProgram program;
    EntryWindows windows(program);
    WhenModalShows(QStringLiteral("Login"), [](QWidget* login) {
        login->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        QTest::keyClicks(Focus(), QStringLiteral("tokki"));
        // Return in the field moves on to ログイン; Return there presses it.
        QTest::keyClick(Focus(), Qt::Key_Return);
        QTest::keyClick(Focus(), Qt::Key_Return);
    });
    ASSERT_TRUE(windows.Start(folder.path(), kWorkArea));
    MainWindow* form = windows.mainWindow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    ASSERT_TRUE(TabTo(QStringLiteral("ComboBox1")));
    // The field holds the last insurer (none yet: zeros); the new one
    // replaces it.
    Key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Focus(), QStringLiteral("999995"));
    EXPECT_EQ(form->InsurerNumber(), QStringLiteral("999995"));
    Key(Qt::Key_Tab);
    ASSERT_EQ(FocusName(), QStringLiteral("ComboBox2"));
    QTest::keyClicks(Focus(), QStringLiteral("123"));
    ASSERT_TRUE(TabTo(QStringLiteral("Button3"))); // 新規データを作成
    Key(Qt::Key_Space);
    ASSERT_TRUE(form->editing()) << sink.texts.join('|').toStdString();

    ASSERT_TRUE(TabTo(QStringLiteral("RichEdit1")));
    // F2: the group's items; eleven down from 1-1 is 1-12.
    WhenModalShows(QStringLiteral("ItemChoice"), [](QWidget* choice) {
        auto* list = choice->findChild<QListView*>();
        ASSERT_NE(list, nullptr);
        for (int k = 0; k < 11; ++k)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    Key(Qt::Key_F2);
    QApplication::processEvents();

    // The example selection beside the group: a choice with the arrows, its
    // examples with Return, the first example taken with Return.
    auto* choices = QApplication::activeWindow()->findChild<QListWidget*>("ListBox1");
    ASSERT_NE(choices, nullptr) << "the example selection is not the active window";
    choices->setFocus(Qt::TabFocusReason);
    QTest::keyClick(choices, Qt::Key_Down);
    QTest::keyClick(choices, Qt::Key_Return);
    auto* examples = qobject_cast<QTextEdit*>(Focus());
    ASSERT_NE(examples, nullptr);
    EXPECT_EQ(examples->objectName(), QStringLiteral("RichEdit1"));
    const QString firstExample = examples->document()->firstBlock().text();
    ASSERT_FALSE(firstExample.isEmpty());
    QTest::keyClick(examples, Qt::Key_Return);

    auto* editor = form->findChild<QTextEdit*>("RichEdit1");
    EXPECT_TRUE(editor->toPlainText().startsWith(QStringLiteral("(1-12)")))
        << editor->toPlainText().toStdString();
    EXPECT_TRUE(editor->toPlainText().contains(firstExample.mid(firstExample.startsWith('T'))))
        << editor->toPlainText().toStdString() << " / " << firstExample.toStdString();

    // Escape closes the selection; the focus is back in the main window.
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_TRUE(TabTo(QStringLiteral("Button2"))); // 内容を保存して編集終了
    Key(Qt::Key_Space);
    EXPECT_FALSE(form->editing()) << sink.texts.join('|').toStdString();

    const platform::TextReadResult saved =
        platform::ReadTextFile(folder.file("NinteiData/999995_0000000123.txt"));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    bool under0112 = false;
    for (const QString& line : saved.lines)
        under0112 = under0112 || (line.mid(18, 4) == QLatin1String("0112"));
    EXPECT_TRUE(under0112) << saved.lines.join('|').toStdString();
}

// Tab leaves every editor of the main window and the general situation's;
// nothing a key or a paste does puts a tab into a note.
TEST(KeyboardPath, TabMovesOnAndNoTabReachesANote) {
    TempFolder folder;
    test::InstallDataFiles(folder.path());
    RecordingMessageSink sink;
    EntryProgram program;
    EntryWindows windows(program);
    WhenModalShows(QStringLiteral("Login"), [](QWidget* login) {
        login->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        QTest::keyClicks(Focus(), QStringLiteral("tokki"));
        // Return in the field moves on to ログイン; Return there presses it.
        QTest::keyClick(Focus(), Qt::Key_Return);
        QTest::keyClick(Focus(), Qt::Key_Return);
    });
    ASSERT_TRUE(windows.Start(folder.path(), kWorkArea));
    MainWindow* form = windows.mainWindow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->SetInsurerNumber(QStringLiteral("999995"));
    ASSERT_TRUE(TabTo(QStringLiteral("ComboBox2")));
    QTest::keyClicks(Focus(), QStringLiteral("124"));
    ASSERT_TRUE(TabTo(QStringLiteral("Button3")));
    Key(Qt::Key_Space);
    ASSERT_TRUE(form->editing());

    for (int g = 1; g <= 7; ++g) {
        SCOPED_TRACE(g);
        const QString name = QStringLiteral("RichEdit%1").arg(g);
        ASSERT_TRUE(TabTo(name));
        auto* editor = qobject_cast<QTextEdit*>(Focus());
        QTest::keyClicks(editor, QStringLiteral("(%1-1)abc").arg(g));
        Key(Qt::Key_Tab);
        EXPECT_NE(FocusName(), name) << "Tab stayed in the editor";
        EXPECT_FALSE(editor->toPlainText().contains('\t'));
    }
    // A pasted tab is a blank.
    auto* editor = form->findChild<QTextEdit*>("RichEdit2");
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("x\ty"));
    editor->paste();
    EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral("x y")))
        << editor->toPlainText().toStdString();
    // Ctrl+Y redoes what Ctrl+Z undid.
    const QString before = editor->toPlainText();
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(editor->toPlainText(), before);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), before);
}
