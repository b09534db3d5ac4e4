#include "print/hoshimi/generalsituation.h"

#include "base/surveydata.h"

#include <QFileInfo>

namespace tokki::print {

QString GeneralSituationFolder(const QString& dataPath) {
    return QFileInfo(dataPath).absolutePath() + QStringLiteral("/Gaikyo");
}

QString GeneralSituationPath(const QString& dataPath) {
    return GeneralSituationFolder(dataPath) + QLatin1Char('/') + QFileInfo(dataPath).fileName();
}

GeneralSituationFile ReadGeneralSituation(const QString& dataPath) {
    GeneralSituationFile file;
    file.path = GeneralSituationPath(dataPath);
    file.exists = QFileInfo::exists(file.path);
    if (!file.exists)
        return file;
    // A general situation is a few lines; the survey file's bound keeps a
    // stray huge file from stalling the preview.
    const platform::TextReadResult read = platform::ReadTextFile(file.path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        file.error = read.error;
        return file;
    }
    file.lines = read.lines;
    file.encoding = read.encoding;
    return file;
}

QString GeneralSituationFolderMessage() {
    return QStringLiteral("概況データを保存するフォルダをNinteiData内に作成します。");
}

QString GeneralSituationReadFailedMessage(const QString& reason) {
    return QStringLiteral("概況のファイルを読み込めませんでした。\r\n") + reason;
}

QString GeneralSituationWriteFailedMessage(const QString& reason) {
    return QStringLiteral("概況のファイルを保存できませんでした。\r\n") + reason;
}

QString GeneralSituationNotSavedMessage() {
    return QStringLiteral(
        "概況のファイルを読み込めなかったため、入力した概況は保存しませんでした。");
}

QString GeneralSituationUnencodableMessage(const QString& characters) {
    return QStringLiteral("次の文字はファイルに保存できないため「?」に置き換えました。\r\n") +
           characters + QStringLiteral("\r\n別の文字に書き換えてから保存し直してください。");
}

} // namespace tokki::print
