#pragma once
// Form 0404: seven group boxes of four ruled lines each, the item numbers and
// the header numbers printed as digit images in their cells. This is the
// form without its window: the boxes, the survey data file's notes as one
// running text per group, the layout into lines and pages, and the drawing of a page on any canvas.
// Widths are measured with the measurer given, at the screen's resolution, also when a page is
// drawn for the printer.

#include "base/surveydata.h"
#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/devicecoords.h"
#include "print/common/drawtarget.h"
#include "print/common/textbox.h"

#include <QString>
#include <QStringList>

namespace tokki::print::form0404 {

inline constexpr int kGroupBoxes = 7;

QString DefaultNotesFont0404(); // "ＭＳ Ｐゴシック"

class Form0404Sheet {
  public:
    explicit Form0404Sheet(platform::TextMeasurer& measurer, double screenPxPerMmX = 96 / 25.4);

    // Box g holds the notes of group g.
    BoxAry Boxes;

    // The header values as read: the municipal code (the insurer number
    // without its check digit), the insured number and the survey date as
    // yyyymmdd. Empty until read.
    QString MunicipalCode;
    QString InsuredNumber;
    QString SurveyDate;

    // Settings read by the drawing.
    int FrameWidth = 5;           // pen width of frames and cells on paper
    bool PageNumberSwitch = true; // the page label beside the form number
    bool NoLeadingZeros = false;  // leading zeros of the insured number blank

    int PageCount = 1;

    // The seven boxes in their places, empty, in the default notes font.
    void SetupBoxes();
    // The notes font of every box (the name cut to 31 bytes of CP932).
    void SetNotesFont(const QString& name, int pointSize);

    // The survey data file as read, from scratch (header values and texts
    // emptied first): the header values, and every note appended to its
    // group's text with its item mark and a break mark, by the form's row of
    // the reading table (kReading0404): a note of an item continues the
    // note of that item right before it in its group, without a break.
    // False when the record could not be read whole; what could be read
    // has been read all the same.
    bool ReadRecord(const ParsedSurveyFile& record);

    // Breaks every group's text into lines in the boxes' font; the page
    // count is what the longest group needs, at least 1.
    int LayOutBoxes();

    // Draws page `page` (from 1). A page the layout does not reach shows the
    // empty form with the header values.
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target);

    // The measurer of the layout and of the drawing: the preview's, at the
    // screen's resolution.
    void UseMeasurer(platform::TextMeasurer& measurer, double screenPxPerMmX) {
        measurer_ = &measurer;
        screenPxPerMmX_ = screenPxPerMmX;
    }
    platform::TextMeasurer& measurer() { return *measurer_; }

  private:
    void DrawBoxLines(int page, int box, platform::Canvas& canvas, const DeviceCoords& coords,
                      double screenPxPerMmX);

    platform::TextMeasurer* measurer_;
    double screenPxPerMmX_;
};

// The cells and boxes of the sheet, drawn with the pen in force; x and y in
// mm of the top-left corner.
void DrawCellRow(platform::Canvas& canvas, const DeviceCoords& coords, int n, double x, double y);
void DrawCellColumn(platform::Canvas& canvas, const DeviceCoords& coords, int n, double x,
                    double y);
// The frame, then three doubled dotted rules 1 pixel wide; the pen is put
// back as it was (width `frameWidth`, solid).
void DrawNotesBox(platform::Canvas& canvas, const DeviceCoords& coords, double x, double y,
                  int frameWidth);

} // namespace tokki::print::form0404
