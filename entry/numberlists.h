#pragma once
// The numbers of the records in the data folder, offered by the insurer and
// insured number fields, newest file first. The folder is read once; after
// that it is read again only when its modification time changed (another
// program, a file copied in by hand), and the files this program writes or
// removes are noted one by one, so that moving into a number field never
// costs a walk through a folder of many thousand records. The first reading
// may start early, in a thread of its own, while the surveyor logs in.
//
// A folder may hold a hundred thousand records: the file names are kept as
// their bytes back to back, and a list the fields offer is one block of
// characters that the lists, the field and its drop-down share.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace tokki::entry {

// The numbers one drop-down offers, in their order.
class NumberList {
  public:
    qsizetype size() const { return static_cast<qsizetype>(ends_.size()); }
    bool empty() const { return ends_.empty(); }
    QStringView at(qsizetype k) const;
    QStringList ToStringList() const;
    void Append(QStringView number);
    void Append(QLatin1StringView number);
    bool operator==(const NumberList& other) const {
        return ends_ == other.ends_ && chars_ == other.chars_;
    }

  private:
    QString chars_;             // every number, back to back
    std::vector<quint32> ends_; // where each ends in chars_
};

using SharedNumberList = std::shared_ptr<const NumberList>;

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
    // A reading started by Prefetch() has not finished yet: a use now would
    // wait for it.
    bool ReadingUnderWay() const;

    const QString& dataFolder() const { return folder_; }

    // Each insurer number once, the one of the file changed last first.
    // Nothing when the folder holds no file: the list is then left as it was.
    SharedNumberList InsurerList();
    // The insured numbers of the files of that insurer number, newest first.
    SharedNumberList InsuredList(const QString& insurerNumber);
    // The same as plain lists of texts.
    std::optional<QStringList> InsurerChoices();
    std::optional<QStringList> InsuredChoices(const QString& insurerNumber);

    // The file of this name in the data folder was written or removed by
    // this program: its place in the lists follows without reading the
    // folder again.
    void NoteFile(const QString& name);

    // How many times the folder was read through.
    int scans() const { return scans_; }

  private:
    // One file: its modification time in seconds since the epoch, and where
    // its name stands in the name bytes.
    struct Entry {
        qint64 changed;
        quint32 offset;
        quint32 length;
    };
    // What one reading of the folder found: the folder's modification time
    // before it began, the files sorted oldest first.
    struct Reading {
        qint64 folderChange = -1;
        QByteArray names;
        std::vector<Entry> entries;
    };
    static Reading ReadFolder(const QString& folder);
    static void Sort(Reading& reading);
    void Refresh();
    void Take(Reading reading);
    void Remove(const QByteArray& name);
    void Insert(const QByteArray& name, qint64 changed);
    void Forget();
    static qint64 FolderChange(const QString& folder);

    QString folder_;
    bool loaded_ = false;
    qint64 folderChange_ = 0; // the folder's modification time when last looked at
    int scans_ = 0;
    // Sorted oldest first, as the lists are built from the end.
    Reading files_;
    std::future<Reading> prefetched_;
    // The lists as last built, until the entries change.
    SharedNumberList insurers_;
    QString insuredFor_;
    SharedNumberList insureds_;
};

} // namespace tokki::entry
