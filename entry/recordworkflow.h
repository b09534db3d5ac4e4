#pragma once
// The four workflow buttons of the main window as operations on the files:
// new record, read record, save and end, end without saving. The window
// supplies the field values and shows what comes back.

#include "base/surveydata.h"
#include "entry/backups.h"
#include "entry/numberfield.h"
#include "entry/numberlists.h"
#include "entry/recordkey.h"
#include "entry/surveyhistory.h"
#include "entry/surveystore.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tokki::entry {

struct Refusal {
    QString message;
    NumberField::Id focus = NumberField::None;
};

struct ReadOutcome {
    std::optional<Refusal> refusal; // the record was not opened
    LoadedSurveyData data;          // what was read; data.error when it stopped early
};

struct SaveAndEndOutcome {
    SaveResult save;
    bool endEditing = false; // every line was saved: back to the idle state
};

// Said when a record opened only in part, after the reason.
QString PartialReadNotice();
// Asked before a save replaces a file that was read only in part; "no" is
// the answer offered first.
QString PartialReadSaveQuestion();

// Said after a record was read whose file holds lines of items the
// catalogue does not know: they are kept, not shown.
QString KeptLinesNotice(const QStringList& codes);
// Asked before a save replaces a file that changed after it was read;
// "no" is the answer offered first and saves the typing aside.
QString ChangedUnderneathQuestion(const QString& path, const QString& asidePath);
// Said when the typing went aside instead.
QString SavedAsideMessage(const QString& asidePath, const QString& path);

// Characters of the record that the file cannot hold (after folding the JIS
// forms that CP932 has under another code), each once.
QString UnstorableCharacters(const SurveyRecord& record);
// The question asked before saving such a record.
QString UnstorableQuestion(const QString& characters);

// What the workflow did to the record being edited, for those that follow it.
enum class WorkflowEvent {
    Opened,      // a record was created or read: nothing typed yet
    Saved,       // every line is in the file
    SavedInPart, // the file was written, but lines were left out
    Ended,       // editing ended without saving
};

class RecordWorkflow : public QObject {
    Q_OBJECT
  public:
    RecordWorkflow(QString programFolder, QString memoKey, QObject* parent = nullptr);

    bool editing() const { return editing_; }
    bool isNewRecord() const { return isNewRecord_; }
    // The record's file holds lines after the point where its reading
    // stopped: saving would replace them with what the editors hold.
    bool partialRead() const { return partialRead_; }
    const RecordKey& record() const { return record_; }
    BackupStore& backups() { return backups_; }
    // The numbers of the data folder's records, kept up to date with every
    // file this workflow writes, puts back or removes.
    NumberLists& numberLists() { return numberLists_; }
    // The earlier surveys of the data folder's people.
    SurveyHistory& history() { return history_; }
    // The record being edited has earlier surveys.
    bool RecordHasHistory() const { return editing_ && history_.HasEntries(record_); }

    // "新規データを作成": refused with the default numbers or when the file exists.
    std::optional<Refusal> NewRecord(const QString& insurer, const QString& insured);
    // "既存のデータを読み出す": backups, then the file's content.
    ReadOutcome ReadRecord(const QString& insurer, const QString& insured);
    // Saving while editing (also what printing saves). A record read only in
    // part is whole again once saved: the user agreed to replace the rest.
    // A file that holds another survey date than the record (a new survey
    // of the person) is first kept in the history with its general
    // situation; when that fails, nothing is saved.
    SaveResult Save(const SurveyRecord& record);
    // Editing again a record whose typed state was recovered after the
    // program ended abnormally. The backups that the interrupted editing
    // made stay the state that ending without saving returns to; where none
    // is left, the files as they are now become it. Refused for numbers that
    // cannot name a file.
    std::optional<Refusal> Resume(const RecordKey& key, bool isNewRecord);
    // "内容を保存して編集終了".
    SaveAndEndOutcome SaveAndEnd(const SurveyRecord& record);

    // The record's file is no longer the one read or last saved by this
    // program (another program changed, made or removed it): its path, for
    // the question before a save replaces it; empty when it is unchanged.
    QString ChangedUnderneath() const;
    // Where the typing is kept when the user chooses not to replace a file
    // changed underneath: a folder of the data folder that the number lists
    // and the print programs never read, under the record's numbers and the
    // time.
    QString AsidePath(const QDateTime& now) const;
    // Writes the record there; the record's own file is left as it is.
    SaveResult SaveAside(const SurveyRecord& record, const QString& path);
    // "保存せずに編集終了": the files as they were before; messages of what
    // could not be put back. An earlier survey that a save of this editing
    // kept in the history is taken out again when the record's files are
    // back to exactly what it holds: nothing of it is lost.
    QStringList EndWithoutSaving();

    // At start: backups left over from a run that ended while editing.
    // Each is offered to the user once per record through the questions.
    struct StaleRecord {
        std::optional<RecordKey> owner;
        std::vector<BackupKind> kinds;
    };
    std::vector<StaleRecord> StaleBackups() const;
    static QString StaleQuestion(const StaleRecord& stale);
    // Yes: put the record's files back as they were before the interrupted
    // editing; no: keep the files as they are and drop the backups. A backup
    // of an unknown record is only ever removed.
    QStringList ResolveStale(const StaleRecord& stale, bool restore);

  signals:
    // What was done to the record being edited, for all that follow it.
    void happened(tokki::entry::WorkflowEvent event);

  private:
    void DropSessionBackups();
    void Tell(WorkflowEvent event) { emit happened(event); }
    void NoteRecordFile(const QString& insurer, const QString& insured);
    // Keeps the file on disk in the history when it holds another survey
    // date than `record`; an error text when it had to and could not.
    QString KeepEarlierSurvey(const SurveyRecord& record);
    // The entries this editing kept that the files now hold again.
    void WithdrawKeptEntries();

    QString programFolder_;
    QString memoKey_;
    BackupStore backups_;
    NumberLists numberLists_;
    SurveyHistory history_;
    // Entries of the history kept by the saves of this editing.
    std::vector<HistoryEntry> keptThisEditing_;
    bool editing_ = false;
    bool isNewRecord_ = false;
    bool partialRead_ = false;
    RecordKey record_;
    // The record's file as this program last read or wrote it.
    FileStamp stamp_;
    // The lines of the file that no editor shows, saved back with the record.
    QList<KeptLine> keptLines_;
    // Backups made for the record being edited; only these are ever put back.
    bool surveyBackup_ = false;
    bool generalBackup_ = false;
};

} // namespace tokki::entry
