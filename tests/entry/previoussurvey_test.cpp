// The earlier surveys of a person in the real main window: the renewal
// (read, a new survey date, save) keeps the previous files, and the window
// beside the main window shows them, marks what changed and inserts a note
// only when asked.

#include "entry/surveyhistory.h"
#include "entry/surveystore.h"
#include "entry/ui/previoussurveywindow.h"
#include "mainwindowfixture.h"
#include "platform/inputmethod.h"
#include "platform/textfile.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

using tokki::entry::HistoryEntry;
using tokki::entry::NoteChange;
using tokki::entry::PreviousSurveyWindow;
using tokki::entry::RecordKey;
using tokki::entry::SurveyHistory;

namespace {

const RecordKey kKey{kInsurer, kInsured};

SurveyRecord Survey(const QDate& date, std::array<QStringList, 7> groups,
                    const QString& memo = {}) {
    SurveyRecord r;
    r.insurerNumber = kInsurer;
    r.insuredNumber = kInsured;
    r.surveyDate = date;
    r.memo = memo;
    r.groups = std::move(groups);
    return r;
}

} // namespace

class PreviousSurveys : public MainWindow {
  protected:
    SurveyHistory History() const { return SurveyHistory(folder.path()); }
    std::vector<HistoryEntry> Entries() const { return History().Entries(kKey); }
    // An earlier survey as the history keeps it: the file the program saves.
    void KeepEarlier(const SurveyRecord& record, const QString& general) const {
        const QString file = folder.path() + "earlier.txt";
        ASSERT_TRUE(entry::SaveSurveyDataTo(file, record, MemoKey()).written());
        ASSERT_TRUE(platform::WriteTextFile(folder.path() + "general.txt", {general}).ok());
        ASSERT_TRUE(SurveyHistory(folder.path())
                        .Keep(kKey, record.surveyDate, ReadBytes(file),
                              ReadBytes(folder.path() + "general.txt"))
                        .ok());
    }
    void SaveCurrent(const SurveyRecord& record) const {
        ASSERT_TRUE(entry::SaveSurveyData(folder.path(), record, MemoKey()).written());
    }
    void ReadRecord() const {
        SetNumbers(kInsurer, kInsured);
        Click("Button1");
        ASSERT_TRUE(Editing());
    }
    QStringList DataFileLines() const { return platform::ReadTextFile(DataFile()).lines; }
    PreviousSurveyWindow* Window() const { return form->previousSurveyWindow(); }
    template <class T> T* InWindow(const QString& name) const {
        T* found = Window()->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QTreeWidget* Tree() const { return InWindow<QTreeWidget>("TreeView1"); }
    // Each row of the note tree as "heading" or "  item | mark | note".
    QStringList TreeRows() const {
        QStringList rows;
        QTreeWidget* tree = Tree();
        for (int t = 0; t < tree->topLevelItemCount(); ++t) {
            const QTreeWidgetItem* heading = tree->topLevelItem(t);
            rows << heading->text(0);
            for (int c = 0; c < heading->childCount(); ++c) {
                const QTreeWidgetItem* row = heading->child(c);
                rows << "  " + row->text(0) + " | " + row->text(1) + " | " + row->text(2);
            }
        }
        return rows;
    }
    // Chooses the row of the note tree whose note is `note`.
    void ChooseNote(const QString& note) const {
        QTreeWidget* tree = Tree();
        for (int t = 0; t < tree->topLevelItemCount(); ++t) {
            QTreeWidgetItem* heading = tree->topLevelItem(t);
            for (int c = 0; c < heading->childCount(); ++c) {
                if (heading->child(c)->text(2) == note) {
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                      tree->visualItemRect(heading->child(c)).center());
                    ASSERT_EQ(tree->currentItem(), heading->child(c));
                    return;
                }
            }
        }
        FAIL() << "no row for " << note.toStdString();
    }
    void PutCaret(QTextEdit* editor, int position) const {
        QTextCursor caret = editor->textCursor();
        caret.setPosition(position);
        editor->setTextCursor(caret);
    }
    QStringList EditorLines(int g) const { return Editor(g)->toPlainText().split('\n'); }
};

