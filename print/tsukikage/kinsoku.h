#pragma once
// Line breaking of the 月影市 form by the Japanese rules (禁則): closing
// punctuation never begins a line, an opening bracket never ends one. Every
// width comes from the measurer's per-character advances, so a note is
// broken in time proportional to its length.

#include "platform/textmeasurer.h"
#include "print/common/marks.h"

#include <QString>
#include <QStringView>

namespace tokki::print::tsukikage {

bool ForbiddenAtLineStart(QChar c); // "、" "。" "）" "」" ... may not begin a line
bool ForbiddenAtLineEnd(QChar c);   // "（" "「" "『" ... may not end a line

// The width a line may have before its last character, in mm: the room from
// left to right less the text's average character width (8 mm when the text
// crosses the room within its first three characters or is at most two
// characters long). The text is measured from its start, label included, a
// mark as wide as the glyph it is measured as (marks.h).
double KinsokuLineLimitMm(QStringView text, const QString& fontName, int fontSize, double left,
                          double right, platform::TextMeasurer& measurer);

// The text without blanks at both ends, with kBreakMark inserted at each line
// break for lines from left to right (mm) in the font. The item label in
// front of the first label mark is not measured. The character that crosses
// the limit stays on its line; an opening bracket there moves to the next line;
// closing punctuation after the break stays at the end of the line. A break
// at the very end of the text, with nothing after it, is not marked.
QString KinsokuBreak(const QString& text, const QString& fontName, int fontSize, double left,
                     double right, platform::TextMeasurer& measurer);

} // namespace tokki::print::tsukikage
