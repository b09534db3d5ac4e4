// The 星見市 form's reading and drawing on any survey file: random header
// and item lines, the group spacing on or off, any lines of the general
// situation. The reading must stop cleanly where it cannot go on, and every
// page the layout counts must draw.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/hoshimi/hoshimisheet.h"
#include "testing/recordingcanvas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    if (size < 3)
        return 0;
    // The bytes after the first three as text, split into the file's lines
    // and, after a NUL, the general situation's.
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data + 3),
                                          static_cast<qsizetype>(size - 3));
    const qsizetype split = all.indexOf(QChar(u'\0'));
    const QStringList fileLines = all.left(split < 0 ? all.size() : split).split(QChar(u'\n'));
    const QStringList general = split < 0 ? QStringList() : all.mid(split + 1).split(QChar(u'\n'));

    static platform::TextMeasurer measurer(96);
    print::hoshimi::HoshimiSheet layout(measurer, 96 / 25.4);
    layout.SetupBoxes();
    layout.Settings.sw5 = (data[0] & 1) != 0;
    layout.Boxes[print::hoshimi::kGeneralSituationBox].Lines = 1 + data[1] % 12;
    layout.Boxes[print::hoshimi::kNotesBox].FontSize = 6 + data[2] % 20;
    layout.Boxes[print::hoshimi::kNotesBox].TabLength = (data[0] >> 1) % 30;
    layout.PrepareContents(ParseSurveyFile(fileLines));
    layout.SetGeneralSituation(general);
    const int pages = layout.CountPages();
    if (pages < 1)
        __builtin_trap();
    platform::RecordingCanvas canvas(96);
    layout.DrawPage(1, canvas, print::DrawTarget());
    layout.DrawPage(pages, canvas, print::DrawTarget());
    layout.Settings.sw5 = !layout.Settings.sw5;
    layout.RebuildAfterSettings(general);
    if (layout.CountPages() < 1)
        __builtin_trap();
    return 0;
}
