// Registering a note as a user's example and editing the user's example file
// directly, driven through the editors' popup menu as the main window uses it.

#include "entry/ui/exampledialogs.h"

#include "base/cp932.h"
#include "entry/ui/examplefileeditor.h"
#include "entry/ui/exampleregistration.h"
#include "entry/ui/exampleselection.h"
#include "examplehost.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "testing/recordingmessages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::RecordingMessageSink;
using tokki::test::ReadBytes;

namespace {

// The columns are group, item, choice, item label and choice text. The label stands in the first
// row of an item and is empty in the rows after it. Item 4-12 has three rows, so its choice list
// shows three entries.
const QStringList kItemTable = {
    QStringLiteral("1,3,1,1-3　寝返り,つかまらないでできる"),
    QStringLiteral("1,3,2,,何かにつかまればできる"),
    QStringLiteral("1,3,3,,できない"),
    QStringLiteral("4,12,1,4-12　ひどい物忘れ,ない"),
    QStringLiteral("4,12,2,,ときどきある"),
    QStringLiteral("4,12,3,,ある"),
};
const QStringList kUserFile = {QStringLiteral("●例4-12-2◆鍵をなくすことがある。"),
                               QStringLiteral("●例1-3-3◆寝返りはできない。")};
// The label takes up positions 0 to 5, so the default caret position 2 of Note() lies inside it.
const QString kNote = QStringLiteral("(4-12)物を置いた場所を忘れる。");

// Gives the exact bytes of one line in the user's file, CR LF included, for comparison with what
// is read from disk.
QByteArray Cp932Line(const QString& line) {
    return ToAnsi(line).bytes + "\r\n";
}

// Makes writes of more than a few bytes fail, as a full disk would, also
// for root; the limit is lifted again when it goes out of scope.
class SmallFileLimit {
  public:
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write returns an error, which is what the code under test has to handle.
    SmallFileLimit() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        // Lowering just the soft limit lets the destructor raise it again without special rights.
        // At 16 bytes even one example line is too long: its marker alone takes 12 bytes in CP932.
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

class ExampleRegistration : public ::testing::Test {
  protected:
    ExampleRegistration() : data(kItemTable, {}, kUserFile) {
        // A field that is not one of the group editors, used to hold the focus where registering
        // must be refused. It sits at y = 440, below the last editor, which ends at 10 + 360 + 54
        // = 424, and the host is made taller to fit it.
        other = new QLineEdit(&host);
        other->setObjectName(QStringLiteral("Edit1"));
        other->setGeometry(8, 440, 200, 20);
        host.resize(850, 480);
        // The host has to be visible for its editors to take the focus, which decides the note
        // that registering works on.
        host.show();
        dialogs = new ExampleDialogs(data.program, host, &host);
        for (int g = 1; g <= 7; ++g)
            dialogs->AttachEditor(host.GroupEditor(g));
        // The file's bytes as the fixture wrote them. The tests compare against this to prove that
        // a refused or failed action left the file alone.
        before = ReadBytes(data.ReibunPath());
    }

    // Puts the note into the editor of its group with the caret on it.
    QTextEdit* Note(int g, const QString& text, int caret = 2) {
        // The order matters to the callers: setPlainText() resets the caret, so the caret is
        // placed after it. The focus is set last, because registering looks for the editor that
        // has it. The caret counts characters from the start of the text.
        QTextEdit* editor = host.GroupEditor(g);
        editor->setPlainText(text);
        QTextCursor c = editor->textCursor();
        c.setPosition(caret);
        editor->setTextCursor(c);
        editor->setFocus();
        return editor;
    }

    // Runs the action; the modal dialog it opens is handed to `drive`, and
    // closed afterwards if `drive` left it open.
    template <typename Dialog>
    void WithModal(const std::function<void()>& action, const std::function<void(Dialog*)>& drive) {
        bool opened = false;
        // Queued before action() runs, because action() does not return until its dialog closes.
        // The timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // The cast gives null when nothing modal is open or the dialog has another type. Then
            // `opened` stays false and the check after action() fails.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            drive(dialog);
            // Without this a dialog left open would keep action() waiting for good. It also takes
            // effect when an ASSERT fails inside `drive`, since that leaves just `drive`.
            if (dialog->isVisible())
                dialog->reject();
        });
        action();
        EXPECT_TRUE(opened);
    }

