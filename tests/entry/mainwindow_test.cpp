#include "base/cp932.h"
#include "base/deployment.h"
#include "base/itemcatalogue.h"
#include "base/surveydata.h"
#include "entry/entryprogram.h"
#include "entry/notelayout.h"
#include "entry/ui/exampledialogs.h"
#include "entry/ui/exampleselection.h"
#include "entry/ui/grouppanel.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGlyphRun>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace tokki;
// The fixture is called MainWindow, so the window class is named in full.
using tokki::entry::EditorHeight;
using tokki::entry::EntryProgram;
using tokki::entry::ExampleDialogs;
using tokki::entry::ExampleSelectionDialog;
using tokki::entry::GroupPanel;
using tokki::entry::kLinePitchMm;
using tokki::entry::PartialReadNotice;
using tokki::entry::PartialReadSaveQuestion;
using tokki::test::DataPath;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

const QString kInsurer = QStringLiteral("999995");
const QString kInsured = QStringLiteral("0000000123");

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData/Gaikyo"));
        program.programFolder = folder.path();
        program.printForms = {QStringLiteral("標準様式,stdprint")};
        form = std::make_unique<entry::MainWindow>(program);
        form->FormCreate();
        form->show();
        form->FormShow();
    }
    void TearDown() override {
        sink.answers = {true}; // whatever was typed goes
        if (form->editing())
            form->DiscardAndEndEditing();
        form.reset();
    }

    template <class T> T* Find(const QString& name) const {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QComboBox* Combo(int n) const { return Find<QComboBox>(QStringLiteral("ComboBox%1").arg(n)); }
    QTextEdit* Editor(int g) const { return Find<QTextEdit>(QStringLiteral("RichEdit%1").arg(g)); }
    QFrame* Panel(int g) const { return Find<QFrame>(QStringLiteral("Panel%1").arg(g)); }
    void Click(const QString& name) const { Find<QPushButton>(name)->click(); }
    void Leave(QWidget* widget) const {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &out);
    }
    void Enter(QWidget* widget) const {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &in);
    }
    void SetNumbers(const QString& insurer, const QString& insured) const {
        Combo(1)->setEditText(insurer);
        Combo(2)->setEditText(insured);
    }
    void Type(QTextEdit* editor, const QString& text) const {
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        editor->setTextCursor(cursor);
    }
    QString DataFile() const { return folder.path() + "NinteiData/999995_0000000123.txt"; }
    QString GeneralFile() const {
        return folder.path() + "NinteiData/Gaikyo/999995_0000000123.txt";
    }
    QString AppFile(const QString& name) const { return folder.path() + name; }
    // The backups of a record live in the data folder, beside the recovery file.
    QString BackupFile(const QString& name) const {
        return folder.path() + "NinteiData/.noteentry-backups/" + name;
    }
    bool Editing() const { return Find<QPushButton>("Button2")->isEnabled(); }

    TempFolder folder;
    EntryProgram program;
    platform::RecordingMessageSink sink;
    std::unique_ptr<entry::MainWindow> form;
};

TEST_F(MainWindow, NewRecordNeedsBothNumbersAndNoExistingFile) {
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(Editor(1)->isVisible());
    EXPECT_FALSE(Editor(1)->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("SpeedButton75")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("Edit1")->isEnabled());

    Click("Button3");
    ASSERT_EQ(sink.texts, QStringList({"保険者番号を入力してください。"}));
    EXPECT_FALSE(Editing());

    SetNumbers(kInsurer, "0000000000");
    Click("Button3");
    EXPECT_EQ(sink.texts.last(), "被保険者番号を入力してください。");
    EXPECT_FALSE(Editing());

    WriteBytes(DataFile(), ReadBytes(DataPath("worked-example.cp932.txt")));
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    EXPECT_EQ(sink.texts.last(), "このデータは既に存在しています。番号の入力をやりなおすか「既存の"
                                 "データを読み出す」をクリックしてください。");
    EXPECT_FALSE(Editing());

    ASSERT_TRUE(QFile::remove(DataFile()));
    Click("Button3");
    EXPECT_TRUE(Editing());
    EXPECT_FALSE(Combo(1)->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(Editor(7)->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("SpeedButton64")->isEnabled());
    EXPECT_TRUE(Find<QDateEdit>("DateTimePicker1")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Button6")->isEnabled()); // no form with general situation
    EXPECT_FALSE(QFile::exists(DataFile()));                 // written at the first save only
}

TEST_F(MainWindow, ReadEditSaveAndEndWritesTheFile) {
    WriteBytes(DataFile(), ReadBytes(DataPath("worked-example.cp932.txt")));
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_EQ(sink.texts, QStringList()) << sink.texts.join("|").toStdString();
    ASSERT_TRUE(Editing());
    EXPECT_EQ(Find<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 4, 1));
    EXPECT_EQ(Editor(1)->toPlainText(), "(1-1)右上肢に麻痺がある。\n(1-7)杖を使用している。");
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物を置いた場所を忘れる。");
    EXPECT_TRUE(QFile::exists(BackupFile("temp.txt")));

    Type(Editor(7), "(7-2)Ⅱａ");
    Find<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 4, 2));
    Find<QLineEdit>("Edit1")->setText("メモ");
    Click("Button2");
    EXPECT_EQ(sink.texts, QStringList());
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(Editor(1)->toPlainText().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_FALSE(QFile::exists(BackupFile("temp.txt")));

    const QByteArray bytes = ReadBytes(DataFile());
    const QByteArray memoField = MemoField("メモ", MemoKey()).toLatin1();
    const QByteArray expected = "999995_0000000123-0000  0020240402" + memoField + "\r\n" +
                                ToAnsi("999995_0000000123-0101  00右上肢に麻痺がある。\r\n"
                                       "999995_0000000123-0107  00杖を使用している。\r\n"
                                       "999995_0000000123-0412  00物を置いた場所を忘れる。\r\n"
                                       "999995_0000000123-0702  00Ⅱａ\r\n")
                                    .bytes;
    EXPECT_EQ(bytes, expected);

    // The memo comes back when the record is read again.
    Click("Button1");
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "メモ");
}

TEST_F(MainWindow, BadLineIsReportedTheRestSavedAndEditingGoesOn) {
    const QByteArray original = ReadBytes(DataPath("worked-example.cp932.txt"));
    WriteBytes(DataFile(), original);
    WriteBytes(GeneralFile(), "概況\r\n");
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(QFile::exists(BackupFile("gai_temp.txt")));
    Type(Editor(2), "(2-13)ない項目");
    Click("Button2");
    EXPECT_EQ(sink.texts,
              QStringList({"エラーがあるので「(2-13)"
                           "ない項目」は保存されません。\r\n修正後、保存し直してください。"}));
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Editor(2)->toPlainText(), "(2-13)ない項目");
    // A save that left a line out never says it saved.
    EXPECT_FALSE(Find<QLabel>("StatusLine")->isVisible());
    EXPECT_FALSE(QFile::exists(BackupFile("temp.txt")));
    EXPECT_FALSE(QFile::exists(BackupFile("gai_temp.txt")));
    const QByteArray saved = ReadBytes(DataFile());
    EXPECT_TRUE(saved.endsWith(ToAnsi("0412  00物を置いた場所を忘れる。\r\n").bytes));

    // Nothing to put back any more: the saved file stays.
    sink.answers = {true}; // the line that was never saved goes
    Click("Button4");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(ReadBytes(DataFile()), saved);
}

TEST_F(MainWindow, EndWithoutSavingPutsTheFilesBackByteForByte) {
    // A file in LF line ends with a byte CP932 has no character for: a copy
    // through lines would change it.
    const QByteArray original = "999995_0000000123-0000  0020240401\n"
                                "999995_0000000123-0101  00\x82\xa0\xff\n";
    WriteBytes(DataFile(), original);
    WriteBytes(GeneralFile(), "before\r\n");
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    Type(Editor(3), "\n(3-1)追加");
    sink.answers = {true};           // store the byte without a character as "?"
    ASSERT_TRUE(form->SaveRecord()); // as printing does
    WriteBytes(GeneralFile(), "after\r\n");
    ASSERT_NE(ReadBytes(DataFile()), original);
    sink.answers = {true};
    Click("Button4");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(ReadBytes(DataFile()), original);
    EXPECT_EQ(ReadBytes(GeneralFile()), "before\r\n");
    EXPECT_FALSE(QFile::exists(BackupFile("temp.txt")));
    EXPECT_FALSE(QFile::exists(BackupFile("gai_temp.txt")));
}

