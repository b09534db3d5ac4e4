#pragma once
// The backup copies "temp.txt" (the survey data file) and "gai_temp.txt" (the
// general-situation file) in the program folder, made when a record is
// opened so that ending without saving can put the files back.
//
// Each backup carries the record it was made from in a side file
// ("temp_owner.txt", "gai_temp_owner.txt"), so that a backup left behind by a
// run that ended abnormally is never copied over another person's files.
// The side file is written before the backup and removed after it, so a
// backup without a side file is one whose record is unknown.

#include "entry/recordkey.h"

#include <QString>

#include <optional>
#include <vector>

namespace tokki::entry {

enum class BackupKind { SurveyData, GeneralSituation };

struct StaleBackup {
    BackupKind kind;
    std::optional<RecordKey> owner; // nothing when the record is unknown
};

class BackupStore {
  public:
    explicit BackupStore(QString programFolder);

    QString BackupPath(BackupKind kind) const;
    QString OwnerPath(BackupKind kind) const;
    // The file a backup of the record belongs back to.
    QString OriginalPath(BackupKind kind, const RecordKey& record) const;

    bool Exists(BackupKind kind) const;
    std::optional<RecordKey> Owner(BackupKind kind) const;

    // Copies the record's file byte for byte into the backup; an error text
    // when that failed (no backup is then left). A backup already there is
    // kept under a dated name ("temp_yyyymmddhhnnss.txt").
    QString Make(BackupKind kind, const RecordKey& record);
    // Copies the backup back over the record's file and removes the backup,
    // but only when the backup belongs to that record; an error text when
    // the copy failed (the backup is then kept).
    QString Restore(BackupKind kind, const RecordKey& record);
    // Removes the backup and its side file.
    void Remove(BackupKind kind);

    // Backups present now: at start they are left over from a run that
    // ended while a record was being edited.
    std::vector<StaleBackup> Present() const;

  private:
    void SetAside(BackupKind kind);

    QString folder_;
};

} // namespace tokki::entry