// ---- the renewal ---------------------------------------------------------

TEST_F(PreviousSurveys, RenewalKeepsThePreviousFilesAndTheSameDateNothingMore) {
    SaveCurrent(Survey(QDate(2023, 4, 1), {QStringList{"(1-1)右上肢に麻痺がある。"}}));
    ASSERT_TRUE(platform::WriteTextFile(GeneralFile(), {"一人暮らし。"}).ok());
    const QByteArray previous = ReadBytes(DataFile());
    const QByteArray previousGeneral = ReadBytes(GeneralFile());

    // Read, a new survey date, a note edited, saved.
    ReadRecord();
    EXPECT_FALSE(Find<QPushButton>("Button7")->isEnabled()); // no earlier survey yet
    Find<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 4, 1));
    Type(Editor(1), "\n(1-7)杖を使用している。");
    Click("Button2");
    ASSERT_FALSE(Editing());
    std::vector<HistoryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "20230401");
    EXPECT_EQ(ReadBytes(entries[0].surveyPath()), previous);
    EXPECT_EQ(ReadBytes(entries[0].generalSituationPath()), previousGeneral);
    EXPECT_EQ(DataFileLines().value(0).mid(26, 8), "20240401");
    EXPECT_TRUE(DataFileLines().contains("999995_0000000123-0107  00杖を使用している。"));

    // The next editing on the same date keeps nothing more.
    ReadRecord();
    EXPECT_TRUE(Find<QPushButton>("Button7")->isEnabled());
    Type(Editor(1), "\n(1-3)寝返りできる。");
    Click("Button2");
    ASSERT_FALSE(Editing());
    EXPECT_EQ(Entries().size(), 1u);

    // A new date, then ending without saving: nothing is kept and the record
    // is as it was.
    const QByteArray saved = ReadBytes(DataFile());
    ReadRecord();
    Find<QDateEdit>("DateTimePicker1")->setDate(QDate(2025, 4, 1));
    Type(Editor(1), "\n(1-4)起き上がりできる。");
    sink.answers = {true}; // yes, end without saving
    Click("Button4");
    ASSERT_FALSE(Editing());
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_EQ(ReadBytes(DataFile()), saved);
    EXPECT_FALSE(Find<QPushButton>("Button7")->isEnabled());
}

// ---- the window ------------------------------------------------------------

class TwoEarlierSurveys : public PreviousSurveys {
  protected:
    void SetUp() override {
        PreviousSurveys::SetUp();
        KeepEarlier(Survey(QDate(2022, 10, 3), {QStringList{"(1-1)両上肢に麻痺がある。"}}),
                    "二年前の概況");
        std::array<QStringList, 7> latest;
        latest[0] = {"(1-1)右上肢に麻痺がある。", "(1-7)杖を使用している。"};
        latest[3] = {"(4-12)物を置いた場所を忘れる。"};
        KeepEarlier(Survey(QDate(2024, 4, 1), latest, "前回のメモ"), "前回の概況");
        std::array<QStringList, 7> now;
        now[0] = {"(1-1)右上肢に麻痺がある。", "(1-7)歩行器を使用している。"};
        now[1] = {"(2-1)見守りで移乗している。"};
        now[3] = {"(4-1)被害的な発言がある。"};
        SaveCurrent(Survey(QDate(2025, 4, 1), now));
        ReadRecord();
        QTest::mouseClick(Find<QPushButton>("Button7"), Qt::LeftButton);
        ASSERT_TRUE(Window()->isVisible());
    }
};