TEST_F(MainWindow, SaveThatCannotWriteKeepsEditingAndTheBackup) {
    const QByteArray original = ReadBytes(DataPath("worked-example.cp932.txt"));
    WriteBytes(DataFile(), original);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    Type(Editor(2), "(2-1)見守り");
    // The file's place is taken by a folder: no file can be written there.
    ASSERT_TRUE(QFile::remove(DataFile()));
    ASSERT_TRUE(QDir().mkdir(DataFile()));
    // The file's place changed after reading: asked first, and "はい" tries
    // to replace it.
    sink.answers = {true};
    Click("Button2");
    ASSERT_EQ(sink.texts.size(), 2);
    EXPECT_TRUE(sink.texts[0].contains("変更されています"));
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Editor(2)->toPlainText(), "(2-1)見守り");
    EXPECT_EQ(ReadBytes(BackupFile("temp.txt")), original);

    ASSERT_TRUE(QDir().rmdir(DataFile()));
    sink.answers = {true};
    Click("Button4");
    EXPECT_EQ(ReadBytes(DataFile()), original);
}

// Every file and folder under root, without following links: a file's
// bytes, "-> target" for a link, nothing for a folder. A time in a name
// (yyyyMMdd-HHmmss) reads "STAMP", so that a case can name what it expects.
QMap<QString, QByteArray> FilesUnder(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString name = path.mid(root.size());
        name.replace(QRegularExpression("\\d{8}-\\d{6}"), "STAMP");
        const QFileInfo info(path);
        if (info.isSymLink())
            files.insert(name, "-> " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            files.insert(name + "/", {});
        else
            files.insert(name, ReadBytes(path));
    }
    return files;
}

QStringList WithoutStamps(QStringList texts) {
    for (QString& t : texts)
        t.replace(QRegularExpression("\\d{8}-\\d{6}"), "STAMP");
    return texts;
}

// A record that is not what its name says is not opened, and nothing is
// written; a file changed after it was read is replaced only after a "はい",
// and "いいえ" keeps both; a line of an item the catalogue does not know goes
// through reading and saving as it was. For each: what the user is told
// and every file of the folder afterwards.
TEST_F(MainWindow, ARecordIsWhatItsNameSaysAndNoSaveGoesOverAnUnseenChange) {
    const QByteArray header = "999995_0000000123-0000  0020240401<@_*>000000\r\n";
    const QByteArray note = ToAnsi("999995_0000000123-0101  00右上肢に麻痺がある。\r\n").bytes;
    const QByteArray typed = ToAnsi("999995_0000000123-0107  00杖を使用している。\r\n").bytes;
    const QByteArray added = ToAnsi("999995_0000000123-0203  00ほかのプログラムが追加\r\n").bytes;
    const QByteArray unknown = ToAnsi("999995_0000000123-0199  00番号のない項目\r\n").bytes;
    const QByteArray other311 = "271004_0000000311-0000  0020240401<@_*>000000\r\n"
                                "271004_0000000311-0101  00A\r\n";
    const QByteArray otherInsured = "999995_0912345678-0000  0020240401<@_*>000000\r\n"
                                    "999995_0912345678-0101  00B\r\n";
    const QString data = folder.path() + "NinteiData/";
    const QString record = data + "999995_0000000123.txt";
    const QString aside = data + "保存できなかった入力/999995_0000000123_STAMP.txt";
    const QString notRead = "\r\n別の人のデータを読み込まないように、このデータは読み出しません。";
    const QString changedQuestion =
        "「" + record +
        "」は、読み出した後にほかのプログラムなどで変更されています。\r\n"
        "上書きすると、その変更は失われます。上書きしますか？\r\n"
        "（「いいえ」で、入力中の内容を「" +
        aside + "」に保存し、「" + record + "」はそのままにします）";
    using Files = QMap<QString, QByteArray>;
    struct Case {
        const char* name;
        Files before;                  // the files of NinteiData/, "-> name" for a link
        QString insured;               // the record read (insurer 999995)
        bool changedWhileOpen = false; // another program adds a line to the file
        std::deque<bool> answers;
        QStringList told;
        Files after; // the whole folder afterwards
    };
    const Case cases[] = {
        {"header of another insurer",
         {{"999995_0000000311.txt", other311}},
         "0000000311",
         false,
         {},
         {"「999995_0000000311.txt」には別の番号のデータ（保険者番号 271004　被保険者番号 "
          "0000000311）が書かれています。" +
          notRead},
         {{"NinteiData/", {}},
          {"NinteiData/Gaikyo/", {}},
          {"NinteiData/999995_0000000311.txt", other311}}},
        {"header of another insured",
         {{"999995_0000000311.txt", otherInsured}},
         "0000000311",
         false,
         {},
         {"「999995_0000000311.txt」には別の番号のデータ（保険者番号 999995　被保険者番号 "
          "0912345678）が書かれています。" +
          notRead},
         {{"NinteiData/", {}},
          {"NinteiData/Gaikyo/", {}},
          {"NinteiData/999995_0000000311.txt", otherInsured}}},
        {"a symbolic link to another record",
         {{"999995_0000000123.txt", header + note},
          {"999995_0000000314.txt", "-> 999995_0000000123.txt"}},
         "0000000314",
         false,
         {},
         {"「999995_0000000314.txt」は別のファイル「" + record +
          "」を指すシンボリックリンクです。" + notRead},
         {{"NinteiData/", {}},
          {"NinteiData/Gaikyo/", {}},
          {"NinteiData/999995_0000000123.txt", header + note},
          {"NinteiData/999995_0000000314.txt", "-> " + QFile::encodeName(record)}}},
        {"a file changed after reading, いいえ: both kept",
         {{"999995_0000000123.txt", header + note}},
         "0000000123",
         true,
         {false, true},
         {changedQuestion,
          "入力中の内容を「" + aside + "」に保存しました。\r\n「" + record +
              "」は変更されたままです。",
          "入力した内容を保存せずに編集を終了しますか？"},
         {{"NinteiData/", {}},
          {"NinteiData/Gaikyo/", {}},
          {"NinteiData/.noteentry-backups/", {}},
          {"NinteiData/保存できなかった入力/", {}},
          {"NinteiData/保存できなかった入力/999995_0000000123_STAMP.txt", header + note + typed},
          {"NinteiData/999995_0000000123.txt", header + note + added}}},
        {"a file changed after reading, はい: replaced",
         {{"999995_0000000123.txt", header + note}},
         "0000000123",
         true,
         {true},
         {changedQuestion},
         {{"NinteiData/", {}},
          {"NinteiData/Gaikyo/", {}},
          {"NinteiData/.noteentry-backups/", {}},
          {"NinteiData/999995_0000000123.txt", header + note + typed}}},
        {"a line with item code 0199",
         {{"999995_0000000123.txt", header + unknown + note}},
         "0000000123",
         false,
         {},
         {"このデータには、項目の一覧にない項目番号「0199」の行があります。\r\n"
          "これらの行は画面には表示されませんが、保存するときは読み出したとおりに残されます。"},
         {{"NinteiData/", {}},
          {"NinteiData/Gaikyo/", {}},
          {"NinteiData/.noteentry-backups/", {}},
          {"NinteiData/999995_0000000123.txt", header + unknown + note + typed}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir(data).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(data + "Gaikyo"));
        for (auto it = c.before.begin(); it != c.before.end(); ++it) {
            if (it.value().startsWith("-> "))
                ASSERT_TRUE(QFile::link(QString::fromUtf8(it.value().mid(3)), data + it.key()));
            else
                WriteBytes(data + it.key(), it.value());
        }
        sink.texts.clear();
        sink.answers = c.answers;
        SetNumbers(kInsurer, c.insured);
        Click("Button1");
        if (Editing()) {
            Type(Editor(1), "\n(1-7)杖を使用している。");
            if (c.changedWhileOpen) {
                QFile file(data + "999995_0000000123.txt");
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write(added);
            }
            Click("Button2");
            if (Editing())
                Click("Button4");
        }
        EXPECT_EQ(WithoutStamps(sink.texts), c.told) << c.name;
        EXPECT_EQ(FilesUnder(folder.path()), c.after) << c.name;
        EXPECT_FALSE(Editing()) << c.name;
    }
}

TEST_F(MainWindow, NewRecordSavedByPrintingIsDeletedByEndWithoutSaving) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    ASSERT_TRUE(Editing());
    Type(Editor(1), "(1-1)テスト");
    ASSERT_TRUE(form->SaveRecord());
    WriteBytes(GeneralFile(), "概況\r\n");
    ASSERT_TRUE(QFile::exists(DataFile()));
    sink.answers = {true};
    Click("Button4");
    EXPECT_FALSE(QFile::exists(DataFile()));
    EXPECT_FALSE(QFile::exists(GeneralFile()));
}

