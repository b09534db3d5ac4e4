// The preview window of the 星見市 form: the general-situation editor over
// the page, its file, the settings dialog and what is written at closing.
#include "base/cp932.h"
#include "base/deployment.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/textfile.h"
#include "print/common/previewwindow.h"
#include "print/hoshimi/hoshimiform.h"
#include "print/hoshimi/settingsdialog.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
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
using print::hoshimi::HoshimiSettingsDialog;

// Runs the form, its shell and its preview window together in a temporary program folder, and
// checks the page's box texts, the messages and the files left on disk. A test builds a
// HoshimiFixture, sets up any stored files or settings, puts a RecordingMessageSink in place, then
// calls Start, works the controls and calls Close. The general situation and control.ini are
// checked after Close, because closing is what writes them. A second Start builds new objects, so
// only what is in the folder passes from one run to the next.
const QString kFolderMessage =
    QStringLiteral("概況データを保存するフォルダをNinteiData内に作成します。");
const QString kPrompt = QStringLiteral("概況をここに入力");
const QString kLabel = QString(print::kLabelMark);

// A program folder with NinteiData/999995_0000000123.txt; the window is
// made and shown by Start, closed by Close, as often as a test likes.
struct HoshimiFixture {
    // Without a record the survey file holds a header dated 20200401 and one note for item 1-1,
    // enough for one page.
    explicit HoshimiFixture(const QStringList& record = {}) {
        printers.names = {"Office"};
        printers.defaultName = "Office";
        // Only NinteiData is made here. Gaikyo below it is left out, because tests check when the
        // form makes it.
        QDir().mkpath(folder.file("NinteiData"));
        dataPath = WriteSurveyFile(
            folder.file("NinteiData/999995_0000000123.txt"),
            record.isEmpty() ? QStringList{HeaderLine("20200401"), ItemLine("0101", "所見")}
                             : record);
    }
    // The general situation has the survey file's own name, one folder further down.
    QString GaikyoPath() const { return folder.file("NinteiData/Gaikyo/999995_0000000123.txt"); }
    // The order follows the references: the shell takes the form, the window takes the shell. It
    // returns nothing because ASSERT_TRUE can stand only in a void function.
    void Start() {
        form = std::make_unique<HoshimiForm>();
        shell = std::make_unique<print::PrintShell>(*form, printers, folder.path());
        ASSERT_TRUE(shell->Create(dataPath, LaunchToken(), {1280, 1024}));
        window = std::make_unique<print::PreviewWindow>(*shell);
        window->show();
    }
    // The window closes first, while the shell and the form still live, so that the closing work
    // can reach the editor and the settings. The objects then go in the reverse order of Start.
    void Close() {
        window->close();
        window.reset();
        shell.reset();
        form.reset();
    }
    // A reference into the form's sheet, valid until Close destroys the form. The tests read box 2
    // for the general situation, box 3 for the notes and box 10 for the survey date.
    const QStringList& Box(int k) { return form->sheet().Boxes[k].LineData; }
    // Inserts the text in one piece at the cursor, line breaks included. Tests that expect it
    // after a stored text rely on the cursor standing at the end.
    void Type(const QString& text) {
        form->generalSituationEditor->setFocus();
        form->generalSituationEditor->insertPlainText(text);
    }

    // Members are destroyed from the last to the first. If a test leaves early without Close, the
    // window still goes before the shell and the form, and the folder goes last.
    TempFolder folder;
    platform::RecordingPrinters printers;
    QString dataPath;
    std::unique_ptr<HoshimiForm> form;
    std::unique_ptr<print::PrintShell> shell;
    std::unique_ptr<print::PreviewWindow> window;
};

// Compares text without regard to line ends. Tests that care about encoding or line ends use
// ReadBytes instead.
QStringList FileLines(const QString& path) {
    return platform::ReadTextFile(path).lines;
}

