#pragma once
// The lines of a text editor as it displays them: each paragraph cut where
// the editor wraps it. The example list and the registration of a note count
// lines this way, as the user sees them.

#include <QStringList>

class QTextEdit;

namespace tokki::entry {

// The displayed lines, without a trailing empty line.
QStringList DisplayedLines(QTextEdit* editor);
// The number, from 0, of the displayed line that holds the caret.
int DisplayedLineOfCaret(QTextEdit* editor);

} // namespace tokki::entry
