/*
 * Measures text as a running sum of advances, each taken from Qt once and then kept in a cache for
 * its font and size. SetFont must come first, since until then widths come out as 0. Advance
 * decides what each UTF-16 unit contributes, and Width, PrefixWidths and FirstPrefixOver add up
 * its results. The PrefixMeasurer versions bypass the cached advances and measure whole strings,
 * in the same font and on the same one-pixel image, which exists only to carry the resolution.
 */
#include "platform/textmeasurer.h"

#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tokki::platform {

double ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

TextMeasurer::TextMeasurer(double pixelsPerInch)
    : dpi_(pixelsPerInch > 0 ? pixelsPerInch : ScreenPixelsPerInch()),
      device_(1, 1, QImage::Format_ARGB32) {
    // QImage keeps its resolution in whole dots per metre, so 96 per inch becomes 3779.53 and is
    // stored as 3780; dpi_ keeps the unrounded value.
    const int dotsPerMeter = qRound(dpi_ / 0.0254);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

TextMeasurer::~TextMeasurer() = default;

void TextMeasurer::SetFont(const QString& name, int pointSize) {
    // Without the test of current_, a first call with an empty name and size 0 would match the
    // initial fields and leave no cache chosen.
    if (current_ && name == fontName_ && pointSize == fontSize_)
        return;
    fontName_ = name;
    fontSize_ = pointSize;
    // The map owns the caches through pointers and drops none, so current_ stays valid as fonts
    // are added, and going back to an earlier font reuses its advances.
    auto& slot = caches_[{name, pointSize}];
    if (!slot) {
        slot = std::make_unique<FontCache>();
        slot->font = MakeFont(name, pointSize);
        // One entry for each possible UTF-16 unit lets CharWidth index without a bounds check, at
        // 512 KB per font and size.
        slot->advances.assign(0x10000, -1.0);
    }
    current_ = slot.get();
}

double TextMeasurer::MeasureString(QStringView text) const {
    if (!current_)
        return 0;
    return QFontMetricsF(current_->font, &device_).horizontalAdvance(text.toString());
}

double TextMeasurer::CharWidth(QChar c) {
    if (!current_)
        return 0;
    double& advance = current_->advances[c.unicode()];
    if (advance < 0)
        advance = QFontMetricsF(current_->font, &device_).horizontalAdvance(c);
    return advance;
}

double TextMeasurer::PairWidth(char32_t codePoint) {
    if (!current_)
        return 0;
    auto found = current_->pairAdvances.find(codePoint);
    if (found != current_->pairAdvances.end())
        return found->second;
    const double advance =
        QFontMetricsF(current_->font, &device_).horizontalAdvance(QString::fromUcs4(&codePoint, 1));
    current_->pairAdvances.emplace(codePoint, advance);
    return advance;
}

double TextMeasurer::Advance(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 0; // the pair's width lands on its second half
    // With "A" 8 wide and a pair 16 wide after it, the prefixes measure 0, 8, 8 and 24. A
    // surrogate without its partner falls through to CharWidth.
    if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
        return PairWidth(QChar::surrogateToUcs4(text[i - 1], c));
    return CharWidth(c);
}

double TextMeasurer::Width(QStringView text) {
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        width += Advance(text, i);
    return width;
}

void TextMeasurer::PrefixWidths(QStringView text, std::vector<double>& out) {
    out.resize(text.size() + 1);
    out[0] = 0;
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        width += Advance(text, i);
        out[i + 1] = width;
    }
}

qsizetype TextMeasurer::FirstPrefixOver(QStringView text, double limit, double pixelsPerUnit) {
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        width += Advance(text, i);
        // The limit itself still fits: advances of 10 with 4 pixels per unit and a limit of 5 give
        // 2.5, 5 and 7.5, so the result is 3.
        if (width / pixelsPerUnit > limit)
            return i + 1;
    }
    return 0;
}

namespace {

// A prefix that would end between the two halves of a pair ends before it.
qsizetype WholeCharacters(QStringView text, qsizetype count) {
    // The whole text is returned as it is, because text[count] would lie past its end.
    if (count > 0 && count < text.size() && text[count - 1].isHighSurrogate() &&
        text[count].isLowSurrogate())
        return count - 1;
    return count;
}

} // namespace

qsizetype PrefixMeasurer::FirstPrefixOver(QStringView text, double limit, double pixelsPerUnit) {
    for (qsizetype i = 1; i <= text.size(); ++i)
        if (MeasureString(text.left(WholeCharacters(text, i))) / pixelsPerUnit > limit)
            return i;
    return 0;
}

void PrefixMeasurer::PrefixWidths(QStringView text, std::vector<double>& out) {
    out.resize(text.size() + 1);
    out[0] = 0;
    for (qsizetype i = 1; i <= text.size(); ++i)
        out[i] = MeasureString(text.left(WholeCharacters(text, i)));
}

} // namespace tokki::platform
