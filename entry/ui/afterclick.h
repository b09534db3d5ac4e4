#pragma once
// Messages that a focus change brings up wait for the click that changed
// the focus: a message box opened while the mouse button is down takes the
// click from the button it was meant for (a click on "保存せずに編集終了"
// would be lost to the label check of the editor it left).

#include <QObject>

#include <functional>

namespace tokki::entry {

// Runs `run` now when no mouse button is down; otherwise, from the event
// loop, once the button is released (the click delivered) and no modal
// window (a question the click brought up) is open any more. Nothing runs
// once `context` is gone.
void RunAfterClick(QObject* context, std::function<void()> run);

} // namespace tokki::entry
