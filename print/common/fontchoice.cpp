/*
 * Turns an answer from the font dialog into the name and size a form stores. ChooseFont presets
 * the chooser and hands its answer to TakeChosenFont, and ChooseBoxFont writes the result into a
 * box. A cancelled choice travels back as an empty optional.
 */
#include "print/common/fontchoice.h"

#include "platform/fonts.h"

#include <QFontDialog>

namespace tokki::print {

std::optional<QFont> RunFontDialog(QWidget* parent, const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

FontChoice TakeChosenFont(const QString& currentName, int currentSize, const QFont& chosen) {
    FontChoice choice;
    const QString family = chosen.family();
    // A name that is itself a substitute (stored by an earlier version) is
    // not kept but mapped back like any chosen face.
    const bool systemName = platform::SystemFontName(currentName) == currentName;
    // The dialog shows the substitute family, so an unchanged face is recognised by comparing with
    // the current name's substitute.
    if (systemName &&
        platform::SubstituteFontFamily(currentName).compare(family, Qt::CaseInsensitive) == 0)
        choice.name = CutFontName(currentName);
    else
        choice.name = CutFontName(platform::SystemFontName(family));
    // Qt gives -1 as the point size of a font set in pixels.
    choice.size = chosen.pointSize() > 0 ? chosen.pointSize() : currentSize;
    return choice;
}

std::optional<FontChoice> ChooseFont(const QString& currentName, int currentSize,
                                     const FontChooser& chooser) {
    // Calling an empty std::function would throw.
    if (!chooser)
        return std::nullopt;
    const std::optional<QFont> chosen = chooser(platform::MakeFont(currentName, currentSize));
    if (!chosen)
        return std::nullopt;
    return TakeChosenFont(currentName, currentSize, *chosen);
}

bool ChooseBoxFont(RBoxAry& box, const FontChooser& chooser) {
    const std::optional<FontChoice> choice = ChooseFont(box.FontName, box.FontSize, chooser);
    // The box keeps both old values when nothing was chosen.
    if (!choice)
        return false;
    box.FontName = choice->name;
    box.FontSize = choice->size;
    return true;
}

} // namespace tokki::print
