#pragma once
// Controls at the fixed places the windows' designs give them.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace tokki::platform {

// A label at `at`, sized to its text, named for the tests that find it.
QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, QPoint at);

// Where a window of `size` whose top-left corner was stored at `pos` opens:
// at `pos` while enough of its title bar lies on one of the screens (their
// available areas) to grab it, otherwise moved the least way onto the
// screen nearest to it. With no screen, `pos` stands.
QPoint KeepOnScreens(QPoint pos, QSize size, const QList<QRect>& screens);
// The same over the screens of the running program.
QPoint KeepOnScreen(QPoint pos, QSize size);

} // namespace tokki::platform
