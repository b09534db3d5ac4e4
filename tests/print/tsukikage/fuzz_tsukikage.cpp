// The form of 月影市 on any survey data file and general situation: random
// item lines (numbers or not in the group and item columns), random text with
// the marks and the forbidden characters made likely, font sizes 6 to 40
// points. Reading, breaking, grouping and paging must end, every note
// character must come back in the laid-out lines in order, and every page
// must draw.

#include "base/basehelpers.h"
#include "fuzz/drawpages.h"
#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/drawtarget.h"
#include "print/common/printdata.h"
#include "print/tsukikage/kinsoku.h"
#include "print/tsukikage/tsukikagedata.h"
#include "print/tsukikage/tsukikagesheet.h"
#include "testing/recordingcanvas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    if (size < 3)
        return 0;
    static const char16_t likely[] = {u'、',
                                      u'。',
                                      u'「',
                                      u'」',
                                      u'（',
                                      u'）',
                                      u'ー',
                                      u'(',
                                      u')',
                                      u'τ',
                                      u'κ',
                                      u'`',
                                      u'漢',
                                      u'あ',
                                      u' ',
                                      u'　',
                                      print::kLabelMark.unicode(),
                                      print::kBreakMark.unicode()};
    QStringList lines{QStringLiteral("999995_0000000123-0000  0020190501<@_*>000000")};
    QStringList gaikyo;
    QString text;
    bool general = false;
    for (std::size_t i = 3; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit % 29 == 0) { // a new line of the data file or the general situation
            (general ? gaikyo : lines) << text;
            text.clear();
            general = (unit & 0x100) != 0;
            if (!general)
                text = QStringLiteral("999995_0000000123-%1%2  00")
                           .arg(unit % 9, 2, 10, QLatin1Char('0'))
                           .arg((unit >> 4) % 20, 2, 10, QLatin1Char(unit & 0x200 ? 'x' : '0'));
            continue;
        }
        text.append(unit % 3 == 0 ? QChar(likely[(unit >> 2) % std::size(likely)]) : QChar(unit));
    }
    (general ? gaikyo : lines) << text;

    static platform::TextMeasurer measurer(96);
    print::tsukikage::TsukikageSheet layout(measurer);
    layout.Settings.bunFontSize = 6 + data[0] % 35;
    layout.Settings.gaiFontSize = 6 + data[1] % 35;
    layout.Settings.offsetYMm = static_cast<std::int8_t>(data[2]) / 10.0;
    const print::PrintData read = print::ParsePrintData(lines, print::kReadingTsukikage);
    const int pages = layout.Prepare(read, gaikyo);
    if (pages < 1)
        __builtin_trap();

    // The note lines are the notes, without the blanks at their ends (a
    // break mark in a note's text is taken as one; κ, τ and ` are text).
    QString expected;
    for (const QString& note : read.notes)
        expected += TrimBlanks(note).remove(print::kBreakMark);
    QString joined;
    for (const QString& line : layout.Notes) {
        QString l = line;
        if (l.startsWith(print::kLabelMark))
            l.remove(0, 1);
        joined += l;
    }
    if (joined != expected)
        __builtin_trap();

    fuzz::DrawEveryPage(layout, pages, false);
    return 0;
}
