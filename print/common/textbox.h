#pragma once
// The text box record of the print forms: a rectangle on the page with its
// margins, label column, font and laid-out lines. Lengths are millimetres
// from the top-left corner of the drawing surface.

#include "platform/canvas.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tokki::print {

struct RBoxAry {
    double Top = 0;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
    double TabLength = 0; // the label column, from the text start
    double TopMargin = 0;
    double LeftMargin = 0;
    double RightMargin = 0;
    double BottomMargin = 0;
    int FontSize = 10; // points
    QString FontName;  // at most 31 bytes of CP932 (see CutFontName)
    int Lines = 1;
    bool AllPrint = false;
    QString StrData;
    QStringList LineData; // the laid-out entries, in page order
    platform::FontStyles FontStyles;
    bool Kintou = false;

    // Right − Left − RightMargin − LeftMargin.
    double AvailableWidth() const { return Right - Left - RightMargin - LeftMargin; }
};

// The boxes of a form, numbered from 1 as the forms number them.
class BoxAry {
  public:
    int Count() const { return static_cast<int>(boxes_.size()); }
    RBoxAry& operator[](int n) { return boxes_.at(static_cast<size_t>(n - 1)); }
    const RBoxAry& operator[](int n) const { return boxes_.at(static_cast<size_t>(n - 1)); }
    void Resize(int count) { boxes_.resize(static_cast<size_t>(count)); }

  private:
    std::vector<RBoxAry> boxes_;
};

// Every box to its starting state: lengths 0, 10 points of
// "ＭＳ　Ｐゴシック", one line, no switches, an empty line list.
void InitBoxes(BoxAry& boxes, int count);

// A font name as a box keeps it: at most 31 bytes in CP932, cut at a
// character boundary so that no half character is left at the end.
QString CutFontName(const QString& name);

} // namespace tokki::print
