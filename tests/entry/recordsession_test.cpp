// The four workflow buttons on the window's fields: new, read, save and
// end, end without saving, and every question and message on the way.

#include "entry/ui/recordsession.h"
#include "mainwindowfixture.h"

#include <QSignalSpy>

#include <utility>
#include <vector>

namespace {

// The refusals come in a fixed order: insurer number, insured number, then an existing file. Each
// refused click on Button3 leaves the window out of editing, so the three can be tried one after
// the other in the same window before the click that succeeds.
TEST_F(MainWindow, NewRecordNeedsBothNumbersAndNoExistingFile) {
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(Editor(1)->isVisible());
    EXPECT_FALSE(Editor(1)->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("SpeedButton75")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("Edit1")->isEnabled());

    // With no number set, only the insurer number is asked for. Comparing the whole list shows
    // that one click stops at the first problem instead of reporting both missing numbers.
    Click("Button3");
    ASSERT_EQ(sink.texts, QStringList({"保険者番号を入力してください。"}));
    EXPECT_FALSE(Editing());

    // Ten zeros count as no insured number: the format is complete, yet the user is still asked to
    // enter one.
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

    // The numbers are not set again. Removing the file is enough for the same click to succeed, so
    // its existence has to be looked up at each click and not remembered from the refusal before.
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

// Follows one record through the whole round: read, change a note, the date and the memo, save,
// and read again. The numbers are set only once, so they must outlive the end of editing, while
// the editors and the memo are emptied by it.
TEST_F(MainWindow, ReadEditSaveAndEndWritesTheFile) {
    WriteBytes(DataFile(), ReadBytes(DataPath("worked-example.cp932.txt")));
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_EQ(sink.texts, QStringList()) << sink.texts.join("|").toStdString();
    ASSERT_TRUE(Editing());
    EXPECT_EQ(Find<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 4, 1));
    // A stored item code becomes a label without leading zeros: 0101 is shown as "(1-1)", 0107 as
    // "(1-7)" and 0412 as "(4-12)". Notes of one group share an editor, one per line.
    EXPECT_EQ(Editor(1)->toPlainText(), "(1-1)右上肢に麻痺がある。\n(1-7)杖を使用している。");
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物を置いた場所を忘れる。");
    // The backup is made by reading, before anything is changed. It has to be there from the start
    // because ending without saving restores from it, and it must be gone after a complete save.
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

// A save with a line that cannot be filed is a partial success: the valid notes are written, the
// bad line stays in its editor, and editing goes on. The backups are dropped all the same, so this
// save can no longer be undone by ending without saving.
TEST_F(MainWindow, BadLineIsReportedTheRestSavedAndEditingGoesOn) {
    const QByteArray original = ReadBytes(DataPath("worked-example.cp932.txt"));
    WriteBytes(DataFile(), original);
    WriteBytes(GeneralFile(), "概況\r\n");
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    // The general-situation file gets its own backup when the record is read, because it existed
    // at that moment. This is checked here so that its absence after the save means that it was
    // removed, not that it was never made.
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
    // The note of item 0412 is still the last line. Had the refused text been written under any
    // code at the end of the file, this would fail.
    EXPECT_TRUE(saved.endsWith(ToAnsi("0412  00物を置いた場所を忘れる。\r\n").bytes));

    // Nothing to put back any more: the saved file stays.
    sink.answers = {true}; // the line that was never saved goes
    Click("Button4");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(ReadBytes(DataFile()), saved);
}

// Covers both files of a record. After SaveRecord has rewritten one and the other has been changed
// during the editing, ending without saving must bring back the exact bytes from before the
// reading and then remove the two backups.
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
    // Unlike Button2, this save leaves the editing open and the backups in place, which is why
    // Button4 can still undo it.
    ASSERT_TRUE(form->SaveRecord()); // as printing does
    WriteBytes(GeneralFile(), "after\r\n");
    // Guards the comparison below: if the save had left the bytes as they were, finding the
    // original afterwards would prove nothing about the restoring.
    ASSERT_NE(ReadBytes(DataFile()), original);
    // A second answer is needed, now for the question whether to end and lose the typing. The one
    // set before belonged to the save.
    sink.answers = {true};
    Click("Button4");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(ReadBytes(DataFile()), original);
    EXPECT_EQ(ReadBytes(GeneralFile()), "before\r\n");
    EXPECT_FALSE(QFile::exists(BackupFile("temp.txt")));
    EXPECT_FALSE(QFile::exists(BackupFile("gai_temp.txt")));
}

// A failed write must cost nothing: the typing stays in the editor, the editing stays open, and
// temp.txt still holds the original bytes. Ending without saving then restores the record from
// that backup, although no file is left in its place.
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
    // Two messages: first the question about the changed file, answered with yes, then the report
    // that the write failed. A count of one would mean that the failure passed in silence.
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
    // Hidden is needed to see names that start with a dot, such as .noteentry-backups. System
    // makes Qt list links whose target is missing on Unix. Without these flags such entries could
    // be left behind unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString name = path.mid(root.size());
        name.replace(QRegularExpression("\\d{8}-\\d{6}"), "STAMP");
        const QFileInfo info(path);
        // Links are tested first because isDir() and reading both follow a link. In another order,
        // a link would be recorded as the folder or the bytes it points to.
        if (info.isSymLink())
            files.insert(name, "-> " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            files.insert(name + "/", {});
        else
            files.insert(name, ReadBytes(path));
    }
    return files;
}