    template <typename T> static T* Control(QWidget* dialog, const char* name) {
        T* control = dialog->findChild<T*>(QString::fromLatin1(name));
        // EXPECT is used because the fatal ASSERT form needs a function returning void. A missing
        // control is reported by name and null is returned.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static void Choose(QWidget* dialog, int row) {
        QListWidget* list = Control<QListWidget>(dialog, "ListBox1");
        // A list view takes mouse events on its viewport, and visualItemRect() is in viewport
        // coordinates. Rows count from 0, so row 2 selects choice 3.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // Members are destroyed in reverse order, so the program data given to the dialogs outlives
    // the host window they were built on.
    test::ExampleProgram data;
    test::ExampleHost host;
    QLineEdit* other;
    ExampleDialogs* dialogs;
    QByteArray before;
    RecordingMessageSink messages;
};

} // namespace

TEST_F(ExampleRegistration, NoteRegisteredForTheChosenChoiceIsOfferedAtOnce) {
    Note(4, kNote);
    WithModal<ExampleRegistrationDialog>(
        [this] { dialogs->RegisterExampleAtCaret(); },
        [](ExampleRegistrationDialog* form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("例文登録"));
            EXPECT_EQ(Control<QPlainTextEdit>(form, "Memo1")->toPlainText(), kNote);
            EXPECT_EQ(Control<QLabel>(form, "Label2")->text(),
                      QStringLiteral("4-12　ひどい物忘れ"));
            EXPECT_EQ(Control<QListWidget>(form, "ListBox1")->count(), 3);
            QPushButton* store = Control<QPushButton>(form, "Button1");
            // Storing stays disabled until a choice is selected, because the choice number is part
            // of the line that is written.
            EXPECT_FALSE(store->isEnabled());
            Choose(form, 2);
            ASSERT_TRUE(store->isEnabled());
            QTest::mouseClick(store, Qt::LeftButton);
            EXPECT_EQ(form->result(), QDialog::Accepted);
        });
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    // The label (4-12) and row 2, which is choice 3, become the marker ●例4-12-3◆. The label itself
    // is dropped from the sentence.
    const QString line = QStringLiteral("●例4-12-3◆物を置いた場所を忘れる。");
    // The old bytes must come first and unchanged, so the new line is appended at the end of the
    // file.
    EXPECT_EQ(ReadBytes(data.ReibunPath()), before + Cp932Line(line));
    // The list in memory gets the same line, which is why the selection below can offer it without
    // the file being loaded again.
    EXPECT_EQ(data.program.userExamples.last(), line);
    // The note in the editor is left as it was.
    EXPECT_EQ(host.GroupEditor(4)->toPlainText(), kNote);

    dialogs->OpenExampleSelection(QStringLiteral("0412"));
    // The fixture has no manual examples and the user file held none for 4-12-3, so the new
    // sentence is the first one shown.
    dialogs->selectionDialog()->ShowExamples(QStringLiteral("4-12-3"));
    EXPECT_TRUE(dialogs->selectionDialog()
                    ->findChild<QTextEdit*>(QStringLiteral("RichEdit1"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("物を置いた場所を忘れる。")));
}

TEST_F(ExampleRegistration, FullWidthLabelRegistersUnderItsHalfWidthForm) {
    // Parentheses, digits and hyphen are all full width. They are converted before the dialog
    // opens, and the sentence after the label stays as typed.
    Note(1, QStringLiteral("（１－３）寝返りは柵につかまって行う。"));
    WithModal<ExampleRegistrationDialog>(
        [this] { dialogs->RegisterExampleAtCaret(); },
        [](ExampleRegistrationDialog* form) {
            EXPECT_EQ(Control<QPlainTextEdit>(form, "Memo1")->toPlainText(),
                      QStringLiteral("(1-3)寝返りは柵につかまって行う。"));
            // Row 1 is choice 2, which gives the marker ●例1-3-2◆.
            Choose(form, 1);
            form->RegisterExample();
        });
    EXPECT_EQ(data.program.userExamples.last(),
              QStringLiteral("●例1-3-2◆寝返りは柵につかまって行う。"));
}

