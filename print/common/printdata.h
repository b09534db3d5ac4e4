#pragma once
// The survey data file as the print programs read it: the header's numbers
// and date as text, and one note per item line, "(g-i)" + the label mark +
// text, with consecutive lines of one item joined.

#include "print/common/marks.h"

#include <QString>
#include <QStringList>

namespace tokki::print {

// The print programs cut a note's text to this many characters (a surrogate
// pair is one); noteentry keeps notes up to tokki::kMaxNoteChars.
constexpr int kMaxPrintedNoteChars = 2000;

QString ReadFailedMessage(); // "印刷用データの読み込みに失敗しました。"

struct PrintData {
    QString insurerNumber; // header characters 1-6
    QString insuredNumber; // 8-17
    QString surveyYear;    // 27-30
    QString surveyMonth;   // 31-32
    QString surveyDay;     // 33-34
    QStringList notes;     // "(g-i)" + kLabelMark + text, in file order
    // True when something could not be read; the notes before it are kept.
    bool failed = false;
};

// Joins consecutive item lines of one item code: the later line's text
// directly follows the earlier one's. Lines are compared by the header's
// first 18 characters (numbers and "-") at their start and the item code
// after them. Blank lines after the header are left out first.
QStringList MergeRepeatedItems(const QStringList& lines);

// The lines of the file as read (header first).
PrintData ParsePrintData(const QStringList& fileLines);
// Reads and parses the file; an unreadable file fails without notes.
PrintData ReadPrintData(const QString& path);

} // namespace tokki::print
