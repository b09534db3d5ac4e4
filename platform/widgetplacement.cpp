#include "platform/widgetplacement.h"

#include <QLabel>

namespace tokki::platform {

QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace tokki::platform