TEST_F(MainWindow, ReadThatStopsAtUnreadableContentStillEdits) {
    WriteBytes(DataFile(), ToAnsi("999995_0000000123-0000  0020240401<@_*>000000\r\n"
                                  "999995_0000000123-0101  00一\r\n"
                                  "999995_0000000123-0801  00八\r\n"
                                  "999995_0000000123-0201  00二\r\n")
                               .bytes);
    const QByteArray original = ReadBytes(DataFile());
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Editor(1)->toPlainText(), "(1-1)一");
    EXPECT_TRUE(Editor(2)->toPlainText().isEmpty());
    Click("Button4");
    EXPECT_EQ(ReadBytes(DataFile()), original);
}

TEST_F(MainWindow, ClosingWhileEditingIsRefused) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    EXPECT_FALSE(form->close());
    EXPECT_EQ(sink.texts.last(),
              "「内容を保存して編集終了」または「保存せずに編集終了」が実行されていません。\r\n"
              "プログラムは終了できません。");
    EXPECT_TRUE(form->isVisible());
    Click("Button4");
    bool closing = false;
    QObject::connect(form.get(), &entry::MainWindow::closing, [&closing] { closing = true; });
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(closing);
}

TEST_F(MainWindow, LeavingAnEditorNormalisesAndMarksLabelsOnce) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    Type(Editor(4), "（４－１２）物忘れ\n\n(1-1 麻痺");
    Leave(Editor(4));
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物忘れ\nERROR(4-?)(1-1 麻痺");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_EQ(
        sink.texts[0],
        "「４ 精神・行動障害に…」欄の文章にエラーがあります。\r\n"
        "次の行の項目番号が不完全です。(○-○)のように修正してください。\r\n　2行目「(1-1 麻痺」");
    EXPECT_EQ(sink.beeps, 1);
    Leave(Editor(4));
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物忘れ\nERROR(4-?)(1-1 麻痺");
    EXPECT_EQ(sink.texts.size(), 2); // reported again, marked once
}

TEST_F(MainWindow, EditorsGrowWithTheirLinesAndPanelsFollow) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor = Editor(2);
    EXPECT_EQ(editor->height(), 28);
    const int panel3Top = Panel(3)->y();
    // Typing a note until it wraps onto a third displayed line.
    Type(editor, "(2-1)");
    for (int k = 0; k < 1000 && entry::MainWindow::DisplayedLineCount(editor) < 3; ++k)
        Type(editor, QString(QChar(0x3042)));
    ASSERT_EQ(entry::MainWindow::DisplayedLineCount(editor), 3);
    EXPECT_EQ(editor->document()->blockCount(), 1);
    EXPECT_EQ(editor->height(), 91);
    EXPECT_EQ(Panel(2)->height(), 100 + 91);
    EXPECT_EQ(Panel(3)->y(), Panel(2)->y() + Panel(2)->height() + 10);
    EXPECT_GT(Panel(3)->y(), panel3Top);
    EXPECT_EQ(Panel(7)->y(), Panel(6)->y() + Panel(6)->height() + 10);
    // A trailing empty line does not count; deleting lines shrinks again.
    Type(editor, "\n");
    EXPECT_EQ(editor->height(), 91);
    editor->clear();
    EXPECT_EQ(editor->height(), 28);
    EXPECT_EQ(Panel(2)->height(), 128);
}

// Where each displayed line of the editor starts and ends, and the same for
// its text laid out again in the editor's own (shaped) font at its width.
struct Wrapping {
    QStringList editor, shaped;
};
Wrapping WrapOf(QTextEdit* editor) {
    const auto lines = [](QTextDocument* document) {
        document->documentLayout()->documentSize();
        QStringList out;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QTextLine line = b.layout()->lineAt(i);
                out << QStringLiteral("%1:%2+%3")
                           .arg(b.blockNumber())
                           .arg(line.textStart())
                           .arg(line.textLength());
            }
        }
        return out;
    };
    std::unique_ptr<QTextDocument> shaped(editor->document()->clone());
    shaped->setDefaultFont(editor->font());
    shaped->setTextWidth(editor->document()->textWidth());
    return {lines(editor->document()), lines(shaped.get())};
}

TEST_F(MainWindow, ARecordReadWrapsAsTypedTextDoes) {
    // Long notes of every kind of character a record holds, each in its own
    // group: user-defined characters (drawn as boxes) among them.
    const QByteArray prefix = "999995_0000000123-";
    const QByteArray userDefined = QByteArray("\xF0\x40").repeated(150);
    QByteArray record = prefix + "0000  0020240401<@_*>000000\r\n";
    record +=
        prefix + "0101  00" +
        ToAnsi(QString("右上肢に麻痺があり、日常生活では左手を主に使用している。").repeated(4))
            .bytes +
        "\r\n";
    record += prefix + "0201  00" +
              ToAnsi(QString("Walking AV To. ｱｲｳｴｵ ﾊﾟﾋﾟ \t①Ⅱ㈱髙﨑 ").repeated(8)).bytes + "\r\n";
    record += prefix + "0301  00" + userDefined + "\r\n";
    record += prefix + "0401  00" + ToAnsi(QString("見守りが必要である。").repeated(6)).bytes +
              userDefined + "\r\n";
    WriteBytes(DataFile(), record);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    for (int g = 1; g <= 4; ++g) {
        const Wrapping wrap = WrapOf(Editor(g));
        EXPECT_GT(wrap.editor.size(), 1) << g;
        EXPECT_EQ(wrap.editor, wrap.shaped) << g;
        EXPECT_EQ(Editor(g)->height(),
                  EditorHeight(wrap.shaped.size(), kLinePitchMm, program.screenPxPerMm))
            << g;
    }
    // A user-defined character typed into an editor read without them.
    QTextEdit* editor = Editor(1);
    Type(editor, "\n(1-2)" + QString(QChar(0xE000)).repeated(150));
    const Wrapping typed = WrapOf(editor);
    EXPECT_EQ(typed.editor, typed.shaped);
    EXPECT_EQ(editor->height(),
              EditorHeight(typed.shaped.size(), kLinePitchMm, program.screenPxPerMm));
    EXPECT_FALSE(editor->verticalScrollBar()->isVisible());
}

TEST_F(MainWindow, NumberFieldsCompleteOnExitAndListNewestFirst) {
    Combo(1)->setEditText("99999");
    Leave(Combo(1));
    EXPECT_EQ(Combo(1)->currentText(), "999995");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("保険者番号は「市区町村コード」"));
    Combo(1)->setEditText("999999");
    Leave(Combo(1));
    EXPECT_TRUE(sink.texts.last().startsWith("チェックデジットが一致しません。"));
    EXPECT_EQ(Combo(1)->currentText(), "999999");

    Combo(2)->setEditText("12-3");
    Leave(Combo(2));
    EXPECT_EQ(Combo(2)->currentText(), "1200000003");

    WriteBytes(folder.path() + "NinteiData/999995_0000000001.txt", "x\r\n");
    WriteBytes(folder.path() + "NinteiData/111112_0000000002.txt", "x\r\n");
    Combo(1)->setEditText("999995");
    Enter(Combo(1));
    EXPECT_EQ(Combo(1)->count(), 2);
    EXPECT_EQ(Combo(1)->currentText(), "999995"); // what is typed stays
    Enter(Combo(2));
    ASSERT_EQ(Combo(2)->count(), 1);
    EXPECT_EQ(Combo(2)->itemText(0), "0000000001");
    EXPECT_EQ(Combo(2)->currentText(), "1200000003");
}

TEST_F(MainWindow, EnterMovesOnAndARefusedNumberGetsTheFocusBack) {
    form->activateWindow();
    Combo(1)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Combo(1));

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Combo(1), &enter);
    EXPECT_EQ(QApplication::focusWidget(), Combo(2));
    EXPECT_TRUE(sink.texts.isEmpty());

    Combo(1)->setFocus();
    Combo(1)->setEditText("1234");
    Combo(2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.texts, QStringList({"保険者番号が正しくありません。桁数は５または６桁です。"}));
    EXPECT_EQ(QApplication::focusWidget(), Combo(1));
}

