/*
 * Finds and reads the file of a record's general situation by way of the platform functions, and
 * holds the wording of this form's own messages about it.
 */
#include "print/hoshimi/generalsituation.h"

#include "platform/generalsituationfile.h"

namespace tokki::print::hoshimi {

QString GeneralSituationFolder(const QString& dataPath) {
    QString folder = platform::GeneralSituationFolderOf(dataPath);
    // chop drops the last character whatever it is, so this relies on the platform function ending
    // the folder in a separator.
    folder.chop(1); // without the trailing separator
    return folder;
}

QString GeneralSituationPath(const QString& dataPath) {
    return platform::GeneralSituationPathOf(dataPath);
}

GeneralSituationFile ReadGeneralSituation(const QString& dataPath) {
    const platform::GeneralSituationText text =
        platform::ReadGeneralSituation(platform::GeneralSituationPathOf(dataPath));
    // Copied field by field into this form's type; the platform text's blocked and writable() are
    // not carried over.
    GeneralSituationFile file;
    file.path = text.path;
    file.exists = text.exists;
    file.lines = text.lines;
    file.encoding = text.encoding;
    file.error = text.error;
    return file;
}

QString GeneralSituationFolderMessage() {
    return QStringLiteral("概況データを保存するフォルダをNinteiData内に作成します。");
}

QString GeneralSituationNotSavedMessage() {
    return QStringLiteral(
        "概況のファイルを読み込めなかったため、入力した概況は保存しませんでした。");
}

QString GeneralSituationUnencodableMessage(const QString& characters) {
    return QStringLiteral("次の文字はファイルに保存できないため「?」に置き換えました。\r\n") +
           characters + QStringLiteral("\r\n別の文字に書き換えてから保存し直してください。");
}

} // namespace tokki::print::hoshimi
