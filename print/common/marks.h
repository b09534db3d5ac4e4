#pragma once
// The marks the print programs put into a note's text while they lay it
// out: where a line must break, where the text after the item label starts,
// where a note of form 0404 starts. None is ever printed.
//
// Each mark is a Unicode noncharacter (U+FDD0 and on), a code point that no
// keyboard, input method or text in the system's code page produces, so
// whatever a surveyor types in a note prints as typed and is never taken
// for a mark. The group-border marks use U+FDD8 and on.
//
// Where a layout measures a mark, it takes the advance of the mark's glyph
// below in the box's font, so that lines break and characters stand where
// the forms have always put them.

#include <QChar>
#include <QString>
#include <QStringView>

namespace tokki::print {

// The text after the last one in a line starts at the box's label column;
// it separates a note's item label from its text and begins each of the
// note's further lines.
inline constexpr QChar kLabelMark = QChar(0xFDD0);
// A forced line break: ends every note of form 0404 and stands for each
// "[改行]" where a form breaks there.
inline constexpr QChar kBreakMark = QChar(0xFDD1);
// Form 0404: this mark and the item number's two digits start a note; the
// page takes the three off the line and draws the number as digit images.
inline constexpr QChar kItemMark = QChar(0xFDD2);

// Where a group of notes ends and the next begins, in a labelled note: it
// stands for the form's group border text (NotesReading::groupBorder) until
// the note goes into its box (BoxText). No file text can hold it (the
// reading turns U+FDD0 to U+FDEF into U+FFFD).
inline constexpr QChar kGroupBorderMark = QChar(0xFDD8);

// True for the characters above but the group border, which never reaches
// a layout.
constexpr bool IsLayoutMark(QChar c) {
    return c == kLabelMark || c == kBreakMark || c == kItemMark;
}

// The glyph whose width a mark has in the layout: τ for the label mark, κ
// for the break mark, the grave accent for the item mark; any other
// character stands for itself.
constexpr QChar MeasuredAs(QChar c) {
    if (c == kLabelMark)
        return QChar(0x03C4);
    if (c == kBreakMark)
        return QChar(0x03BA);
    if (c == kItemMark)
        return QChar(0x0060);
    return c;
}

// The text with every mark replaced by MeasuredAs: what a measurer is given
// where a text with marks is measured as a string.
inline QString MeasuredText(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        c = MeasuredAs(c);
    return out;
}

} // namespace tokki::print