TEST_F(MainWindow, UnsafeInsuredNumberIsRefusedInTheField) {
    Combo(2)->setEditText("../../x");
    Leave(Combo(2));
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("被保険者番号に"));
    Combo(1)->setEditText(kInsurer);
    Click("Button3");
    EXPECT_FALSE(Editing());
}

TEST_F(MainWindow, MemoLongerThanWhatReadsBackIsRefusedAtInput) {
    QLineEdit* memo = Find<QLineEdit>("Edit1");
    memo->setText(QString(247, QChar(0x3042))); // 494 bytes in CP932
    EXPECT_TRUE(sink.texts.isEmpty());
    memo->setText(memo->text() + "a");
    EXPECT_EQ(memo->text(), QString(247, QChar(0x3042)));
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_EQ(sink.texts[0], "メモ欄に入力できるのは全角247文字（半角494文字）までです。");
}

TEST_F(MainWindow, UnstorableCharactersAreNamedBeforeSaving) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    Type(Editor(1), QStringLiteral("(1-1)😀〜"));
    sink.answers = {false};
    Click("Button2");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].contains(QStringLiteral("😀")));
    EXPECT_FALSE(sink.texts[0].contains(QStringLiteral("〜")));
    EXPECT_TRUE(Editing());
    EXPECT_FALSE(QFile::exists(DataFile()));
    sink.answers = {true};
    Click("Button2");
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(ReadBytes(DataFile()).endsWith(ToAnsi("0101  00?～\r\n").bytes));
}

TEST_F(MainWindow, StaleBackupIsOfferedAtStart) {
    WriteBytes(DataFile(), ReadBytes(DataPath("worked-example.cp932.txt")));
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    Type(Editor(5), "(5-1)追加");
    ASSERT_TRUE(form->SaveRecord());
    form.reset(); // ended while editing, as after a crash
    const QByteArray edited = ReadBytes(DataFile());
    ASSERT_TRUE(QFile::exists(BackupFile("temp.txt")));

    sink.answers = {true};
    form = std::make_unique<entry::MainWindow>(program);
    form->FormCreate();
    form->show();
    form->FormShow();
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].contains("999995"));
    EXPECT_NE(edited, ReadBytes(DataFile()));
    EXPECT_EQ(ReadBytes(DataFile()), ReadBytes(DataPath("worked-example.cp932.txt")));
    EXPECT_FALSE(QFile::exists(BackupFile("temp.txt")));
}

TEST_F(MainWindow, WheelAnywhereScrollsTheScrollBoxAndResizeFitsIt) {
    auto* box = Find<QScrollArea>("ScrollBox1");
    form->resize(884, 700);
    EXPECT_EQ(box->height(), 700 - 101 - 5);
    form->resize(884, 500);
    EXPECT_EQ(box->height(), 500 - 101 - 5);
    ASSERT_GT(box->verticalScrollBar()->maximum(), 100);

    // One step down over an editor: two lines of the scroll box.
    QWidget* over = Editor(1)->viewport();
    QWheelEvent down(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &down);
    EXPECT_EQ(box->verticalScrollBar()->value(), 42);
    QWheelEvent up(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Find<QPushButton>("Button3"), &up);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

TEST_F(MainWindow, CaptionsFitTheirControls) {
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_LE(needed + 4, button->width()) << button->objectName().toStdString();
    }
    const QLabel* heading = Find<QLabel>("Label5");
    EXPECT_LT(heading->geometry().right(), Find<QPushButton>("Button6")->x());
    EXPECT_LT(Find<QLabel>("Label2")->geometry().right(), Combo(1)->x());
    EXPECT_LT(Find<QLabel>("Label3")->geometry().right(), Combo(2)->x());
    EXPECT_LT(Find<QLabel>("Label13")->geometry().right(), Find<QLineEdit>("Edit1")->x());
    EXPECT_LT(Find<QLabel>("Label1")->geometry().right(), Find<QDateEdit>("DateTimePicker1")->x());
    for (int g = 1; g <= 7; ++g) {
        const QLabel* label = Find<QLabel>(QStringLiteral("Label%1").arg(5 + g));
        EXPECT_LE(label->geometry().right(), Panel(g)->width()) << g;
        EXPECT_LE(label->geometry().bottom(), 27) << g;
    }
}

} // namespace

// ---- the window as a surveyor works in it: real clicks, keys and focus ----

namespace {

// The main window with the example selection beside it, as noteentry wires
// them, and a few examples of items in three groups.
class SurveyorWindow : public MainWindow {
  protected:
    void SetUp() override {
        program.itemTable = ItemTable(QStringList{
            QStringLiteral("1,3,1,1-3　寝返り,つかまればできる"),
            QStringLiteral("1,4,1,1-4　起き上がり,つかまればできる"),
            QStringLiteral("2,1,1,2-1　移乗,介助されていない"),
            QStringLiteral("4,1,1,4-1　被害的,ある"),
            QStringLiteral("4,12,1,4-12　ひどい物忘れ,ある"),
            QStringLiteral("7,2,自立,7-2　認知症高齢者の日常生活自立度,自立"),
        });
        program.userExamples = {
            QStringLiteral("●例1-3-1◆ベッド柵につかまり寝返りをする。"),
            QStringLiteral("●例1-4-1◆ベッド柵につかまり起き上がる。"),
            QStringLiteral("●例2-1-1◆見守りで移乗している。"),
            QStringLiteral("●例4-1-1◆物を盗られたと言う。"),
            QStringLiteral("●例4-12-1◆物を置いた場所を忘れる。"),
            QStringLiteral("●例7-2-1◆日常生活は自立している。"),
        };
        MainWindow::SetUp();
        examples = new ExampleDialogs(program, *form, form.get());
        QObject::connect(form.get(), &entry::MainWindow::itemButtonClicked, examples,
                         &ExampleDialogs::OpenExampleSelection);
        form->activateWindow();
        QCoreApplication::processEvents();
    }

    QToolButton* ItemButton(int g, int i) const { return Find<QToolButton>(ItemButtonName(g, i)); }
    // A click of the mouse, as the window system delivers it: the focus
    // goes where a click sends it.
    void ClickItem(int g, int i) const {
        QToolButton* button = ItemButton(g, i);
        Find<QScrollArea>("ScrollBox1")->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks the first choice and then the first example of the open dialog.
    void ClickFirstExample() const {
        ExampleSelectionDialog* dialog = examples->selectionDialog();
        ASSERT_TRUE(dialog->isVisible());
        auto* list = dialog->findChild<QListWidget*>("ListBox1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        auto* examplesList = dialog->findChild<QTextEdit*>("RichEdit1");
        const QTextBlock first = examplesList->document()->begin();
        examplesList->document()->documentLayout()->blockBoundingRect(first);
        QTextCursor c(first);
        c.setPosition(first.position() + 1);
        QTest::mouseClick(examplesList->viewport(), Qt::LeftButton, {},
                          examplesList->cursorRect(c).center());
    }
    // Japanese text comes from the input method as committed strings.
    void TypeKeys(QTextEdit* editor, const QString& text) const {
        editor->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
    }
    void PressReturn(QWidget* widget) const { QTest::keyClick(widget, Qt::Key_Return); }

    ExampleDialogs* examples = nullptr;
};

} // namespace

TEST_F(SurveyorWindow, ItemButtonsAndExamplesPutEveryNoteOnItsOwnLine) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor4 = Editor(4);
    ClickItem(4, 1);
    ClickFirstExample();
    EXPECT_EQ(editor4->toPlainText(), "(4-1)物を盗られたと言う。\n");
    // The caret stands on the next line; another button of the same group.
    ClickItem(4, 12);
    EXPECT_EQ(editor4->toPlainText(), "(4-1)物を盗られたと言う。\n(4-12)");
    EXPECT_EQ(QApplication::focusWidget(), editor4);
    ClickFirstExample();
    EXPECT_EQ(editor4->toPlainText(),
              "(4-1)物を盗られたと言う。\n(4-12)物を置いた場所を忘れる。\n");
    EXPECT_EQ(editor4->textCursor().blockNumber(), 2);

