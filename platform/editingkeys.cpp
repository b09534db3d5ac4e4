/*
 * Gives text editors their desktop keys by setting a focus property and installing one event
 * filter that all of them share. The filter claims Ctrl+Y at the shortcut stage, then turns the
 * key press that follows into a redo.
 */
#include "platform/editingkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tokki::platform {
namespace {

// The cast is unchecked: callers must first make sure that the event is a key event.
bool IsCtrlY(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Y &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

class RedoKey : public QObject {
  public:
    static RedoKey& Instance() {
        // Made at the first call and owned by the application object, which must therefore exist
        // by then.
        static auto* keys = new RedoKey(QCoreApplication::instance());
        return *keys;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && IsCtrlY(event)) {
            // Ours, not a window shortcut's.
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress || !IsCtrlY(event))
            return false;
        if (auto* edit = qobject_cast<QTextEdit*>(watched); edit && !edit->isReadOnly())
            edit->redo();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched);
                 plain && !plain->isReadOnly())
            plain->redo();
        else if (auto* line = qobject_cast<QLineEdit*>(watched); line && !line->isReadOnly())
            line->redo();
        // Ctrl+Y is swallowed even when the editor is read-only and nothing was redone.
        return true;
    }

  private:
    using QObject::QObject;
};

} // namespace

void UseDesktopEditingKeys(QWidget* editor) {
    if (auto* edit = qobject_cast<QTextEdit*>(editor))
        edit->setTabChangesFocus(true);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->setTabChangesFocus(true);
    // Removing first leaves the filter installed once when an editor is set up again.
    editor->removeEventFilter(&RedoKey::Instance());
    editor->installEventFilter(&RedoKey::Instance());
}

} // namespace tokki::platform
