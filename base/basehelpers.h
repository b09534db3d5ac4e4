#pragma once
// Small stateless helpers that every program of the system shares.

#include <QString>

namespace tokki {

// The folder of the running executable with a trailing "/". Every file of a
// program (control.ini, NinteiData, Data, the print programs) is found from
// it, never from the current folder.
QString ProgramFolder();

enum class OsPlatform { Windows9x, WindowsNT, Linux, Other };

// The name of a system version, from the platform kind and its version numbers.
QString GetOSName(OsPlatform platform, int major, int minor);
// The name of the system this program runs on ("Linux" here).
QString GetOSName();

// Full-width ASCII, the ideographic space, katakana and Japanese punctuation
// to their half-width forms; kanji, hiragana and everything else unchanged.
QString ToHalfWidth(const QString& text);

// The text without the characters up to U+0020 (spaces, tabs, line breaks
// and other control characters) at both ends, as the Windows trim takes
// them; a full-width space belongs to the text and stays.
QString TrimBlanks(const QString& text);

// True when the text is a signed 32-bit whole decimal number: optional
// leading spaces, an optional sign, digits, nothing else.
bool IsWholeNumber(const QString& text);

// The 12-character digest: x to the power exponent in extended precision,
// rounded to a double, in the general format with at most 15 significant
// digits, every "." replaced by "0", cut to 12 characters.
QString MakeDigest(long double x, long double exponent);

// The general number format with at most 15 significant digits: fixed-point
// while the decimal exponent allows it, otherwise "d.dddE-n" / "d.dddEn".
QString FormatGeneral15(double value);

} // namespace tokki
