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
    const int dotsPerMeter = qRound(dpi_ / 0.0254);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

TextMeasurer::~TextMeasurer() = default;

void TextMeasurer::SetFont(const QString& name, int pointSize) {
    if (current_ && name == fontName_ && pointSize == fontSize_)
        return;
    fontName_ = name;
    fontSize_ = pointSize;
    auto& slot = caches_[{name, pointSize}];
    if (!slot) {
        slot = std::make_unique<FontCache>();
        slot->font = MakeFont(name, pointSize);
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

double TextMeasurer::Width(QStringView text) {
    double width = 0;
    for (QChar c : text)
        width += CharWidth(c);
    return width;
}

void TextMeasurer::PrefixWidths(QStringView text, std::vector<double>& out) {
    out.resize(text.size() + 1);
    out[0] = 0;
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        width += CharWidth(text[i]);
        out[i + 1] = width;
    }
}

qsizetype TextMeasurer::FirstPrefixOver(QStringView text, double limit, double pixelsPerUnit) {
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        width += CharWidth(text[i]);
        if (width / pixelsPerUnit > limit)
            return i + 1;
    }
    return 0;
}

qsizetype PrefixMeasurer::FirstPrefixOver(QStringView text, double limit, double pixelsPerUnit) {
    for (qsizetype i = 1; i <= text.size(); ++i)
        if (MeasureString(text.left(i)) / pixelsPerUnit > limit)
            return i;
    return 0;
}

void PrefixMeasurer::PrefixWidths(QStringView text, std::vector<double>& out) {
    out.resize(text.size() + 1);
    out[0] = 0;
    for (qsizetype i = 1; i <= text.size(); ++i)
        out[i] = MeasureString(text.left(i));
}

} // namespace tokki::platform
