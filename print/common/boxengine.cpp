#include "print/common/boxengine.h"

#include "base/basehelpers.h"
#include "platform/messages.h"

#include <algorithm>

namespace tokki::print {

// The three forms side by side. Columns: the item mark takes no room; what a
// break mark leaves; a label mark after a width break; strip the ends and
// turn "[改行]" into a break mark; keep empty lines; an empty text gives one
// line; beep on an empty line.
// clang-format off
const EngineVariant kEngine0404   {"0404",    true,  AfterBreakMark::Nothing,                  false, false, true,  false, true };
const EngineVariant kEngine0408   {"0408",    false, AfterBreakMark::LabelMark,                true,  true,  true,  true,  false};
const EngineVariant kEngineHoshimi{"hoshimi", false, AfterBreakMark::LabelMarkWhenLabelColumn, true,  true,  false, false, false};
// clang-format on

namespace {

// The code point at position i and the number of code units it takes.
char32_t CodePointAt(QStringView text, qsizetype i, qsizetype* units) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

} // namespace

QStringList SplitCharacters(QStringView text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        CodePointAt(text, i, &units);
        characters.append(text.mid(i, units).toString());
        i += units;
    }
    return characters;
}

BoxEngine::BoxEngine(const EngineVariant& variant, platform::TextMeasurer& measurer,
                     double screenPxPerMmX)
    : variant_(variant), measurer_(measurer), pxPerMm_(screenPxPerMmX) {}

void BoxEngine::UseFont(const RBoxAry& box) {
    measurer_.SetFont(box.FontName, box.FontSize);
}

double BoxEngine::AdvanceMm(char32_t c) {
    const double px =
        c > 0xFFFF ? measurer_.PairWidth(c) : measurer_.CharWidth(MeasuredAs(QChar(c)));
    return px / pxPerMm_;
}

double BoxEngine::WidthMm(QStringView text) {
    return measurer_.Width(MeasuredText(text)) / pxPerMm_;
}

QString BoxEngine::TakeLine(RemainingText& rest, double w, double t) {
    // The characters are counted and measured over the label mark in front
    // (when there is one) and then the text; `taken` counts code units of
    // the text proper.
    double width = 0;
    double shift = 0;
    int count = 0;
    qsizetype pos = 0;
    const bool markFirst = rest.labelMarkFirst;
    const auto lineUpTo = [&](qsizetype end) {
        QString line;
        line.reserve(end + 1);
        if (markFirst)
            line.append(kLabelMark);
        line.append(rest.text.left(end));
        return line;
    };

    if (markFirst) {
        count = 1;
        width = AdvanceMm(kLabelMark.unicode());
        shift = t - width;
        if (rest.text.isEmpty()) {
            rest.labelMarkFirst = false;
            return QString(kLabelMark);
        }
    }
    while (pos < rest.text.size()) {
        qsizetype units = 1;
        const char32_t c = CodePointAt(rest.text, pos, &units);
        ++count;
        width += AdvanceMm(c);
        if (measurePrefixes_)
            width = WidthMm(lineUpTo(pos + units));
        if (c == kLabelMark.unicode())
            shift = t - width;
        if (c == kBreakMark.unicode()) {
            const QString line = lineUpTo(pos);
            rest.text = rest.text.mid(pos + units);
            switch (variant_.afterBreak) {
            case AfterBreakMark::Nothing:
                rest.labelMarkFirst = false;
                break;
            case AfterBreakMark::LabelMark:
                rest.labelMarkFirst = true;
                break;
            case AfterBreakMark::LabelMarkWhenLabelColumn:
                rest.labelMarkFirst = !rest.text.isEmpty() && t > 0;
                break;
            }
            return line;
        }
        const qsizetype next = pos + units;
        if (next >= rest.text.size()) {
            const QString line = lineUpTo(next);
            rest.text = QStringView();
            rest.labelMarkFirst = false;
            return line;
        }
        // A line that does not fit ends before this character; one that
        // reaches the most characters a line holds ends after it. Either
        // way a line takes at least one character of the text, so that a
        // character wider than the box cannot stop the layout.
        qsizetype end = -1;
        if (w - shift < width)
            end = pos > 0 ? pos : next;
        else if (count >= kMaxLineCharacters)
            end = next;
        if (end >= 0) {
            const QString line = lineUpTo(end);
            rest.text = rest.text.mid(end);
            rest.labelMarkFirst = variant_.labelMarkAfterWidthBreak;
            return line;
        }
        pos = next;
    }
    // Only an empty text comes here.
    rest.labelMarkFirst = false;
    return markFirst ? QString(kLabelMark) : QString();
}

