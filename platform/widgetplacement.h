#pragma once
// Controls at the fixed places the windows' designs give them.

#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

namespace tokki::platform {

// A label at `at`, sized to its text, named for the tests that find it.
QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, QPoint at);

} // namespace tokki::platform
