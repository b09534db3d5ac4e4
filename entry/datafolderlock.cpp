#include "entry/datafolderlock.h"

#include "platform/textfile.h"

#include <QFile>

#include <sys/stat.h>

namespace tokki::entry {

QString EntryAlreadyRunningMessage() {
    return QStringLiteral("既に起動しています。");
}

QString DataFolderLockFailedMessage(const QString& dataFolder) {
    return QStringLiteral("データ保存用フォルダ「%1」に書き込めません。\r\n"
                          "プログラムを終了します。")
        .arg(dataFolder);
}

// A hidden name, so that the lists of the data folder never take the lock
// for a record.
DataFolderLock::DataFolderLock(const QString& dataFolder)
    : lock_(QStringLiteral(".noteentry"), dataFolder) {}

DataFolderLock::Result DataFolderLock::TryLock() {
    if (lock_.TryLock()) {
        // The lock names the program and its machine: the user's alone, like
        // every other file in the folder.
        ::chmod(QFile::encodeName(lock_.path()).constData(), platform::kPrivateFileMode);
        return Result::Locked;
    }
    return lock_.heldElsewhere() ? Result::HeldElsewhere : Result::Failed;
}

} // namespace tokki::entry
