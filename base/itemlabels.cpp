/*
 * Checks and repairs the item labels that open note lines, and looks up an item's answer choices
 * in a comma-separated table. ScanEditorLines runs each remaining editor line through
 * NormalizeLabel, which tries ValidateLabel before and after its rewrite; the list it returns
 * feeds BadLinesMessage. ItemTable keeps its cleaned lines unsplit, and each lookup scans them
 * all, taking fields apart with SplitCommaFields.
 */
#include "base/itemlabels.h"

#include "base/basehelpers.h"
#include "base/cp932.h"
#include "base/itemcatalogue.h"

#include <algorithm>

namespace tokki {
namespace {

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// How many bad lines one message names; the rest are counted.
constexpr int kNamedBadLines = 10;
constexpr int kShownCharacters = 15;

} // namespace

bool ValidateLabel(const QString& line) {
    // The label is read in the ANSI code page: a full-width character takes
    // two bytes there and can never stand for a parenthesis or a digit.
    const QByteArray b = ToAnsi(line.left(7)).bytes.left(7);
    // The shortest label, "(4-2)", has five bytes; testing the size first keeps b[0] to b[4]
    // readable here and below.
    if (b.size() < 5 || b[0] != '(' || !IsDigitByte(b[1]) || b[2] != '-' || !IsDigitByte(b[3]))
        return false;
    const int g = b[1] - '0';
    int i = 0;
    if (b[4] == ')') {
        i = b[3] - '0';
    } else if (b.size() >= 6 && IsDigitByte(b[4]) && b[5] == ')') {
        // "(4-12)" gives 1 * 10 + 2 = 12; a leading zero passes too, "(4-02)" being item 2.
        i = (b[3] - '0') * 10 + (b[4] - '0');
    } else {
        return false;
    }
    return IsValidItem(g, i);
}

// Without a closing parenthesis in the first 15 characters the line stays untouched. Once one is
// found, the line is rewritten even if the result is still no valid label, so a caller that needs
// the typed text must keep a copy.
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
    // close is a position in the typed line, so the text after the label is kept exactly, however
    // much shorter the label became.
    line = label + line.mid(close + 1);
    return ValidateLabel(line);
}

bool IsBlankLine(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

QList<BadEditorLine> ScanEditorLines(int g, QStringList& lines) {
    QList<BadEditorLine> bad;
    if (lines.isEmpty())
        return bad;
    lines.removeIf([](const QString& line) { return IsBlankLine(line); });
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QString& line = lines[k];
        // Works on a copy, so a line that fails keeps its typed form under the marker.
        QString candidate = line;
        if (NormalizeLabel(candidate)) {
            line = candidate;
            continue;
        }
        // Named by what the user sees first on the line.
        qsizetype first = 0;
        while (first < line.size() && line[first].isSpace())
            ++first;
        QString start = line.mid(first, kShownCharacters);
        if (line.size() - first > kShownCharacters)
            start += QStringLiteral("…");
        bad.append({static_cast<int>(k) + 1, start});
        // A line already holding the marker from an earlier check gets no second one.
        if (!line.contains(QStringLiteral("ERROR")))
            line.prepend(QStringLiteral("ERROR(%1-?)").arg(g));
    }
    return bad;
}

QString BadLinesMessage(int g, const QList<BadEditorLine>& bad) {
    if (bad.isEmpty())
        return {};
    QString text = Group(g).messagePrefix +
                   QStringLiteral("次の行の項目番号が不完全です。(○-○)のように修正してください。");
    // With 12 bad lines, ten are named and the last row counts the other 2. The user's text goes
    // in by the last arg(), so a "%1" typed in it is not replaced.
    for (qsizetype k = 0; k < bad.size() && k < kNamedBadLines; ++k)
        text += QStringLiteral("\r\n　%1行目「%2」").arg(bad[k].number).arg(bad[k].start);
    if (bad.size() > kNamedBadLines)
        text += QStringLiteral("\r\n　ほか%1行").arg(bad.size() - kNamedBadLines);
    return text;
}

// Quotes count only at the start of a field: "a,b",c gives a,b and c. A trailing comma yields a
// final empty field, and an empty line yields one empty field.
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
    // "(1-1)" has become "1,1,"; the closing comma keeps item 1 from matching the lines of items
    // 10 to 13.
    key += QLatin1Char(',');

    for (const QString& line : lines_) {
        if (!line.startsWith(key))
            continue;
        QStringList f = SplitCommaFields(line);
        // Short lines are padded so that f[3] and f[4] exist.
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
        // The size test precedes the padding because f[0] and f[1] are read here. Numbers are
        // compared as text, so "01" does not match item 1.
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
