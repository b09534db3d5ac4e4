#pragma once
// Qt's own texts in Japanese: the font, print and file dialogs and the
// buttons of the message boxes read as the rest of the programs do.

namespace tokki::platform {

// Loads Qt's Japanese translation into the running application, once; later
// calls do nothing. False when the translation is not installed (the Debian
// package qt6-translations-l10n): Qt's dialogs then stay in English.
bool LoadJapaneseQtTexts();

} // namespace tokki::platform
