#include "entry/ui/noteeditor.h"

#include "platform/editingkeys.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace tokki::entry {

NoteEditor::NoteEditor(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    platform::UseDesktopEditingKeys(this);
}

void NoteEditor::keyPressEvent(QKeyEvent* event) {
    const bool paragraph = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!paragraph || isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The text control's own Return, on an empty line, resets that line's
    // format instead of beginning a new one: the blank line never comes and
    // the lines from there on lose the exact line pitch. The new paragraph
    // takes the format of the one it is split from.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
}

bool NoteEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

void NoteEditor::insertFromMimeData(const QMimeData* source) {
    if (!canInsertFromMimeData(source))
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A tab would print as a gap of another width on every form: a blank.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // A text fragment would bring paragraphs of its own default format; the
    // cursor's insertText continues the paragraph format at the caret.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace tokki::entry
