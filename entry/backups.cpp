#include "entry/backups.h"

#include "base/surveydata.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QFile>

namespace tokki::entry {

namespace {

QByteArray ReadWhole(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

} // namespace

BackupStore::BackupStore(QString programFolder) : folder_(std::move(programFolder)) {}

QString BackupStore::BackupPath(BackupKind kind) const {
    return folder_ + (kind == BackupKind::SurveyData ? QStringLiteral("temp.txt")
                                                     : QStringLiteral("gai_temp.txt"));
}

QString BackupStore::OwnerPath(BackupKind kind) const {
    return folder_ + (kind == BackupKind::SurveyData ? QStringLiteral("temp_owner.txt")
                                                     : QStringLiteral("gai_temp_owner.txt"));
}

QString BackupStore::OriginalPath(BackupKind kind, const RecordKey& record) const {
    const PathResult path = kind == BackupKind::SurveyData
                                ? SurveyFilePath(folder_, record.insurer, record.insured)
                                : GeneralSituationFilePath(folder_, record.insurer, record.insured);
    return path.path; // empty for numbers that no file name may hold
}

bool BackupStore::Exists(BackupKind kind) const {
    return QFile::exists(BackupPath(kind));
}

std::optional<RecordKey> BackupStore::Owner(BackupKind kind) const {
    const platform::TextReadResult read = platform::ReadTextFile(OwnerPath(kind));
    if (!read.ok() || read.lines.size() < 2 || read.lines.at(0).isEmpty() ||
        read.lines.at(1).isEmpty())
        return std::nullopt;
    return RecordKey{read.lines.at(0), read.lines.at(1)};
}

void BackupStore::SetAside(BackupKind kind) {
    const QString stem =
        folder_ +
        (kind == BackupKind::SurveyData ? QStringLiteral("temp_") : QStringLiteral("gai_temp_")) +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QFile::rename(BackupPath(kind), stem + QStringLiteral(".txt"));
    QFile::rename(OwnerPath(kind), stem + QStringLiteral("_owner.txt"));
}

QString BackupStore::Make(BackupKind kind, const RecordKey& record) {
    const QString original = OriginalPath(kind, record);
    bool ok = false;
    const QByteArray bytes = ReadWhole(original, &ok);
    if (!ok)
        return QStringLiteral("「%1」を読み込めません。").arg(original);
    // A backup still here is one the user chose to keep: it moves aside
    // under a dated name rather than being overwritten.
    if (Exists(kind))
        SetAside(kind);
    // The side file first: a crash in between leaves a side file without a
    // backup, which is harmless, never a backup of the wrong record.
    QString error = platform::WriteTextFile(OwnerPath(kind), {record.insurer, record.insured},
                                            platform::TextEncoding::Utf8)
                        .error;
    if (error.isEmpty())
        error = platform::WriteFileAtomically(BackupPath(kind), bytes);
    if (!error.isEmpty()) {
        Remove(kind);
        return QStringLiteral("バックアップ「%1」を作成できません。\r\n%2")
            .arg(BackupPath(kind), error);
    }
    return {};
}

QString BackupStore::Restore(BackupKind kind, const RecordKey& record) {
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
    Remove(kind);
    return {};
}

void BackupStore::Remove(BackupKind kind) {
    QFile::remove(BackupPath(kind));
    QFile::remove(OwnerPath(kind));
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