// Takes the list by value, so the texts kept in the sink stay as they were shown. It uses the same
// pattern as FilesUnder, so that messages and file names can be compared with the same expected
// path.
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
    // The cases that save expect this same header afterwards, so the date and the field behind it
    // must pass through reading and saving without a change.
    const QByteArray header = "999995_0000000123-0000  0020240401<@_*>000000\r\n";
    const QByteArray note = ToAnsi("999995_0000000123-0101  00右上肢に麻痺がある。\r\n").bytes;
    const QByteArray typed = ToAnsi("999995_0000000123-0107  00杖を使用している。\r\n").bytes;
    const QByteArray added = ToAnsi("999995_0000000123-0203  00ほかのプログラムが追加\r\n").bytes;
    const QByteArray unknown = ToAnsi("999995_0000000123-0199  00番号のない項目\r\n").bytes;
    // Each of the two foreign records differs from its file name 999995_0000000311 in one number
    // only: here the insurer, in the next one the insured. A check of just one of the numbers
    // would let one of them through.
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
    // The keys in before are relative to NinteiData/, those in after to the folder above it, and
    // after lists folders too. The answers are used in the order of the questions: {false, true}
    // refuses the overwriting and then agrees to end the editing.
    struct Case {
        const char* name;
        Files before;                  // the files of NinteiData/, "-> name" for a link
        QString insured;               // the record read (insurer 999995)
        bool changedWhileOpen = false; // another program adds a line to the file
        std::deque<bool> answers;
        QStringList told;
        Files after; // the whole folder afterwards
    };
    // The folder .noteentry-backups/ is expected only in the cases that reach editing, and empty,
    // so a refused read must not even create it. In the "いいえ" case the other program's line
    // survives the end of editing as well: the backup must not be put over a file that someone
    // else has changed. In the last case the unknown line keeps its place before the known note.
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
        // Each case starts from an empty folder, since the map of files afterwards must show what
        // this case alone has produced.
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
        // The refused records never open, so there is nothing to type or save, and the checks
        // below apply directly to the untouched folder.
        if (Editing()) {
            // The leading line break puts the text on a line of its own behind the existing note,
            // so that it is filed as 0107 after 0101 and not as part of it.
            Type(Editor(1), "\n(1-7)杖を使用している。");
            if (c.changedWhileOpen) {
                // The line is added after the reading and before the save. The QFile closes at the
                // end of this block, which writes out its buffer, so the change is on disk when
                // Button2 is clicked.
                QFile file(data + "999995_0000000123.txt");
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write(added);
            }
            Click("Button2");
            // After "いいえ" the editing is still open. It must be ended here, or the next case could
            // not set its numbers and read its own record.
            if (Editing())
                Click("Button4");
        }
        EXPECT_EQ(WithoutStamps(sink.texts), c.told) << c.name;
        EXPECT_EQ(FilesUnder(folder.path()), c.after) << c.name;
        EXPECT_FALSE(Editing()) << c.name;
    }
}