TEST_F(ExampleRegistration, WrappedNoteIsTakenWholeFromItsFirstLineOnly) {
    QTextEdit* editor = host.GroupEditor(4);
    // An estimate of how many full-width characters fit on one displayed line. The note is grown
    // to at least one and a half times that, so it has to wrap. With 60 per line, for example, the
    // 6-character label plus seven sentences of 12 gives 90, where the loop stops.
    const int perLine =
        editor->viewport()->width() / editor->fontMetrics().horizontalAdvance(u'あ');
    QString note = QStringLiteral("(4-12)");
    while (note.size() < perLine * 3 / 2)
        note += QStringLiteral("物を置いた場所を忘れる。");
    // Position 3 is inside the label and so on the first displayed line. The dialog must show the
    // whole note, with the wrapped lines joined again and no break between them.
    Note(4, note, 3);
    WithModal<ExampleRegistrationDialog>(
        [this] { dialogs->RegisterExampleAtCaret(); },
        [&](ExampleRegistrationDialog* form) {
            EXPECT_EQ(Control<QPlainTextEdit>(form, "Memo1")->toPlainText(), note);
        });

    // Now the caret is near the end, on a later displayed line of the same paragraph. That line
    // carries no label, so registering is refused even though the paragraph starts with one.
    Note(4, note, note.size() - 2);
    dialogs->RegisterExampleAtCaret();
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("項目番号(○-○)がある行をクリックしてください。")});
}

TEST_F(ExampleRegistration, FocusOutsideTheEditorsOrNoLabelIsRefused) {
    Note(4, kNote);
    // The editor keeps its labelled note and its caret; moving the focus away is enough for the
    // refusal.
    other->setFocus();
    dialogs->RegisterExampleAtCaret();
    Note(4, QStringLiteral("物を置いた場所を忘れる。"));
    dialogs->RegisterExampleAtCaret();
    // Here the parenthesis does close, but only after some of the sentence, so what it encloses is
    // not a label.
    Note(4, QStringLiteral("(4-12 物を置いた)場所を忘れる。"));
    dialogs->RegisterExampleAtCaret();
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("例文登録したい文章の項目番号をクリックしてください。"),
                           QStringLiteral("項目番号(○-○)がある行をクリックしてください。"),
                           QStringLiteral("項目番号(○-○)がある行をクリックしてください。")}));
    EXPECT_EQ(ReadBytes(data.ReibunPath()), before);
}

TEST_F(ExampleRegistration, RefusedOrCancelledRegistrationLeavesTheFile) {
    Note(4, kNote);
    // The second field is a fragment to look for in the message, which leaves its full wording
    // open. The rows cover a line break inside the sentence and a label that is not closed.
    const struct {
        const char* edited;
        const char* message;
    } refused[] = {
        {"(4-12)物を置いた\n場所を忘れる。", "改行"},
        {"(4-12物を置いた場所を忘れる。", "項目番号"},
    };
    WithModal<ExampleRegistrationDialog>(
        [this] { dialogs->RegisterExampleAtCaret(); },
        [&](ExampleRegistrationDialog* form) {
            // A choice is made first, so the refusals below can come from the text alone.
            Choose(form, 2);
            for (const auto& r : refused) {
                Control<QPlainTextEdit>(form, "Memo1")->setPlainText(QString::fromUtf8(r.edited));
                form->RegisterExample();
                // A refusal leaves the dialog open with the text in it, which lets the loop try
                // the next text in the same dialog.
                EXPECT_TRUE(form->isVisible()) << r.edited;
                ASSERT_FALSE(messages.texts.isEmpty());
                EXPECT_TRUE(messages.texts.last().contains(QString::fromUtf8(r.message)))
                    << messages.texts.last().toStdString();
            }
            QTest::mouseClick(Control<QPushButton>(form, "Button2"), Qt::LeftButton);
            EXPECT_FALSE(form->isVisible());
        });
    // Two messages for two refusals. This also shows that each check of the last message saw a new
    // one and not the one before, and that cancelling added none.
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(ReadBytes(data.ReibunPath()), before);
    EXPECT_EQ(data.program.userExamples, kUserFile);
}