    // Other groups: the check of group 4 runs as the focus leaves it, and
    // the empty line the caret stood on stays for the next note.
    ClickItem(2, 1);
    ClickFirstExample();
    EXPECT_EQ(editor4->toPlainText(),
              "(4-1)物を盗られたと言う。\n(4-12)物を置いた場所を忘れる。\n");
    ClickItem(7, 2);
    ClickFirstExample();
    ClickItem(4, 1);
    EXPECT_EQ(editor4->toPlainText(),
              "(4-1)物を盗られたと言う。\n(4-12)物を置いた場所を忘れる。\n(4-1)");
    TypeKeys(editor4, "同じことを何度も言う。");
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join("|").toStdString();

    Click("Button2");
    ASSERT_FALSE(Editing());
    const QByteArray expected =
        ToAnsi("999995_0000000123-0000  00" + QDate::currentDate().toString("yyyyMMdd") +
               MemoField(QString(), MemoKey()) +
               "\r\n"
               "999995_0000000123-0201  00見守りで移乗している。\r\n"
               "999995_0000000123-0401  00物を盗られたと言う。\r\n"
               "999995_0000000123-0412  00物を置いた場所を忘れる。\r\n"
               "999995_0000000123-0401  00同じことを何度も言う。\r\n"
               "999995_0000000123-0702  00日常生活は自立している。\r\n")
            .bytes;
    EXPECT_EQ(ReadBytes(DataFile()), expected);

    // After reading the record: Return at the end of a group and a button.
    Click("Button1");
    ASSERT_TRUE(Editing());
    QTextEdit* editor2 = Editor(2);
    editor2->setFocus();
    editor2->moveCursor(QTextCursor::End);
    PressReturn(editor2);
    ClickItem(2, 1);
    EXPECT_EQ(editor2->toPlainText(), "(2-1)見守りで移乗している。\n(2-1)");
}

TEST_F(SurveyorWindow, ItemButtonBesideAMarkedLineOpensTheSelection) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor4 = Editor(4);
    TypeKeys(editor4, "被害的な発言がある。");
    Find<QLineEdit>("Edit1")->setFocus(); // leaving marks the line
    ASSERT_EQ(sink.texts.size(), 1);
    ASSERT_TRUE(editor4->toPlainText().startsWith("ERROR(4-?)"));
    editor4->setFocus();
    editor4->moveCursor(QTextCursor::End);
    PressReturn(editor4);
    ClickItem(4, 12);
    EXPECT_EQ(sink.texts.size(), 1); // no repeated error
    EXPECT_TRUE(examples->selectionDialog()->isVisible());
    EXPECT_EQ(editor4->toPlainText(), "ERROR(4-?)被害的な発言がある。\n(4-12)");
}

TEST_F(SurveyorWindow, NumberFieldsNeverCompleteToAnotherPersonsNumber) {
    WriteBytes(folder.path() + "NinteiData/131011_0000012345.txt", "x\r\n");
    const struct {
        int field;
        const char* typed;
        const char* after;
        const char* message;
    } cases[] = {
        {2, "000001", "0000000001", nullptr},
        {1, "1310", "1310", "保険者番号が正しくありません。桁数は５または６桁です。"},
    };
    for (const auto& c : cases) {
        sink.texts.clear();
        Combo(1)->setEditText("131011");
        QComboBox* combo = Combo(c.field);
        combo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_GE(combo->count(), 1) << c.typed; // the list offers the file's number
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, QString::fromUtf8(c.typed));
        QTest::keyClick(combo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.after)) << c.typed;
        if (c.message)
            EXPECT_EQ(sink.texts, QStringList{QString::fromUtf8(c.message)}) << c.typed;
        else
            EXPECT_TRUE(sink.texts.isEmpty()) << c.typed;
    }
}

TEST_F(SurveyorWindow, TheCaretStartsInTheFirstEditorNotInTheMemo) {
    WriteBytes(DataFile(), ToAnsi("999995_0000000123-0000  0020240401" +
                                  MemoField("大切なメモ", MemoKey()) + "\r\n")
                               .bytes);
    for (const char* button : {"Button1", "Button3"}) {
        const bool read = QString::fromLatin1(button) == "Button1";
        SetNumbers(kInsurer, read ? kInsured : "0000000999");
        Combo(2)->setFocus();
        Click(button);
        ASSERT_TRUE(Editing()) << button;
        EXPECT_EQ(QApplication::focusWidget(), Editor(1)) << button;
        const QString memo = Find<QLineEdit>("Edit1")->text();
        QTest::keyClicks(QApplication::focusWidget(), "x");
        EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), memo) << button;
        EXPECT_EQ(Editor(1)->toPlainText(), "x") << button;
        sink.answers = {true};
        Click("Button4");
    }
}

TEST_F(SurveyorWindow, PastedLinesKeepTheEditorsLinePitch) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QStringList lines;
    for (int k = 1; k <= 13; ++k)
        lines << QStringLiteral("(6-%1)処置あり").arg(k);
    QApplication::clipboard()->setText(lines.join("\r\n"));
    QTextEdit* editor = Editor(6);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(editor->toPlainText(), lines.join("\n"));
    // 300 twips a line: 20 pixels at 96 per inch, every line alike.
    QAbstractTextDocumentLayout* layout = editor->document()->documentLayout();
    for (QTextBlock b = editor->document()->begin(); b.next().isValid(); b = b.next())
        EXPECT_EQ(layout->blockBoundingRect(b.next()).top() - layout->blockBoundingRect(b).top(),
                  20)
            << b.text().toStdString();
    EXPECT_EQ(editor->height(), 21 * 14 + 7);
}

TEST_F(SurveyorWindow, LabelsTypedWithJisDashesAreAccepted) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    TypeKeys(Editor(4), QStringLiteral("(4\u221212)物忘れ"));
    PressReturn(Editor(4));
    TypeKeys(Editor(4), QStringLiteral("(4\u20101)被害的"));
    Find<QLineEdit>("Edit1")->setFocus();
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join("|").toStdString();
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物忘れ\n(4-1)被害的");
}

TEST_F(SurveyorWindow, TheScrollBoxFollowsTheCaret) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    form->resize(884, 500);
    QTextEdit* editor = Editor(7);
    editor->setFocus();
    for (int k = 0; k < 12; ++k) {
        QTest::keyClicks(editor, "(7-1)J1");
        PressReturn(editor);
    }
    QScrollArea* box = Find<QScrollArea>("ScrollBox1");
    const QPoint caret =
        editor->viewport()->mapTo(box->viewport(), editor->cursorRect().bottomLeft());
    EXPECT_GE(caret.y(), 0);
    EXPECT_LE(caret.y(), box->viewport()->height());

    sink.answers = {true};
    Click("Button4");
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

TEST_F(SurveyorWindow, ANewRecordSavedWithABadLineKeepsItsFilesWhenEndedWithoutSaving) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    WriteBytes(GeneralFile(), "概況\r\n"); // closed the general-situation window
    TypeKeys(Editor(1), "(1-1)麻痺あり");
    PressReturn(Editor(1));
    TypeKeys(Editor(1), "(1-99)番号違い");
    Click("Button2");
    ASSERT_TRUE(Editing());
    const QByteArray saved = ReadBytes(DataFile());
    ASSERT_TRUE(saved.endsWith(ToAnsi("0101  00麻痺あり\r\n").bytes));
    sink.answers = {true};
    Click("Button4");
    EXPECT_EQ(ReadBytes(DataFile()), saved);
    EXPECT_EQ(ReadBytes(GeneralFile()), "概況\r\n");
}

TEST_F(SurveyorWindow, ANoteTooLongToReadBackIsRefused) {
    const QByteArray original = ReadBytes(DataPath("worked-example.cp932.txt"));
    WriteBytes(DataFile(), original);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    const QString note = "(3-1)" + QString(10000, QChar(0x3042));
    Editor(3)->setFocus();
    Type(Editor(3), note);
    Find<QLineEdit>("Edit1")->setFocus();
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("「(3-1)あああ")) << sink.texts[0].toStdString();
    EXPECT_TRUE(sink.texts[0].contains("10000文字")) << sink.texts[0].toStdString();

    // Neither save nor print writes it; nothing of the file is lost.
    Click("Button2");
    EXPECT_TRUE(Editing());
    EXPECT_FALSE(form->SaveRecord());
    EXPECT_EQ(sink.texts.size(), 3);
    EXPECT_EQ(sink.texts[1], sink.texts[0]);
    EXPECT_EQ(ReadBytes(DataFile()), original);
}