TEST_F(TwoEarlierSurveys, ShowsTheDatesTheNotesUnderTheirItemsAndTheMarks) {
    // Beside the main window, which stays usable.
    EXPECT_FALSE(Window()->isModal());
    EXPECT_EQ(Window()->windowModality(), Qt::NonModal);
    // Where the screen leaves room for both (the test screen is small).
    Window()->close();
    form->setGeometry(0, 0, 200, 400);
    Window()->resize(400, 400);
    QTest::mouseClick(Find<QPushButton>("Button7"), Qt::LeftButton);
    ASSERT_TRUE(Window()->isVisible());
    EXPECT_FALSE(Window()->frameGeometry().intersects(form->frameGeometry()))
        << Window()->frameGeometry().x() << " " << form->frameGeometry().right();
    auto* dates = InWindow<QListWidget>("ListBox1");
    ASSERT_EQ(dates->count(), 2);
    EXPECT_EQ(dates->item(0)->text(), "令和06年04月01日");
    EXPECT_EQ(dates->item(1)->text(), "令和04年10月03日");
    EXPECT_EQ(dates->currentRow(), 0);

    // What the renewal forgot comes first; the item noted now only has no
    // earlier note to show.
    EXPECT_EQ(TreeRows(), QStringList({
                              "今回は記載のない項目",
                              "  4-12 ひどい物忘れ | 今回は記載なし | 物を置いた場所を忘れる。",
                              Group(1).heading,
                              "  1-1 麻痺等の有無 |  | 右上肢に麻痺がある。",
                              "  1-7 歩行 | 今回と違う | 杖を使用している。",
                          }))
        << TreeRows().join('\n').toStdString();
    EXPECT_EQ(InWindow<QLineEdit>("Edit1")->text(), "前回のメモ");
    EXPECT_TRUE(InWindow<QLineEdit>("Edit1")->isReadOnly());
    EXPECT_EQ(InWindow<QPlainTextEdit>("Memo1")->toPlainText(), "前回の概況");
    EXPECT_TRUE(InWindow<QPlainTextEdit>("Memo1")->isReadOnly());
    // In the editors' font.
    EXPECT_EQ(Tree()->font().family(), Editor(1)->font().family());
    EXPECT_EQ(Tree()->font().pixelSize(), Editor(1)->font().pixelSize());

    // The other survey.
    dates->setCurrentRow(1);
    EXPECT_EQ(TreeRows(), QStringList({Group(1).heading,
                                       "  1-1 麻痺等の有無 | 今回と違う | 両上肢に麻痺がある。"}));
    EXPECT_EQ(InWindow<QPlainTextEdit>("Memo1")->toPlainText(), "二年前の概況");
    EXPECT_EQ(InWindow<QLineEdit>("Edit1")->text(), "");
}

