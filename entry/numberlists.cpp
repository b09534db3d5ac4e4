#include "entry/numberlists.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace tokki::entry {

namespace {

// The insurer and insured numbers stand in a record's file name
// "insurer_insured.txt" at characters 1-6 and 8-17; any other name gives
// whatever stands there.
constexpr qsizetype kInsurerLength = 6;
constexpr qsizetype kInsuredStart = 7;
constexpr qsizetype kInsuredLength = 10;

// The modification time of a folder entry in seconds, following a link; a
// broken link counts with its own time. Nothing for a folder or an entry that
// is gone.
std::optional<qint64> FileChange(int folder, const char* name) {
    struct stat st {};
    if (fstatat(folder, name, &st, 0) == 0)
        return S_ISDIR(st.st_mode) ? std::nullopt : std::optional<qint64>(st.st_mtime);
    if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return st.st_mtime;
    return std::nullopt;
}

// A name whose numbers are all ASCII is cut by its bytes; any other one
// is decoded first, and cut by its characters.
bool AsciiNumbers(std::string_view name) {
    const size_t n = std::min<size_t>(name.size(), kInsuredStart + kInsuredLength);
    return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string_view Cut(std::string_view name, qsizetype from, qsizetype length) {
    const size_t start = std::min<size_t>(name.size(), static_cast<size_t>(from));
    return name.substr(start, static_cast<size_t>(length));
}

QLatin1StringView Latin1(std::string_view bytes) {
    return QLatin1StringView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString Decoded(std::string_view name) {
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace

// ---- NumberList ---------------------------------------------------------

QStringView NumberList::at(qsizetype k) const {
    const quint32 begin = k == 0 ? 0 : ends_[static_cast<size_t>(k - 1)];
    return QStringView(chars_).mid(begin, ends_[static_cast<size_t>(k)] - begin);
}

QStringList NumberList::ToStringList() const {
    QStringList list;
    list.reserve(size());
    for (qsizetype k = 0; k < size(); ++k)
        list << at(k).toString();
    return list;
}

void NumberList::Append(QStringView number) {
    chars_.append(number);
    ends_.push_back(static_cast<quint32>(chars_.size()));
}

void NumberList::Append(QLatin1StringView number) {
    chars_.append(number);
    ends_.push_back(static_cast<quint32>(chars_.size()));
}

// ---- NumberLists --------------------------------------------------------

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

bool NumberLists::ReadingUnderWay() const {
    return prefetched_.valid() &&
           prefetched_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void NumberLists::Refresh() {
    if (prefetched_.valid())
        Take(prefetched_.get());
    const qint64 change = FolderChange(folder_);
    if (loaded_ && change == folderChange_)
        return;
    Take(ReadFolder(folder_));
}

void NumberLists::Sort(Reading& reading) {
    const char* names = reading.names.constData();
    std::sort(reading.entries.begin(), reading.entries.end(),
              [names](const Entry& a, const Entry& b) {
                  if (a.changed != b.changed)
                      return a.changed < b.changed;
                  return std::string_view(names + a.offset, a.length) <
                         std::string_view(names + b.offset, b.length);
              });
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
        // Hidden files are left out: only the atomic writer leaves one
        // behind, after a crash, and it is no record.
        if (entry->d_name[0] == '.')
            continue;
        if (const auto changed = FileChange(fd, entry->d_name)) {
            const auto length = static_cast<quint32>(std::strlen(entry->d_name));
            reading.entries.push_back(
                {*changed, static_cast<quint32>(reading.names.size()), length});
            reading.names.append(entry->d_name, length);
        }
    }
    closedir(dir);
    reading.entries.shrink_to_fit();
    reading.names.squeeze();
    Sort(reading);
    return reading;
}

void NumberLists::Take(Reading reading) {
    ++scans_;
    loaded_ = true;
    folderChange_ = reading.folderChange;
    files_ = std::move(reading);
    Forget();
}

void NumberLists::Forget() {
    insurers_.reset();
    insureds_.reset();
}

void NumberLists::Remove(const QByteArray& name) {
    const char* names = files_.names.constData();
    const std::string_view wanted(name.constData(), static_cast<size_t>(name.size()));
    const auto at = std::find_if(files_.entries.begin(), files_.entries.end(), [&](const Entry& e) {
        return std::string_view(names + e.offset, e.length) == wanted;
    });
    if (at != files_.entries.end())
        files_.entries.erase(at);
}

void NumberLists::Insert(const QByteArray& name, qint64 changed) {
    // The name's bytes go at the end; those of a name removed stay unused,
    // as this program changes a few files in a run.
    const Entry entry{changed, static_cast<quint32>(files_.names.size()),
                      static_cast<quint32>(name.size())};
    files_.names.append(name);
    const char* names = files_.names.constData();
    const std::string_view wanted(name.constData(), static_cast<size_t>(name.size()));
    const auto after = std::upper_bound(
        files_.entries.begin(), files_.entries.end(), entry, [&](const Entry& a, const Entry& b) {
            if (a.changed != b.changed)
                return a.changed < b.changed;
            return wanted < std::string_view(names + b.offset, b.length);
        });
    files_.entries.insert(after, entry);
}

void NumberLists::NoteFile(const QString& name) {
    if (!loaded_)
        return; // read whole at the first use anyway
    const QByteArray raw = QFile::encodeName(name);
    Remove(raw);
    const int fd = open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        if (const auto changed = FileChange(fd, raw.constData()))
            Insert(raw, *changed);
        close(fd);
    }
    // The folder's time now includes this program's own change; a change by
    // another program after this moment makes the next use read it again.
    folderChange_ = FolderChange(folder_);
    Forget();
}

SharedNumberList NumberLists::InsurerList() {
    Refresh();
    if (files_.entries.empty())
        return nullptr;
    if (!insurers_) {
        auto list = std::make_shared<NumberList>();
        const char* names = files_.names.constData();
        // Each number once, by its UTF-8 bytes: those of the name itself
        // for a name in ASCII, a decoded one's kept aside.
        std::unordered_set<std::string_view> seen;
        std::deque<std::string> decoded;
        for (auto it = files_.entries.crbegin(); it != files_.entries.crend(); ++it) {
            const std::string_view name(names + it->offset, it->length);
            if (AsciiNumbers(name)) {
                const std::string_view number = Cut(name, 0, kInsurerLength);
                if (seen.insert(number).second)
                    list->Append(Latin1(number));
            } else {
                const QString number = Decoded(name).left(kInsurerLength);
                const QByteArray key = number.toUtf8();
                if (!seen.count(std::string_view(key.constData(), key.size()))) {
                    seen.insert(decoded.emplace_back(key.constData(), key.size()));
                    list->Append(number);
                }
            }
        }
        insurers_ = std::move(list);
    }
    return insurers_;
}

SharedNumberList NumberLists::InsuredList(const QString& insurerNumber) {
    Refresh();
    if (files_.entries.empty())
        return nullptr;
    if (!insureds_ || insuredFor_ != insurerNumber) {
        auto list = std::make_shared<NumberList>();
        const char* names = files_.names.constData();
        const QByteArray wanted = insurerNumber.toUtf8();
        const std::string_view wantedBytes(wanted.constData(), wanted.size());
        for (auto it = files_.entries.crbegin(); it != files_.entries.crend(); ++it) {
            const std::string_view name(names + it->offset, it->length);
            if (AsciiNumbers(name)) {
                if (Cut(name, 0, kInsurerLength) == wantedBytes)
                    list->Append(Latin1(Cut(name, kInsuredStart, kInsuredLength)));
            } else {
                const QString text = Decoded(name);
                if (QStringView(text).left(kInsurerLength) == insurerNumber)
                    list->Append(QStringView(text).mid(kInsuredStart, kInsuredLength));
            }
        }
        insureds_ = std::move(list);
        insuredFor_ = insurerNumber;
    }
    return insureds_;
}

std::optional<QStringList> NumberLists::InsurerChoices() {
    if (const SharedNumberList list = InsurerList())
        return list->ToStringList();
    return std::nullopt;
}

std::optional<QStringList> NumberLists::InsuredChoices(const QString& insurerNumber) {
    if (const SharedNumberList list = InsuredList(insurerNumber))
        return list->ToStringList();
    return std::nullopt;
}

} // namespace tokki::entry
