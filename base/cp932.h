#pragma once
// The system's ANSI code page: Windows-31J (CP932, Shift_JIS with the NEC and
// IBM extensions), the encoding of every text file the system writes.

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace tokki {

struct AnsiEncoded {
    QByteArray bytes;
    // Characters that CP932 cannot hold, each once, in order of appearance.
    // They are written as "?"; the caller decides how to tell the user.
    QString unencodable;
};

// Characters that Linux input methods type in their JIS forms (wave dash,
// minus sign, ...) become the forms that CP932 holds (～, －, ...).
QString FoldToCp932Forms(const QString& text);

AnsiEncoded ToAnsi(const QString& text);
// Bytes without a character (a lone lead byte, an unassigned code) decode to U+FFFD.
QString FromAnsi(const QByteArray& bytes);

// True when every character of the text survives a round trip through CP932
// after folding.
bool IsAnsiEncodable(const QString& text);

} // namespace tokki
