/*
 * Loads and saves a record's general-situation text, showing any problem to the user itself, so
 * callers need only the returned bool. OpenGeneralSituation fills in the path, lines and encoding;
 * StoreGeneralSituation later uses that path and encoding with the edited lines, so the struct
 * from a successful open has to be kept until saving.
 */
#include "entry/generalsituationfile.h"

#include "base/surveydata.h"
#include "entry/surveystore.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>

namespace tokki::entry {

bool OpenGeneralSituation(const QString& programFolder, const QString& insurer,
                          const QString& insured, GeneralSituationText* text) {
    *text = GeneralSituationText();
    QDir().mkpath(DataFolder(programFolder) + QStringLiteral("Gaikyo"));
    // One default number is enough to refuse, since both numbers form the file name.
    if (insurer == QLatin1String("000000") || insured == QLatin1String("0000000000")) {
        platform::ShowMessage(QStringLiteral("保険者番号もしくは被保険者番号を入力してください。"));
        return false;
    }
    const PathResult path = GeneralSituationFilePath(programFolder, insurer, insured);
    if (!path.ok()) {
        platform::ShowMessage(path.error);
        return false;
    }
    text->path = path.path;
    // A missing file is no failure: the text keeps no lines and the Ansi encoding, and the file
    // first appears when it is stored.
    if (QFileInfo::exists(path.path)) {
        const platform::TextReadResult read = platform::ReadTextFile(path.path);
        if (!read.ok()) {
            // Editing would overwrite a file that could not be shown.
            platform::ShowMessage(QStringLiteral("概況のファイルを読み込めませんでした。\r\n") +
                                      read.error,
                                  platform::MessageKind::Error);
            return false;
        }
        text->lines = read.lines;
        text->encoding = read.encoding;
    }
    return true;
}

bool StoreGeneralSituation(const GeneralSituationText& text, const QStringList& lines) {
    const platform::TextWriteResult r = platform::WriteTextFile(text.path, lines, text.encoding);
    if (!r.ok()) {
        platform::ShowMessage(QStringLiteral("概況のファイルを保存できませんでした。\r\n") +
                                  r.error,
                              platform::MessageKind::Error);
        return false;
    }
    // Only a warning: the file has been written, so the result stays true.
    if (!r.unencodable.isEmpty())
        platform::ShowMessage(UnencodableMessage(r.unencodable), platform::MessageKind::Warning);
    return true;
}

} // namespace tokki::entry
