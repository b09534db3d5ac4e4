#pragma once
// The backup copies "temp.txt" (the survey data file) and "gai_temp.txt" (the
// general-situation file), made when a record is opened so that ending
// without saving can put the files back. They hold a person's notes, so they
// live in a folder of the user's alone inside the data folder, beside the
// recovery file, never in the program folder. A backup that an older version
// left in the working folder is still found there and put back or removed.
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

// "NinteiData/.noteentry-backups/": hidden, so that the number lists never
// take a backup for a record, and made 0700.
QString BackupFolder(const QString& workFolder);

class BackupStore {
  public:
    explicit BackupStore(QString workFolder);

    // Where the backup of the kind is: its folder, or the working folder
    // where an older version left it; a new one goes into its folder.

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
    QString FolderOf(BackupKind kind) const;
    void SetAside(BackupKind kind);

    QString workFolder_;
    QString folder_;
};

} // namespace tokki::entry
