#pragma once
// The recovery of the editing state in the windows: keeps the recovery file
// while a record is edited (the editors, the numbers, the date, the memo
// and the general-situation window while it is open), removes it when the
// record is saved or dropped and when the program ends normally, and at the
// next start offers what a program that ended abnormally left in it.

#include "entry/recoveryfile.h"

#include <QObject>

namespace tokki::entry {

struct EntryProgram;
class MainWindow;
class GeneralSituationDialog;

class EditingRecovery : public QObject {
    Q_OBJECT
  public:
    EditingRecovery(EntryProgram& program, MainWindow& mainWindow,
                    GeneralSituationDialog& generalSituation);

    RecoveryKeeper& keeper() { return keeper_; }

    // After the login, before the backups left over are offered: the
    // question of a recovery file, and on "yes" the record in the editing
    // state with the recovered text, not saved yet.
    void OfferAtStart();
    // The general-situation window has closed and written its file.
    void GeneralSituationClosed() { Changed(); }
    // The program ends normally: nothing is left to recover.
    void ProgramEnds() { keeper_.Discard(); }

  private:
    std::optional<RecoveryState> Snapshot() const;
    void Changed();
    bool Resume(const RecoveryState& state);

    EntryProgram& program_;
    MainWindow& mainWindow_;
    GeneralSituationDialog& generalSituation_;
    RecoveryKeeper keeper_;
};

} // namespace tokki::entry
