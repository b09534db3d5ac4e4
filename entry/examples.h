#pragma once
// The example sentences of the entry program: the manual's file
// "Data/TextReibun.txt" with its criteria and example entries, the user's
// file "Data/Reibun.txt" with one example per line, and the rules by which a
// note of an editor becomes a line of the user's file.

#include <QString>
#include <QStringList>

#include <optional>

namespace tokki::entry {

// "4-12-3": choice 3 of the item "4-12".
QString ChoiceKey(const QString& item, int choice);
// "●例4-12-3◆" and "●基4-12-3◆".
QString ExampleMarker(const QString& key);
QString CriteriaMarker(const QString& key);

struct Example {
    QString text;
    bool fromManual = false; // shown with a leading "T"
};

// The examples of a choice: first the manual's (each marker line of the
// manual gives the line after it), then the user's (each line that begins
// with the marker gives the rest of the line), in file order.
QList<Example> ExamplesOf(const QStringList& textExamples, const QStringList& userExamples,
                          const QString& key);

// The criteria lines of a choice: the lines after its first criteria marker
// up to the next line holding "●"; nothing when the manual has no entry.
std::optional<QStringList> CriteriaOf(const QStringList& textExamples, const QString& key);

// The spacer line between examples in the selection list.
inline constexpr char16_t kSpacer = u'　';

// The example that displayed line l belongs to: its displayed lines between
// the spacers around it, joined without anything between them. Nothing when l
// is past the last line or is a spacer.
std::optional<QString> ExampleAtLine(const QStringList& displayedLines, qsizetype l);

// The note that displayed line l of an editor starts: the line and the
// following displayed lines up to the next one that begins with a label
// parenthesis, its label turned half-width. Nothing when line l does not
// begin with a label.
std::optional<QString> NoteForRegistration(const QStringList& displayedLines, qsizetype l);

struct UserExampleLine {
    QString line;  // "●例4-12-3◆" + sentence
    QString error; // the message to show instead, when the text cannot be stored
    bool ok() const { return error.isEmpty(); }
};

// The line of the user's file for a note "(4-12)sentence" registered as an
// example of choice n. A text that holds a line break, does not begin with a
// valid label or has no sentence is refused: it would split the file or never
// be offered.
UserExampleLine MakeUserExampleLine(const QString& note, int choice);

// The lines that the example file editor stores: its text without white
// space and line breaks at both ends.
QStringList ExampleFileLines(const QString& editorText);

// The characters of the lines that the user's file cannot hold in its
// encoding, each once; empty when all can be stored.
QString UnstorableCharacters(const QStringList& lines, bool ansiFile);

} // namespace tokki::entry
