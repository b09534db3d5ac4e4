#include "entry/ui/recordsession.h"

#include "base/itemcatalogue.h"
#include "entry/ui/grouppanel.h"
#include "entry/ui/numberbox.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QTextEdit>

namespace tokki::entry {

namespace {

// A record longer than this (about a tenth of a second of layout) lays out
// its first group at once and each other one when the surveyor comes to it.
constexpr qsizetype kSettleLaterCharacters = 100000;

} // namespace

using platform::MessageKind;

RecordSession::RecordSession(RecordWorkflow& workflow, const RecordFields& fields, QObject* parent)
    : QObject(parent), workflow_(workflow), fields_(fields) {
    const auto changed = [this] {
        if (!suppressed_)
            emit contentChanged();
    };
    connect(fields_.surveyDate, &QDateEdit::dateChanged, this, changed);
    connect(fields_.memo, &QLineEdit::textChanged, this, changed);
    for (GroupPanel* panel : fields_.panels)
        connect(panel->editor(), &QTextEdit::textChanged, this, changed);
}

bool RecordSession::CommitNumberFields() {
    return fields_.insurer->Commit() && fields_.insured->Commit();
}

void RecordSession::FocusField(NumberField::Id field) {
    if (field == NumberField::Insurer)
        fields_.insurer->setFocus();
    else if (field == NumberField::Insured)
        fields_.insured->setFocus();
}

void RecordSession::ClearRecordFields() {
    fields_.memo->clear();
    for (GroupPanel* panel : fields_.panels)
        panel->Clear();
}

void RecordSession::SuppressEditorChanges(bool suppressed) {
    suppressed_ = suppressed;
    for (GroupPanel* panel : fields_.panels)
        panel->SetChangeSuppressed(suppressed);
}

void RecordSession::DropWaitingMessages() {
    for (GroupPanel* panel : fields_.panels)
        panel->DropWaitingMessages();
}

void RecordSession::TakeBaseline() {
    baseline_.Take(CurrentRecord(), workflow_.backups().OriginalPath(BackupKind::GeneralSituation,
                                                                     workflow_.record()));
}

SurveyRecord RecordSession::CurrentRecord() const {
    SurveyRecord record;
    record.insurerNumber = fields_.insurer->currentText();
    record.insuredNumber = fields_.insured->currentText();
    record.surveyDate = fields_.surveyDate->date();
    record.memo = fields_.memo->text();
    for (int g = 1; g <= kGroupCount; ++g)
        record.groups[g - 1] = fields_.panels[g - 1]->Lines();
    return record;
}

void RecordSession::ResolveStaleBackups() {
    for (const RecordWorkflow::StaleRecord& stale : workflow_.StaleBackups()) {
        // The backups of a recovered record are what ending without saving
        // returns to: kept, not asked about.
        if (workflow_.editing() && stale.owner && *stale.owner == workflow_.record())
            continue;
        const bool yes = platform::AskYesNo(RecordWorkflow::StaleQuestion(stale));
        for (const QString& error : workflow_.ResolveStale(stale, yes))
            platform::ShowMessage(error, MessageKind::Error);
    }
}

void RecordSession::NewRecord() {
    if (!CommitNumberFields())
        return;
    if (const auto refusal =
            workflow_.NewRecord(fields_.insurer->currentText(), fields_.insured->currentText())) {
        platform::ShowMessage(refusal->message);
        FocusField(refusal->focus);
        return;
    }
    ClearRecordFields();
    for (GroupPanel* panel : fields_.panels)
        panel->ApplyLineSpacing();
    QCoreApplication::processEvents();
    emit scrollToTop();
    emit editingStarted();
    TakeBaseline();
}

void RecordSession::ReadRecord() {
    if (!CommitNumberFields())
        return;
    const ReadOutcome read =
        workflow_.ReadRecord(fields_.insurer->currentText(), fields_.insured->currentText());
    if (read.refusal) {
        platform::ShowMessage(read.refusal->message);
        FocusField(read.refusal->focus);
        return;
    }
    FillRecordFields(read.data);
    if (!read.data.keptLines.isEmpty())
        platform::ShowMessage(KeptLinesNotice(KeptLineCodes(read.data.keptLines)));
    if (!read.data.ok())
        platform::ShowMessage(read.data.error + QStringLiteral("\r\n\r\n") + PartialReadNotice(),
                              MessageKind::Error);
    ShowEditing();
    TakeBaseline();
}

bool RecordSession::Resume(const RecoveryState& state) {
    if (const auto refusal = workflow_.Resume(state.record, state.isNewRecord)) {
        platform::ShowMessage(refusal->message, MessageKind::Error);
        return false;
    }
    // The record's own numbers, whatever the fields held.
    fields_.insurer->setEditText(state.record.insurer);
    fields_.insured->setEditText(state.record.insured);
    FillRecordFields(state);
    ShowEditing();
    // The recovered typing was never saved: ending without saving asks.
    baseline_.TakeUnsaved(
        workflow_.backups().OriginalPath(BackupKind::GeneralSituation, workflow_.record()));
    return true;
}

void RecordSession::FillRecordFields(const RecordContent& content) {
    if (content.surveyDate.isValid())
        fields_.surveyDate->setDate(content.surveyDate);
    fields_.memo->setText(content.memo);
    // Filled in one go and grown once: a long record must not redo the
    // layout of every panel for every line. Laying out a long record takes
    // long whatever is done: the window lays out its first group at once and
    // each other group when it comes into sight, takes the focus or one of
    // its item buttons is pressed.
    qsizetype characters = 0;
    for (const QStringList& lines : content.groups)
        for (const QString& line : lines)
            characters += line.size() + 1;
    const bool later = characters > kSettleLaterCharacters;
    SuppressEditorChanges(true);
    for (int g = 1; g <= kGroupCount; ++g)
        fields_.panels[g - 1]->Fill(content.groups[g - 1], later && g > 1);
    SuppressEditorChanges(false);
    for (GroupPanel* panel : fields_.panels)
        if (!panel->settling())
            panel->EditorChanged();
}

void RecordSession::ShowEditing() {
    emit editingStarted();
    for (GroupPanel* panel : fields_.panels)
        panel->editor()->setVisible(true);
    QCoreApplication::processEvents();
    emit scrollToTop();
}

bool RecordSession::ConfirmSave() {
    // Enter goes back to editing: replacing characters with "?" loses them.
    const QString unstorable = UnstorableCharacters(CurrentRecord());
    if (!unstorable.isEmpty() &&
        !platform::AskYesNo(UnstorableQuestion(unstorable), platform::DefaultAnswer::No))
        return false;
    // The file holds lines that never reached the editors: only an explicit
    // yes lets this save replace them.
    if (workflow_.partialRead() &&
        !platform::AskYesNo(PartialReadSaveQuestion(), platform::DefaultAnswer::No))
        return false;
    return true;
}

bool RecordSession::ConfirmReplace(const SurveyRecord& record) {
    const QString path = workflow_.ChangedUnderneath();
    if (path.isEmpty())
        return true;
    const QString aside = workflow_.AsidePath(QDateTime::currentDateTime());
    if (platform::AskYesNo(ChangedUnderneathQuestion(path, aside), platform::DefaultAnswer::No))
        return true;
    SuppressEditorChanges(true);
    const SaveResult saved = workflow_.SaveAside(record, aside);
    SuppressEditorChanges(false);
    if (saved.written())
        platform::ShowMessage(SavedAsideMessage(aside, path));
    else
        platform::ShowMessage(saved.error, MessageKind::Error);
    return false;
}

bool RecordSession::Save() {
    if (!ConfirmSave())
        return false;
    DropWaitingMessages();
    const SurveyRecord record = CurrentRecord();
    if (!ConfirmReplace(record))
        return false;
    SuppressEditorChanges(true);
    const SaveResult saved = workflow_.Save(record);
    SuppressEditorChanges(false);
    for (const QString& message : saved.leftOutMessages)
        platform::ShowMessage(message, MessageKind::Warning);
    if (!saved.written()) {
        platform::ShowMessage(saved.error, MessageKind::Error);
        return false;
    }
    // Lines were left out: the file is not all that was typed.
    if (!saved.saveHadErrors)
        emit this->saved(record.insuredNumber);
    return true;
}

void RecordSession::SaveAndEnd() {
    if (!ConfirmSave())
        return;
    DropWaitingMessages();
    const SurveyRecord record = CurrentRecord();
    if (!ConfirmReplace(record))
        return;
    SuppressEditorChanges(true);
    const SaveAndEndOutcome out = workflow_.SaveAndEnd(record);
    SuppressEditorChanges(false);
    for (const QString& message : out.save.leftOutMessages)
        platform::ShowMessage(message, MessageKind::Warning);
    if (!out.save.written()) {
        platform::ShowMessage(out.save.error, MessageKind::Error);
        return;
    }
    if (!out.save.saveHadErrors)
        emit saved(record.insuredNumber);
    if (out.endEditing) {
        ClearRecordFields();
        emit editingEnded();
        emit scrollToTop();
    }
}

void RecordSession::EndWithoutSaving() {
    // A whole visit's typing must not go with one click.
    if (baseline_.Changed(CurrentRecord()) &&
        !platform::AskYesNo(QStringLiteral("入力した内容を保存せずに編集を終了しますか？"),
                            platform::DefaultAnswer::No))
        return;
    ClearRecordFields();
    const QStringList errors = workflow_.EndWithoutSaving();
    emit editingEnded();
    emit scrollToTop();
    for (const QString& error : errors)
        platform::ShowMessage(error, MessageKind::Error);
}

} // namespace tokki::entry
