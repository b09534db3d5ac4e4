#pragma once
// Text widths in the pixels of a device of a given resolution (the screen's
// by default), in a font named as the system names it. Each distinct
// character is measured once per font and size and its advance kept, so the
// width of any prefix of a text is a sum and laying out a text costs time in
// proportion to its length. Kerning is off, so the sums equal the widths of
// whole strings.

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringView>

#include <map>
#include <memory>
#include <vector>

namespace tokki::platform {

// The logical pixels per inch of the primary screen (96 without one).
double ScreenPixelsPerInch();

class TextMeasurer {
  public:
    // pixelsPerInch 0 means the screen's.
    explicit TextMeasurer(double pixelsPerInch = 0);
    virtual ~TextMeasurer();

    double PixelsPerInch() const { return dpi_; }
    void SetFont(const QString& name, int pointSize);
    const QString& FontName() const { return fontName_; }
    int FontSize() const { return fontSize_; }

    virtual double Width(QStringView text);
    double CharWidth(QChar c);
    // The width of a character outside the basic plane, measured whole.
    double PairWidth(char32_t codePoint);
    // What code unit i adds to the width of the text: a pair's whole width
    // on its second half and nothing on its first, so that no prefix ends
    // inside a pair with half a character's width.
    double Advance(QStringView text, qsizetype i);
    // out[i] := the width of the first i characters, i from 0 to the length.
    virtual void PrefixWidths(QStringView text, std::vector<double>& out);
    // The smallest count i of leading characters whose width in units
    // (pixels / pixelsPerUnit) is greater than limit; 0 when none is.
    virtual qsizetype FirstPrefixOver(QStringView text, double limit, double pixelsPerUnit);

  protected:
    // The width of the whole text, shaped and measured as one string.
    double MeasureString(QStringView text) const;

  private:
    struct FontCache {
        QFont font;
        std::vector<double> advances;            // per UTF-16 code unit, negative until measured
        std::map<char32_t, double> pairAdvances; // characters outside the basic plane
    };

    double dpi_;
    QImage device_;
    QString fontName_;
    int fontSize_ = 0;
    std::map<std::pair<QString, int>, std::unique_ptr<FontCache>> caches_;
    FontCache* current_ = nullptr;
};

// Measures every prefix anew, as a string; the slow reference against which
// the per-character sums are checked and benchmarked.
class PrefixMeasurer : public TextMeasurer {
  public:
    using TextMeasurer::TextMeasurer;
    double Width(QStringView text) override { return MeasureString(text); }
    void PrefixWidths(QStringView text, std::vector<double>& out) override;
    qsizetype FirstPrefixOver(QStringView text, double limit, double pixelsPerUnit) override;
};

} // namespace tokki::platform
