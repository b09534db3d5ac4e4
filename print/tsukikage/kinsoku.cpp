#include "print/tsukikage/kinsoku.h"

#include "base/basehelpers.h"
#include "print/common/devicecoords.h"

#include <algorithm>
#include <cmath>

namespace tokki::print::tsukikage {
namespace {

double RoundedPx(double mm, double pxPerMm) {
    return RoundHalfEven(mm * pxPerMm);
}

} // namespace

bool ForbiddenAtLineStart(QChar c) {
    switch (c.unicode()) {
    case 0x3001: // 、
    case 0x3002: // 。
    case 0xFF09: // ）
    case 0x300D: // 」
    case 0x300F: // 』
    case 0xFF5D: // ｝
    case 0x30FC: // ー
    case 0xFF1F: // ？
    case u',':
    case u'.':
    case u')':
    case u']':
    case u'}':
        return true;
    default:
        return false;
    }
}

bool ForbiddenAtLineEnd(QChar c) {
    switch (c.unicode()) {
    case 0xFF08: // （
    case 0x300C: // 「
    case 0x300E: // 『
    case 0xFF5B: // ｛
    case u'(':
    case u'[':
    case u'{':
        return true;
    default:
        return false;
    }
}

namespace {

// The room less the average width of the characters that first cross it.
double LineLimitMm(QStringView marked, double left, double right,
                   platform::TextMeasurer& measurer) {
    const double pxPerMm = measurer.PixelsPerInch() / 25.4;
    // The label mark counts here with the width of its glyph.
    const QString measured = MeasuredText(marked);
    const QStringView text(measured);
    // i: the count of leading characters that first crosses the room, or
    // the length + 1 when the whole text fits.
    qsizetype i = measurer.FirstPrefixOver(text, RoundedPx(right - left, pxPerMm), 1.0);
    if (i == 0)
        i = text.size() + 1;
    const double width = measurer.Width(text.left(std::min(i, text.size())));
    const double average = i > 3 ? width / pxPerMm / static_cast<double>(i - 1) : 8.0;
    return right - left - average;
}

} // namespace

double KinsokuLineLimitMm(QStringView text, const QString& fontName, int fontSize, double left,
                          double right, platform::TextMeasurer& measurer) {
    measurer.SetFont(fontName, fontSize);
    return LineLimitMm(text, left, right, measurer);
}

QString KinsokuBreak(const QString& text, const QString& fontName, int fontSize, double left,
                     double right, platform::TextMeasurer& measurer) {
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return t;
    measurer.SetFont(fontName, fontSize);
    const double pxPerMm = measurer.PixelsPerInch() / 25.4;
    const double limitPx = RoundedPx(LineLimitMm(t, left, right, measurer), pxPerMm);
    const qsizetype n = t.size();

    QString result;
    result.reserve(n + n / 16 + 1);
    qsizetype copied = 0;
    const qsizetype mark = t.indexOf(kLabelMark);
    qsizetype s = mark < 0 ? 0 : mark + 1; // the label is not measured
    while (s < n) {
        // The measurer sums the advances of the characters from s on until
        // the line is wider than the limit: a line costs its length.
        const qsizetype j = measurer.FirstPrefixOver(QStringView(t).mid(s), limitPx, 1.0);
        if (j == 0)
            break; // the rest fits
        const qsizetype crossing = s + j - 1;
        // next: the first character of the next line. The crossing character
        // stays on this line unless it is an opening bracket (never the only
        // character of a line, so a bracket wider than the room cannot loop).
        qsizetype next = crossing + 1;
        if (ForbiddenAtLineEnd(t[crossing]) && crossing > s)
            next = crossing;
        if (next < n && ForbiddenAtLineStart(t[next]))
            ++next;
        // A character outside the basic plane is never cut in two.
        if (next < n && t[next].isLowSurrogate() && t[next - 1].isHighSurrogate())
            ++next;
        if (next >= n)
            break; // nothing left for another line
        result += QStringView(t).mid(copied, next - copied);
        result += kBreakMark;
        copied = next;
        s = next;
    }
    result += QStringView(t).mid(copied);
    return result;
}

} // namespace tokki::print::tsukikage
