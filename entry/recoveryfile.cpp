/*
 * Turns a state of typed input into a text file with a checksum and back, and decides when that
 * file is written and removed. EncodeRecovery and DecodeRecovery are a pair: the lines are read in
 * exactly the order they were written, so a change to one needs the same change in the other.
 * RecoveryFile puts these bytes on disk and tells a missing file from an unreadable one.
 * RecoveryKeeper sits on top, pulling the state through its snapshot callback when its timer fires
 * or Flush is called.
 */
#include "entry/recoveryfile.h"

#include "base/surveydata.h"
#include "platform/textfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tokki::entry {
namespace {

// Decoding compares this together with the line break after it, so a first line that merely begins
// with this text is refused.
const QByteArray kMagic = "tokki-recovery 1";
// The file holds whole typed text, so it may grow with a long record; a file
// far beyond that is no recovery file.
constexpr qint64 kMaxRecoveryBytes = 4 * kMaxSurveyFileBytes;

// One value per line: line breaks and the escape character escaped.
QByteArray Escape(const QString& text) {
    QByteArray out;
    // Working on single bytes is sound because UTF-8 uses bytes above 127 for everything outside
    // ASCII, so no part of a Japanese character can look like a backslash or a line break.
    for (const char c : text.toUtf8()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Accepts only what Escape produces: a backslash at the end of the line or before any other
// character makes the whole line invalid.
std::optional<QString> Unescape(const QByteArray& line) {
    QByteArray out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        if (++i >= line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    // Invalid bytes become replacement characters here, so encoding the text again gives different
    // bytes.
    const QString text = QString::fromUtf8(out);
    if (text.toUtf8() != out) // not UTF-8
        return std::nullopt;
    return text;
}

QByteArray Sum(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

// Reads the lines of a decoded file in order.
class Lines {
  public:
    explicit Lines(QList<QByteArray> lines) : lines_(std::move(lines)) {}
    std::optional<QByteArray> Next() {
        if (next_ >= lines_.size())
            return std::nullopt;
        return lines_[next_++];
    }
    // "key value": the value of the next line when its key is `key`.
    std::optional<QByteArray> Value(const QByteArray& key) {
        // The line is used up even when its key does not match, so a caller has to give up after a
        // failure.
        const auto line = Next();
        if (!line || !line->startsWith(key + ' '))
            return std::nullopt;
        return line->mid(key.size() + 1);
    }
    std::optional<int> Count(const QByteArray& key) {
        const auto value = Value(key);
        bool ok = false;
        // A missing value leaves ok false and is refused, while a written "-1" passes; the two are
        // not confused.
        const int n = value ? value->toInt(&ok) : -1;
        if (!ok || n < -1 || n > 1000000)
            return std::nullopt;
        return n;
    }
    std::optional<QStringList> Texts(int n) {
        QStringList texts;
        for (int i = 0; i < n; ++i) {
            const auto line = Next();
            if (!line)
                return std::nullopt;
            const auto text = Unescape(*line);
            if (!text)
                return std::nullopt;
            texts << *text;
        }
        return texts;
    }
    bool AtEnd() const { return next_ == lines_.size(); }

  private:
    QList<QByteArray> lines_;
    qsizetype next_ = 0;
};

} // namespace

QString RecoveryQuestion() {
    return QStringLiteral("前回、保存されずに終了した入力があります。復元しますか？");
}

QString RecoveryDiscardQuestion() {
    return QStringLiteral("保存されずに終了した入力を破棄します。\r\n"
                          "破棄した入力は元に戻せません。よろしいですか？\r\n"
                          "（「いいえ」で入力を復元します）");
}

QString RecoveryUnreadableMessage(const QString& keptAs) {
    if (keptAs.isEmpty())
        return QStringLiteral("前回、保存されずに終了した入力を読み込めませんでした。");
    return QStringLiteral("前回、保存されずに終了した入力を読み込めませんでした。\r\n"
                          "そのファイルは次の名前で残してあります。\r\n") +
           keptAs;
}

QByteArray EncodeRecovery(const RecoveryState& state, const QString& memoKey) {
    QByteArray body = kMagic + '\n';
    body += "record " + Escape(state.record.insurer) + '\n';
    body += "insured " + Escape(state.record.insured) + '\n';
    body += QByteArray("new ") + (state.isNewRecord ? "1" : "0") + '\n';
    body += "date " + state.surveyDate.toString(QStringLiteral("yyyyMMdd")).toLatin1() + '\n';
    // As the record's file holds it; a memo too long for the file is kept as
    // much as the file keeps of it: nothing.
    body += "memo " + Escape(MemoField(state.memo, memoKey)) + '\n';
    // The count comes first, so the typed lines need no key and may hold any text. A group of two
    // lines is written as "group 2" followed by those two lines.
    for (int g = 0; g < 7; ++g) {
        body += "group " + QByteArray::number(state.groups[g].size()) + '\n';
        for (const QString& line : state.groups[g])
            body += Escape(line) + '\n';
    }
    const QStringList general = state.generalSituation.value_or(QStringList());
    // -1 stands for no general situation at all, 0 for one that is present but has no lines;
    // decoding keeps them apart.
    body += "general " +
            QByteArray::number(state.generalSituation ? general.size() : qsizetype(-1)) + '\n';
    for (const QString& line : general)
        body += Escape(line) + '\n';
    return body + "sum " + Sum(body) + '\n';
}

std::optional<RecoveryState> DecodeRecovery(const QByteArray& bytes, const QString& memoKey) {
    // The last match is taken because a typed line may itself begin with "sum ".
    const qsizetype sumAt = bytes.lastIndexOf("\nsum ");
    if (!bytes.startsWith(kMagic + '\n') || sumAt < 0 || !bytes.endsWith('\n'))
        return std::nullopt;
    // The checksum was taken over the body with its final line break, so that break is kept: sumAt
    // points at it and + 1 includes it. The checksum text starts 5 bytes after sumAt, behind the
    // break and "sum ", and chopped(1) drops the break that ends the file.
    const QByteArray body = bytes.left(sumAt + 1);
    if (bytes.mid(sumAt + 5).chopped(1) != Sum(body))
        return std::nullopt;
    // The body ends with a line break, so splitting leaves an empty last element; kept, it would
    // make the AtEnd check fail.
    QList<QByteArray> split = body.split('\n');
    split.removeLast(); // after the final line break
    Lines lines(std::move(split));
    lines.Next(); // the first line, checked above

    RecoveryState state;
    const auto insurer = lines.Value("record");
    const auto insured = lines.Value("insured");
    const auto isNew = lines.Value("new");
    const auto date = lines.Value("date");
    const auto memo = lines.Value("memo");
    if (!insurer || !insured || !isNew || !date || !memo)
        return std::nullopt;
    const auto insurerText = Unescape(*insurer);
    const auto insuredText = Unescape(*insured);
    const auto memoText = Unescape(*memo);
    if (!insurerText || !insuredText || !memoText)
        return std::nullopt;
    state.record = {*insurerText, *insuredText};
    state.isNewRecord = *isNew == "1";
    state.surveyDate = QDate::fromString(QString::fromLatin1(*date), QStringLiteral("yyyyMMdd"));
    if (!state.surveyDate.isValid())
        return std::nullopt;
    QString error;
    // An empty memo is not passed to ReadMemoField; state.memo keeps its initial value.
    if (!memoText->isEmpty() && !ReadMemoField(*memoText, memoKey, &state.memo, &error))
        return std::nullopt;
    for (int g = 0; g < 7; ++g) {
        // Count lets -1 through for the general situation, so a group has to refuse it itself.
        const auto n = lines.Count("group");
        if (!n || *n < 0)
            return std::nullopt;
        const auto texts = lines.Texts(*n);
        if (!texts)
            return std::nullopt;
        state.groups[g] = *texts;
    }
    const auto n = lines.Count("general");
    if (!n)
        return std::nullopt;
    if (*n >= 0) {
        const auto texts = lines.Texts(*n);
        if (!texts)
            return std::nullopt;
        state.generalSituation = *texts;
    }
    // Lines left over mean the counts do not fit the content, so the file is refused even though
    // its checksum matched.
    if (!lines.AtEnd())
        return std::nullopt;
    return state;
}

// A hidden name, so that the lists of the data folder never take it for a
// record.
RecoveryFile::RecoveryFile(const QString& dataFolder, QString memoKey)
    : folder_(dataFolder), path_(QDir(dataFolder).filePath(QStringLiteral(".noteentry-recovery"))),
      memoKey_(std::move(memoKey)) {}

bool RecoveryFile::Exists() const {
    return QFileInfo::exists(path_);
}

QString RecoveryFile::Write(const RecoveryState& state) const {
    return platform::WriteFileAtomically(path_, EncodeRecovery(state, memoKey_));
}

RecoveryFile::ReadResult RecoveryFile::Read() const {
    ReadResult result;
    QFile file(path_);
    if (!file.exists())
        return result;
    // Set before anything is tried, so that each early return below reports a file that exists but
    // could not be used.
    result.status = Status::Unreadable;
    // The size is checked first so that an oversized file is never loaded into memory.
    if (file.size() > kMaxRecoveryBytes || !file.open(QIODevice::ReadOnly))
        return result;
    const auto state = DecodeRecovery(file.readAll(), memoKey_);
    if (!state)
        return result;
    result.status = Status::Read;
    result.state = *state;
    return result;
}

QString RecoveryFile::SetAside() const {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString aside = path_ + QStringLiteral("-") + stamp;
    // A second file set aside within the same second gets "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path_ + QStringLiteral("-") + stamp + QStringLiteral("-") + QString::number(n);
    return QFile::rename(path_, aside) ? aside : QString();
}

void RecoveryFile::Remove() const {
    QFile::remove(path_);
}

RecoveryKeeper::RecoveryKeeper(const QString& dataFolder, const QString& memoKey, QObject* parent)
    : QObject(parent), file_(dataFolder, memoKey) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::WriteNow);
}

void RecoveryKeeper::Changed() {
    // Not restarted by later changes: steady typing is still kept every
    // moment, never only once it pauses.
    if (!timer_.isActive())
        timer_.start();
}

// Does nothing when no change is waiting, so a call without new typing does not touch the file.
void RecoveryKeeper::Flush() {
    if (timer_.isActive()) {
        timer_.stop();
        WriteNow();
    }
}

void RecoveryKeeper::Discard() {
    // The timer has to stop before the file goes, or a pending timeout could write it again
    // afterwards.
    timer_.stop();
    file_.Remove();
}

void RecoveryKeeper::WriteNow() {
    // Without a callback or a record being edited nothing is written, and a file already there
    // stays as it is.
    const std::optional<RecoveryState> state = snapshot ? snapshot() : std::nullopt;
    if (!state)
        return;
    const QString error = file_.Write(*state);
    if (error.isEmpty()) {
        failedReported_ = false;
        return;
    }
    // The flag is set only when someone was told, and a successful write clears it, so a later run
    // of failures is reported again.
    if (!failedReported_ && onWriteFailed) {
        failedReported_ = true;
        onWriteFailed(error);
    }
}

} // namespace tokki::entry
