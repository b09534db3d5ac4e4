#pragma once
// The survey data file as the print programs read it. The shell reads the
// file once (ReadSurveyFile) and hands the parsed record to its form; what a
// form does to the notes then (joining repeated items, cutting them to
// length, "[改行]" typed in a note, group borders, the label in front of
// each note) is one row of one table, NotesReading, and every form reads
// through the same code.

#include "base/surveydata.h"
#include "print/common/boxengine.h"
#include "print/common/marks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tokki::print {

// The print programs cut a note's text to this many characters (a surrogate
// pair is one); noteentry keeps notes up to tokki::kMaxNoteChars.
constexpr int kMaxPrintedNoteChars = 2000;

QString ReadFailedMessage(); // "印刷用データの読み込みに失敗しました。"

// Reads and parses the survey data file; a file that cannot be read gives
// a record without lines whose fileRead is false.
ParsedSurveyFile ReadSurveyFile(const QString& path);

// Which notes of one item become one note.
enum class Joining {
    None,           // every line is a note of its own
    FollowingLines, // a line of the item of the line right before it (and
                    // of the header's numbers) continues that line's note
    WithinGroup,    // a note continues the note of its item right before
                    // it in its group, whatever other groups came between
};

// Where a note is cut to kMaxPrintedNoteChars characters.
enum class Cutting {
    None,
    EachLine, // each line before lines are joined: nothing of a later line is lost
    Joined,   // the joined note
};

// What becomes of "[改行]" typed in a note.
enum class TypedBreaks {
    Keep,      // stays in the text (the form's layout takes it as a break)
    Drop,      // removed
    BreakMark, // turned into the box engine's break mark here
};

// The label in front of each note's text.
enum class LabelForm {
    Parenthesised, // "(4-12)", the label mark, the text
    Dashed,        // "4-12", the label mark, the text
    Spaced,        // "( 4 - 12 )　", the label mark, the text
    ItemMark,      // the item mark, "12", the text, the break mark
};

struct NotesReading {
    const char* name;
    Joining joining;
    Cutting cutting;
    TypedBreaks typedBreaks;
    LabelForm label;
    // The text a group border prints as (the form's switch decides whether
    // borders are marked); empty: the form has no group borders.
    const char16_t* groupBorder;
    // Blanks and control characters after the file's last note go.
    bool stripAfterLastNote;
};

// The forms' rows; their table is in printdata.cpp.
extern const NotesReading kReadingStandard;
extern const NotesReading kReading0404;
extern const NotesReading kReading0408;
extern const NotesReading kReadingHoshimi;
extern const NotesReading kReadingTsukikage;

// A note as a form prints it: the item line it starts with (its code, group
// and item) and the text of every line joined into it.
struct PrintNote {
    QString code; // characters 19-22 of the first line
    int group = 0;
    int item = 0;
    QString text;
    bool operator==(const PrintNote&) const = default;
};

// The notes of the record, in file order, read by the row's rules.
std::vector<PrintNote> ReadNotes(const NotesReading& reading, const ParsedSurveyFile& file);

// Every note with its label; with markGroupBorders (and a row that has
// group borders) the last note before another group ends with
// kGroupBorderMark. Groups are told apart by the code's group columns as
// they stand.
QStringList LabelledNotes(const NotesReading& reading, const std::vector<PrintNote>& notes,
                          bool markGroupBorders = false);

// A labelled note as it goes into the box engine: a group border mark in
// it becomes the row's group border text.
QString BoxText(const NotesReading& reading, const QString& labelledNote);

// The record as the forms that print its header values and a list of notes
// take it (the standard form, the 月影市 form).
struct PrintData {
    QString insurerNumber; // header characters 1-6
    QString insuredNumber; // 8-17
    // 27-30, 31-32 and 33-34, empty when they make no date.
    QString surveyYear;
    QString surveyMonth;
    QString surveyDay;
    QStringList notes; // labelled, in file order
    // True when something could not be read; the notes before it are kept.
    bool failed = false;
};

PrintData PrintDataOf(const NotesReading& reading, const ParsedSurveyFile& file);
// The lines of a file as read (header first), parsed and read by a row.
PrintData ParsePrintData(const QStringList& fileLines,
                         const NotesReading& reading = kReadingStandard);

} // namespace tokki::print
