#pragma once
// One noteentry per data folder: a lock file in the data folder, held for
// the whole run. Two programs on one folder would overwrite each other's
// saves and take each other's backups for left-overs of a crash. The lock
// records its process, so the lock of a program that died blocks nothing.

#include "platform/singleinstance.h"

#include <QString>

namespace tokki::entry {

QString EntryAlreadyRunningMessage(); // "既に起動しています。"
QString DataFolderLockFailedMessage(const QString& dataFolder);

class DataFolderLock {
  public:
    explicit DataFolderLock(const QString& dataFolder);

    enum class Result { Locked, HeldElsewhere, Failed };
    // Failed: the lock file cannot be made (a folder that cannot be written).
    Result TryLock();
    QString path() const { return lock_.path(); }

  private:
    platform::SingleInstanceLock lock_;
};

} // namespace tokki::entry
