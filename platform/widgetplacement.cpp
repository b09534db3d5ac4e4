/*
 * Places labels and corrects stored window positions so that a window can still be reached after
 * the screens have changed. KeepOnScreen collects the available areas and hands them to
 * KeepOnScreens, which works on plain rectangles: it first looks for a screen showing enough of
 * the title strip, and only if none does picks the nearest screen and clamps the position to it.
 */
#include "platform/widgetplacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace tokki::platform {

QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->move(at);
    label->adjustSize();
    return label;
}

QPoint KeepOnScreens(QPoint pos, QSize size, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return pos;
    // The strip that a title bar takes above or at the top of the window.
    constexpr int kTitleHeight = 24;
    constexpr int kGrabWidth = 100;
    const QRect title(pos.x(), pos.y(), std::max(size.width(), 1), kTitleHeight);
    for (const QRect& screen : screens) {
        const QRect on = title.intersected(screen);
        // The strip's full height must show on a single screen, with 100 pixels of its width, or
        // all of it when the window is narrower.
        if (on.height() == kTitleHeight && on.width() >= std::min(kGrabWidth, title.width()))
            return pos;
    }
    const QRect window(pos, size);
    const QRect* nearest = &screens.first();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& screen : screens) {
        const long long dx = static_cast<long long>(screen.center().x()) - window.center().x();
        const long long dy = static_cast<long long>(screen.center().y()) - window.center().y();
        // Squared distances between centres are compared in 64 bits, so they cannot overflow an
        // int; on a tie the earlier screen stays.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &screen;
        }
    }
    const QRect& s = *nearest;
    // Left and top edges win when the window is larger than the screen.
    const int x = std::max(s.left(), std::min(pos.x(), s.right() + 1 - size.width()));
    // QRect's bottom() is the last row inside, hence the + 1: on a screen from 0 to 1079, a window
    // 600 high stored at 900 moves to 480.
    const int y = std::max(s.top(), std::min(pos.y(), s.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

QPoint KeepOnScreen(QPoint pos, QSize size) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return KeepOnScreens(pos, size, screens);
}

} // namespace tokki::platform
