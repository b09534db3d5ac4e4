#pragma once
// Records and helpers for the tests of the 月影市 form: data file lines, a
// layout on the real IPA fonts at the screen's 96 pixels per inch, and the
// calls of a recording canvas in mm.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/drawtarget.h"
#include "print/common/printdata.h"
#include "print/tsukikage/tsukikagedata.h"
#include "print/tsukikage/tsukikagesheet.h"
#include "printfixtures.h"
#include "testing/recordingcanvas.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tokki::test::tsukikage {

inline constexpr double kScreenDpi = 96;
inline constexpr double kScreenPxPerMm = kScreenDpi / 25.4;

// The record of the tests, surveyed on 1 May 2019.
inline const SurveyFileLines kRecord{.date = QStringLiteral("20190501")};
// Data file lines as the 月影市 form reads them.
inline print::PrintData ParseTsukikageLines(const QStringList& fileLines) {
    return print::ParsePrintData(fileLines, print::kReadingTsukikage);
}
// n times the kanji "漢": every character of it equally wide.
QString Kanji(int n);

struct Layout {
    platform::TextMeasurer measurer{kScreenDpi};
    print::tsukikage::TsukikageSheet layout{measurer};
    int Prepare(const QStringList& fileLines, const QStringList& generalSituation = {});
};

print::DrawTarget Preview();
// A printer at 600 dpi whose printable area starts physicalX, physicalY mm
// from the sheet's corner.
print::DrawTarget Printer(double physicalX = 0, double physicalY = 0);

// A call of the canvas with its positions in mm of the target.
struct Drawn {
    platform::RecordingCanvas::Call call;
    double x = 0, y = 0, x2 = 0, y2 = 0;
};
std::vector<Drawn> Calls(const platform::RecordingCanvas& canvas, const print::DrawTarget& target,
                         platform::RecordingCanvas::Kind kind);
// Texts drawn a character at a time on one y joined into rows, in order.
struct Row {
    QString text;
    double x = 0; // the first character's
    double y = 0;
};
std::vector<Row> Rows(const platform::RecordingCanvas& canvas, const print::DrawTarget& target);
const Row* FindRow(const std::vector<Row>& rows, const QString& text);

} // namespace tokki::test::tsukikage