// Three runs over one folder: nothing typed, a first text, then more text added to the stored one.
TEST(HoshimiWindowTest, PreparedWindowWithItsOwnControls) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    EXPECT_EQ(f.window->windowTitle(), "星見市版 認定調査票（概況調査/特記事項）プレビュー");
    EXPECT_EQ(f.window->size(), QSize(892, 701));
    EXPECT_EQ(f.window->closeButton->geometry(), QRect(816, 4, 57, 33));
    // Showing a record makes nothing: the general-situation folder waits
    // for the first general situation saved.
    EXPECT_TRUE(sink.texts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.folder.file("NinteiData/Gaikyo")));

    ASSERT_TRUE(f.form->saveGeneralSituationCheckBox);
    EXPECT_EQ(f.form->saveGeneralSituationCheckBox->text(), "概況を保存する");
    EXPECT_TRUE(f.form->saveGeneralSituationCheckBox->isChecked());
    EXPECT_EQ(f.form->generalSituationButton->text(), "概況入力");
    EXPECT_FALSE(f.form->generalSituationEditor->isVisible());
    EXPECT_EQ(f.form->generalSituationEditor->placeholderText(), kPrompt);
    // The prompt is placeholder text, which toPlainText does not return, so it cannot pass for
    // something typed.
    EXPECT_TRUE(f.form->generalSituationEditor->toPlainText().isEmpty());
    // Over the general-situation section of the page, inside its frame
    // (EditorAndItsButtonCoverNothingPrinted).
    EXPECT_TRUE(
        QRect(f.window->pageImageLabel->pos() + QPoint(int(14 * 96 / 25.4), int(44 * 96 / 25.4)),
              QSize(int(184 * 96 / 25.4), int(25 * 96 / 25.4)))
            .contains(f.form->generalSituationEditor->geometry()));
    EXPECT_EQ(f.form->generalSituationEditor->palette().color(QPalette::Base),
              QColor(255, 255, 136));
    // One page: both page buttons off.
    EXPECT_FALSE(f.window->previousPageButton->isEnabled());
    EXPECT_FALSE(f.window->nextPageButton->isEnabled());
    // 2020 is the second year of Reiwa, so 20200401 becomes "令和 2年 4月 1日", with a blank where a
    // second digit would stand.
    EXPECT_EQ(f.Box(10), QStringList{"令和 2年 4月 1日"});
    EXPECT_TRUE(f.Box(2).isEmpty());
    f.Close();
    EXPECT_TRUE(sink.texts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.folder.file("NinteiData/Gaikyo")));

    // The first text saved makes the folder, after its message.
    f.Start();
    f.form->generalSituationButton->click();
    f.Type("独居");
    // The editor is still open here, so closing the window has to take the text from it without a
    // click on its button first.
    f.Close();
    EXPECT_EQ(sink.texts, QStringList{kFolderMessage});
    EXPECT_TRUE(QFileInfo(f.folder.file("NinteiData/Gaikyo")).isDir());
    EXPECT_EQ(FileLines(f.GaikyoPath()), QStringList{"独居"});

    // The folder is there now: no message the second time.
    RecordingMessageSink again;
    f.Start();
    f.form->generalSituationButton->click();
    f.Type("、日中独居");
    f.Close();
    EXPECT_TRUE(again.texts.isEmpty());
}

