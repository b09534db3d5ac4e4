#pragma once
// The four workflow buttons of the main window on its fields: the number
// fields committed first, the questions before a save, the panels filled
// from a record and emptied again, and every message of the outcome. The
// operations on the files are RecordWorkflow's; the window's states follow
// the signals.

#include "base/surveydata.h"
#include "entry/editingbaseline.h"
#include "entry/recordworkflow.h"
#include "entry/recoveryfile.h"

#include <QObject>

#include <array>

class QDateEdit;
class QLineEdit;

namespace tokki::entry {

class GroupPanel;
class NumberBox;

// The window's fields that make up a record.
struct RecordFields {
    NumberBox* insurer = nullptr;
    NumberBox* insured = nullptr;
    QDateEdit* surveyDate = nullptr;
    QLineEdit* memo = nullptr;
    std::array<GroupPanel*, 7> panels{};
};

class RecordSession : public QObject {
    Q_OBJECT
  public:
    RecordSession(RecordWorkflow& workflow, const RecordFields& fields, QObject* parent);

    // "新規データを作成".
    void NewRecord();
    // "既存のデータを読み出す".
    void ReadRecord();
    // Saves the record as it stands (also what printing does before it
    // starts the print program); true when the file was written.
    bool Save();
    // "内容を保存して編集終了".
    void SaveAndEnd();
    // "保存せずに編集終了": asks first when anything typed would be lost.
    void EndWithoutSaving();
    // At the first showing: the backups left over from a run that ended
    // while editing, each offered once (not those of a recovered record).
    void ResolveStaleBackups();
    // The record of a recovered editing state, in the editing state with
    // its own numbers and the recovered text, not saved yet. False when it
    // was refused (its message was shown).
    bool Resume(const RecoveryState& state);
    // The panels are being filled or saved: their changes are not typing.
    bool changesSuppressed() const { return suppressed_; }

    SurveyRecord CurrentRecord() const;
    // Empties the memo and the seven editors.
    void ClearRecordFields();

  signals:
    void editingStarted();
    void editingEnded();
    // The scroll box goes back to its top.
    void scrollToTop();
    // The record's file was written.
    void saved(const QString& insuredNumber);
    // The date, the memo or one of the seven editors changed. The editors'
    // changes while a record fills them or is saved are not typing and are
    // not told.
    void contentChanged();

  private:
    bool CommitNumberFields();
    void FocusField(NumberField::Id field);
    // The questions before any save: characters the file cannot hold, and a
    // record that was read only in part. False: do not save.
    bool ConfirmSave();
    // The file changed after it was read: "はい" replaces it, "いいえ" saves
    // the typing aside and leaves the file. False: do not save.
    bool ConfirmReplace(const SurveyRecord& record);
    void SuppressEditorChanges(bool suppressed);
    // The date, the memo and the panels from a record.
    void FillRecordFields(const RecordContent& content);
    // The editing state, the editors shown, the scroll box at its top.
    void ShowEditing();
    // A save was tried: the label check messages still waiting for their
    // click are dropped, the save names the lines it leaves out.
    void DropWaitingMessages();
    // What ending without saving compares with: the record as it was opened,
    // which is what that ending puts back (a save by printing is undone by it
    // too).
    void TakeBaseline();

    RecordWorkflow& workflow_;
    RecordFields fields_;
    bool suppressed_ = false;
    EditingBaseline baseline_;
};

} // namespace tokki::entry
