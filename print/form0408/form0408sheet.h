#pragma once
// Form 0408: an A4 sheet with a header of digit cells (municipal code,
// insured number, survey date), the item lists of the seven groups, and one
// ruled notes box of 29 lines through which the notes of all groups run in
// file order. Plain code on a measurer and a canvas: the boxes, the reading
// of the survey data file into them, and the drawing of a page.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/common/devicecoords.h"
#include "print/common/drawtarget.h"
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

// Appended to the last item line of a group when the groups are kept apart
// by an empty line: "[改行]" and a half-width blank.
QString BlankLineMarker();

// An empty line between groups: the marker at the end of every line after
// which the group changes, never twice, never after the last group.
void MarkGroupBorders(QStringList& dataLines);
// Every marker out of the lines, one the user typed included.
void UnmarkGroupBorders(QStringList& dataLines);

// The note of an item line: group + "-" + item, the label mark, and the
// text from character 27 on, at most 2000 characters of it (a surrogate
// pair counts as one and is never cut in half; a blank-line
// marker at its end is kept whatever the length). False when the group or
// the item is not a number.
bool NoteOfLine(const QString& line, QString* note);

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
    // The lines of the survey data file, merged and marked.
    QStringList DataLines;
    int PageCount = 1;

    RBoxAry& NotesBox() { return Boxes[kNotesBox]; }
    const RBoxAry& NotesBox() const { return Boxes[kNotesBox]; }
    double LinePitch(int box) const;

    // InitBoxes and the seven boxes of the form.
    void SetupBoxes();
    // Widths are measured with this measurer (the screen's), converted
    // with the screen's pixels per mm, on the preview and on paper alike.
    void UseMeasurer(platform::TextMeasurer& measurer, double screenPxPerMmX);

    // Reads the lines of the data file (fileRead false: the file could not
    // be read) into the header boxes and the notes box and counts the
    // pages. False when the file could not be read, was empty, or a line
    // had no group or item number; what was laid out before stays.
    bool PrepareContents(const QStringList& fileLines, bool fileRead);
    // The notes box again from DataLines, after the settings have changed:
    // the markers set or removed by sw5, the notes laid out in the notes
    // font now set, the pages counted. The header boxes stay.
    void LayOutNotesAgain();
    // The most pages any box needs.
    int CountPages() const;

    // The digits of a header box: its lines joined, without blanks at the ends.
    QString HeaderValue(int box) const;

    // Page `page` (from 1) on the canvas of the target, with the
    // calibration and the switches in force.
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target);

  private:
    // The notes of DataLines from the second line on; false at a line
    // without group or item number, where the adding stops.
    bool AddNotes();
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