// Follows one text with an empty line in the middle through the editor, box 2, the file and back.
// The box drops the empty line; the file and the editor keep it.
TEST(HoshimiWindowTest, TypedGeneralSituationIsShownWrittenAndLoadedAgain) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    // QImage shares its pixels until one copy is written to, so this keeps the page as it was
    // before typing.
    const QImage before = f.window->pageImage();
    f.form->generalSituationButton->click();
    EXPECT_EQ(f.form->generalSituationButton->text(), "概況閉じる");
    EXPECT_TRUE(f.form->generalSituationEditor->isVisible());
    for (QToolButton* b :
         {f.window->printAllButton, f.window->printPageButton, f.window->previousPageButton,
          f.window->nextPageButton, f.window->settingsButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The Latin letters arrive as key events, the way a user types. The breaks and the Japanese
    // text follow through Type.
    QTest::keyClicks(f.form->generalSituationEditor, "abc");
    f.Type(QStringLiteral("\n\n長男と同居。"));
    f.form->generalSituationButton->click();
    EXPECT_EQ(f.form->generalSituationButton->text(), "概況入力");
    EXPECT_FALSE(f.form->generalSituationEditor->isVisible());
    EXPECT_EQ(f.Box(2), QStringList({"abc", "長男と同居。"}));
    EXPECT_NE(f.window->pageImage(), before) << "the page shows it at once";
    // All five on again, whatever the page.
    for (QToolButton* b :
         {f.window->printAllButton, f.window->printPageButton, f.window->previousPageButton,
          f.window->nextPageButton, f.window->settingsButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // Closing the editor does not write; closing the program does.
    EXPECT_FALSE(QFileInfo::exists(f.GaikyoPath()));
    f.Close();
    EXPECT_EQ(FileLines(f.GaikyoPath()), QStringList({"abc", "", "長男と同居。"}));
    // The last line is ended too, with a carriage return and a line feed.
    EXPECT_TRUE(ReadBytes(f.GaikyoPath()).endsWith("\r\n"));

    f.Start();
    EXPECT_EQ(f.Box(2), QStringList({"abc", "長男と同居。"}));
    // The empty line is back, so the editor is filled from the file's lines and not from box 2,
    // which has only two.
    EXPECT_EQ(f.form->generalSituationEditor->toPlainText(), "abc\n\n長男と同居。");
    f.Close();
}

// The prompt must not reach box 2 or the file by any of three ways: closing the editor, leaving
// the settings dialog, closing the window.
TEST(HoshimiWindowTest, ThePromptIsNeverAGeneralSituation) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    f.form->generalSituationButton->click();
    f.form->generalSituationButton->click();
    EXPECT_TRUE(f.Box(2).isEmpty()) << "closing the editor without typing";
    // The settings dialog rebuilds box 2 from the editor: still nothing.
    QTimer::singleShot(0, [&] { f.form->settingsDialog()->closeButton->click(); });
    // This click returns only when the dialog has closed. The timer set just before it fires
    // inside the dialog's own event loop and presses its close button; without it the test would
    // wait here.
    f.window->settingsButton->click();
    EXPECT_TRUE(f.Box(2).isEmpty());
    f.Close();
    EXPECT_FALSE(QFileInfo::exists(f.GaikyoPath())) << "nothing typed, no file";
}

// The first run loads the text and unticks the box before typing; the second starts unticked. The
// stored bytes must be the same after both.
TEST(HoshimiWindowTest, UntickedTheFileIsNeitherLoadedNorWritten) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    QDir().mkpath(f.folder.file("NinteiData/Gaikyo"));
    platform::WriteTextFile(f.GaikyoPath(), {"前回の概況"});
    // Bytes, not lines: writing the same words again in another encoding or with a mark in front
    // would show as well.
    const QByteArray original = ReadBytes(f.GaikyoPath());

    f.Start();
    EXPECT_EQ(f.Box(2), QStringList{"前回の概況"});
    f.form->saveGeneralSituationCheckBox->setChecked(false);
    f.form->generalSituationButton->click();
    f.Type(QStringLiteral("書き換え"));
    f.Close();
    EXPECT_EQ(ReadBytes(f.GaikyoPath()), original);
    // The default given is true, so a key that was never written fails the check as surely as a
    // wrong value.
    EXPECT_FALSE(platform::IniFile(f.folder.file("control.ini"))
                     .ReadBool(QStringLiteral("Hozon"), QStringLiteral("option"), true));

    // The switch is read back from control.ini, and this time the file stays unread: box 2 and the
    // editor are both empty.
    f.Start();
    EXPECT_FALSE(f.form->saveGeneralSituationCheckBox->isChecked());
    EXPECT_TRUE(f.Box(2).isEmpty());
    EXPECT_TRUE(f.form->generalSituationEditor->toPlainText().isEmpty());
    // Ticked again without anything typed: the file that was not loaded
    // is not emptied.
    f.form->saveGeneralSituationCheckBox->setChecked(true);
    f.Close();
    EXPECT_EQ(ReadBytes(f.GaikyoPath()), original);
}

TEST(HoshimiWindowTest, AFileThatCannotBeWrittenIsReportedAndTheSettingsAreSaved) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    f.form->generalSituationButton->click();
    f.Type(QStringLiteral("書けない概況"));
    // The folder has become a file: the general situation cannot be written.
    ASSERT_TRUE(QDir(f.folder.file("NinteiData/Gaikyo")).removeRecursively());
    // With a plain file under the folder's name, neither the folder nor a file inside it can be
    // made.
    WriteBytes(f.folder.file("NinteiData/Gaikyo"), "x");
    // Drops what was said before closing, so that the single message counted below comes from
    // Close.
    sink.texts.clear();
    f.Close();
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("概況のファイルを保存できませんでした。"))
        << sink.texts[0].toStdString();
    const platform::IniFile ini(f.folder.file("control.ini"));
    // The settings are written although the general situation could not be. "missing" would mean
    // an absent key; "0" and "6" are the values in force when nobody has changed them.
    EXPECT_EQ(ini.ReadString("Print", "sw5", "missing"), "0");
    EXPECT_EQ(ini.ReadString("Gaikyou", "Line", "missing"), "6");
}

