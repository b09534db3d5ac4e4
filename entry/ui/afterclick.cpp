#include "entry/ui/afterclick.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace tokki::entry {
namespace {

void RunWhenNoModalWindow(QObject* context, std::function<void()> run) {
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(50, context,
                           [context, run] { RunWhenNoModalWindow(context, std::move(run)); });
        return;
    }
    run();
}

// Waits for the release of the mouse button, then lets the release reach
// its widget before running.
class ReleaseWatcher : public QObject {
  public:
    ReleaseWatcher(QObject* context, std::function<void()> run)
        : QObject(context), context_(context), run_(std::move(run)) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && !fired_) {
            fired_ = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, context_, [context = context_, run = std::move(run_)] {
                RunWhenNoModalWindow(context, run);
            });
            deleteLater();
        }
        return false;
    }

  private:
    QObject* context_;
    std::function<void()> run_;
    bool fired_ = false;
};

} // namespace

void RunAfterClick(QObject* context, std::function<void()> run) {
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        run();
        return;
    }
    new ReleaseWatcher(context, std::move(run));
}

} // namespace tokki::entry