TEST_F(SurveyorWindow, ARecordReadInPartIsOverwrittenOnlyAfterAnExplicitYes) {
    const QByteArray original = ToAnsi("999995_0000000123-0000  0020240401<@_*>000000\r\n"
                                       "999995_0000000123-0101  00一\r\n"
                                       "999995_0000000123-0801  00八\r\n"
                                       "999995_0000000123-0201  00二\r\n")
                                    .bytes;
    WriteBytes(DataFile(), original);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].contains(PartialReadNotice()));
    ASSERT_TRUE(Editing());

    // No (also the answer offered first) leaves the file and the editing.
    sink.answers = {false};
    Click("Button2");
    EXPECT_TRUE(Editing());
    EXPECT_EQ(sink.texts.last(), PartialReadSaveQuestion());
    EXPECT_EQ(sink.questionsPresetNo, 1);
    EXPECT_FALSE(form->SaveRecord()); // printing saves the same way
    EXPECT_EQ(sink.questionsPresetNo, 2);
    EXPECT_EQ(ReadBytes(DataFile()), original);

    sink.answers = {true};
    Click("Button2");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(ReadBytes(DataFile()),
              ToAnsi("999995_0000000123-0000  0020240401" + MemoField(QString(), MemoKey()) +
                     "\r\n999995_0000000123-0101  00一\r\n")
                  .bytes);
}

namespace {

// The notes of the saved file as "0101  00text", without the header.
QStringList SavedNotes(const QString& path) {
    QStringList notes = FromAnsi(ReadBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!notes.isEmpty())
        notes.removeFirst();
    for (QString& note : notes)
        note = note.mid(18);
    return notes;
}

} // namespace

TEST_F(SurveyorWindow, EveryNoteIsFiledUnderItsOwnItem) {
    const QString kNote = QStringLiteral("(1-1)右上肢に麻痺がある。");
    const QString kOld = QStringLiteral("0101  00右上肢に麻痺がある。");
    enum Caret { End, Start, EmptyLine, Middle };
    const struct {
        Caret caret;
        QList<QPoint> buttons; // (group, item) pressed in turn before choosing
        bool example;          // an example clicked, or the note typed by hand
        const char* newNote;
        bool newFirst;
    } cases[] = {
        {End, {{1, 3}}, true, "0103  00ベッド柵につかまり寝返りをする。", false},
        {End, {{1, 3}}, false, "0103  00自分で書いた。", false},
        {End, {{1, 3}, {1, 4}}, true, "0104  00ベッド柵につかまり起き上がる。", false},
        {End, {{1, 3}, {1, 4}}, false, "0104  00自分で書いた。", false},
        {End, {{1, 3}, {2, 1}}, true, "0201  00見守りで移乗している。", false},
        {Start, {{1, 3}}, true, "0103  00ベッド柵につかまり寝返りをする。", true},
        {Start, {{1, 3}}, false, "0103  00自分で書いた。", true},
        {Start, {{1, 3}, {1, 4}}, true, "0104  00ベッド柵につかまり起き上がる。", true},
        {Start, {{1, 3}, {1, 4}}, false, "0104  00自分で書いた。", true},
        {EmptyLine, {{1, 3}}, true, "0103  00ベッド柵につかまり寝返りをする。", false},
        {EmptyLine, {{1, 3}}, false, "0103  00自分で書いた。", false},
        {EmptyLine, {{1, 3}, {1, 4}}, true, "0104  00ベッド柵につかまり起き上がる。", false},
        {EmptyLine, {{1, 3}, {1, 4}}, false, "0104  00自分で書いた。", false},
        {Middle, {{1, 3}}, true, "0103  00ベッド柵につかまり寝返りをする。", false},
        {Middle, {{1, 3}}, false, "0103  00自分で書いた。", false},
        {Middle, {{1, 3}, {1, 4}}, true, "0104  00ベッド柵につかまり起き上がる。", false},
        {Middle, {{1, 3}, {1, 4}}, false, "0104  00自分で書いた。", false},
    };
    const char* caretNames[] = {"end", "start", "empty line", "middle"};
    for (const auto& c : cases) {
        const std::string row = std::string(caretNames[c.caret]) + ", " +
                                std::to_string(c.buttons.size()) + " button(s), " +
                                (c.example ? "example" : "typed") + ", " + c.newNote;
        SetNumbers(kInsurer, kInsured);
        Click("Button3");
        ASSERT_TRUE(Editing()) << row;
        QTextEdit* editor = Editor(1);
        TypeKeys(editor, kNote);
        if (c.caret == EmptyLine)
            PressReturn(editor);
        else if (c.caret == Start)
            editor->moveCursor(QTextCursor::Start);
        else if (c.caret == Middle) {
            QTextCursor caret = editor->textCursor();
            caret.setPosition(8); // behind "(1-1)右上肢"
            editor->setTextCursor(caret);
        }
        for (const QPoint& button : c.buttons)
            ClickItem(button.x(), button.y());
        if (c.example)
            ClickFirstExample();
        else
            TypeKeys(Editor(c.buttons.last().x()), QStringLiteral("自分で書いた。"));
        Click("Button2");
        ASSERT_FALSE(Editing()) << row << " " << sink.texts.join("|").toStdString();
        const QString added = QString::fromUtf8(c.newNote);
        EXPECT_EQ(SavedNotes(DataFile()),
                  c.newFirst ? QStringList({added, kOld}) : QStringList({kOld, added}))
            << row;
        EXPECT_TRUE(sink.texts.isEmpty()) << row << " " << sink.texts.join("|").toStdString();
        sink.texts.clear();
        examples->selectionDialog()->close();
        // Read back, every note stands on its own line under its own label.
        Click("Button1");
        ASSERT_TRUE(Editing()) << row;
        QStringList shown;
        for (int g = 1; g <= 7; ++g)
            shown += Editor(g)->toPlainText().split('\n', Qt::SkipEmptyParts);
        QStringList expected;
        for (const QString& note : SavedNotes(DataFile()))
            expected
                << QStringLiteral("(%1-%2)").arg(note.left(2).toInt()).arg(note.mid(2, 2).toInt()) +
                       note.mid(8);
        EXPECT_EQ(shown, expected) << row;
        Click("Button4");
        EXPECT_FALSE(Editing()) << row;
        EXPECT_TRUE(sink.texts.isEmpty()) << row; // nothing changed since it was read
        ASSERT_TRUE(QFile::remove(DataFile()));
    }
}

TEST_F(SurveyorWindow, EndingWithoutSavingAsksWhenTypingWouldBeLost) {
    const QString question = QStringLiteral("入力した内容を保存せずに編集を終了しますか？");
    // Nothing typed: it ends at once.
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    Click("Button4");
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(sink.texts.isEmpty());

    // Typed: asked, and "no", the answer offered first, keeps the typing.
    Click("Button3");
    TypeKeys(Editor(2), QStringLiteral("(2-1)見守りで移乗している。"));
    Click("Button4");
    EXPECT_EQ(sink.texts, QStringList{question});
    EXPECT_EQ(sink.questionsPresetNo, 1);
    ASSERT_TRUE(Editing());
    EXPECT_EQ(Editor(2)->toPlainText(), "(2-1)見守りで移乗している。");
    // Printing saved it, but ending without saving deletes that file too.
    ASSERT_TRUE(form->SaveRecord());
    sink.texts.clear();
    sink.answers = {true};
    Click("Button4");
    EXPECT_EQ(sink.texts, QStringList{question});
    EXPECT_FALSE(Editing());
    EXPECT_FALSE(QFile::exists(DataFile()));

    // A record read and left as it was, but for a blank line: at once.
    WriteBytes(DataFile(), ReadBytes(DataPath("worked-example.cp932.txt")));
    sink.texts.clear();
    Click("Button1");
    Editor(1)->setFocus();
    Editor(1)->moveCursor(QTextCursor::End);
    PressReturn(Editor(1));
    Click("Button4");
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(sink.texts.isEmpty());
    // The survey date and the memo are typing too.
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [this] { Find<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 4, 9)); },
             [this] { Find<QLineEdit>("Edit1")->setText(QStringLiteral("メモ")); }}) {
        Click("Button1");
        change();
        sink.texts.clear();
        sink.answers = {true};
        Click("Button4");
        EXPECT_EQ(sink.texts, QStringList{question});
        EXPECT_FALSE(Editing());
    }
}

