/*
 * Splits an editor's text into the lines seen on screen, wrapped ones included, and finds the
 * caret's line among them, counted from 0. Both functions go through LineCount first, since a
 * block's layout can be read only once it has been made.
 */
#include "entry/ui/displayedlines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace tokki::entry {
namespace {

// Lays the block out if the editor has not done so yet; a block without a
// layout counts as one line.
int LineCount(QTextEdit* editor, const QTextBlock& block) {
    // The rectangle is not used; asking for it makes the layout happen.
    editor->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    return layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
}

} // namespace

QStringList DisplayedLines(QTextEdit* editor) {
    QStringList lines;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        const int count = LineCount(editor, block);
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            lines << block.text();
            continue;
        }
        for (int k = 0; k < count; ++k) {
            const QTextLine line = layout->lineAt(k);
            lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    // Only one empty line at the end is dropped, so an empty document gives an empty list, and a
    // caret on that line has a number equal to the list's size.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int DisplayedLineOfCaret(QTextEdit* editor) {
    const QTextCursor cursor = editor->textCursor();
    const QTextBlock caretBlock = cursor.block();
    int number = 0;
    for (QTextBlock block = editor->document()->begin(); block.isValid() && block != caretBlock;
         block = block.next())
        number += LineCount(editor, block);
    // Called only to lay the block out.
    LineCount(editor, caretBlock);
    const QTextLayout* layout = caretBlock.layout();
    if (layout && layout->lineCount() > 0) {
        // After blocks of 3 and 1 lines, a caret on its block's second line gives 4 + 1 = 5.
        const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        if (line.isValid())
            number += line.lineNumber();
    }
    return number;
}

} // namespace tokki::entry
