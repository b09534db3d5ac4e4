#pragma once
// Where an item button puts its item label in a group's editor. A label
// always begins a line of its own, and no note is split, nor moved under
// another item: the label goes on the caret's line only when that line is
// empty, otherwise on a new line of its own before the note (caret at the
// note's start) or after it (caret anywhere else in the note).

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace tokki::entry {

// What to put into the caret's line: the characters [from, to) of the line
// are replaced by `text`, and the caret then stands `caret` characters into
// `text`, right behind the label.
struct LabelInsertion {
    int from = 0;
    int to = 0;
    QString text;
    int caret = 0;
};

// The label's place in `line` for a caret or a selection [selectionStart,
// selectionEnd) inside it. A selection that begins the line (a label
// selected to be changed) is replaced by the label; any other selection is
// kept, and the caret counts as standing at its end.
LabelInsertion PlaceItemLabel(const QString& line, int selectionStart, int selectionEnd,
                              const QString& label);

// Puts item labels into the group editors' documents and remembers the last
// one until an example stands behind it, so that a second item button
// pressed before any choice can take the first one's label back.
class ItemLabelPlacer {
  public:
    // Inserts the label at the cursor's place by the rules above, as one
    // step of the document's undo; returns the caret behind the label.
    QTextCursor Insert(const QTextCursor& at, const QString& label);

    // The caret behind the last inserted label while that label still
    // stands alone on its line as it was put; a null cursor otherwise.
    QTextCursor BehindLoneLabel() const;

    // Takes the last insertion back (the line breaks that came with it too)
    // when its label still stands alone; returns the caret where it was, or
    // a null cursor when there was nothing to take back.
    QTextCursor TakeBackLoneLabel();

    // The last label is no longer one's to take back (an example went behind
    // it, the selection closed).
    void Forget();

  private:
    QTextCursor start_; // moves with text typed before the insertion
    QTextCursor end_;   // stays before text typed behind it
    QString inserted_;
    QString label_;
    int labelOffset_ = 0; // where the label begins in inserted_
};

} // namespace tokki::entry
