/*
 * Maps font names to families and back through one table, and builds fonts with the same rendering
 * settings for point and pixel sizes. Two further checks help decide which fontconfig
 * configuration a run can use: one tests a configuration file and puts it in force, the other
 * looks through an ini file for fonts outside the table's families.
 */
#include "platform/fonts.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace tokki::platform {
namespace {

// Names compared without spaces of either width and without case, so that
// "ＭＳ Ｐゴシック", "ＭＳ　Ｐゴシック" and "MS PGothic" are one font.
QString Key(const QString& name) {
    // The width of letters is not folded: full-width "ＭＳ" and plain "MS" give different keys, so
    // the table has a row for each spelling.
    QString k = name;
    k.remove(QLatin1Char(' '));
    k.remove(QChar(0x3000));
    return k.toCaseFolded();
}

// name is UTF-8 and family is plain ASCII; the readers below convert them accordingly.
struct Row {
    const char* name;
    const char* family;
};

// The first name of a family is the one it maps back to.
constexpr Row kRows[] = {
    {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},   {"ＭＳ 明朝", "IPAMincho"},   {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"MS PMincho", "IPAPMincho"}, {"Tahoma", "IPAPGothic"},
};

const QHash<QString, QString>& Table() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const auto& row : kRows)
            t.insert(Key(QString::fromUtf8(row.name)), QString::fromLatin1(row.family));
        return t;
    }();
    return table;
}

// The font folders a fontconfig file names in its <dir> elements; empty when
// it cannot be read.
QStringList FontFolders(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList folders;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("dir"))
            folders << xml.readElementText().trimmed();
    }
    // A parse error also drops the folders read before it, so a damaged file is refused as a
    // whole.
    if (xml.hasError())
        return {};
    return folders;
}

// Looks for font files directly in the folder, not in its subfolders. A relative path or one
// beginning with "~" counts as holding none.
bool HoldsFonts(const QString& folder) {
    if (!QDir::isAbsolutePath(folder))
        return false;
    return !QDir(folder)
                .entryList(
                    {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                    QDir::Files | QDir::Readable)
                .isEmpty();
}

QFont Configure(QFont font, bool bold) {
    font.setBold(bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Without hinting the advances are not rounded to the pixel grid, so widths stay in proportion
    // to the size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

// "tahoma" gives "IPAPGothic", while "Arial" stays "Arial". No family of the table is also a name
// in it, so substituting twice changes nothing more.
QString SubstituteFontFamily(const QString& name) {
    return Table().value(Key(name), name);
}

// The way back can lead to another name: "Tahoma" gives "IPAPGothic", whose first row is "ＭＳ
// Ｐゴシック".
QString SystemFontName(const QString& family) {
    const QString key = Key(family);
    for (const auto& row : kRows)
        if (Key(QString::fromLatin1(row.family)) == key)
            return QString::fromUtf8(row.name);
    return family;
}

QFont MakeFont(const QString& name, qreal pointSize, bool bold, bool italic, bool underline,
               bool strikeOut) {
    QFont font(SubstituteFontFamily(name));
    font.setPointSizeF(pointSize);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return Configure(font, bold);
}

bool UseOwnFontConfiguration(const QString& file) {
    if (file.isEmpty() || qEnvironmentVariableIsSet("FONTCONFIG_FILE") ||
        qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
        return false;
    if (!QDir::isAbsolutePath(file))
        return false;
    const QStringList folders = FontFolders(file);
    if (folders.isEmpty())
        return false;
    // One folder without fonts is enough to leave the system's configuration in place.
    for (const QString& folder : folders)
        if (!HoldsFonts(folder))
            return false;
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

bool NamesOnlyFormFonts(const QString& iniPath) {
    // control.ini is a few kilobytes; a file far larger is not read as one.
    constexpr qint64 kMostBytes = 1 << 20;
    const TextReadResult read = ReadTextFile(iniPath, kMostBytes);
    if (!read.ok())
        return true;
    QSet<QString> formFamilies;
    for (const auto& row : kRows)
        formFamilies.insert(Key(QString::fromLatin1(row.family)));
    for (const QString& line : read.lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips section headers, lines without "=" and lines with nothing before it.
        if (equals <= 0 || line.startsWith(QLatin1Char('[')))
            continue;
        if (!line.left(equals).trimmed().endsWith(QLatin1String("Font"), Qt::CaseInsensitive))
            continue;
        const QString name = line.mid(equals + 1).trimmed();
        // "TitleFont=MS Mincho" becomes IPAMincho and passes, as does IPAMincho written directly;
        // "TitleFont=Arial" ends the search with false. "FontSize=9" never gets here, since its
        // key does not end in "Font".
        if (!name.isEmpty() && !formFamilies.contains(Key(SubstituteFontFamily(name))))
            return false;
    }
    return true;
}

QFont MakePixelFont(const QString& name, int pixelSize, bool bold) {
    QFont font(SubstituteFontFamily(name));
    font.setPixelSize(pixelSize);
    return Configure(font, bold);
}

} // namespace tokki::platform
