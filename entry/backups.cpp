/*
 * Copies a record's file to a backup and, on request, back again. The store keeps just two folder
 * paths; what exists and whose it is gets read from the disk at each call, so the answers change
 * as files are moved or deleted. Make puts an older backup aside before it writes the side file
 * and the copy, while Restore checks the side file through Owner, writes the original and ends in
 * Remove. Both return an empty text when there is no error to show.
 */
#include "entry/backups.h"

#include "base/surveydata.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace tokki::entry {

namespace {

// `ok` tells an empty file from one that cannot be opened, as both give empty bytes.
QByteArray ReadWhole(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

QString BackupName(BackupKind kind) {
    return kind == BackupKind::SurveyData ? QStringLiteral("temp.txt")
                                          : QStringLiteral("gai_temp.txt");
}

QString OwnerName(BackupKind kind) {
    return kind == BackupKind::SurveyData ? QStringLiteral("temp_owner.txt")
                                          : QStringLiteral("gai_temp_owner.txt");
}

} // namespace

QString BackupFolder(const QString& workFolder) {
    return DataFolder(workFolder) + QStringLiteral(".noteentry-backups/");
}

// `folder_` is built from the member, since the parameter has been moved from by then;
// `workFolder_` must stay declared before `folder_`.
BackupStore::BackupStore(QString workFolder)
    : workFolder_(std::move(workFolder)), folder_(BackupFolder(workFolder_)) {}

// The backup file alone decides, and the side file follows it, so that the two are looked for in
// the same place. With a backup in both folders the one in `folder_` wins; with none, `folder_` is
// the answer.
QString BackupStore::FolderOf(BackupKind kind) const {
    if (!QFile::exists(folder_ + BackupName(kind)) && QFile::exists(workFolder_ + BackupName(kind)))
        return workFolder_;
    return folder_;
}

QString BackupStore::BackupPath(BackupKind kind) const {
    return FolderOf(kind) + BackupName(kind);
}

QString BackupStore::OwnerPath(BackupKind kind) const {
    return FolderOf(kind) + OwnerName(kind);
}

QString BackupStore::OriginalPath(BackupKind kind, const RecordKey& record) const {
    const PathResult path =
        kind == BackupKind::SurveyData
            ? SurveyFilePath(workFolder_, record.insurer, record.insured)
            : GeneralSituationFilePath(workFolder_, record.insurer, record.insured);
    return path.path; // empty for numbers that no file name may hold
}

bool BackupStore::Exists(BackupKind kind) const {
    return QFile::exists(BackupPath(kind));
}

// Two filled lines are needed, insurer then insured; anything less counts as an unknown record,
// which Restore refuses.
std::optional<RecordKey> BackupStore::Owner(BackupKind kind) const {
    const platform::TextReadResult read = platform::ReadTextFile(OwnerPath(kind));
    if (!read.ok() || read.lines.size() < 2 || read.lines.at(0).isEmpty() ||
        read.lines.at(1).isEmpty())
        return std::nullopt;
    return RecordKey{read.lines.at(0), read.lines.at(1)};
}

void BackupStore::SetAside(BackupKind kind) {
    // Into the backups' folder, also from the working folder of an older
    // version: the notes leave the program folder.
    const QString stem =
        folder_ +
        (kind == BackupKind::SurveyData ? QStringLiteral("temp_") : QStringLiteral("gai_temp_")) +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Both paths are taken before the first rename: once a backup has left the working folder,
    // FolderOf answers `folder_` and the side file would be looked for there.
    const QString backup = BackupPath(kind);
    const QString owner = OwnerPath(kind);
    if (!QFile::rename(backup, stem + QStringLiteral(".txt")))
        return; // kept where it is, and overwritten by nothing
    QFile::rename(owner, stem + QStringLiteral("_owner.txt"));
}

QString BackupStore::Make(BackupKind kind, const RecordKey& record) {
    const QString original = OriginalPath(kind, record);
    bool ok = false;
    // Read before anything is moved, so that an unreadable original leaves the older backup as it
    // was.
    const QByteArray bytes = ReadWhole(original, &ok);
    if (!ok)
        return QStringLiteral("「%1」を読み込めません。").arg(original);
    if (!platform::MakePrivateFolder(folder_))
        return QStringLiteral("バックアップ用のフォルダ「%1」を作成できません。").arg(folder_);
    // A backup still here is one the user chose to keep: it moves aside
    // under a dated name rather than being overwritten.
    if (Exists(kind))
        SetAside(kind);
    // Only a backup still in `folder_` stands in the way. One left in the working folder does not:
    // the new copy goes into `folder_`, where FolderOf looks first.
    if (Exists(kind) && FolderOf(kind) == folder_)
        return QStringLiteral("バックアップ「%1」を作成できません。").arg(BackupPath(kind));
    // The side file first: a crash in between leaves a side file without a
    // backup, which is harmless, never a backup of the wrong record.
    const QString backup = folder_ + BackupName(kind);
    QString error =
        platform::WriteTextFile(folder_ + OwnerName(kind), {record.insurer, record.insured},
                                platform::TextEncoding::Utf8)
            .error;
    if (error.isEmpty())
        error = platform::WriteFileAtomically(backup, bytes);
    if (!error.isEmpty()) {
        QFile::remove(backup);
        QFile::remove(folder_ + OwnerName(kind));
        return QStringLiteral("バックアップ「%1」を作成できません。\r\n%2").arg(backup, error);
    }
    // No more open than the file it copies.
    struct stat source {};
    // A permission bit stays only if the original and the private mode both have it; the owner's
    // read bit is added in any case, so that Restore can open the copy.
    if (::stat(QFile::encodeName(original).constData(), &source) == 0)
        ::chmod(QFile::encodeName(backup).constData(),
                (source.st_mode & platform::kPrivateFileMode) | S_IRUSR);
    return {};
}

QString BackupStore::Restore(BackupKind kind, const RecordKey& record) {
    // An unknown owner compares unequal to every record, so such a backup is left alone. The empty
    // text here means that nothing was copied, not that the file was put back.
    if (!Exists(kind) || Owner(kind) != record)
        return {};
    bool ok = false;
    const QByteArray bytes = ReadWhole(BackupPath(kind), &ok);
    const QString original = OriginalPath(kind, record);
    QString error =
        ok ? QString()
           : QStringLiteral("バックアップ「%1」を読み込めません。").arg(BackupPath(kind));
    if (error.isEmpty())
        error = platform::WriteFileAtomically(original, bytes);
    if (!error.isEmpty())
        return QStringLiteral("「%1」を編集前の内容に戻せませんでした。\r\n%2")
            .arg(original, error);
    // Reached only after the original is written; until then the backup stays for another try.
    Remove(kind);
    return {};
}

void BackupStore::Remove(BackupKind kind) {
    // Asked once, for deleting the backup can change the answer for its side file.
    const QString folder = FolderOf(kind);
    QFile::remove(folder + BackupName(kind));
    QFile::remove(folder + OwnerName(kind));
}

std::vector<StaleBackup> BackupStore::Present() const {
    std::vector<StaleBackup> found;
    for (const BackupKind kind : {BackupKind::SurveyData, BackupKind::GeneralSituation}) {
        if (Exists(kind))
            found.push_back({kind, Owner(kind)});
    }
    return found;
}

} // namespace tokki::entry