// A new record had no files before, so putting things back means deleting: both the data file
// written by SaveRecord and the general-situation file made during the editing go.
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

// Item 0801 lies outside the seven groups that have editors, and the reading stops there. The note
// before it is shown; the valid 0201 behind it is not. Ending without saving must leave all four
// lines in the file, including those never shown.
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

// Only characters that would be lost are named. "〜" is not, because it is stored as its full-width
// counterpart "～". The emoji becomes a single "?", although it takes two QChar units. Until the
// user agrees, no file is written at all.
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

// Destroying the window does not end the editing, so temp.txt is left beside a record that has
// already been saved over. The next start finds it, asks with the insurer number in the text, and
// after a yes restores the record and removes the backup.
TEST_F(MainWindow, StaleBackupIsOfferedAtStart) {
    WriteBytes(DataFile(), ReadBytes(DataPath("worked-example.cp932.txt")));
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    Type(Editor(5), "(5-1)追加");
    ASSERT_TRUE(form->SaveRecord());
    form.reset(); // ended while editing, as after a crash
    const QByteArray edited = ReadBytes(DataFile());
    ASSERT_TRUE(QFile::exists(BackupFile("temp.txt")));

    // Must be set before the new window is built, because the question comes up while it starts.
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

// The counterpart of the new record saved by SaveRecord: a click on Button2 counts as the user's
// own save even when a line was left out. From then on the files belong to the user, and ending
// without saving drops only the refused "(1-99)" line.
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

// A note too long to be read again must be stopped before it reaches the file. The refusal comes
// three times: when the editor is left, at Button2, and at SaveRecord, which then returns false.
TEST_F(SurveyorWindow, ANoteTooLongToReadBackIsRefused) {
    const QByteArray original = ReadBytes(DataPath("worked-example.cp932.txt"));
    WriteBytes(DataFile(), original);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    const QString note = "(3-1)" + QString(10000, QChar(0x3042));
    Editor(3)->setFocus();
    Type(Editor(3), note);
    // Moving the focus away is what makes the user hear of the long note before any save. The
    // message gives 10000 characters, so the five of the label "(3-1)" are not counted.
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

// After a partial reading, the editors lack the lines from the unreadable one onward, so a save
// would erase them for good. Both ways of saving must therefore ask, with "no" as the preset
// answer.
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
    // The price of the yes: 0801 and the 0201 behind it are gone, and only the header and the one
    // note that was read remain.
    EXPECT_EQ(ReadBytes(DataFile()),
              ToAnsi("999995_0000000123-0000  0020240401" + MemoField(QString(), MemoKey()) +
                     "\r\n999995_0000000123-0101  00一\r\n")
                  .bytes);
}

// The notes of the saved file as "0101  00text", without the header.
QStringList SavedNotes(const QString& path) {
    QStringList notes = FromAnsi(ReadBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!notes.isEmpty())
        notes.removeFirst();
    for (QString& note : notes)
        note = note.mid(18);
    return notes;
}

// Each row writes one note by hand, puts the caret somewhere, presses one or two item buttons and
// then adds a second note. Wherever the caret was, the old note must stay whole and the new one
// must be filed under the button pressed last; after {1,3} and {1,4} no trace of 0103 may remain.
TEST_F(SurveyorWindow, EveryNoteIsFiledUnderItsOwnItem) {
    const QString kNote = QStringLiteral("(1-1)右上肢に麻痺がある。");
    const QString kOld = QStringLiteral("0101  00右上肢に麻痺がある。");
    // The order must match caretNames below, which is indexed by these values.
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
            // The label has five characters and "右上肢" three, so position 8 is inside the note. The
            // button must not split it there: the new note is expected behind the complete old
            // one.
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
        // The order is checked as well. Within a group the file follows the lines of the editor
        // and not the item numbers: with the caret at the start, 0103 is saved before 0101.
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
        // Turns "0103  00text" back into "(1-3)text": two digits for the group, two for the item,
        // and the text from position 8, behind the code, two spaces and "00". The editors are
        // collected in group order, so this also requires the file to hold the groups in that
        // order.
        for (const QString& note : SavedNotes(DataFile()))
            expected
                << QStringLiteral("(%1-%2)").arg(note.left(2).toInt()).arg(note.mid(2, 2).toInt()) +
                       note.mid(8);
        EXPECT_EQ(shown, expected) << row;
        Click("Button4");
        EXPECT_FALSE(Editing()) << row;
        EXPECT_TRUE(sink.texts.isEmpty()) << row; // nothing changed since it was read
        // The next row begins with Button3, which refuses numbers whose file already exists.
        ASSERT_TRUE(QFile::remove(DataFile()));
    }
}

