#include "entry/datafolderlock.h"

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
    if (lock_.TryLock())
        return Result::Locked;
    return lock_.heldElsewhere() ? Result::HeldElsewhere : Result::Failed;
}

} // namespace tokki::entry
