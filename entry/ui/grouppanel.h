#pragma once
// One group's panel of the main window: its heading, its rows of item
// buttons and the editor of the group's notes, which grows with its lines.
// The panel reports an item button, a change of its height and a move of the
// caret; the window stacks the panels and scrolls.

#include "entry/notelayout.h"

#include <QFrame>
#include <QStringList>
#include <QTextBlockFormat>

#include <vector>

class QTextDocument;
class QTextEdit;
class QToolButton;

namespace tokki::entry {

class NoteEditor;

class GroupPanel : public QFrame {
    Q_OBJECT
  public:
    // The panel of group g (1 to 7) at its height at start.
    GroupPanel(int g, QWidget* parent);

    int group() const { return group_; }
    QTextEdit* editor() const;
    // The height at start of the panels above this one decide its top.
    static int StartHeight(int g);

    // The editor and the item buttons are usable only while editing.
    void SetEditingEnabled(bool enabled);
    // While set, a change of the editor's text does not resize anything; the
    // next change after it catches up.
    void SetChangeSuppressed(bool suppressed);
    bool changeSuppressed() const { return suppressed_; }
    void SetScreenPxPerMm(double pxPerMm) { pxPerMm_ = pxPerMm; }

    // Empties the editor.
    void Clear();
    // The editors' exact line spacing, for the text as it stands and for
    // what is typed after it.
    void ApplyLineSpacing();
    // The editor's height from its displayed lines.
    void FitEditorHeight();
    // The lines of a record, replacing what the editor holds. With `later`
    // the editor holds its text without laying it out, as high as the text
    // is estimated to be, until Settle(): when the editor comes into sight,
    // takes the focus or one of its item buttons is pressed, so that a long
    // record costs the layout of what the surveyor looks at.
    void Fill(const QStringList& lines, bool later = false);
    // Lays out an editor filled for later and fits it to its lines; with
    // `placeCaret` its caret goes behind the last note unless the user has
    // put it somewhere.
    void Settle(bool placeCaret = true);
    bool settling() const { return held_; }
    // Each typed paragraph one line.
    QStringList Lines() const;
    // Displayed (wrapped) lines; a trailing empty line does not count.
    static int DisplayedLineCount(QTextEdit* editor);

    // The editor's text changed: editor and panel follow its line count.
    void EditorChanged();
    // The editor was left: the labels of its lines are checked and
    // normalised, with one message of what is wrong, shown once the click
    // that left the editor has been delivered.
    void EditorLeft();
    // A save was tried: a message still waiting for its click is not shown
    // (the save names the lines it leaves out).
    void DropWaitingMessages() { ++messageRound_; }

  signals:
    void itemButtonClicked(const QString& itemCode);
    void heightChanged();
    // A group filled for later was laid out, and its height went from the
    // estimate `estimatedHeight` to the true one.
    void laidOutLate(int estimatedHeight);
    // The editor grew or shrank, or its caret moved.
    void caretMayHaveMoved();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The item of the line the caret is on ("(g-i)" of this group), or 0.
    int ItemOfCaretLine() const;
    // F2: the group's items in a list; the one chosen is as if its button
    // had been clicked.
    void ChooseItemByKeyboard();
    void ReplaceLines(const QStringList& lines);
    void PutCaretAtEnd();
    void FitEstimatedHeight(const QStringList& lines);
    // Settles a held editor in the next turn of the event loop.
    void SettleSoon();
    QTextBlockFormat SpacingFormat() const;
    // The document is laid out without shaping as long as it holds only
    // characters that shaping would place alike; anything else that comes
    // in turns shaping back on.
    void WatchShaping(QTextDocument* document);

    int group_;
    int tag_;
    NoteEditor* editor_ = nullptr;
    std::vector<QToolButton*> itemButtons_;
    Qt::ScrollBarPolicy scrollBarPolicy_ = Qt::ScrollBarAlwaysOff;
    int displayedLines_ = 0; // last known count of displayed lines
    bool suppressed_ = false;
    bool held_ = false;           // filled for later and not yet laid out
    bool settleQueued_ = false;   // seen while held: laid out in the next turn
    bool seenSuppressed_ = false; // seen while held and changes were suppressed
    AdvanceTable advances_;
    int messageRound_ = 0; // a waiting message belongs to one round
    double pxPerMm_ = 96.0 / 25.4;
};

} // namespace tokki::entry
