#pragma once
// How quickly the preview comes up and turns its pages, measured on the
// real window without a display (the offscreen platform): the time from the
// program's start until the first page is on the window, and the time from
// "次のページ" until the next page is on it.
//
//   program DATAFILE TOKEN --preview-timing
//
// prints one line, "preview first-page-s=0.231 next-page-ms=12.4", and ends
// without writing any setting.

#include <vector>

namespace tokki::print {

class PreviewWindow;

struct PreviewTimes {
    double firstPageSeconds = 0;
    // Each timed turn of "次のページ", in seconds.
    std::vector<double> nextPageSeconds;
    double MedianNextPageSeconds() const;
};

// Seconds since this process was started (by the clock the system keeps for
// every process, so the loading of the program is counted too).
double SecondsSinceProcessStart();

// Shows the window, waits until its first page is painted, then turns pages
// with "次のページ" `turns` times, stepping back a page untimed where the
// last page is reached.
PreviewTimes MeasurePreview(PreviewWindow& window, int turns);

} // namespace tokki::print