// A stored general situation of every kind, as a surveyor meets it: what the
// preview shows and says, whether the editor takes typing, what is asked at
// closing, and the file's bytes afterwards: unchanged unless the user
// changed the text and agreed to what would be stored.
TEST(HoshimiWindowTest, AStoredGeneralSituationIsNeverLost) {
    // What stands at GaikyoPath before the start.
    enum class Stored { File, Folder, ReadOnlyFile };
    const QByteArray cp932 = ToAnsi(QStringLiteral("前回の概況\r\n独居。\r\n")).bytes;
    // The same kind of text without a byte order mark, so the form has to recognise the encoding
    // from the bytes alone.
    const QByteArray utf8 = QStringLiteral("長男と同居。\r\n日中は独居。\r\n").toUtf8();
    // 5 * 1024 * 1024 = 5,242,880 bytes, which the form is expected to refuse to read.
    const QByteArray huge(5 * 1024 * 1024, 'a');
    const QString unreadable = QStringLiteral("概況のファイルを読み込めませんでした。");
    const QString question = QStringLiteral("次の文字は概況のファイルに保存できません。");
    const struct {
        const char* what;
        // Written to GaikyoPath before the start, and compared again at the end when `after` is
        // empty. Not used for a folder.
        QByteArray bytes;
        Stored stored;
        // False puts the switch into control.ini as off before the form is made.
        bool tickedAtStart;
        bool tickLater;       // "概況を保存する" ticked after the start
        QString typed;        // at the end of the editor's text
        QList<bool> answers;  // to the questions at closing
        QString startMessage; // the start of the one message at the start
        QStringList box2;     // after the editor closed
        // Whether the editor can be opened. False also expects a reason in the button's tooltip.
        bool editable;
        QByteArray after;      // the file after closing; empty: unchanged
        QString closeQuestion; // the start of the question at closing
    } cases[] = {
        {"unticked, then ticked and typed",
         cp932,
         Stored::File,
         false,
         true,
         "\n新しい",
         {},
         {},
         {"前回の概況", "独居。", "新しい"},
         true,
         ToAnsi(QStringLiteral("前回の概況\r\n独居。\r\n新しい\r\n")).bytes,
         {}},
        {"unticked, ticked, nothing typed",
         cp932,
         Stored::File,
         false,
         true,
         {},
         {},
         {},
         {"前回の概況", "独居。"},
         true,
         {},
         {}},
        {"UTF-8 without a mark, closed as it is",
         utf8,
         Stored::File,
         true,
         false,
         {},
         {},
         {},
         {"長男と同居。", "日中は独居。"},
         true,
         {},
         {}},
        {"UTF-8 without a mark, changed",
         utf8,
         Stored::File,
         true,
         false,
         "\n追記",
         {},
         {},
         {"長男と同居。", "日中は独居。", "追記"},
         true,
         "\xEF\xBB\xBF" + QStringLiteral("長男と同居。\r\n日中は独居。\r\n追記\r\n").toUtf8(),
         {}},
        {"a character CP932 lacks, old file kept",
         cp932,
         Stored::File,
         true,
         false,
         QStringLiteral("𠮷"),
         {false},
         {},
         {"前回の概況", "独居。𠮷"},
         true,
         {},
         question},
        {"a character CP932 lacks, stored as ?",
         cp932,
         Stored::File,
         true,
         false,
         QStringLiteral("𠮷"),
         {true},
         {},
         {"前回の概況", "独居。𠮷"},
         true,
         ToAnsi(QStringLiteral("前回の概況\r\n独居。?\r\n")).bytes,
         question},
        {"a 5 MB file", huge, Stored::File, true, false, {}, {}, unreadable, {}, false, {}, {}},
        {"a 5 MB file, ticked later",
         huge,
         Stored::File,
         false,
         true,
         {},
         {},
         unreadable,
         {},
         false,
         {},
         {}},
        {"a folder in its place",
         {},
         Stored::Folder,
         true,
         false,
         {},
         {},
         unreadable,
         {},
         false,
         {},
         {}},
        {"a read-only file",
         cp932,
         Stored::ReadOnlyFile,
         true,
         false,
         {},
         {},
         QStringLiteral("概況のファイルは読み取り専用のため"),
         {"前回の概況", "独居。"},
         false,
         {},
         {}},
    };
    // Each case has a fixture, and so a folder, of its own; no file or setting reaches the next
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HoshimiFixture f;
        QDir().mkpath(f.folder.file("NinteiData/Gaikyo"));
        if (c.stored == Stored::Folder) {
            // The inner folder keeps it from being empty, so a plain removal of the directory
            // would fail.
            ASSERT_TRUE(QDir().mkpath(f.GaikyoPath() + "/inner"));
        } else {
            // Written before the permissions are taken away below, since a read-only file would
            // not take the bytes.
            WriteBytes(f.GaikyoPath(), c.bytes);
        }
        if (c.stored == Stored::ReadOnlyFile)
            QFile::setPermissions(f.GaikyoPath(), QFile::ReadOwner | QFile::ReadGroup);
        if (!c.tickedAtStart)
            platform::IniFile(f.folder.file("control.ini")).WriteBool("Hozon", "option", false);

        RecordingMessageSink sink;
        f.Start();
        if (c.tickLater) {
            EXPECT_TRUE(f.Box(2).isEmpty()) << "not loaded while unticked";
            // Ticking loads the file at this moment, so a failure to read it is reported here
            // instead of at the start. That is why the message is checked only after this step.
            f.form->saveGeneralSituationCheckBox->setChecked(true);
        }
        if (c.startMessage.isEmpty()) {
            EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join('|').toStdString();
        } else {
            ASSERT_EQ(sink.texts.size(), 1);
            EXPECT_TRUE(sink.texts[0].startsWith(c.startMessage)) << sink.texts[0].toStdString();
        }
        EXPECT_EQ(f.form->generalSituationButton->isEnabled(), c.editable);
        EXPECT_EQ(f.form->generalSituationButton->toolTip().isEmpty(), c.editable)
            << "the reason is on the editor's button";
        // click() does nothing on a disabled button, so in the cases that are not editable the
        // editor has to stay hidden.
        f.form->generalSituationButton->click();
        EXPECT_EQ(f.form->generalSituationEditor->isVisible(), c.editable);
        if (c.editable) {
            // An empty `typed` inserts nothing: the editor is opened and closed with its text
            // untouched, which must not count as a change.
            f.Type(c.typed);
            f.form->generalSituationButton->click();
        }
        EXPECT_EQ(f.Box(2), c.box2);

        // The message from the start was checked above. Clearing it leaves only what closing says.
        sink.texts.clear();
        // Queued before Close, because the question is asked while the window closes. False keeps
        // the old file, true accepts the "?".
        for (const bool answer : c.answers)
            sink.answers.push_back(answer);
        f.Close();
        if (c.closeQuestion.isEmpty()) {
            EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join('|').toStdString();
        } else {
            ASSERT_EQ(sink.texts.size(), 1);
            EXPECT_TRUE(sink.texts[0].startsWith(c.closeQuestion)) << sink.texts[0].toStdString();
            // The question has to name the character that would be lost. 𠮷 lies outside CP932.
            EXPECT_TRUE(sink.texts[0].contains(QStringLiteral("𠮷")));
        }
        if (c.stored == Stored::Folder) {
            // A folder has no bytes to compare; it is enough that it is still one.
            EXPECT_TRUE(QFileInfo(f.GaikyoPath()).isDir());
            continue;
        }
        // Answering yes to 𠮷 turns "独居。𠮷" into "独居。?"; answering no leaves the old bytes. Changed
        // CP932 text stays CP932, while changed UTF-8 text gains the mark EF BB BF in front.
        EXPECT_EQ(ReadBytes(f.GaikyoPath()), c.after.isEmpty() ? c.bytes : c.after);
    }
}

