#pragma once
// The page of the standard form: the header line, the title, and the seven
// groups with their headings, item rows and notes on dotted rules. Plain
// code on a measurer and a canvas, so tests can read every position.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/printdata.h"
#include "print/common/textbox.h"
#include "print/standard/noteslayout.h"

#include <QString>
#include <QStringList>

namespace tokki::print::standard {

// The group's heading and its item rows (1 to 3 rows).
QString GroupHeading(int group);
QStringList GroupItemRows(int group);
QString NoNotesText(); // "　　記述なし"

// "調査日 " and the survey date: "2013年05月21日　", or with the era
// switch "令和01年05月01日" (the plain form when the date is not a date).
QString SurveyDateText(const PrintData& data, bool eraDate);

class StandardSheet {
  public:
    // Without a measurer until UseMeasurer gives one (before any layout).
    StandardSheet() { SetupBoxes(); }
    StandardSheet(platform::TextMeasurer& measurer, double screenPxPerMmX);

    BoxAry Boxes;
    RBoxAry& NotesBox() { return Boxes[1]; }
    const RBoxAry& NotesBox() const { return Boxes[1]; }
    PrintData Data; // the header fields; the notes go into the box
    bool EraDate = false;
    int PageCount = 1;

    // InitBoxes and the notes box of the standard form.
    void SetupBoxes();
    void SetScreenPxPerMm(double screenPxPerMmX) { screenPxPerMmX_ = screenPxPerMmX; }
    // The measurer of the layout and the drawing, in the screen's pixels.
    void UseMeasurer(platform::TextMeasurer& measurer, double screenPxPerMmX) {
        measurer_ = &measurer;
        screenPxPerMmX_ = screenPxPerMmX;
    }

    // Empties the box and lays out the data's notes: the hanging indent,
    // every note, the group marks and the page breaks; the page count.
    int Layout(const PrintData& data);
    // "M" + n + "YES" in front of group n's first note, "M" + n + "NO" for a
    // group without notes, in front of the next group that has notes or at
    // the end.
    void InsertGroupMarks();

    void DrawPage(int page, platform::Canvas& canvas, const SheetPixels& at);
    void DrawGroupHeading(int group, bool hasNotes, platform::Canvas& canvas, double y, double x,
                          const SheetPixels& at);
    // Only the survey date of the header, on a white ground (the era switch
    // shows at once in the preview).
    void DrawSurveyDate(platform::Canvas& canvas, const SheetPixels& at);

  private:
    platform::TextMeasurer* measurer_ = nullptr;
    double screenPxPerMmX_ = 96 / 25.4;
    PlacedLine scratch_;
};

} // namespace tokki::print::standard
