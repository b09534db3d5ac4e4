#pragma once
// The desktop's input method (ibus, fcitx5) as the programs need it.
//
// Japanese arrives as a pre-edit (the underlined, not yet confirmed text)
// and then a commit. A click on a button that does not take the focus (the
// item buttons, say) leaves the pre-edit open, and the input method commits
// it only later, wherever the caret is by then: after the label the button
// inserted. So every press of a mouse button, and every window about to
// close, first commits an open pre-edit where it was typed.
//
// Number and password fields keep the input method out: the input method
// asks the focused control whether it takes input-method text (ImEnabled),
// and Qt's line edits and editable combo boxes answer yes even with the
// widget's input-method attribute off.

class QWidget;

namespace tokki::platform {

// Installs, once for the application, the filter that commits an open
// pre-edit before any mouse press and before a window closes.
void CommitPreeditBeforeCommands();

// Commits an open pre-edit now, where it was typed; nothing when none is
// open. For a command that changes text or the focus on its own.
void CommitOpenPreedit();

// True while an input method shows a pre-edit in some control.
bool PreeditOpen();

// The control (and, for an editable combo box, its line edit) tells the
// input method that it takes no input-method text, so that typed digits
// arrive as they are.
void KeepInputMethodOut(QWidget* field);

} // namespace tokki::platform
