/*
 * Keeps the recovery file in step with what happens in the windows, and puts its content back at
 * the next start. Change signals from the record session and the general-situation window run
 * through Changed to the keeper, which gets the state to write from Snapshot. Workflow events
 * either drop the file or report a change again. OfferAtStart reads a file left behind and passes
 * its state to Resume, which fills the windows and reports a change, so that the resumed text is
 * covered too.
 */
#include "entry/ui/editingrecovery.h"

#include "base/deployment.h"
#include "base/itemcatalogue.h"
#include "base/surveydata.h"
#include "entry/entryprogram.h"
#include "entry/ui/generalsituation.h"
#include "entry/ui/mainwindow.h"
#include "entry/ui/recordsession.h"
#include "platform/generalsituationfile.h"
#include "platform/messages.h"
#include "platform/textfile.h"

namespace tokki::entry {

EditingRecovery::EditingRecovery(EntryProgram& program, MainWindow& mainWindow,
                                 GeneralSituationDialog& generalSituation)
    : QObject(&mainWindow), program_(program), mainWindow_(mainWindow),
      generalSituation_(generalSituation), keeper_(DataFolder(program.WorkingFolder()), MemoKey()) {
    keeper_.snapshot = [this] { return Snapshot(); };
    keeper_.onWriteFailed = [](const QString& error) {
        platform::ShowMessage(QStringLiteral("入力中の内容を一時保存できませんでした。\r\n") +
                                  error +
                                  QStringLiteral("\r\nこまめに「印刷」や保存をしてください。"),
                              platform::MessageKind::Warning);
    };
    connect(&mainWindow_.session(), &RecordSession::contentChanged, this,
            &EditingRecovery::Changed);
    connect(&generalSituation_, &GeneralSituationDialog::textChanged, this,
            &EditingRecovery::Changed);
    // After a record is opened, fully saved or ended, the old state must not be offered again, so
    // the file goes. The next change signal starts a new one.
    connect(&mainWindow_.workflow(), &RecordWorkflow::happened, this, [this](WorkflowEvent event) {
        switch (event) {
        case WorkflowEvent::Opened:
        case WorkflowEvent::Saved:
        case WorkflowEvent::Ended:
            keeper_.Discard();
            break;
        case WorkflowEvent::SavedInPart:
            // The lines left out are still only in the editors.
            Changed();
            break;
        }
    });
}

// Signals that come with no record in editing, or while the session has its changes suppressed,
// stop here. Resume calls the keeper directly and so passes by this test.
void EditingRecovery::Changed() {
    if (mainWindow_.editing() && !mainWindow_.session().changesSuppressed())
        keeper_.Changed();
}

std::optional<RecoveryState> EditingRecovery::Snapshot() const {
    if (!mainWindow_.editing())
        return std::nullopt;
    RecordWorkflow& workflow = mainWindow_.workflow();
    RecoveryState state;
    // Assigns only the RecordContent part of the state; the fields that RecoveryState adds are
    // filled one by one below.
    static_cast<RecordContent&>(state) = mainWindow_.CurrentRecord();
    state.record = workflow.record();
    state.isNewRecord = workflow.isNewRecord();
    state.generalSituation = generalSituation_.EditedLines();
    return state;
}

void EditingRecovery::OfferAtStart() {
    RecoveryFile& file = keeper_.file();
    const RecoveryFile::ReadResult read = file.Read();
    if (read.status == RecoveryFile::Status::Missing)
        return;
    // "Yes" resumes, and so does "no" followed by "no"; only "no" followed by "yes" removes the
    // file.
    if (read.status == RecoveryFile::Status::Read) {
        // "いいえ" is asked once more before the typed text is dropped.
        if (platform::AskYesNo(RecoveryQuestion()) ||
            !platform::AskYesNo(RecoveryDiscardQuestion(), platform::DefaultAnswer::No)) {
            if (Resume(read.state))
                return;
        } else {
            file.Remove();
            return;
        }
    }
    // Reached by a file that exists but could not be read, and by one that was read but that
    // Resume refused.
    platform::ShowMessage(RecoveryUnreadableMessage(file.SetAside()),
                          platform::MessageKind::Warning);
}

bool EditingRecovery::Resume(const RecoveryState& state) {
    // The session goes first: when it refuses, the general-situation file has not been touched.
    if (!mainWindow_.session().Resume(state))
        return false;
    // Text typed into the general-situation window goes to its file, as its
    // window would have written it on closing; the backup puts it back when
    // the editing ends without saving.
    if (state.generalSituation) {
        platform::GeneralSituationText text;
        if (platform::OpenGeneralSituation(program_.WorkingFolder(), state.record.insurer,
                                           state.record.insured, &text))
            platform::StoreGeneralSituation(text, *state.generalSituation);
    }
    // Kept until the record is saved or dropped: nothing of it is saved yet.
    keeper_.Changed();
    return true;
}

} // namespace tokki::entry
