#pragma once
// What the dialogs beside the main window (example selection, registration)
// need of it: the group editors and where to place themselves. The main
// window implements it; tests may give a small stand-in.

#include <QPoint>

class QTextEdit;

namespace tokki::entry {

class EditorHost {
  public:
    virtual ~EditorHost() = default;
    // The editor RichEdit1 ... RichEdit7 of group g (1 to 7).
    virtual QTextEdit* GroupEditor(int g) = 0;
    // The screen point for a window of height h beside the panel of group g:
    // above the panel when there is more room above it, otherwise below.
    virtual QPoint ExampleWindowPosition(int g, int h) = 0;
    // Waits while processing window events.
    virtual void Delay(int milliseconds) = 0;
};

} // namespace tokki::entry