// Text typed while the switch was off is kept after the stored text when
// the switch is turned on, and the user is told.
TEST(HoshimiWindowTest, TickingAfterTypingKeepsBothTexts) {
    HoshimiFixture f;
    QDir().mkpath(f.folder.file("NinteiData/Gaikyo"));
    platform::WriteTextFile(f.GaikyoPath(), {"前回の概況"});
    // Has to be stored before Start, so that the file is still unread when the typing begins.
    platform::IniFile(f.folder.file("control.ini")).WriteBool("Hozon", "option", false);
    RecordingMessageSink sink;
    f.Start();
    f.form->generalSituationButton->click();
    f.Type(QStringLiteral("今回の概況"));
    // Ticked with the editor open: the stored text goes in front of what was typed there, and the
    // message says so.
    f.form->saveGeneralSituationCheckBox->setChecked(true);
    EXPECT_EQ(sink.texts,
              QStringList{"保存されている概況を読み込み、入力した内容をその後に続けました。"});
    f.form->generalSituationButton->click();
    EXPECT_EQ(f.Box(2), QStringList({"前回の概況", "今回の概況"}));
    f.Close();
    EXPECT_EQ(FileLines(f.GaikyoPath()), QStringList({"前回の概況", "今回の概況"}));
}

// The editor's button and the editor cover nothing that the page prints:
// the button stands in the blank band above the title, the editor inside
// the general-situation frame, for which it stands while it is open.
TEST(HoshimiWindowTest, EditorAndItsButtonCoverNothingPrinted) {
    // Forty notes of sixty characters fill the page. The item runs from 01 to 13: i = 1 gives
    // "0102", i = 12 gives "0113" and i = 13 gives "0101".
    QStringList record{HeaderLine("20200401")};
    for (int i = 1; i <= 40; ++i)
        record << ItemLine(QStringLiteral("01%1").arg(i % 13 + 1, 2, 10, QChar(u'0')),
                           QString(60, QChar(u'記')));
    HoshimiFixture f(record);
    QDir().mkpath(f.folder.file("NinteiData/Gaikyo"));
    // Six long lines, so that the frame under the editor is full of print too.
    platform::WriteTextFile(f.GaikyoPath(), QStringList(6, QString(70, QChar(u'概'))));
    RecordingMessageSink sink;
    f.Start();
    // Taken before the editor opens, so it holds the page's own print, against which both controls
    // are measured.
    const QImage page = f.window->pageImage();
    const QPoint origin = f.window->pageImageLabel->pos();
    // Counts the pixels darker than grey 200 in a rectangle. The loops are cut to the page's
    // edges, since pixel() needs a point inside the image; bottom() and right() are the last row
    // and column, hence the <=.
    const auto inked = [&page](const QRect& r) {
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(page.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(page.width() - 1, r.right()); ++x)
                if (qGray(page.pixel(x, y)) < 200)
                    ++n;
        return n;
    };
    // The control's place in the window minus the label's gives its place on the page image.
    const QRect button = f.form->generalSituationButton->geometry().translated(-origin);
    EXPECT_EQ(inked(button), 0) << "the button covers nothing printed";
    // Needed beside the count: a button off the page would be cut away by the loops and also count
    // as 0.
    EXPECT_TRUE(page.rect().contains(button));

    f.form->generalSituationButton->click();
    const QRect memo = f.form->generalSituationEditor->geometry().translated(-origin);
    // Pixels per millimetre, about 3.78. The frame then runs from about 52.9 to 746.1 pixels
    // across and from 168.2 to 260.0 down.
    const double px = 96 / 25.4;
    // Inside the frame's lines: 14.0 to 197.4 mm across, 44.5 to 68.8 down.
    EXPECT_GT(memo.left(), 14.0 * px);
    EXPECT_LT(memo.right(), 197.4 * px);
    EXPECT_GT(memo.top(), 44.5 * px);
    EXPECT_LT(memo.bottom(), 68.8 * px);
    // The frame's lines around it stay in sight.
    EXPECT_GT(inked(QRect(memo.left(), memo.top() - 3, memo.width(), 3)), memo.width() / 2);
    // A strip three pixels high just below the editor. A rule running along it inks about one
    // pixel per column, so more than half the width shows that the rule is there and not covered.
    EXPECT_GT(inked(QRect(memo.left(), memo.bottom() + 1, memo.width(), 3)), memo.width() / 2);
    f.Close();
}