TEST_F(SurveyorWindow, CharactersTheFileCannotHoldAreNotReplacedByEnter) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    TypeKeys(Editor(1), QStringLiteral("(1-1)𠮷田さん、café–"));
    Click("Button2");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_EQ(sink.questionsPresetNo, 1); // Enter goes back to the editing
    EXPECT_TRUE(sink.texts[0].contains(QStringLiteral("「𠮷」「é」「–」")));
    EXPECT_TRUE(Editing());
    EXPECT_FALSE(QFile::exists(DataFile()));

    // Every listed character has a glyph in the font the question shows.
    const std::unique_ptr<QMessageBox> box =
        platform::MakeMessageBox(sink.texts[0], platform::MessageKind::Information);
    QTextLayout layout(QStringLiteral("𠮷é–"), box->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
    }
}

namespace {

// Notes whether a mouse button was down when a message came up: a message
// box opened then takes the click from the button it was meant for.
class ClickWatchingSink : public platform::RecordingMessageSink {
  public:
    void Show(const QString& text, platform::MessageKind kind) override {
        RecordingMessageSink::Show(text, kind);
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            ++shownDuringClick;
    }
    int shownDuringClick = 0;
};

} // namespace

TEST_F(SurveyorWindow, TheLabelCheckNamesEveryBadLineInOneMessageAfterTheClick) {
    ClickWatchingSink watching;
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    // Example lines pasted without their labels, with lines of blanks.
    QApplication::clipboard()->setText(QStringLiteral("(1-1)麻痺がある。\r\n"
                                                      "ベッド柵につかまり寝返りをする。\r\n"
                                                      "　　\r\n"
                                                      "　\r\n"
                                                      "  　杖を使えば歩ける。\r\n"
                                                      "　　　"));
    QTextEdit* editor = Editor(1);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    // A click into the memo field: one message once the click is done.
    QLineEdit* memo = Find<QLineEdit>("Edit1");
    QTest::mouseClick(memo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(watching.shownDuringClick, 0);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    ASSERT_EQ(watching.texts.size(), 1) << watching.texts.join("|").toStdString();
    EXPECT_EQ(watching.texts[0], "「１ 身体機能・起居動作…」欄の文章にエラーがあります。\r\n"
                                 "次の行の項目番号が不完全です。(○-○)のように修正してください。\r\n"
                                 "　2行目「ベッド柵につかまり寝返りをする…」\r\n"
                                 "　3行目「杖を使えば歩ける。」");
    EXPECT_EQ(editor->toPlainText(), "(1-1)麻痺がある。\n"
                                     "ERROR(1-?)ベッド柵につかまり寝返りをする。\n"
                                     "ERROR(1-?)  　杖を使えば歩ける。");

    // A click on "保存せずに編集終了" from the editor is not lost to the
    // check: its own question comes, and nothing else.
    editor->setFocus();
    watching.texts.clear();
    watching.answers = {true};
    QPushButton* button4 = Find<QPushButton>("Button4");
    QTest::mouseClick(button4, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(watching.texts,
              QStringList{QStringLiteral("入力した内容を保存せずに編集を終了しますか？")});
    EXPECT_EQ(watching.shownDuringClick, 0);
    EXPECT_FALSE(Editing());
}

TEST_F(SurveyorWindow, EveryParagraphKeepsTheEditorsLinePitch) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor = Editor(1);
    TypeKeys(editor, QStringLiteral("(1-1)右上肢に麻痺がある。"));
    PressReturn(editor);
    PressReturn(editor); // a blank line between two notes
    TypeKeys(editor, QStringLiteral("(1-2)拘縮"));
    ClickItem(1, 3); // a new line of its own
    ClickFirstExample();
    TypeKeys(editor, QStringLiteral("(1-4)起き上がり"));
    ASSERT_EQ(editor->toPlainText(), "(1-1)右上肢に麻痺がある。\n\n(1-2)拘縮\n"
                                     "(1-3)ベッド柵につかまり寝返りをする。\n(1-4)起き上がり");
    const auto pitches = [editor] {
        QList<qreal> out;
        QAbstractTextDocumentLayout* layout = editor->document()->documentLayout();
        for (QTextBlock b = editor->document()->begin(); b.next().isValid(); b = b.next())
            out << layout->blockBoundingRect(b.next()).top() - layout->blockBoundingRect(b).top();
        return out;
    };
    EXPECT_EQ(pitches(), QList<qreal>({20, 20, 20, 20}));
    EXPECT_EQ(editor->height(), 21 * 6 + 7);
    // The check as the editor is left puts the lines back in the same pitch.
    Find<QLineEdit>("Edit1")->setFocus();
    ASSERT_EQ(editor->document()->blockCount(), 4);
    EXPECT_EQ(pitches(), QList<qreal>({20, 20, 20}));
}

TEST_F(SurveyorWindow, TheSurveyDateCalendarIsJapaneseWithSundayFirst) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    auto* field = Find<QDateEdit>("DateTimePicker1");
    field->setDate(QDate(2026, 12, 15));
    // A click on the field's arrow drops the calendar down.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 8, field->height() / 2));
    QCalendarWidget* calendar = field->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    const auto* days = calendar->findChild<QAbstractItemView*>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    QStringList heading;
    for (int column = 0; column < days->model()->columnCount(); ++column)
        heading << days->model()->index(0, column).data().toString();
    EXPECT_EQ(heading, QStringList({"日", "月", "火", "水", "木", "金", "土"}));
    // "2026年 12月": the year before the month.
    const auto* year = calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
    const auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_TRUE(year && month);
    EXPECT_EQ(year->text(), "2026年");
    EXPECT_EQ(month->text(), "12月");
    EXPECT_LT(year->mapToGlobal(QPoint()).x(), month->mapToGlobal(QPoint()).x());
    // The next month keeps the year's unit.
    calendar->showNextMonth();
    calendar->showNextMonth();
    EXPECT_EQ(year->text(), "2027年");
    EXPECT_EQ(month->text(), "2月");
    calendar->window()->close();
}

TEST_F(SurveyorWindow, TheNumberListsDropDownFromTheFirstClick) {
    // Right after the login, with a record of the insurer's on file.
    WriteBytes(folder.path() + "NinteiData/131011_0000012345.txt", "x\r\n");
    form = std::make_unique<entry::MainWindow>(program);
    form->FormCreate();
    form->SetInsurerNumber(QStringLiteral("131011"));
    form->show();
    form->FormShow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (int n : {1, 2}) {
        QComboBox* combo = Combo(n);
        QTest::mouseClick(combo, Qt::LeftButton, {},
                          QPoint(combo->width() - 8, combo->height() / 2));
        EXPECT_TRUE(combo->view()->isVisible()) << n;
        ASSERT_EQ(combo->count(), 1) << n;
        EXPECT_EQ(combo->itemText(0), n == 1 ? "131011" : "0000012345");
        combo->hidePopup();
    }
}

TEST_F(SurveyorWindow, SavingSaysSoInTheStatusLineForAFewSeconds) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    TypeKeys(Editor(1), QStringLiteral("(1-1)麻痺がある。"));
    Click("Button2");
    ASSERT_FALSE(Editing());
    auto* status = Find<QLabel>("StatusLine");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "保存しました：0000000123");
    EXPECT_TRUE(form->rect().contains(status->geometry()));
    QTest::qWait(4500);
    EXPECT_FALSE(status->isVisible());
    // Printing saves too.
    Click("Button1");
    ASSERT_TRUE(form->SaveRecord());
    EXPECT_TRUE(status->isVisible());
}

// A record of 12 notes in each group, `text(g)` each: items 1 and 2 in turn,
// so that no two lines join.
QString LongRecord(const std::function<QString(int)>& text) {
    QString record = "999995_0000000123-0000  0020240401<@_*>000000\r\n";
    for (int g = 1; g <= 7; ++g) {
        for (int n = 1; n <= 12; ++n) {
            record += QStringLiteral("999995_0000000123-%1%2  00")
                          .arg(g, 2, 10, QLatin1Char('0'))
                          .arg(2 - n % 2, 2, 10, QLatin1Char('0')) +
                      text(g) + "\r\n";
        }
    }
    return record;
}

