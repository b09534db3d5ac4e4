#include "entry/surveystore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace tokki::entry {

FileStamp StampOf(const QString& path) {
    FileStamp stamp;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.symbolicLink = S_ISLNK(st.st_mode);
    stamp.size = st.st_size;
    stamp.changedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    QFile file(path);
    if (!stamp.symbolicLink && file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        stamp.digest = hash.result();
    }
    return stamp;
}

QString SymbolicLinkMessage(const QString& path, const QString& target) {
    return QStringLiteral("「%1」は別のファイル「%2」を指すシンボリックリンクです。\r\n"
                          "別の人のデータを読み込まないように、このデータは読み出しません。")
        .arg(QFileInfo(path).fileName(), target);
}

QString OtherNumbersMessage(const QString& path, const QString& insurer, const QString& insured) {
    return QStringLiteral("「%1」には別の番号のデータ（保険者番号 %2　被保険者番号 %3）が"
                          "書かれています。\r\n"
                          "別の人のデータを読み込まないように、このデータは読み出しません。")
        .arg(QFileInfo(path).fileName(), insurer, insured);
}

QString SymbolicLinkSaveMessage(const QString& path) {
    return QStringLiteral("「%1」はシンボリックリンクになっているため、保存できません。")
        .arg(QFileInfo(path).fileName());
}

SaveResult SaveSurveyDataTo(const QString& path, const SurveyRecord& record,
                            const QString& memoKey) {
    SaveResult result;
    // A link would be replaced by a file holding these notes under the
    // link's name, and the file it points to would keep its old content.
    if (QFileInfo(path).isSymLink()) {
        result.error = SymbolicLinkSaveMessage(path);
        return result;
    }
    const ComposedSurveyFile composed = ComposeSurveyData(record, memoKey);
    if (!composed.error.isEmpty()) {
        result.error = composed.error;
        return result;
    }
    result.leftOutMessages = composed.leftOutMessages;
    result.saveHadErrors = composed.saveHadErrors;
    const platform::TextWriteResult written = platform::WriteTextFile(path, composed.lines);
    result.error = written.error;
    result.unencodable = written.unencodable;
    return result;
}

SaveResult SaveSurveyData(const QString& programFolder, const SurveyRecord& record,
                          const QString& memoKey) {
    const PathResult path =
        SurveyFilePath(programFolder, record.insurerNumber, record.insuredNumber);
    if (!path.ok()) {
        SaveResult result;
        result.error = path.error;
        return result;
    }
    return SaveSurveyDataTo(path.path, record, memoKey);
}

ReadResult ReadSurveyData(const QString& path, const QString& insurer, const QString& insured,
                          const QString& memoKey) {
    ReadResult result;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        result.error = SymbolicLinkMessage(path, info.symLinkTarget());
        return result;
    }
    result.stamp = StampOf(path);
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    // The header names the person whose notes follow; a file without one is
    // read as far as it goes, as before.
    for (const QString& line : read.lines) {
        if (line.isEmpty())
            continue;
        // A header cut short before its numbers end is damaged, not someone
        // else's: its reading stops where the date should be.
        const QString prefix = insurer + QLatin1Char('_') + insured + QLatin1Char('-');
        const qsizetype compared = std::min(line.size(), prefix.size());
        if (line.size() > insurer.size() + insured.size() &&
            QStringView(line).left(compared) != QStringView(prefix).left(compared)) {
            // The numbers where the header keeps them (positions 1-6, 8-17).
            result.error = OtherNumbersMessage(path, line.left(6), line.mid(7, 10));
            return result;
        }
        break;
    }
    result.data = LoadSurveyData(read.lines, memoKey);
    return result;
}

} // namespace tokki::entry
