// stdprint on any data file: reading, the layout of the notes box at any
// font size from 6 to 30 points, the pages and their drawing.

#include "fuzz/fuzzsupport.h"
#include "platform/canvas.h"
#include "platform/textfile.h"
#include "platform/textmeasurer.h"
#include "print/common/printdata.h"
#include "print/standard/standardsheet.h"
#include "testing/recordingcanvas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    if (size == 0)
        return 0;
    const int fontSize = 6 + data[0] % 25;
    const print::PrintData record = print::ParsePrintData(fuzz::DecodeLines(data + 1, size - 1));

    static platform::TextMeasurer measurer(96);
    print::standard::StandardSheet layout(measurer, 96 / 25.4);
    layout.SetupBoxes();
    layout.NotesBox().FontSize = fontSize;
    layout.EraDate = (data[0] & 0x80) != 0;
    const int pages = layout.Layout(record);
    if (pages < 1)
        __builtin_trap();
    // Every page, and one past the last (an empty sheet).
    for (int page = 1; page <= pages + 1; ++page) {
        platform::RecordingCanvas canvas(600);
        layout.DrawPage(page, canvas, {600 / 25.4, 600 / 25.4});
    }
    return 0;
}
