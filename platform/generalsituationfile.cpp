/*
 * Reads and writes the general situation text that is kept in a Gaikyo folder beside the survey
 * data. A reading carries its path, lines, encoding and any reason against writing, and the store
 * functions take it back to write to the same path in the same encoding.
 * StoreChangedGeneralSituation skips unchanged text and asks before characters are replaced;
 * OpenGeneralSituation and StoreGeneralSituation look the file up by the two numbers and report
 * failures in message boxes.
 */
#include "platform/generalsituationfile.h"

#include "base/cp932.h"
#include "base/surveydata.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tokki::platform {

QString GeneralSituationFolderOf(const QString& dataFilePath) {
    return QFileInfo(dataFilePath).path() + QStringLiteral("/Gaikyo/");
}

QString GeneralSituationPathOf(const QString& dataFilePath) {
    // "/data/a.txt" gives "/data/Gaikyo/a.txt": the file name is the same in both folders.
    return GeneralSituationFolderOf(dataFilePath) + QFileInfo(dataFilePath).fileName();
}

QString GeneralSituationReadFailedMessage(const QString& error) {
    return QStringLiteral("概況のファイルを読み込めませんでした。\r\n") + error;
}

QString GeneralSituationWriteFailedMessage(const QString& error) {
    return QStringLiteral("概況のファイルを保存できませんでした。\r\n") + error;
}

QString GeneralSituationUnencodableQuestion(const QString& characters) {
    return QStringLiteral("次の文字は概況のファイルに保存できません。\r\n") + characters +
           QStringLiteral("\r\n「?」に置き換えて保存しますか？\r\n"
                          "「いいえ」を選ぶと、概況のファイルは前のまま残ります。");
}

QString GeneralSituationReadOnlyReason() {
    return QStringLiteral("概況のファイルは読み取り専用のため、概況は入力できません。");
}

namespace {

// UTF-8 without a byte-order mark: bytes that CP932 cannot decode but that
// are whole UTF-8. Japanese CP932 text is practically never valid UTF-8.
bool LooksLikeUtf8WithoutMark(const QByteArray& bytes, QString* text) {
    bool wide = false;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            wide = true;
            break;
        }
    // Pure ASCII reads the same in both encodings, and a byte-order mark already tells the
    // encoding, so neither needs this guess.
    if (!wide || bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF"))
        return false;
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(bytes);
    // Both tests must agree. The decoded text is already in *text when this is false, so callers
    // may use it only on true.
    return !utf8.hasError() && FromAnsi(bytes).contains(QChar(0xFFFD));
}

} // namespace

// A missing file is no error: the result then has its path, exists false and no lines.
GeneralSituationText ReadGeneralSituation(const QString& path) {
    GeneralSituationText text;
    text.path = path;
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone is tested for separately and not
    // taken for a missing file.
    if (!info.exists() && !info.isSymLink())
        return text;
    text.exists = true;
    // A general situation is a few lines; the survey file's bound keeps a
    // stray huge file from stalling a window or a preview.
    const TextReadResult read = ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        text.error = read.error;
        text.blocked = read.error;
        return text;
    }
    text.lines = read.lines;
    text.encoding = read.encoding;
    // The bytes are read again because the lines are already decoded. If this second opening
    // fails, the ANSI reading stands.
    if (read.encoding == TextEncoding::Ansi) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QString decoded;
            if (LooksLikeUtf8WithoutMark(file.readAll(), &decoded)) {
                text.lines = SplitLines(decoded);
                text.encoding = TextEncoding::Utf8;
            }
        }
    }
    // The owner's write permission, as the file manager shows it: a file
    // made read-only on purpose is not replaced, whoever runs the program.
    if (!(info.permissions() & QFileDevice::WriteOwner))
        text.blocked = GeneralSituationReadOnlyReason();
    return text;
}

GeneralSituationStore StoreChangedGeneralSituation(const GeneralSituationText& found,
                                                   const QStringList& lines) {
    if (!found.writable())
        return GeneralSituationStore::Unchanged;
    // Empty text creates no new file, but emptying an existing file that had lines is a change and
    // is written.
    if (found.exists ? lines == found.lines : lines.isEmpty())
        return GeneralSituationStore::Unchanged;
    QString unencodable;
    // Encoding comes before any write, so that answering No leaves the disk untouched.
    const QByteArray bytes = EncodeLines(lines, found.encoding, &unencodable);
    if (!unencodable.isEmpty() &&
        !AskYesNo(GeneralSituationUnencodableQuestion(unencodable), DefaultAnswer::No))
        return GeneralSituationStore::Kept;
    MakePrivateFolder(QFileInfo(found.path).path());
    const QString error = WriteFileAtomically(found.path, bytes);
    if (!error.isEmpty()) {
        ShowMessage(GeneralSituationWriteFailedMessage(error), MessageKind::Error);
        return GeneralSituationStore::Failed;
    }
    return GeneralSituationStore::Written;
}

// On false, *text is empty unless the reading itself failed; then it holds the error. The folder
// is made before the numbers are checked, so it can appear even when nothing is opened.
bool OpenGeneralSituation(const QString& programFolder, const QString& insurer,
                          const QString& insured, GeneralSituationText* text) {
    *text = GeneralSituationText();
    MakePrivateFolder(DataFolder(programFolder) + QStringLiteral("Gaikyo"));
    // A number of all zeros counts as not yet entered; one such number is enough to stop.
    if (insurer == QLatin1String("000000") || insured == QLatin1String("0000000000")) {
        ShowMessage(QStringLiteral("保険者番号もしくは被保険者番号を入力してください。"));
        return false;
    }
    const PathResult path = GeneralSituationFilePath(programFolder, insurer, insured);
    if (!path.ok()) {
        ShowMessage(path.error);
        return false;
    }
    *text = ReadGeneralSituation(path.path);
    if (!text->ok()) {
        // Editing would overwrite a file that could not be shown.
        ShowMessage(GeneralSituationReadFailedMessage(text->error), MessageKind::Error);
        return false;
    }
    return true;
}

// Writes without comparing or asking first. Characters that the encoding lacks bring a warning
// after the write, and the result is still true.
bool StoreGeneralSituation(const GeneralSituationText& text, const QStringList& lines) {
    const TextWriteResult r = WriteTextFile(text.path, lines, text.encoding);
    if (!r.ok()) {
        ShowMessage(GeneralSituationWriteFailedMessage(r.error), MessageKind::Error);
        return false;
    }
    if (!r.unencodable.isEmpty())
        ShowMessage(UnencodableMessage(r.unencodable), MessageKind::Warning);
    return true;
}

} // namespace tokki::platform
