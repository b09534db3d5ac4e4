#include "platform/generalsituationfile.h"

#include "base/surveydata.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>

namespace tokki::platform {

QString GeneralSituationFolderOf(const QString& dataFilePath) {
    return QFileInfo(dataFilePath).path() + QStringLiteral("/Gaikyo/");
}

QString GeneralSituationPathOf(const QString& dataFilePath) {
    return GeneralSituationFolderOf(dataFilePath) + QFileInfo(dataFilePath).fileName();
}

QString GeneralSituationReadFailedMessage(const QString& error) {
    return QStringLiteral("概況のファイルを読み込めませんでした。\r\n") + error;
}

QString GeneralSituationWriteFailedMessage(const QString& error) {
    return QStringLiteral("概況のファイルを保存できませんでした。\r\n") + error;
}

GeneralSituationText ReadGeneralSituation(const QString& path) {
    GeneralSituationText text;
    text.path = path;
    if (!QFileInfo::exists(path))
        return text;
    text.exists = true;
    // A general situation is a few lines; the survey file's bound keeps a
    // stray huge file from stalling a window or a preview.
    const TextReadResult read = ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        text.error = read.error;
        return text;
    }
    text.lines = read.lines;
    text.encoding = read.encoding;
    return text;
}

bool OpenGeneralSituation(const QString& programFolder, const QString& insurer,
                          const QString& insured, GeneralSituationText* text) {
    *text = GeneralSituationText();
    QDir().mkpath(DataFolder(programFolder) + QStringLiteral("Gaikyo"));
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
