#include "entry/ui/noteeditor.h"

#include <QMimeData>
#include <QTextCursor>

namespace tokki::entry {

NoteEditor::NoteEditor(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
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
    // A text fragment would bring paragraphs of its own default format; the
    // cursor's insertText continues the paragraph format at the caret.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace tokki::entry