TEST_F(TwoEarlierSurveys, InsertsAChosenNoteOnALineOfItsOwnOnlyWhenAsked) {
    const QString before = Editor(4)->toPlainText();
    // The caret in the middle of another note of the group.
    PutCaret(Editor(4), 6);
    ChooseNote("物を置いた場所を忘れる。");
    // Choosing inserts nothing; the note is shown whole below the tree.
    EXPECT_EQ(Editor(4)->toPlainText(), before);
    EXPECT_EQ(InWindow<QPlainTextEdit>("Memo2")->toPlainText(), "物を置いた場所を忘れる。");
    EXPECT_TRUE(InWindow<QPlainTextEdit>("Memo2")->isReadOnly());
    auto* insert = InWindow<QPushButton>("Button1");
    ASSERT_TRUE(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    EXPECT_EQ(EditorLines(4),
              QStringList({"(4-1)被害的な発言がある。", "(4-12)物を置いた場所を忘れる。"}));
    // The item is noted again: its mark is gone.
    EXPECT_EQ(TreeRows().value(0), Group(1).heading);
    EXPECT_TRUE(TreeRows().contains("  4-12 ひどい物忘れ |  | 物を置いた場所を忘れる。"))
        << TreeRows().join('\n').toStdString();

    // A heading is no note to insert.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                      Tree()->visualItemRect(Tree()->topLevelItem(0)).center());
    EXPECT_FALSE(insert->isEnabled());
    EXPECT_EQ(InWindow<QPlainTextEdit>("Memo2")->toPlainText(), "");

    Click("Button2");
    ASSERT_FALSE(Editing());
    EXPECT_TRUE(DataFileLines().contains("999995_0000000123-0412  00物を置いた場所を忘れる。"))
        << DataFileLines().join('\n').toStdString();
    // The earlier memo stands nowhere in the clear.
    QDirIterator files(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(platform::ReadTextFile(path).lines.join('\n').contains("前回のメモ"))
            << path.toStdString();
    }
    // The window was the record's: it goes when the editing ends.
    EXPECT_FALSE(Window()->isVisible());
}

TEST_F(TwoEarlierSurveys, ACommandCommitsTheOpenConversionFirst) {
    // Japanese still being converted at the end of the group's note.
    Editor(4)->setFocus();
    PutCaret(Editor(4), Editor(4)->toPlainText().size());
    QInputMethodEvent preedit(QStringLiteral("かいじょ"), {});
    QApplication::sendEvent(Editor(4), &preedit);
    ASSERT_TRUE(platform::PreeditOpen());
    ChooseNote("物を置いた場所を忘れる。");
    QTest::mouseClick(InWindow<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_FALSE(platform::PreeditOpen());
    EXPECT_EQ(EditorLines(4),
              QStringList({"(4-1)被害的な発言がある。かいじょ", "(4-12)物を置いた場所を忘れる。"}));

    // The main window's button too.
    QInputMethodEvent again(QStringLiteral("みまもり"), {});
    Editor(2)->setFocus();
    PutCaret(Editor(2), Editor(2)->toPlainText().size());
    QApplication::sendEvent(Editor(2), &again);
    ASSERT_TRUE(platform::PreeditOpen());
    QTest::mouseClick(Find<QPushButton>("Button7"), Qt::LeftButton);
    EXPECT_FALSE(platform::PreeditOpen());
    EXPECT_EQ(EditorLines(2), QStringList({"(2-1)見守りで移乗している。みまもり"}));
}

TEST_F(TwoEarlierSurveys, AnEntryIsDeletedOnlyAfterTheQuestion) {
    const std::vector<HistoryEntry> entries = Entries();
    auto* remove = InWindow<QPushButton>("Button2");
    sink.answers = {false};
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_EQ(sink.texts.back(), entry::RemoveHistoryQuestion(kKey, entries[0]));
    EXPECT_EQ(sink.questionsPresetNo, 1);
    EXPECT_EQ(Entries(), entries);

    sink.answers = {true};
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].name, "20221003");
    EXPECT_EQ(InWindow<QListWidget>("ListBox1")->count(), 1);
    EXPECT_TRUE(Find<QPushButton>("Button7")->isEnabled());

    // The last one: the window closes and the button has nothing to show.
    sink.answers = {true};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(Find<QPushButton>("Button7")->isEnabled());
}

TEST_F(PreviousSurveys, TheButtonCoversNothingAndWaitsForARecordWithHistory) {
    auto* button = Find<QPushButton>("Button7");
    EXPECT_EQ(button->text(), "前回の調査");
    for (QWidget* other : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != button && other->isVisible() && other->objectName() != "StatusLine") {
            EXPECT_FALSE(other->geometry().intersects(button->geometry()))
                << other->objectName().toStdString();
        }
    }
    EXPECT_FALSE(button->isEnabled()); // idle
    KeepEarlier(Survey(QDate(2023, 4, 1), {QStringList{"(1-1)前回"}}), "概況");
    EXPECT_FALSE(button->isEnabled()); // still idle
    SaveCurrent(Survey(QDate(2024, 4, 1), {QStringList{"(1-1)今回"}}));
    ReadRecord();
    EXPECT_TRUE(button->isEnabled());
    sink.answers = {true};
    Click("Button4");
    EXPECT_FALSE(button->isEnabled());
}
