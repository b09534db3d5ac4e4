#pragma once
// The page of the 月影市 form: the header line, on the first page the framed
// general situation, the title, and the running list of the seven groups
// with their notes, each note line spread towards the right limit and
// underlined. Plain code on a measurer and a canvas, so that tests can read
// every position; every position is in mm from the sheet's top-left corner.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/devicecoords.h"
#include "print/common/drawtarget.h"
#include "print/common/printdata.h"
#include "print/tsukikage/tsukikagedata.h"
#include "print/tsukikage/tsukikagesettings.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tokki::print::tsukikage {

// The survey date as the header prints it: "令和01年5月1日" (era, two-digit
// era year, month and day without leading zeros); the date as written when
// it is no date of an era.
QString TsukikageSurveyDate(const PrintData& data);

// The group's title and its item list, one text a line.
QString KomokuTitle(int group);
QStringList KomokuItemLines(int group);

// The general situation on the pages it takes: lines first to first + count
// - 1 of the block, the introduction above it (first page), and whether the
// title and the list follow it on the page, with the list's room.
struct GeneralSituationPage {
    int first = 0;
    int count = 0;
    bool introduction = false;
    bool title = true;
    double listRoomMm = 0;
};
// Everything on the first page when the first page's room stays positive
// (as the form has it); otherwise as many lines as fit above the footer on
// each page, and the title and the list after the last part.
std::vector<GeneralSituationPage> PlanGeneralSituation(int lines, double pitchMm);

// The notes' line pitch and label column for a notes font size: 5.3 mm and
// 10 mm up to 10 points, and growing with the font above, so that a larger
// font neither reaches the rule under its line nor runs its item label
// into the text.
double NoteLinePitchMm(int fontSize);
double NoteLabelColumnMm(int fontSize);

class TsukikageSheet {
  public:
    explicit TsukikageSheet(platform::TextMeasurer& measurer);

    TsukikageSettings Settings;
    PrintData Data;
    QStringList Notes; // the laid-out note lines, the label mark starting continuations
    QStringList GeneralSituationLines; // the laid-out general-situation lines
    QStringList PageLines;             // the page list (pagelist.h)
    double GaiPitchMm = 0;             // line pitch of the general situation
    double GaiHeightMm = 0;
    double FirstPageRoomMm = 0;
    std::vector<GeneralSituationPage> GaiPages;
    int PageCount = 1;

    // The whole preparation from what was read: breaking, grouping, the
    // general situation, heights and pages. Returns the page count.
    int Prepare(const PrintData& data, const QStringList& generalSituation);

    // Page `page` from 1; a page the list does not have shows the header,
    // the title and the footer.
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target);
    // One line, each character alone, spread towards the right limit by at
    // most 10 %, in the font last set. labelColumn, right and x0 in mm.
    void DrawSpreadLine(const QString& line, platform::Canvas& canvas, const DrawTarget& target,
                        double labelColumn, double right, double y, double x0);
    void DrawKomokuHeading(int group, double y, platform::Canvas& canvas, const DrawTarget& target);

  private:
    void UseFont(platform::Canvas& canvas, const QString& name, int size, bool bold = false);
    DeviceCoords Coords(const DrawTarget& target) const;
    int X(double mm, const DrawTarget& target) const;
    int Y(double mm, const DrawTarget& target) const;
    void HeaderText(platform::Canvas& canvas, const DrawTarget& target, const QString& text,
                    int size, double x, double y, bool underline);

    platform::TextMeasurer& measurer_;
    QString fontName_;
    int fontSize_ = 10;
    std::vector<double> widths_;
    std::vector<int> xs_;
};

} // namespace tokki::print::tsukikage