TEST_F(ExampleRegistration, FailedWriteKeepsTheFileAndTheList) {
    Note(4, kNote);
    WithModal<ExampleRegistrationDialog>([this] { dialogs->RegisterExampleAtCaret(); },
                                         [&](ExampleRegistrationDialog* form) {
                                             Choose(form, 2);
                                             {
                                                 // The limit holds for the whole process and so for
                                                 // any file it writes. The inner braces lift it
                                                 // before the expectations run and report.
                                                 SmallFileLimit limit;
                                                 form->RegisterExample();
                                             }
                                             EXPECT_TRUE(form->isVisible());
                                         });
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(
        QStringLiteral("例文ファイル「Reibun.txt」に書き込めませんでした。")));
    EXPECT_EQ(ReadBytes(data.ReibunPath()), before);
    // The list must not run ahead of the file: when the write fails, neither has the new line.
    EXPECT_EQ(data.program.userExamples, kUserFile);
}

TEST_F(ExampleRegistration, PopupMenuAndF5BelongToTheEditors) {
    QMenu* menu = dialogs->editorMenu();
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("例文登録"));
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("例文ファイルを直接編集"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("閉じる"));
    // The action has to be among the actions of each editor for F5 to work there. The other field
    // must not have it, so the key does nothing for registering there.
    for (int g = 1; g <= 7; ++g)
        EXPECT_TRUE(host.GroupEditor(g)->actions().contains(actions[0])) << g;
    EXPECT_FALSE(other->actions().contains(actions[0]));

    // Shortcuts are delivered in the active window, so the test waits for activation before it
    // sends the key.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QTextEdit* editor = Note(4, kNote);
    // The key click itself opens the dialog and blocks until it closes, so it is passed as the
    // action.
    WithModal<ExampleRegistrationDialog>(
        [&] { QTest::keyClick(editor, Qt::Key_F5); },
        [](ExampleRegistrationDialog* form) {
            EXPECT_EQ(Control<QPlainTextEdit>(form, "Memo1")->toPlainText(), kNote);
        });
}

TEST_F(ExampleRegistration, FileEditorSavesOnlyAfterYesWithoutTrailingBlankLines) {
    // No: nothing written. Yes: written without the blank lines at the end,
    // and the list is loaded again.
    messages.answers = {false, true};
    for (bool yes : {false, true}) {
        WithModal<ExampleFileEditor>(
            [this] { dialogs->EditExampleFile(); },
            [&](ExampleFileEditor* form) {
                EXPECT_EQ(form->windowTitle(), QStringLiteral("例文ファイル編集"));
                QPlainTextEdit* memo = Control<QPlainTextEdit>(form, "Memo1");
                EXPECT_EQ(memo->toPlainText(), kUserFile.join(u'\n'));
                // The first example is dropped, and blank lines follow the second, one of them
                // holding just spaces. The spaces must not keep that line in the file.
                memo->setPlainText(kUserFile[1] + QStringLiteral("\n\n  \n\n"));
                QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
                EXPECT_FALSE(form->isVisible());
                // Both answers close the dialog; its result tells them apart.
                EXPECT_EQ(form->result(), yes ? QDialog::Accepted : QDialog::Rejected);
            });
        if (!yes) {
            EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("更新を実行しますか？"),
                                                   QStringLiteral("変更は無効になりました。")}));
            EXPECT_EQ(ReadBytes(data.ReibunPath()), before);
            EXPECT_EQ(data.program.userExamples, kUserFile);
        }
    }
    // Checked after the loop, when the Yes pass has run: one line remains, with its own CR LF and
    // nothing after it.
    EXPECT_EQ(ReadBytes(data.ReibunPath()), Cp932Line(kUserFile[1]));
    EXPECT_EQ(data.program.userExamples, QStringList{kUserFile[1]});
}

