#pragma once
// The font a form takes from the font dialog: only the face and the size,
// the face under the name the system gives it. The dialog lists the
// installed families, among them the ones that stand in for the system's
// fonts ("IPAPMincho" for "ＭＳ Ｐ明朝"); what a form stores must be the name
// every print program reads from the shared control.ini, also when the user
// changed only the size.

#include "print/common/textbox.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tokki::print {

struct FontChoice {
    QString name; // the system's name, at most 31 bytes (CutFontName)
    int size = 0; // points
};

// The font dialog: preset with `initial`, the chosen font or nothing when
// cancelled. Tests put their own in its place.
using FontChooser = std::function<std::optional<QFont>(const QFont& initial)>;

// Qt's font dialog over `parent`.
std::optional<QFont> RunFontDialog(QWidget* parent, const QFont& initial);

// What the dialog gave, as a form keeps it: the form's present name when the
// face is the one that name stands for, else the system's name of the face;
// the size in whole points (the present size when the font has none).
// Style, colour and effects are not taken.
FontChoice TakeChosenFont(const QString& currentName, int currentSize, const QFont& chosen);

// Opens the chooser preset with the name and size; nothing when cancelled.
std::optional<FontChoice> ChooseFont(const QString& currentName, int currentSize,
                                     const FontChooser& chooser);

// The same for a box: its FontName and FontSize change when confirmed.
bool ChooseBoxFont(RBoxAry& box, const FontChooser& chooser);

} // namespace tokki::print
