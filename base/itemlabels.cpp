#include "base/itemlabels.h"

#include "base/basehelpers.h"
#include "base/cp932.h"
#include "base/itemcatalogue.h"

namespace tokki {
namespace {

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

QString BadLineMessage(int g, const QString& lineBefore) {
    return Group(g).messagePrefix + QStringLiteral("「") + lineBefore.left(15) +
           QStringLiteral(
               "…」で始まる文章の項目番号が不完全です。\r\n(○-○)のように修正してください。");
}

} // namespace

bool ValidateLabel(const QString& line) {
    // The label is read in the ANSI code page: a full-width character takes
    // two bytes there and can never stand for a parenthesis or a digit.
    const QByteArray b = ToAnsi(line.left(7)).bytes.left(7);
    if (b.size() < 5 || b[0] != '(' || !IsDigitByte(b[1]) || b[2] != '-' || !IsDigitByte(b[3]))
        return false;
    const int g = b[1] - '0';
    int i = 0;
    if (b[4] == ')') {
        i = b[3] - '0';
    } else if (b.size() >= 6 && IsDigitByte(b[4]) && b[5] == ')') {
        i = (b[3] - '0') * 10 + (b[4] - '0');
    } else {
        return false;
    }
    return IsValidItem(g, i);
}

bool NormalizeLabel(QString& line) {
    if (ValidateLabel(line))
        return true;
    const QString head = line.left(15);
    qsizetype close = head.indexOf(QLatin1Char(')'));
    if (close < 0)
        close = head.indexOf(QChar(0xFF09)); // full-width closing parenthesis
    if (close < 0)
        return false;
    // Input methods type the label's dash in its JIS forms too: the minus
    // sign (folded as the file encoder folds it) and the hyphen.
    QString label = ToHalfWidth(FoldToCp932Forms(line.left(close + 1)));
    label.replace(QChar(0x2010), QLatin1Char('-'));
    label.remove(QLatin1Char(' '));
    line = label + line.mid(close + 1);
    return ValidateLabel(line);
}

QStringList ScanEditorLines(int g, QStringList& lines) {
    QStringList messages;
    if (lines.isEmpty())
        return messages;
    lines.removeAll(QString());
    for (QString& line : lines) {
        QString candidate = line;
        if (NormalizeLabel(candidate)) {
            line = candidate;
            continue;
        }
        messages << BadLineMessage(g, line);
        if (!line.contains(QStringLiteral("ERROR")))
            line.prepend(QStringLiteral("ERROR(%1-?)").arg(g));
    }
    return messages;
}

QStringList SplitCommaFields(const QString& line) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (true) {
        QString field;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        while (i < n && line[i] != QLatin1Char(','))
            field += line[i++];
        fields << field;
        if (i >= n)
            break;
        ++i; // the comma
    }
    return fields;
}

ItemTable::ItemTable(const QStringList& fileLines) {
    lines_.reserve(fileLines.size());
    for (const QString& line : fileLines) {
        QString l = line;
        l.remove(QLatin1Char(' '));
        lines_ << l;
    }
}

ItemChoices ItemTable::ListItemChoices(const QString& label) const {
    ItemChoices result{QStringLiteral("？"), {}};
    QString key = label;
    const qsizetype close = key.indexOf(QLatin1Char(')'));
    if (close >= 0)
        key.remove(close, 1);
    key.remove(0, 1);
    const qsizetype dash = key.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        key[dash] = QLatin1Char(',');
    key += QLatin1Char(',');

    for (const QString& line : lines_) {
        if (!line.startsWith(key))
            continue;
        QStringList f = SplitCommaFields(line);
        while (f.size() < 5)
            f << QString();
        if (!f[3].isEmpty())
            result.heading = f[3];
        if (f[0] == QLatin1String("7"))
            result.choices << f[2] + QLatin1Char('.') + f[4];
        else
            result.choices << f[4];
    }
    return result;
}

ItemChoices ItemTable::ChoicesOf(int g, int i) const {
    ItemChoices result;
    const QString gs = QString::number(g);
    const QString is = QString::number(i);
    for (const QString& line : lines_) {
        QStringList f = SplitCommaFields(line);
        if (f.size() < 2 || f[0] != gs || f[1] != is)
            continue;
        while (f.size() < 5)
            f << QString();
        result.choices << f[4];
        if (!f[3].isEmpty())
            result.heading = f[3];
    }
    return result;
}

} // namespace tokki
