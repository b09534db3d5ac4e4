/*
 * Measures how long the preview takes to paint its first page and to turn pages. MeasurePreview
 * drives a real window and fills a PreviewTimes, taking the first figure from the process's start
 * time in /proc and the others from a monotonic timer.
 */
#include "print/common/previewtiming.h"

#include "print/common/previewwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace tokki::print {

double PreviewTimes::MedianNextPageSeconds() const {
    if (nextPageSeconds.empty())
        return 0;
    // A copy is sorted, so the recorded times stay in the order of the turns.
    std::vector<double> sorted = nextPageSeconds;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // 10, 12 and 20 give 12; 10, 12, 20 and 30 give 16.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start in clock ticks since boot. The
    // name in field 2 may hold blanks and brackets: count from its end.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0)
        return -1;
    // Two characters on from the bracket is field 3, which becomes index 0, so field 22 is index
    // 19.
    const QList<QByteArray> fields = text.mid(nameEnd + 2).split(' ');
    // Field 3 is the first after the name.
    constexpr int kStartField = 22 - 3;
    if (fields.size() <= kStartField)
        return -1;
    bool ok = false;
    const double startTicks = fields[kStartField].toDouble(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // The start ticks count from boot, time in suspend included, and so does this clock;
    // CLOCK_MONOTONIC would leave the suspend out.
    timespec now{};
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
           startTicks / static_cast<double>(ticksPerSecond);
}

PreviewTimes MeasurePreview(PreviewWindow& window, int turns) {
    PreviewTimes times;
    window.show();
    QCoreApplication::processEvents();
    // Painted through to the window's surface, not only queued.
    window.repaint();
    times.firstPageSeconds = SecondsSinceProcessStart();

    PrintShell& shell = window.shell();
    for (int i = 0; i < turns; ++i) {
        // On the last page "next" has nowhere to go, so the step back happens before the clock
        // starts. With a single page there is no step back.
        if (shell.CurrentPage >= shell.PageCount && shell.PageCount > 1) {
            window.ShowPreviousPage();
            window.repaint();
        }
        QElapsedTimer clock;
        clock.start();
        window.ShowNextPage();
        window.repaint();
        times.nextPageSeconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    return times;
}

} // namespace tokki::print
