#include "print/standard/noteslayout.h"

#include "base/basehelpers.h"
#include "print/common/marks.h"

#include <algorithm>
#include <cmath>

namespace tokki::print::standard {

QString HangingIndentSample() {
    return QStringLiteral("(8-88)i");
}

void SetHangingIndent(RBoxAry& box, platform::TextMeasurer& measurer, double screenPxPerMmX) {
    measurer.SetFont(box.FontName, box.FontSize);
    box.TabLength = measurer.Width(HangingIndentSample()) / screenPxPerMmX;
}

bool IsLineStartForbidden(QChar c) {
    switch (c.unicode()) {
    case 0x3002: // 。
    case 0x3001: // 、
    case 0x300D: // 」
    case 0xFF09: // ）
    case u')':
    case u'.':
    case u',':
        return true;
    default:
        return false;
    }
}

namespace {

// True when unit i (0-based) is the second half of a surrogate pair.
bool IsSecondHalf(const QString& s, qsizetype i) {
    return i > 0 && i < s.size() && s[i].isLowSurrogate() && s[i - 1].isHighSurrogate();
}

// UTF-16 units of the character that starts at unit i.
qsizetype CharacterLength(const QString& s, qsizetype i) {
    return i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

QString BreakLine(QString& s, platform::TextMeasurer& measurer, double pxPerMm, double T,
                  double W) {
    if (s.isEmpty())
        return s;
    qsizetype k = s.indexOf(kLabelMark); // 0-based: the text starts at k + 1
    if (k < 0) {
        s.prepend(kLabelMark);
        k = 0;
    }
    const double limit = (W - T) * 0.92;
    const qsizetype length = s.size();
    const qsizetype over = measurer.FirstPrefixOver(QStringView(s).mid(k + 1), limit, pxPerMm);
    // b: 1-based position of the unit that first passes the limit. The
    // measurer gives a surrogate pair its width on its second half, so b is
    // then the pair's end; the character that passes starts at `first`.
    const qsizetype b = over == 0 ? length : k + 1 + over;
    QString line;
    if (b == length) {
        line = s;
        s.clear();
        return line;
    }
    const qsizetype first = IsSecondHalf(s, b - 1) ? b - 1 : b;
    qsizetype take = IsLineStartForbidden(s[b - 1]) ? b : first - 1;
    if (take < k + 1 + CharacterLength(s, k + 1)) {
        // A character wider than the limit still makes a line of its own,
        // with a closing mark after it rather than in front of the next.
        // A surrogate pair is one character: both halves stay together.
        take = k + 1 + CharacterLength(s, k + 1);
        if (take < length && IsLineStartForbidden(s[take]))
            ++take;
    }
    if (take >= length) {
        line = s;
        s.clear();
        return line;
    }
    line = s.left(take);
    s.remove(0, take);
    s.prepend(kLabelMark);
    return line;
}

void AddNote(RBoxAry& box, const QString& note, platform::TextMeasurer& measurer,
             double screenPxPerMmX) {
    const double W = box.AvailableWidth();
    const double T = box.TabLength;
    measurer.SetFont(box.FontName, box.FontSize);
    QString s = TrimBlanks(note);
    s.remove(QStringLiteral("[改行]"));
    do {
        box.LineData << BreakLine(s, measurer, screenPxPerMmX, T, W);
    } while (!s.isEmpty());
}

void PlaceCharacters(const QString& line, double T, double W, platform::TextMeasurer& measurer,
                     double pxPerMm, PlacedLine& out) {
    const qsizetype mark = line.indexOf(kLabelMark);
    const qsizetype k = mark < 0 ? 1 : mark + 1; // 1-based position of the label mark
    out.LineChars = line;
    if (mark >= 0)
        out.LineChars.remove(mark, 1);
    const qsizetype L = out.LineChars.size();

    measurer.PrefixWidths(out.LineChars, out.natural);
    for (double& n : out.natural)
        n /= pxPerMm;
    const double offset = k == 1 ? T : T - out.natural[k - 1];
    for (qsizetype i = k - 1; i <= L; ++i)
        out.natural[i] += offset;
    out.placed = out.natural;

    const double d = W - T;
    const double e = out.natural[L] - T;
    double ratio = e == 0 ? 1.12 : d / e;
    ratio = std::min(ratio, 1.12);
    for (qsizetype i = k; i <= L; ++i)
        out.placed[i] = T + (out.placed[i] - T) * ratio;
}

void DrawDottedRule(const RBoxAry& box, double y, int fontSize, platform::Canvas& canvas,
                    const SheetPixels& at) {
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Dot);
    const int characterHeight =
        static_cast<int>(std::lround(fontSize * canvas.PixelsPerInchY() / 72.0));
    const int ruleY = at.Y(y + 0.1) + characterHeight;
    canvas.Line(at.X(box.Left), ruleY, at.X(box.Right), ruleY);
}

void DrawLaidOutLine(const RBoxAry& box, const QString& line, double y, platform::Canvas& canvas,
                     const SheetPixels& at, platform::TextMeasurer& measurer, double screenPxPerMmX,
                     PlacedLine& scratch) {
    canvas.SetFont(box.FontName, box.FontSize);
    measurer.SetFont(box.FontName, box.FontSize);
    PlaceCharacters(line, box.TabLength, box.AvailableWidth(), measurer, screenPxPerMmX, scratch);
    const double textStart = box.Left + box.LeftMargin;
    const int top = at.Y(y);
    scratch.xs.resize(static_cast<size_t>(scratch.LineChars.size()));
    for (qsizetype i = 0; i < scratch.LineChars.size(); ++i)
        scratch.xs[static_cast<size_t>(i)] = at.X(textStart + scratch.placed[i]);
    canvas.TextOutEach(scratch.LineChars, scratch.xs, top);
    DrawDottedRule(box, y, box.FontSize, canvas, at);
}

double EntryHeight(const QString& entry) {
    const QStringView head = QStringView(entry).left(4);
    if (head.size() == 4 && head[0] == u'M' && head[1] >= u'1' && head[1] <= u'7') {
        if (head.mid(2) == u"YE") {
            if (head[1] <= u'3')
                return 15;
            if (head[1] == u'4')
                return 20;
            return 10;
        }
        if (head.mid(2) == u"NO")
            return 10;
    }
    return 5;
}

QString PageMark(int page) {
    return QStringLiteral("KAIPAGE") + QString::number(page);
}

int Paginate(QStringList& lineData) {
    double height = 0;
    int breaks = 0;
    for (qsizetype r = 0; r < lineData.size(); ++r) {
        height += EntryHeight(lineData[r]);
        if (height > 240) {
            ++breaks;
            // The entry before the one that overflowed goes to the new page
            // with it and is counted again there as its first entry.
            const qsizetype at = std::max<qsizetype>(0, r - 1);
            lineData.insert(at, PageMark(breaks));
            height = 0;
            r = at; // the loop moves on to the entry just moved
        }
    }
    return breaks;
}

PageRange PageRangeOf(const QStringList& lineData, int page) {
    if (page < 1)
        return {};
    const qsizetype first = page == 1 ? -1 : lineData.indexOf(PageMark(page - 1));
    if (page > 1 && first < 0)
        return {}; // a page the layout does not have
    const qsizetype from = first + 1;
    const qsizetype second = lineData.indexOf(PageMark(page), from);
    return {from, second < 0 ? lineData.size() : second};
}

} // namespace tokki::print::standard
