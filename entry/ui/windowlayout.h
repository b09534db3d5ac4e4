#pragma once
// Small helpers of the start-up and settings windows, which place their
// controls at fixed positions as the designs give them.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;
class QLabel;
class QLineEdit;

namespace tokki::entry::ui {

// The windows' font: Tahoma 11 px, through its substitute.
QFont WindowFont();

// A label at (left, top), sized to its text.
QLabel* PlaceLabel(QWidget* parent, const QString& objectName, const QString& text, int left,
                   int top);

// A fixed client size, widened where a child reaches past the right edge,
// so that no text of the fonts in use is cut.
void FixClientSize(QWidget* window, QSize client);

// The window's frame centred on an area of the screen.
void CentreWindow(QWidget* window, const QRect& area);
// The area of the screen of `near` (or the primary screen) available to windows.
QRect WorkArea(const QWidget* near = nullptr);

// Shows `*` or `●` in place of the typed characters and keeps the input
// method off.
void MakePasswordField(QLineEdit* edit, QChar mask);

} // namespace tokki::entry::ui
