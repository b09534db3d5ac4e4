#pragma once
// The wheel anywhere over a window scrolls one scroll box, two editor lines
// a step: every widget of the window, also one added to it later, passes its
// wheel turns here. Open drop-down lists, windows of their own, keep their
// own wheel.

#include "entry/notelayout.h"

#include <QObject>

class QScrollArea;
class QWidget;

namespace tokki::entry {

class WheelRouter : public QObject {
    Q_OBJECT
  public:
    // Owned by `window`.
    WheelRouter(QWidget* window, QScrollArea* scrollBox, int linePixels);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QWidget* widget);

    QWidget* window_;
    QScrollArea* scrollBox_;
    WheelScroll wheel_;
};

} // namespace tokki::entry
