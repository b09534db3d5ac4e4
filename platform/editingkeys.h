#pragma once
// The keys of a text editor as the surveyors know them from their desktops:
// Tab and Shift+Tab move to the next and previous control instead of typing
// a tab, and Ctrl+Y redoes beside Ctrl+Shift+Z.

class QWidget;

namespace tokki::platform {

// For a QTextEdit, QPlainTextEdit or QLineEdit.
void UseDesktopEditingKeys(QWidget* editor);

} // namespace tokki::platform
