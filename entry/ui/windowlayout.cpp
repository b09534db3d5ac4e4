/*
 * Helpers for windows with fixed control positions: they supply the font and labels, fix the size
 * once the children are in place, centre the result on a screen area, and set up password fields.
 */
#include "entry/ui/windowlayout.h"

#include "platform/fonts.h"
#include "platform/inputmethod.h"
#include "platform/widgetplacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace tokki::entry::ui {

QFont WindowFont() {
    return platform::MakePixelFont(QStringLiteral("Tahoma"), 11);
}

QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, int left,
                   int top) {
    return platform::PlaceLabel(parent, objectName, text, QPoint(left, top));
}

void FixClientSize(QWidget* window, QSize client) {
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Children of a window not yet shown also report isHidden; the attribute singles out those
        // hidden by an explicit call, and only they are skipped.
        if (child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        const QRect g = child->geometry();
        // Children that start below the client height do not widen it. right() is the last pixel
        // inside, so 9 more leaves a margin of 8: left 100 and width 200 give right 299 and a
        // client width of at least 308.
        if (g.top() < client.height())
            client.setWidth(qMax(client.width(), g.right() + 9));
    }
    window->setFixedSize(client);
}

QRect WorkArea(const QWidget* near) {
    QScreen* screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CentreWindow(QWidget* window, const QRect& area) {
    const QSize frame = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.left() + (area.width() - frame.width()) / 2,
                 area.top() + (area.height() - frame.height()) / 2);
}

void MakePasswordField(QLineEdit* edit, QChar mask) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet takes the mask as a decimal character code, so `*` is written as 42.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(mask.unicode()));
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhPreferLatin);
    platform::KeepInputMethodOut(edit);
}

} // namespace tokki::entry::ui
