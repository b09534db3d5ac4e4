#pragma once
// The forms and windows name Windows fonts; here they are the IPA fonts of
// the same design widths. This table is the one place that knows it.

#include <QFont>
#include <QString>

namespace tokki::platform {

// The family that stands in for a font name of the system ("ＭＳ Ｐゴシック",
// "Tahoma", ...); a name that the table does not know is kept.
QString SubstituteFontFamily(const QString& name);
// The reverse: the system's name for which `family` stands in ("IPAPMincho"
// gives "ＭＳ Ｐ明朝"), so that a font chosen among the installed families is
// stored under the name the other programs read. A family that stands in
// for no name is its own name.
QString SystemFontName(const QString& family);

// A font by the system's name, with the substitute family, the size in
// points and kerning switched off, so that the width of a text is the sum of
// the widths of its characters.
QFont MakeFont(const QString& name, qreal pointSize, bool bold = false, bool italic = false,
               bool underline = false, bool strikeOut = false);
// The same with the size in pixels.
QFont MakePixelFont(const QString& name, int pixelSize, bool bold = false);

// Makes this process's fontconfig read `file`, a configuration that offers
// only the fonts the forms are drawn in, instead of the system's with every
// installed font: to be called before the application object, as fontconfig
// reads its configuration once. The system's configuration stays when the
// user has chosen one for the run (FONTCONFIG_FILE or FONTCONFIG_PATH set),
// when the file is missing, names no font folder, or names a folder that
// holds no font file (the IPA fonts not installed). True when in force.
bool UseOwnFontConfiguration(const QString& file);
// True unless the control.ini names, in a key ending in "Font", a font that
// no IPA font of the forms stands for (one the user chose in a settings
// dialog under the system's configuration): drawing it needs the system's
// fonts. A missing or unreadable file names none.
bool NamesOnlyFormFonts(const QString& iniPath);

} // namespace tokki::platform
