/*
 * One label, created hidden, serves every message: showing a text resizes the label, places it
 * over the given area, raises it and starts a single-shot timer that hides it again.
 */
#include "entry/ui/statusline.h"

#include "platform/fonts.h"

#include <QPalette>
#include <QTimer>

namespace tokki::entry {

namespace {
// How long a word stays.
constexpr int kShownMilliseconds = 4000;
} // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("StatusLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 13));
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMargin(3);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    setPalette(colours);
    hide();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(kShownMilliseconds);
    connect(timer_, &QTimer::timeout, this, &QLabel::hide);
}

void StatusLine::Show(const QString& text, const QWidget* area) {
    setText(text);
    adjustSize();
    // Comes after adjustSize because the position is worked out from the label's new height.
    Place(area);
    show();
    raise();
    // Starting a timer that is still running begins its 4000 ms anew, so a second message gets its
    // full time.
    timer_->start();
}

void StatusLine::Place(const QWidget* area) {
    if (area)
        move(area->x() + 4, area->y() + area->height() - height() - 2);
}

} // namespace tokki::entry