// The settings dialog is a fixed dialog: a title and a close box, no
// minimise or maximise, no resizing.
TEST(HoshimiWindowTest, SettingsDialogIsAFixedDialog) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    // Gives the dialog itself without running it, so the flags can be read with no timer to close
    // it.
    HoshimiSettingsDialog& d = f.form->Dialog(*f.window, *f.shell);
    const Qt::WindowFlags flags = d.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // Equal smallest and largest sizes leave nothing to resize.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    f.Close();
}

TEST(HoshimiWindowTest, LongGeneralSituationMakesASecondPage) {
    HoshimiFixture f;
    RecordingMessageSink sink;
    f.Start();
    EXPECT_FALSE(f.window->nextPageButton->isEnabled());
    f.form->generalSituationButton->click();
    // Eight lines against the six that the box holds by default: two go over to a second page.
    f.Type(QStringLiteral("一\n二\n三\n四\n五\n六\n七\n八"));
    f.form->generalSituationButton->click();
    EXPECT_EQ(f.shell->PageCount, 2);
    ASSERT_TRUE(f.window->nextPageButton->isEnabled());
    f.window->nextPageButton->click();
    EXPECT_EQ(f.shell->CurrentPage, 2);
    EXPECT_FALSE(f.window->nextPageButton->isEnabled());
    // On the last page "次のページ" is on again after the editor; it keeps
    // the last page and turns itself off.
    f.form->generalSituationButton->click();
    // Open and closed again with the text unchanged; the second click turns the page buttons on.
    f.form->generalSituationButton->click();
    ASSERT_TRUE(f.window->nextPageButton->isEnabled());
    f.window->nextPageButton->click();
    EXPECT_EQ(f.shell->CurrentPage, 2);
    EXPECT_FALSE(f.window->nextPageButton->isEnabled());
    f.Close();
}

