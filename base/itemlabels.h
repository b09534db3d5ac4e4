#pragma once
// Item labels at the start of note lines, "(4-12)", and the item table of
// answer choices.

#include <QString>
#include <QStringList>

namespace tokki {

// True when the line begins with a valid half-width label of a catalogued item.
bool ValidateLabel(const QString& line);

// Rewrites a label typed with full-width characters or spaces into its
// half-width form; true when the line then begins with a valid label. A line
// that was already valid is left as it is.
bool NormalizeLabel(QString& line);

// True when the text holds nothing but blanks (half-width and full-width
// spaces, tabs), or nothing: such a line is no note.
bool IsBlankLine(QStringView text);

// A line that the label check found without a valid label: its number among
// the group's lines as they stand after the check (from 1) and its first
// visible characters, so that the user can find it.
struct BadEditorLine {
    int number = 0;
    QString start;
};

// Checks the lines of the editor of group g when the focus leaves it: empty
// and blank lines are removed, labels normalised, and every line without a
// valid label is marked "ERROR(g-?)" once. Returns the bad lines in order.
QList<BadEditorLine> ScanEditorLines(int g, QStringList& lines);

// The one message that names every bad line of group g (shown with a beep);
// empty when there is none.
QString BadLinesMessage(int g, const QList<BadEditorLine>& bad);

// Comma-separated fields; a field may be quoted with '"', a doubled quote
// inside it standing for one. An unclosed quote runs to the end of the line.
QStringList SplitCommaFields(const QString& line);

struct ItemChoices {
    QString heading;
    QStringList choices;
};

// The item table "Data/GunKoumoku.txt": one line per answer choice of an item,
// fields group, item, choice code, heading, choice text.
class ItemTable {
  public:
    ItemTable() = default;
    // The file's lines; every half-width space is removed as they are taken.
    explicit ItemTable(const QStringList& fileLines);

    const QStringList& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }

    // Heading and choices of the item named by a label such as "(1-1)", as
    // the example registration shows them: heading "？" and no choices when
    // the table has no line of the item; group 7 choices as "code.text".
    ItemChoices ListItemChoices(const QString& label) const;

    // The choice texts of item g-i in table order and the item's last
    // non-empty heading (empty when it has none), as the example selection
    // lists them.
    ItemChoices ChoicesOf(int g, int i) const;

  private:
    QStringList lines_;
};

} // namespace tokki
