#pragma once
// The numbers of the records in the data folder, offered by the insurer and
// insured number fields, newest file first. The folder is read once; after
// that it is read again only when its modification time changed (another
// program, a file copied in by hand), and the files this program writes or
// removes are noted one by one, so that moving into a number field never
// costs a walk through a folder of many thousand records.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tokki::entry {

class NumberLists {
  public:
    explicit NumberLists(QString dataFolder);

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
    void Refresh();
    void Scan();
    void Remove(const QString& name);
    void Insert(const QString& name, qint64 changed);
    qint64 FolderChange() const;

    QString folder_;
    bool loaded_ = false;
    qint64 folderChange_ = 0; // the folder's modification time when last looked at
    int scans_ = 0;
    // Sorted oldest first, as the lists are built from the end.
    std::vector<Entry> entries_;
    QHash<QString, qint64> changedOf_;
    // The lists as last built, until the entries change.
    std::optional<QStringList> insurers_;
    QString insuredFor_;
    std::optional<QStringList> insureds_;
};

} // namespace tokki::entry