TEST(HoshimiWindowTest, SettingsDialogChangesAtOnceAndRebuildsTheBoxes) {
    // Two notes in group 1 and one in group 3, so the group gap has exactly one place to go.
    HoshimiFixture f({HeaderLine("20200401"), ItemLine("0101", "い"), ItemLine("0102", "ろ"),
                      ItemLine("0301", "は")});
    RecordingMessageSink sink;
    f.Start();
    EXPECT_EQ(f.Box(3).size(), 3);
    f.form->generalSituationButton->click();
    f.Type(QStringLiteral("概況"));
    f.form->generalSituationButton->click();

    QTimer::singleShot(0, [&] {
        // Runs inside the dialog's event loop, started by the click on the settings button below.
        // The defaults are checked first, then each control is moved and the sheet read at once,
        // before the dialog closes.
        HoshimiSettingsDialog* d = f.form->settingsDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "印刷設定");
        EXPECT_EQ(d->size(), QSize(486, 360));
        EXPECT_EQ(d->printerNameLabel->text(), "Office");
        EXPECT_EQ(d->generalSituationLinesUpDown->value(), 6);
        EXPECT_EQ(d->penWidthUpDown->value(), 10);
        EXPECT_EQ(d->labelColumnUpDown->value(), 15);
        EXPECT_EQ(d->xMagnificationUpDown->value(), 1000);
        // The magnification is held in thousandths, 1000 for 1.000, and shown with a separator.
        EXPECT_EQ(d->xMagnificationUpDown->text(), "1,000");
        EXPECT_EQ(d->xOffsetUpDown->value(), 0);
        EXPECT_FALSE(d->groupGapCheckBox->isChecked());
        // The calibration group at the design's places (edit and arrows);
        // the offsets step by their arrows only.
        EXPECT_EQ(d->xMagnificationUpDown->geometry(), QRect(104, 224, 73, 22));
        EXPECT_EQ(d->yMagnificationUpDown->geometry(), QRect(104, 272, 73, 22));
        EXPECT_EQ(d->xOffsetUpDown->geometry(), QRect(272, 224, 73, 22));
        EXPECT_EQ(d->yOffsetUpDown->geometry(), QRect(272, 272, 73, 22));
        EXPECT_EQ(d->findChild<QLabel*>("Label11")->pos(), QPoint(256, 296));
        EXPECT_TRUE(d->findChild<QLineEdit*>("Edit4")->isReadOnly());
        // Each arrow counts at once.
        for (int i = 0; i < 25; ++i)
            d->xOffsetUpDown->stepUp();
        // Twenty-five steps of 0.1 mm make 2.5. EXPECT_DOUBLE_EQ allows only a few units in the
        // last place, so an error growing with each step would show.
        EXPECT_DOUBLE_EQ(f.form->sheet().Settings.x_offset, 2.5);
        d->xMagnificationUpDown->stepUp();
        // One step takes 1000 to 1001, a factor of 1.001.
        EXPECT_DOUBLE_EQ(f.form->sheet().Settings.x_Bai, 1.001);
        d->labelColumnUpDown->stepUp();
        EXPECT_EQ(f.form->sheet().Boxes[3].TabLength, 16);
        d->generalSituationLinesUpDown->stepDown();
        EXPECT_EQ(f.form->sheet().Boxes[2].Lines, 5);
        d->groupGapCheckBox->click();
        EXPECT_TRUE(f.form->sheet().Settings.sw5);
        d->closeButton->click();
    });
    f.window->settingsButton->click();
    // Rebuilt after the dialog, the date has its year in two digits, "02" in place of " 2".
    EXPECT_EQ(f.Box(10), QStringList{"令和 02年 4月 1日"});
    // The gap adds one line to the three. It comes after 1-2, at index 2, and holds only the mark
    // and a wide blank.
    EXPECT_EQ(f.Box(3).size(), 4);
    EXPECT_EQ(f.Box(3)[2], kLabel + "　");
    EXPECT_EQ(f.Box(2), QStringList{"概況"});
    f.Close();

    // Every key with the values in force.
    const platform::IniFile ini(f.folder.file("control.ini"));
    // An empty value asks only that the key exists, as for the window's place; the others must
    // match what the dialog set.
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
    // The third line has a letter in its group number, "0A01", and stands between two good notes.
    HoshimiFixture f({HeaderLine("20200401"), ItemLine("0101", "前"), ItemLine("0A01", "x"),
                      ItemLine("0201", "後")});
    RecordingMessageSink sink;
    f.Start();
    EXPECT_TRUE(sink.texts.contains("印刷用データの読み込みに失敗しました。"));
    // The unreadable line is left out; the notes on both sides of it print.
    EXPECT_EQ(f.Box(3),
              (QStringList{"( 1 - 1 )　" + kLabel + "前", "( 2 - 1 )　" + kLabel + "後"}));
    // A page is still drawn from what could be read.
    EXPECT_FALSE(f.window->pageImage().isNull());
    f.Close();
}

} // namespace
} // namespace tokki::test
