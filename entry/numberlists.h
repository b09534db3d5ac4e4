#pragma once
// The numbers of the records in the data folder, offered by the insurer and
// insured number fields, newest file first. The folder is read once; after
// that it is read again only when its modification time changed (another
// program, a file copied in by hand), and the files this program writes or
// removes are noted one by one, so that moving into a number field never
// costs a walk through a folder of many thousand records. The first reading
// may start early, in a thread of its own, while the surveyor logs in.

#include <QHash>
#include <QString>
#include <QStringList>

#include <future>
#include <optional>
#include <vector>

namespace tokki::entry {

class NumberLists {
  public:
    explicit NumberLists(QString dataFolder);
    // Waits for a reading started by Prefetch().
    ~NumberLists();
    NumberLists(const NumberLists&) = delete;
    NumberLists& operator=(const NumberLists&) = delete;

    // Starts reading the folder in a thread of its own; the first use takes
    // what it read (waiting for it if need be), or reads the folder again
    // when it changed since the reading began.
    void Prefetch();
    // Takes over the reading that `early`, on the same folder, started, so
    // that a reading begun before this object existed is not done twice.
    void TakePrefetch(NumberLists& early);

    const QString& dataFolder() const { return folder_; }

    // Each insurer number once, the one of the file changed last first.
    // Nothing when the folder holds no file: the list is then left as it was.
    std::optional<QStringList> InsurerChoices();
    // The insured numbers of the files of that insurer number, newest first.
    std::optional<QStringList> InsuredChoices(const QString& insurerNumber);

    // The file of this name in the data folder was written or removed by
    // this program: its place in the lists follows without reading the
    // folder again.
    void NoteFile(const QString& name);

    // How many times the folder was read through.
    int scans() const { return scans_; }

  private:
    struct Entry {
        qint64 changed; // seconds since the epoch
        QString name;
        bool operator<(const Entry& other) const {
            return changed != other.changed ? changed < other.changed : name < other.name;
        }
    };
    // What one reading of the folder found: the folder's modification time
    // before it began, the files sorted oldest first, each file's time.
    struct Reading {
        qint64 folderChange = -1;
        std::vector<Entry> entries;
        QHash<QString, qint64> changedOf;
    };
    static Reading ReadFolder(const QString& folder);
    void Refresh();
    void Scan();
    void Take(Reading reading);
    void Remove(const QString& name);
    void Insert(const QString& name, qint64 changed);
    static qint64 FolderChange(const QString& folder);

    QString folder_;
    bool loaded_ = false;
    qint64 folderChange_ = 0; // the folder's modification time when last looked at
    int scans_ = 0;
    // Sorted oldest first, as the lists are built from the end.
    std::vector<Entry> entries_;
    QHash<QString, qint64> changedOf_;
    std::future<Reading> prefetched_;
    // The lists as last built, until the entries change.
    std::optional<QStringList> insurers_;
    QString insuredFor_;
    std::optional<QStringList> insureds_;
};

} // namespace tokki::entry