TEST_F(ExampleRegistration, FileEditorCloseOrFailedWriteKeepsTheOldFile) {
    WithModal<ExampleFileEditor>(
        [this] { dialogs->EditExampleFile(); },
        [](ExampleFileEditor* form) {
            Control<QPlainTextEdit>(form, "Memo1")->setPlainText(QStringLiteral("x"));
            // Discarding closes the dialog without a question. The count of two messages at the
            // end of the test depends on this.
            form->DiscardEdits();
            EXPECT_FALSE(form->isVisible());
        });
    EXPECT_EQ(ReadBytes(data.ReibunPath()), before);

    messages.answers = {true};
    WithModal<ExampleFileEditor>([this] { dialogs->EditExampleFile(); },
                                 [&](ExampleFileEditor* form) {
                                     QPlainTextEdit* memo = Control<QPlainTextEdit>(form, "Memo1");
                                     // These 200 characters take 400 bytes in CP932, far more than
                                     // the limit of 16 bytes lets through.
                                     memo->setPlainText(QString(200, u'あ'));
                                     {
                                         SmallFileLimit limit;
                                         form->StoreEdits();
                                     }
                                     // The edits stay in the open dialog.
                                     EXPECT_TRUE(form->isVisible());
                                     EXPECT_EQ(memo->toPlainText(), QString(200, u'あ'));
                                 });
    // The first message is the question answered with Yes, the second the report of the failed
    // write.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].contains(QStringLiteral("元のファイルはそのまま残っています")));
    EXPECT_EQ(ReadBytes(data.ReibunPath()), before);
    EXPECT_EQ(data.program.userExamples, kUserFile);
}

TEST_F(ExampleRegistration, UserFileKeepsTheEncodingItWasReadIn) {
    ASSERT_TRUE(
        platform::WriteTextFile(data.ReibunPath(), kUserFile, platform::TextEncoding::Utf8).ok());
    // The file was rewritten behind the program's back, so the encoding it remembers is set to
    // match. Registering goes by this value.
    data.program.userExamplesEncoding = platform::TextEncoding::Utf8;
    Note(4, kNote + QStringLiteral("😀"));
    WithModal<ExampleRegistrationDialog>([this] { dialogs->RegisterExampleAtCaret(); },
                                         [](ExampleRegistrationDialog* form) {
                                             Choose(form, 0);
                                             form->RegisterExample();
                                         });
    const QByteArray bytes = ReadBytes(data.ReibunPath());
    // These three bytes are the UTF-8 byte order mark. It must survive the rewrite, with the new
    // line added at the end.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith(QStringLiteral("●例4-12-1◆物を置いた場所を忘れる。😀\r\n").toUtf8()));

    // The same character cannot go into a CP932 file: refused, not stored as "?".
    ASSERT_TRUE(platform::WriteTextFile(data.ReibunPath(), kUserFile).ok());
    // The file, the encoding and the list are all put back, since the first half left an extra
    // line in the list. The editor still holds the note with the emoji, so it is not set again.
    data.program.userExamplesEncoding = platform::TextEncoding::Ansi;
    data.program.userExamples = kUserFile;
    WithModal<ExampleRegistrationDialog>([this] { dialogs->RegisterExampleAtCaret(); },
                                         [](ExampleRegistrationDialog* form) {
                                             Choose(form, 0);
                                             form->RegisterExample();
                                             EXPECT_TRUE(form->isVisible());
                                         });
    ASSERT_FALSE(messages.texts.isEmpty());
    // The message names the character that cannot be stored, so the user can find it in the note.
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("「😀」")));
    EXPECT_EQ(ReadBytes(data.ReibunPath()), before);
}
