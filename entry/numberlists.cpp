#include "entry/numberlists.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace tokki::entry {

namespace {

// The insurer and insured numbers as they stand in a record's file name
// "insurer_insured.txt"; any other name gives whatever stands there.
QString InsurerOf(const QString& name) {
    return name.left(6);
}
QString InsuredOf(const QString& name) {
    return name.mid(7, 10);
}

// The modification time of a folder entry in seconds, following a link; a
// broken link counts with its own time. Nothing for a folder or an entry that
// is gone.
std::optional<qint64> FileChange(int folder, const QByteArray& name) {
    struct stat st {};
    if (fstatat(folder, name.constData(), &st, 0) == 0)
        return S_ISDIR(st.st_mode) ? std::nullopt : std::optional<qint64>(st.st_mtime);
    if (fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return st.st_mtime;
    return std::nullopt;
}

} // namespace

NumberLists::NumberLists(QString dataFolder) : folder_(std::move(dataFolder)) {}

NumberLists::~NumberLists() {
    if (prefetched_.valid())
        prefetched_.wait();
}

qint64 NumberLists::FolderChange(const QString& folder) {
    struct stat st {};
    if (stat(QFile::encodeName(folder).constData(), &st) != 0)
        return -1;
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void NumberLists::Prefetch() {
    if (loaded_ || prefetched_.valid())
        return;
    // The thread reads the folder into a result of its own; nothing of this
    // object is touched until the first use takes it.
    try {
        prefetched_ = std::async(std::launch::async, &NumberLists::ReadFolder, folder_);
    } catch (const std::system_error&) {
        // No thread to be had: the first use reads the folder itself.
    }
}

void NumberLists::TakePrefetch(NumberLists& early) {
    if (loaded_ || prefetched_.valid() || early.folder_ != folder_)
        return;
    prefetched_ = std::move(early.prefetched_);
}

void NumberLists::Refresh() {
    if (prefetched_.valid())
        Take(prefetched_.get());
    const qint64 change = FolderChange(folder_);
    if (loaded_ && change == folderChange_)
        return;
    Scan();
}

NumberLists::Reading NumberLists::ReadFolder(const QString& folder) {
    Reading reading;
    // The time before the reading: a file that comes during it makes the
    // next use read the folder again.
    reading.folderChange = FolderChange(folder);
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return reading;
    const int fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const QByteArray raw(entry->d_name);
        // Hidden files are left out: only the atomic writer leaves one
        // behind, after a crash, and it is no record.
        if (raw.startsWith('.'))
            continue;
        if (const auto changed = FileChange(fd, raw)) {
            const QString name = QFile::decodeName(raw);
            reading.entries.push_back({*changed, name});
            reading.changedOf.insert(name, *changed);
        }
    }
    closedir(dir);
    std::sort(reading.entries.begin(), reading.entries.end());
    return reading;
}

void NumberLists::Scan() {
    Take(ReadFolder(folder_));
}

void NumberLists::Take(Reading reading) {
    ++scans_;
    loaded_ = true;
    folderChange_ = reading.folderChange;
    entries_ = std::move(reading.entries);
    changedOf_ = std::move(reading.changedOf);
    insurers_.reset();
    insureds_.reset();
}

void NumberLists::Remove(const QString& name) {
    const auto known = changedOf_.constFind(name);
    if (known == changedOf_.constEnd())
        return;
    const Entry key{*known, name};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), key);
    if (at != entries_.end() && at->name == name)
        entries_.erase(at);
    changedOf_.erase(known);
}

void NumberLists::Insert(const QString& name, qint64 changed) {
    const Entry entry{changed, name};
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry), entry);
    changedOf_.insert(name, changed);
}

void NumberLists::NoteFile(const QString& name) {
    if (!loaded_)
        return; // read whole at the first use anyway
    Remove(name);
    const int fd = open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        if (const auto changed = FileChange(fd, QFile::encodeName(name)))
            Insert(name, *changed);
        close(fd);
    }
    // The folder's time now includes this program's own change; a change by
    // another program after this moment makes the next use read it again.
    folderChange_ = FolderChange(folder_);
    insurers_.reset();
    insureds_.reset();
}

std::optional<QStringList> NumberLists::InsurerChoices() {
    Refresh();
    if (entries_.empty())
        return std::nullopt;
    if (!insurers_) {
        QStringList list;
        QSet<QString> seen;
        for (auto it = entries_.crbegin(); it != entries_.crend(); ++it) {
            const QString number = InsurerOf(it->name);
            if (!seen.contains(number)) {
                seen.insert(number);
                list << number;
            }
        }
        insurers_ = list;
    }
    return insurers_;
}

std::optional<QStringList> NumberLists::InsuredChoices(const QString& insurerNumber) {
    Refresh();
    if (entries_.empty())
        return std::nullopt;
    if (!insureds_ || insuredFor_ != insurerNumber) {
        QStringList list;
        for (auto it = entries_.crbegin(); it != entries_.crend(); ++it) {
            if (QStringView(it->name).left(6) == insurerNumber)
                list << InsuredOf(it->name);
        }
        insureds_ = list;
        insuredFor_ = insurerNumber;
    }
    return insureds_;
}

} // namespace tokki::entry
