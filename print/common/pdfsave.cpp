/*
 * Works out the name, folder and message texts for saving a PDF. The folder is kept in the ini
 * file between runs, written by RememberPdfSaveFolder and read back by PdfSaveFolder. The
 * functions only build or look up values; none of them writes the PDF.
 */
#include "print/common/pdfsave.h"

#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tokki::print {
namespace {

const QString kSection = QStringLiteral("PdfSave");
const QString kFolderKey = QStringLiteral("Folder");

// Characters that no file name on the systems the files travel to may hold.
QString FileNamePart(QString text) {
    // Blanks at the ends go first, so they cannot turn into underscores: " 12:3 " becomes "12_3".
    text = text.trimmed();
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return text;
}

} // namespace

QString SuggestedPdfFileName(const ParsedSurveyFile& record, const QString& formName) {
    const SurveyHeader& header = record.header;
    // The header's year, month and day strings are joined only when together they form a real
    // date.
    const QString date = header.surveyDate.isValid()
                             ? header.surveyYear + header.surveyMonth + header.surveyDay
                             : QString();
    QStringList parts;
    for (const QString& part : {header.insuredNumber, date, formName}) {
        const QString cleaned = FileNamePart(part);
        // Skipping empty parts also avoids stray underscores: with only the form name "0404" left,
        // the result is "0404.pdf".
        if (!cleaned.isEmpty())
            parts << cleaned;
    }
    if (parts.isEmpty())
        parts << QStringLiteral("特記事項");
    return parts.join(QLatin1Char('_')) + QStringLiteral(".pdf");
}

QString PdfSaveFolder(const QString& iniPath) {
    const QString kept = platform::IniFile(iniPath).ReadString(kSection, kFolderKey, QString());
    // A kept folder may since have been deleted or be on a drive no longer mounted.
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void RememberPdfSaveFolder(const QString& iniPath, const QString& folder) {
    platform::IniFile(iniPath).WriteString(kSection, kFolderKey, folder);
}

QString WithPdfSuffix(const QString& path) {
    // "a.PDF" stays as it is, while "a.txt" becomes "a.txt.pdf".
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".pdf");
}

QString ReplacePdfQuestion(const QString& path) {
    return QStringLiteral("「%1」は既にあります。\r\n置き換えますか？").arg(path);
}

QString PdfSavedMessage(const QString& path) {
    return QStringLiteral("PDFファイルを保存しました。\r\n%1").arg(path);
}

} // namespace tokki::print
