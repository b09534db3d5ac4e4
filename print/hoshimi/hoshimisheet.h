#pragma once
// The page of the 星見市 form: fourteen text boxes (title, survey date, the
// general situation, the notes, ...), the insured number in stroke digits,
// the QR code, the entry example strip, the frames and the registration
// squares. Plain code on a measurer and a canvas, so that tests can read
// every position; the preview window and the settings dialog only call it.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/common/devicecoords.h"
#include "print/common/drawtarget.h"
#include "print/common/textbox.h"
#include "print/hoshimi/hoshimisettings.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tokki::print::hoshimi {

inline constexpr int kHoshimiBoxCount = 14;
// The boxes that the program fills again after the first preparation.
inline constexpr int kGeneralSituationBox = 2;
inline constexpr int kNotesBox = 3;
inline constexpr int kSurveyDateBox = 10;

// "[改行]　": the break that the group spacing appends to a group's last note.
QString GroupBorderMark();
// With sw5 on: "[改行]　" after the last line of every group but the last
// (once; a line that already ends with it is left alone). Lines from the
// second on are item lines; the group is their characters 19 and 20.
void MarkGroupBorders(QStringList& dataLines);
// Removes every "[改行]　" from the lines, typed ones as well.
void UnmarkGroupBorders(QStringList& dataLines);

// An item line as a note of box 3: "( g - i )　" + the label mark + the
// text after the line's 26th character, group and item without leading
// zeros. False when
// the group or the item is not a number.
bool ItemNote(const QString& line, QString* note);

// The header's characters 27 to 34 as a date; invalid when they are not one.
QDate HeaderSurveyDate(const QString& header);
// "令和 2年 4月 1日", or with the era year's leading zero "令和 02年 4月 1日";
// from 2019/05/01 to 2019/12/31 "令和元年 5月 1日" either way. Empty for an
// invalid date or one before the first era.
QString FormatSurveyDate(const QDate& date, bool eraYearLeadingZero);

// How far a line's characters are raised, in device pixels, for a font of
// `points` whose height on the device is `heightPx`.
int BaselineRaise(int points, int heightPx);

// The form's pictures by their resource names: "imgQRCord" (581 × 577,
// monochrome) and "imgRei" (577 × 42); a null image for any other name.
QImage HoshimiImage(const QString& name);

// What the reading of the survey data file found.
struct HoshimiReadResult {
    bool failed = false; // a date or a number could not be read
};

class HoshimiSheet {
  public:
    HoshimiSheet(platform::TextMeasurer& measurer, double screenPxPerMmX);

    BoxAry Boxes;
    HoshimiSettings Settings;
    // The lines of the survey data file: repeated items joined at the
    // preparation, group border marks as sw5 last left them.
    QStringList DataLines;
    QString InsuredNumber; // header characters 8 to 17
    QDate SurveyDate;      // invalid when the header holds none

    // InitBoxes and the form's boxes; the settings then replace the fonts
    // of boxes 2 and 3, box 2's lines and box 3's label column.
    void SetupBoxes();
    // Every width is measured with this measurer, in the screen's pixels.
    void UseMeasurer(platform::TextMeasurer& measurer, double screenPxPerMmX) {
        measurer_ = &measurer;
        screenPxPerMmX_ = screenPxPerMmX;
    }
    // Empties every box's lines (the boxes' places and fonts stay).
    void ClearLines();

    // The first preparation: the fixed texts, the header (insured number,
    // survey date into box 10) and the notes into box 3. The reading stops
    // at a header date or an item number that cannot be read; what was laid
    // out before stays.
    HoshimiReadResult PrepareContents(const QStringList& fileLines);
    // Box 2 anew from the lines of the general situation: one line per
    // line, long lines broken, empty lines leaving nothing.
    void SetGeneralSituation(const QStringList& lines);
    // After the settings: box 3 anew from DataLines with the group spacing
    // in force, box 10 with the era year's leading zero, box 2 anew.
    void RebuildAfterSettings(const QStringList& generalSituation);

    // The size a box's text is broken and drawn in: its font size, or the
    // largest smaller one whose characters stay inside their rows (the
    // general situation's frame, the notes' rules) at the box's pitch.
    int DrawnFontSize(int box) const;
    // The distance between two lines of a box, in mm. The general
    // situation's lines share the frame below its top margin, so that the
    // last one ends inside the frame.
    double LinePitch(int box) const;

    // The pages the boxes fill: the most over the boxes of their lines
    // divided by their lines per page, rounded up; at least 1.
    int CountPages() const;

    // Draws page `page` (from 1); a page beyond the layout shows the boxes
    // that repeat on every page and the fixed drawing.
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target);

  private:
    void AddBoxText(int box, const QString& text);
    // Box 3 anew from DataLines; false when an item line could not be read.
    bool LayOutNotes();
    void DrawBox(int box, int page, platform::Canvas& canvas, const DrawTarget& target,
                 const DeviceCoords& coords);
    void DrawFixed(platform::Canvas& canvas, const DrawTarget& target, const DeviceCoords& coords);

    platform::TextMeasurer* measurer_;
    double screenPxPerMmX_;
};

} // namespace tokki::print::hoshimi
