#pragma once
// The recovery file: what the user typed into a record since its last save,
// kept in the data folder while the record is edited, so that a crash of
// the program, the session or the machine loses at most the last moments of
// typing. It names the record it belongs to, holds the seven editors, the
// numbers, the date, the memo (enciphered as the record's file holds it)
// and the general situation while its window is open. It is written as a
// whole through a temporary file, so it is always the old or the new state.

#include "base/surveydata.h"
#include "entry/recordkey.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

namespace tokki::entry {

// The record's content as typed, with what names the record.
struct RecoveryState : RecordContent {
    RecordKey record;
    bool isNewRecord = false; // made with "新規データを作成", never saved
    // The general situation's lines while its window was open.
    std::optional<QStringList> generalSituation;
    bool operator==(const RecoveryState&) const = default;
};

QString RecoveryQuestion(); // "前回、保存されずに終了した入力があります。復元しますか？"
QString RecoveryDiscardQuestion(); // asked once more before the input is dropped
QString RecoveryUnreadableMessage(const QString& keptAs);

// The file's bytes and back. Decoding refuses anything that is not a whole
// file of this program (a check sum over the content ends it).
QByteArray EncodeRecovery(const RecoveryState& state, const QString& memoKey);
std::optional<RecoveryState> DecodeRecovery(const QByteArray& bytes, const QString& memoKey);

class RecoveryFile {
  public:
    RecoveryFile(const QString& dataFolder, QString memoKey);

    QString path() const { return path_; }
    bool Exists() const;

    // An error text, empty when the file was written.
    QString Write(const RecoveryState& state) const;

    enum class Status { Missing, Read, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        RecoveryState state;
    };
    ReadResult Read() const;

    // Keeps an unreadable file under a dated name beside it; the new name, or
    // an empty text when it could not be renamed.
    QString SetAside() const;
    void Remove() const;

  private:
    QString folder_;
    QString path_;
    QString memoKey_;
};

// Writes the recovery file a moment after a change, not on every key: the
// first change starts the delay, later changes within it are taken along.
class RecoveryKeeper : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDelayMs = 1500;

    RecoveryKeeper(const QString& dataFolder, const QString& memoKey, QObject* parent = nullptr);

    RecoveryFile& file() { return file_; }

    // The state to keep; nothing when no record is being edited.
    std::function<std::optional<RecoveryState>()> snapshot;
    // A write failed; called once until a write succeeds again.
    std::function<void(const QString& error)> onWriteFailed;

    void Changed();
    // Writes at once what is pending.
    void Flush();
    // The typed state is saved or dropped: nothing pending, no file.
    void Discard();
    bool pending() const { return timer_.isActive(); }

  private:
    void WriteNow();

    RecoveryFile file_;
    QTimer timer_;
    bool failedReported_ = false;
};

} // namespace tokki::entry