// The question depends on whether something would really be lost, not on whether a key was
// pressed. An untouched new record and an added blank line end at once; a note, the survey date or
// the memo brings the question.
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
        // Each pass reads the record afresh. The pass before ended without saving, so the file is
        // unchanged and the one field altered here is the only reason to ask.
        Click("Button1");
        change();
        sink.texts.clear();
        sink.answers = {true};
        Click("Button4");
        EXPECT_EQ(sink.texts, QStringList{question});
        EXPECT_FALSE(Editing());
    }
}

// Three kinds of character that CP932 lacks: one outside the basic plane, which takes two QChar
// units and must be listed whole, an accented letter and a dash. The preset answer is "no", so
// pressing Enter out of habit does not turn them into question marks.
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
    // The text is laid out with the message box's own font. QTextLayout falls back to other fonts
    // as a real display does, and gives a separate glyph run for each font it used.
    QTextLayout layout(QStringLiteral("𠮷é–"), box->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // Glyph 0 is the font's sign for a missing character, usually an empty box. The user could
        // not tell from it which character to correct.
        for (const quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
    }
}

// The editing recovery follows the record by this one signal: a field that
// does not give it would lose its typing in a crash without notice.
TEST_F(MainWindow, EveryFieldOfTheRecordSaysWhenItChanges) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    ASSERT_TRUE(Editing());
    // The spy is made after editing has begun, so signals from opening the record are not counted.
    // Clearing it before each edit keeps one field's signal from standing in for another's.
    QSignalSpy changed(&form->session(), &entry::RecordSession::contentChanged);
    std::vector<std::pair<QString, std::function<void()>>> edits = {
        {"DateTimePicker1",
         [&] { Find<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 4, 2)); }},
        {"Edit1", [&] { Find<QLineEdit>("Edit1")->setText("メモ"); }},
    };
    // The lambdas run after this loop has ended, so g is captured by value; by reference they
    // would use a variable that no longer exists.
    for (int g = 1; g <= 7; ++g)
        edits.emplace_back(QStringLiteral("RichEdit%1").arg(g),
                           [&, g] { Type(Editor(g), QStringLiteral("(%1-1)ある。").arg(g)); });
    for (const auto& [field, edit] : edits) {
        changed.clear();
        edit();
        // At least one signal is enough: a single edit may reach the session as several changes.
        EXPECT_GE(changed.count(), 1) << field.toStdString();
    }
}

} // namespace
