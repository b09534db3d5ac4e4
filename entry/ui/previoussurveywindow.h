#pragma once
// The earlier surveys of the person being edited, in a window beside the
// main window that stays open while the surveyor types: the dates, and for
// the chosen one its notes by group and item, its memo and its general
// situation, read only. Items whose note differs from the record being
// edited are marked, and those noted then and empty now come first. A note
// goes into the record only by "この注記を挿入", onto a line of its own in
// its group's editor as an item button puts a label.
//
// Object name          member           caption
// PreviousSurveyForm   (the window)     前回の調査
// Label1               headingLabel_    the person's numbers
// ListBox1             dateList_        the earlier surveys by date
// TreeView1            noteTree_        the chosen survey's notes
// Memo2                noteText_        the chosen note, whole
// Edit1                memoField_       its memo, deciphered
// Memo1                generalText_     its general situation
// Button1              insertButton_    この注記を挿入
// Button2              removeButton_    この調査を削除
// Button3              closeButton_     閉じる

#include "entry/recordkey.h"
#include "entry/surveyhistory.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tokki::entry {

class EditorHost;

class PreviousSurveyWindow : public QWidget {
    Q_OBJECT
  public:
    // The note lines of the record being edited, group 1 to 7.
    using CurrentNotes = std::function<std::array<QStringList, 7>()>;

    PreviousSurveyWindow(SurveyHistory& history, QString memoKey, EditorHost& editors,
                         CurrentNotes current, QWidget* parent);

    // Shows the person's earlier surveys beside the parent window, the
    // latest one chosen.
    void ShowFor(const RecordKey& record);

    // The marks again, against the record as it stands now.
    void RefreshMarks();

    // The caption of each mark.
    static QString MarkCaption(NoteChange change);

  signals:
    // An entry was deleted: the person may have none left.
    void entriesChanged();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FillDates();
    void ShowEntry();
    void FillNotes();
    void UpdateButtons();
    void InsertChosenNote();
    void RemoveChosenEntry();
    void PlaceBesideParent();
    const HistoryEntry* ChosenEntry() const;

    SurveyHistory& history_;
    QString memoKey_;
    EditorHost& editors_;
    CurrentNotes current_;
    RecordKey record_;
    std::vector<HistoryEntry> entries_;
    // The chosen survey's note lines, as read.
    std::array<QStringList, 7> before_;

    QLabel* headingLabel_ = nullptr;
    QListWidget* dateList_ = nullptr;
    QTreeWidget* noteTree_ = nullptr;
    QLineEdit* memoField_ = nullptr;
    QPlainTextEdit* generalText_ = nullptr;
    QPlainTextEdit* noteText_ = nullptr;
    QPushButton* insertButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace tokki::entry