// A long record lays out its first group at once; each other group is laid
// out and fitted when it comes into sight, and meanwhile stands as high as
// its text is estimated to be. An item button, a Tab or a click into a group
// not laid out yet finds it as a short record's would be.
TEST_F(SurveyorWindow, ALongRecordLaysOutAGroupWhenTheSurveyorComesToIt) {
    const QString text =
        QString("右上肢に麻痺があり、日常生活では左手を主に使用している。").repeated(50);
    WriteBytes(DataFile(), ToAnsi(LongRecord([&](int) { return text; })).bytes);
    const auto held = [this](int g) { return qobject_cast<GroupPanel*>(Panel(g))->settling(); };
    const auto settled = [&](int g) {
        return !held(g) &&
               Editor(g)->height() == EditorHeight(entry::MainWindow::DisplayedLineCount(Editor(g)),
                                                   kLinePitchMm, program.screenPxPerMm);
    };
    const auto stacked = [this] {
        for (int g = 2; g <= 7; ++g) {
            if (Panel(g)->y() != Panel(g - 1)->y() + Panel(g - 1)->height() + 10)
                return false;
        }
        return true;
    };
    const auto lastLine = [this](int g) {
        const QStringList lines = Editor(g)->toPlainText().split('\n');
        return lines.last();
    };
    auto* box = Find<QScrollArea>("ScrollBox1");
    const auto comeTo = [&](int g) {
        box->ensureWidgetVisible(Editor(g));
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    };
    // Dark pixels of the part of a group's editor that the scroll box shows.
    const auto inkInSight = [&](int g) {
        const QRect sight(Editor(g)->viewport()->mapFrom(box->viewport(), QPoint(0, 0)),
                          box->viewport()->size());
        const QImage seen = Editor(g)->viewport()->grab(sight).toImage();
        int dark = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                dark += qGray(seen.pixel(x, y)) < 128;
        return dark;
    };

    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    EXPECT_TRUE(settled(1));
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    // Out of sight, the other groups wait, as high as their text will be.
    std::array<int, 8> estimated{};
    for (int g = 2; g <= 7; ++g) {
        EXPECT_TRUE(held(g)) << g;
        estimated[g] = Editor(g)->height();
        EXPECT_GT(estimated[g], 200 * 20) << g;
    }
    EXPECT_TRUE(stacked());
    // A click into a group still to come puts the caret where it points.
    box->ensureWidgetVisible(Editor(5));
    QTest::mouseClick(Editor(5)->viewport(), Qt::LeftButton, {}, QPoint(60, 8));
    const int clicked = Editor(5)->textCursor().position();
    EXPECT_GT(clicked, 0);
    EXPECT_LT(clicked, 20);
    EXPECT_TRUE(settled(5));
    // Keys typed into a group still to come go behind its last note.
    ASSERT_TRUE(held(6));
    Editor(6)->setFocus();
    TypeKeys(Editor(6), "追記");
    EXPECT_TRUE(lastLine(6).endsWith("追記"));
    // So does the label of an item button of the last group.
    ASSERT_TRUE(held(7));
    ClickItem(7, 2);
    ASSERT_TRUE(examples->selectionDialog()->isVisible());
    EXPECT_EQ(lastLine(7), "(7-2)");
    EXPECT_TRUE(Editor(7)->toPlainText().startsWith("(7-1)右上肢"));
    examples->selectionDialog()->close();
    QTextCursor label(Editor(7)->document());
    label.movePosition(QTextCursor::End);
    label.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    label.removeSelectedText();
    label.deletePreviousChar();
    EXPECT_TRUE(held(3)) << "a group nobody came to";
    // Come to while a save holds the editors still: laid out once it is done.
    auto* panel4 = qobject_cast<GroupPanel*>(Panel(4));
    panel4->SetChangeSuppressed(true);
    comeTo(4);
    EXPECT_TRUE(held(4));
    panel4->SetChangeSuppressed(false);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(settled(4));
    // So is one that takes the focus meanwhile.
    auto* panel2 = qobject_cast<GroupPanel*>(Panel(2));
    panel2->SetChangeSuppressed(true);
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Editor(2), &tabIn);
    EXPECT_TRUE(held(2));
    panel2->SetChangeSuppressed(false);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(settled(2));

    // Scrolled through, every group is laid out where the estimate put it,
    // and shows its notes.
    for (int g = 1; g <= 7; ++g) {
        comeTo(g);
        EXPECT_TRUE(settled(g)) << g;
        EXPECT_GT(inkInSight(g), 1000) << g;
        // Its last note in sight.
        QTextDocument* notes = Editor(g)->document();
        const int end = static_cast<int>(
            notes->documentLayout()->blockBoundingRect(notes->lastBlock()).bottom());
        box->ensureVisible(0, Editor(g)->viewport()->mapTo(box->widget(), QPoint(0, end)).y(), 0,
                           20);
        QCoreApplication::processEvents();
        EXPECT_GT(inkInSight(g), 1000) << g << " at its end";
        if (g >= 2 && g <= 5) { // the groups whose text stayed as read
            EXPECT_EQ(Editor(g)->height(), estimated[g]) << g;
        }
    }
    EXPECT_TRUE(stacked());
    EXPECT_EQ(Editor(5)->textCursor().position(), clicked);
    EXPECT_EQ(Editor(3)->textCursor().position(), Editor(3)->document()->characterCount() - 1);
    // Saved, the record holds every note and the addition.
    sink.answers = {true};
    Click("Button2");
    const QString saved = FromAnsi(ReadBytes(DataFile()));
    EXPECT_EQ(saved.count(text), 7 * 12);
    EXPECT_TRUE(saved.contains("右上肢に麻痺があり、日常生活では左手を主に使用している。追記"));

    // Read again and ended unseen: the groups that waited take a new
    // record's typing as any other editor does.
    Click("Button1");
    ASSERT_TRUE(held(3));
    Click("Button4");
    ASSERT_FALSE(Editing());
    SetNumbers(kInsurer, "0000000456");
    Click("Button3");
    ASSERT_TRUE(Editing());
    EXPECT_FALSE(held(3));
    EXPECT_EQ(Editor(3)->height(), 28);
    Editor(3)->setFocus();
    TypeKeys(Editor(3), "(3-1)一行目");
    QTest::keyClick(Editor(3), Qt::Key_Return);
    TypeKeys(Editor(3), "二行目");
    EXPECT_EQ(Editor(3)->toPlainText(), "(3-1)一行目\n二行目");
    EXPECT_EQ(entry::MainWindow::DisplayedLineCount(Editor(3)), 2);
    EXPECT_TRUE(settled(3));
}

// A long record whose first group is short shows the second one at once:
// it is laid out as soon as the window has painted it; the groups below the
// view wait.
TEST_F(SurveyorWindow, ALongRecordLaysOutTheGroupsInSightAtOnce) {
    WriteBytes(DataFile(), ToAnsi(LongRecord([](int g) {
                               return g == 1 ? QString("見守りが必要。")
                                             : QString("見守りが必要である。").repeated(200);
                           })).bytes);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    auto* box = Find<QScrollArea>("ScrollBox1");
    ASSERT_LT(Panel(2)->y(), box->viewport()->height()) << "the second group should be in sight";
    EXPECT_FALSE(qobject_cast<GroupPanel*>(Panel(2))->settling());
    EXPECT_EQ(Editor(2)->height(), EditorHeight(entry::MainWindow::DisplayedLineCount(Editor(2)),
                                                kLinePitchMm, program.screenPxPerMm));
    for (int g = 3; g <= 7; ++g)
        EXPECT_TRUE(qobject_cast<GroupPanel*>(Panel(g))->settling()) << g;
}

// Scrolling up into a group not laid out yet keeps its end, and the next
// group, in place when the group's true height differs from the estimate
// (words that wrap whole take more lines than their characters' width).
TEST_F(SurveyorWindow, AGroupLaidOutFromBelowKeepsItsEndInPlace) {
    WriteBytes(DataFile(), ToAnsi(LongRecord([](int g) {
                               return g == 6 ? QString("independently supervised ").repeated(60)
                                             : QString("見守りが必要である。").repeated(120);
                           })).bytes);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    auto* panel6 = qobject_cast<GroupPanel*>(Panel(6));
    QScrollBar* bar = Find<QScrollArea>("ScrollBox1")->verticalScrollBar();
    bar->setValue(Panel(7)->y());
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(qobject_cast<GroupPanel*>(Panel(7))->settling());
    ASSERT_TRUE(panel6->settling());
    const int estimated = Panel(6)->height();

    bar->setValue(bar->value() - 100);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(panel6->settling());
    EXPECT_GT(Panel(6)->height(), estimated) << "the words should have missed the estimate";
    EXPECT_EQ(Panel(7)->y() - bar->value(), 100);
}