QString BoxEngine::TakeLine(QString& text, double w, double t) {
    RemainingText rest{text, false};
    const QString line = TakeLine(rest, w, t);
    QString remaining;
    if (rest.labelMarkFirst)
        remaining.append(kLabelMark);
    remaining.append(rest.text);
    text = remaining;
    return line;
}

void BoxEngine::AddBoxText(RBoxAry& box, const QString& input) {
    UseFont(box);
    const double w = box.AvailableWidth();
    QString text = input;
    if (variant_.stripAndMarkBreaks) {
        text = TrimBlanks(text);
        text.replace(QStringLiteral("[改行]"), QString(kBreakMark));
    }
    if (text.isEmpty()) {
        if (variant_.emptyTextGivesLine)
            box.LineData.append(QString());
        return;
    }
    RemainingText rest{text, false};
    while (!rest.isEmpty()) {
        double extra = 0;
        if (variant_.itemMarkTakesNoRoom && !rest.labelMarkFirst && rest.text.startsWith(kItemMark))
            extra = WidthMm(rest.text.left(std::min<qsizetype>(3, rest.text.size())));
        const QString line = TakeLine(rest, w + extra, box.TabLength);
        if (line.isEmpty()) {
            if (variant_.beepOnEmptyLine)
                platform::Beep();
            if (!variant_.keepEmptyLines)
                continue;
        }
        box.LineData.append(line);
    }
}

MeasuredLine BoxEngine::MeasureLine(QStringView line, double tabLength, double innerWidth,
                                    bool kintou) {
    // One copy of the line and a start a character, not a string each.
    MeasuredLine m;
    m.text = line.toString();
    m.starts.reserve(static_cast<size_t>(line.size()) + 1);
    m.natural.reserve(static_cast<size_t>(line.size()) + 1);
    m.natural.push_back(0);
    int lastLabel = -1; // the number of characters up to and with the last label mark
    double width = 0;
    for (qsizetype i = 0; i < line.size();) {
        qsizetype units = 1;
        const char32_t c = CodePointAt(line, i, &units);
        width += AdvanceMm(c);
        if (measurePrefixes_)
            width = WidthMm(line.left(i + units));
        m.natural.push_back(width);
        i += units;
        m.starts.push_back(i);
        if (c == kLabelMark.unicode())
            lastLabel = m.size();
    }
    const int n = m.size();
    if (lastLabel > 0) {
        const double d = tabLength - m.natural[lastLabel];
        for (int k = lastLabel; k <= n; ++k)
            m.natural[k] += d;
    }
    m.spread.assign(m.natural.size(), 0);
    if (n == 0)
        return m;
    const double total = m.natural[n];
    if (total != 0)
        for (int k = 0; k <= n; ++k)
            m.spread[k] = m.natural[k] * innerWidth / total;
    const double last = m.natural[n] - m.natural[n - 1];
    m.isSpread = total != 0 && (kintou || total >= innerWidth || innerWidth - total <= 1.5 * last);
    return m;
}

void DrawMeasuredLine(platform::Canvas& canvas, const MeasuredLine& line, double originMm,
                      const std::function<int(double)>& toDeviceX, int topY) {
    QString characters;
    characters.reserve(line.text.size());
    std::vector<int> xs;
    xs.reserve(static_cast<size_t>(line.size()));
    bool pairs = false;
    for (int k = 0; k < line.size(); ++k) {
        const QStringView c = line.Character(k);
        if (c.size() == 1 && IsLayoutMark(c[0]))
            continue;
        if (c.size() > 1)
            pairs = true;
        characters.append(c);
        xs.push_back(toDeviceX(originMm + line.LeftOf(k)));
    }
    if (characters.isEmpty())
        return;
    if (!pairs) {
        canvas.TextOutEach(characters, xs, topY);
        return;
    }
    int k = 0;
    for (qsizetype i = 0; i < characters.size(); ++k) {
        const qsizetype units =
            characters[i].isHighSurrogate() && i + 1 < characters.size() ? 2 : 1;
        canvas.TextOut(xs[static_cast<size_t>(k)], topY, characters.mid(i, units));
        i += units;
    }
}

} // namespace tokki::print
