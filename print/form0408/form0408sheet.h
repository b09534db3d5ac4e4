#pragma once
// Form 0408: an A4 sheet with a header of digit cells (municipal code,
// insured number, survey date), the item lists of the seven groups, and one
// ruled notes box of 29 lines through which the notes of all groups run in
// file order. Plain code on a measurer and a canvas: the boxes, the survey
// data file's values and notes in them, and the drawing of a page.

#include "base/surveydata.h"
#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/common/devicecoords.h"
#include "print/common/drawtarget.h"
#include "print/common/printdata.h"
#include "print/common/textbox.h"
#include "print/form0408/form0408settings.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tokki::print::form0408 {

// The boxes of the form, numbered as the form numbers them.
enum Box {
    kMunicipalCodeBox = 1,
    kInsuredNumberBox = 2,
    kSurveyYearBox = 3,
    kSurveyMonthBox = 4,
    kSurveyDayBox = 5,
    kNotesBox = 6,
    kFormNumberBox = 7, // holds "0408"; never drawn
    kBoxCount = 7,
};

// A fixed text of the sheet: its size in points and its top-left corner.
struct FixedText {
    int size;
    double x;
    double y;
    QString text;
};
// Title, header labels, group headings and item lists, in drawing order.
const std::vector<FixedText>& FixedTexts();

class Form0408Sheet {
  public:
    Form0408Sheet(platform::TextMeasurer& measurer, double screenPxPerMmX);

    BoxAry Boxes;
    Settings settings;
    // The notes of the survey data file, read by the form's row of the
    // reading table (kReading0408): each line cut to its length, then the
    // lines of one item joined.
    std::vector<PrintNote> Notes;
    int PageCount = 1;

    RBoxAry& NotesBox() { return Boxes[kNotesBox]; }
    const RBoxAry& NotesBox() const { return Boxes[kNotesBox]; }
    double LinePitch(int box) const;

    // InitBoxes and the seven boxes of the form.
    void SetupBoxes();
    // Widths are measured with this measurer (the screen's), converted
    // with the screen's pixels per mm, on the preview and on paper alike.
    void UseMeasurer(platform::TextMeasurer& measurer, double screenPxPerMmX);

    // The survey data file as read into the header boxes and the notes box,
    // and the pages counted. False when the record could not be read whole;
    // what could be read is laid out.
    bool PrepareContents(const ParsedSurveyFile& record);
    // The notes box again from Notes, after the settings have changed: an
    // empty line between groups as sw5 says, the notes laid out in the
    // notes font now set, the pages counted. The header boxes stay.
    void LayOutNotesAgain();
    // The most pages any box needs.
    int CountPages() const;

    // The digits of a header box: its lines joined, without blanks at the ends.
    QString HeaderValue(int box) const;

    // Page `page` (from 1) on the canvas of the target, with the
    // calibration and the switches in force.
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target);

  private:
    // Notes into the notes box, with the group borders when sw5 is on.
    void AddNotes();
    void DrawNotes(int page, platform::Canvas& canvas, const DeviceCoords& coords);
    void DrawCellRow(platform::Canvas& canvas, const DeviceCoords& coords, int penWidth, int n,
                     double x, double y);
    void DrawNotesBox(platform::Canvas& canvas, const DeviceCoords& coords, int penWidth, double x,
                      double y, double topMargin, double pitch);

    BoxEngine Engine() { return BoxEngine(kEngine0408, *measurer_, screenPxPerMmX_); }

    platform::TextMeasurer* measurer_;
    double screenPxPerMmX_;
};

} // namespace tokki::print::form0408
