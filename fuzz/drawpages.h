#pragma once
// What the fuzz targets of the print forms do last: draw every page of a
// laid-out sheet, and one past the last (an empty sheet), on paper and, where
// asked, on the preview, into recording canvases.

#include "print/common/drawtarget.h"
#include "testing/recordingcanvas.h"

namespace tokki::fuzz {

template <class Sheet> void DrawEveryPage(Sheet& sheet, int pages, bool alsoPreview) {
    print::DrawTarget printer;
    printer.kind = print::DrawTarget::Kind::Printer;
    printer.pxPerMmX = printer.pxPerMmY = 600 / 25.4;
    for (int page = 1; page <= pages + 1; ++page) {
        platform::RecordingCanvas paper(600);
        sheet.DrawPage(page, paper, printer);
        if (alsoPreview) {
            platform::RecordingCanvas preview(96);
            sheet.DrawPage(page, preview, print::DrawTarget{});
        }
    }
}

} // namespace tokki::fuzz
