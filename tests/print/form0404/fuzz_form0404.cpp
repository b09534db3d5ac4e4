// Form 0404 on any data file: reading into the seven group texts, the
// joining of repeated items, the layout at any font size from 1 to 30
// points, the pages and their drawing. No character of a group's text may
// be lost in the layout: the lines hold every character but the break marks.

#include "base/surveydata.h"
#include "fuzz/drawpages.h"
#include "fuzz/fuzzsupport.h"
#include "platform/canvas.h"
#include "platform/textfile.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/form0404/form0404sheet.h"
#include "testing/recordingcanvas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    if (size == 0)
        return 0;
    const int fontSize = 1 + data[0] % 30;
    const QStringList lines = fuzz::DecodeLines(data + 1, size - 1);

    static platform::TextMeasurer measurer(96);
    print::form0404::Form0404Sheet layout(measurer, 96 / 25.4);
    layout.SetNotesFont(print::form0404::DefaultNotesFont0404(), fontSize);
    layout.NoLeadingZeros = (data[0] & 0x80) != 0;
    layout.ReadRecord(ParseSurveyFile(lines));
    const int pages = layout.LayOutBoxes();
    if (pages < 1)
        __builtin_trap();
    for (int g = 1; g <= print::form0404::kGroupBoxes; ++g) {
        const print::RBoxAry& box = layout.Boxes[g];
        qsizetype laidOut = 0;
        for (const QString& line : box.LineData)
            laidOut += line.size();
        if (laidOut + box.StrData.count(print::kBreakMark) != box.StrData.size())
            __builtin_trap();
    }
    fuzz::DrawEveryPage(layout, pages, true);
    return 0;
}
