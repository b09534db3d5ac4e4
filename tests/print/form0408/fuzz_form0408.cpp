// Form 0408 on any data file: the reading into the header boxes and the
// notes box, the group borders set and taken out again, the layout at any
// font size from 1 to 30 points, the pages and their drawing. The notes
// laid out again after the switch between groups is turned must be the
// notes a sheet prepared with the switch already so lays out.

#include "base/surveydata.h"
#include "fuzz/drawpages.h"
#include "fuzz/fuzzsupport.h"
#include "platform/textmeasurer.h"
#include "print/form0408/form0408sheet.h"
#include "testing/recordingcanvas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    using print::form0408::Form0408Sheet;
    if (size == 0)
        return 0;
    const int fontSize = 1 + data[0] % 30;
    const bool groupGap = (data[0] & 0x80) != 0;
    const QStringList lines = fuzz::DecodeLines(data + 1, size - 1);

    static platform::TextMeasurer measurer(96);
    const auto prepared = [&](bool gap) {
        auto sheet = std::make_unique<Form0408Sheet>(measurer, 96 / 25.4);
        sheet->settings.sw5 = gap;
        sheet->NotesBox().FontSize = fontSize;
        const bool read = sheet->PrepareContents(ParseSurveyFile(lines));
        return std::make_pair(std::move(sheet), read);
    };
    auto [sheet, read] = prepared(groupGap);
    const int pages = sheet->CountPages();
    if (pages < 1)
        __builtin_trap();
    if (read) {
        auto [turned, turnedRead] = prepared(!groupGap);
        if (!turnedRead)
            __builtin_trap();
        turned->settings.sw5 = groupGap;
        turned->LayOutNotesAgain();
        if (turned->NotesBox().LineData != sheet->NotesBox().LineData ||
            turned->CountPages() != pages)
            __builtin_trap();
    }
    fuzz::DrawEveryPage(*sheet, pages, true);
    return 0;
}
