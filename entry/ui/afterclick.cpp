#include "entry/ui/afterclick.h"

#include <QApplication>
#include <QTimer>

namespace tokki::entry {
namespace {

// How often a waiting message looks whether the click is done.
constexpr int kPollMilliseconds = 20;

void RunWhenClickIsDone(QObject* context, std::function<void()> run) {
    // The release of the button has been delivered (and the click handled)
    // once no button is down; a question the click brought up is answered
    // once no modal window is open.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget()) {
        QTimer::singleShot(kPollMilliseconds, context,
                           [context, run] { RunWhenClickIsDone(context, run); });
        return;
    }
    run();
}

} // namespace

void RunAfterClick(QObject* context, std::function<void()> run) {
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        run();
        return;
    }
    // Never from inside the press: it is still on its way to its widget.
    QTimer::singleShot(0, context,
                       [context, run = std::move(run)] { RunWhenClickIsDone(context, run); });
}

} // namespace tokki::entry
