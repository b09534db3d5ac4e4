#include "print/tsukikage/kinsoku.h"

#include "base/basehelpers.h"
#include "print/common/devicecoords.h"
#include "print/common/printdata.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tokki::print {
namespace {

double RoundedPx(double mm, double pxPerMm) {
    return RoundHalfEven(mm * pxPerMm);
}

} // namespace

bool IsLineStartForbidden(QChar c) {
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

bool IsLineEndForbidden(QChar c) {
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

// Limit in mm from the prefix widths (pixels) of the text: the room less the
// average width of the characters that first cross it.
double LineLimitMm(const std::vector<double>& widths, double left, double right, double pxPerMm) {
    const qsizetype n = static_cast<qsizetype>(widths.size()) - 1;
    const double roomPx = RoundedPx(right - left, pxPerMm);
    // i: the count of leading characters that first crosses the room, or
    // the length + 1 when the whole text fits.
    qsizetype i = n + 1;
    for (qsizetype k = 1; k <= n; ++k) {
        if (widths[k] > roomPx) {
            i = k;
            break;
        }
    }
    const double width = widths[std::min(i, n)];
    const double average = i > 3 ? width / pxPerMm / static_cast<double>(i - 1) : 8.0;
    return right - left - average;
}

} // namespace

double KinsokuLineLimitMm(QStringView text, const QString& fontName, int fontSize, double left,
                          double right, platform::TextMeasurer& measurer) {
    measurer.SetFont(fontName, fontSize);
    std::vector<double> widths;
    measurer.PrefixWidths(text, widths);
    return LineLimitMm(widths, left, right, measurer.PixelsPerInch() / 25.4);
}

QString KinsokuBreak(const QString& text, const QString& fontName, int fontSize, double left,
                     double right, platform::TextMeasurer& measurer) {
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return t;
    // Every width below is a difference of these: the text is measured once.
    measurer.SetFont(fontName, fontSize);
    std::vector<double> widths;
    measurer.PrefixWidths(t, widths);
    const double pxPerMm = measurer.PixelsPerInch() / 25.4;
    const double limitPx = RoundedPx(LineLimitMm(widths, left, right, pxPerMm), pxPerMm);
    const qsizetype n = t.size();

    QString result;
    result.reserve(n + n / 16 + 1);
    qsizetype copied = 0;
    const qsizetype tau = t.indexOf(kTau);
    qsizetype s = tau < 0 ? 0 : tau + 1; // the label is not measured
    qsizetype k = s;
    while (s < n) {
        // The first character whose line from s is wider than the limit.
        while (k < n && widths[k + 1] - widths[s] <= limitPx)
            ++k;
        if (k >= n)
            break; // the rest fits
        const qsizetype crossing = k;
        // next: the first character of the next line. The crossing character
        // stays on this line unless it is an opening bracket (never the only
        // character of a line, so a bracket wider than the room cannot loop).
        qsizetype next = crossing + 1;
        if (IsLineEndForbidden(t[crossing]) && crossing > s)
            next = crossing;
        if (next < n && IsLineStartForbidden(t[next]))
            ++next;
        // A character outside the basic plane is never cut in two.
        if (next < n && t[next].isLowSurrogate() && t[next - 1].isHighSurrogate())
            ++next;
        if (next >= n)
            break; // nothing left for another line
        result += QStringView(t).mid(copied, next - copied);
        result += kKappa;
        copied = next;
        s = next;
        k = std::max(k, s);
    }
    result += QStringView(t).mid(copied);
    return result;
}

} // namespace tokki::print
