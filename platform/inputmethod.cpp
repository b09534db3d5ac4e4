#include "platform/inputmethod.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace tokki::platform {
namespace {

// Follows the pre-edit the input method shows and commits it before a
// command can act on the text.
class PreeditCommitter : public QObject {
  public:
    static PreeditCommitter& Instance() {
        static auto* committer = new PreeditCommitter(QCoreApplication::instance());
        return *committer;
    }

    bool open() const { return !preedit_.isEmpty() && target_; }

    void Commit() {
        if (!open())
            return;
        const QPointer<QObject> target = target_;
        const QString preedit = preedit_;
        // The input method sends the pre-edit as committed text to the
        // control that has it, at once.
        QGuiApplication::inputMethod()->commit();
        if (open() && target_ == target && target) {
            // It did not: the control is given the text itself, and the
            // input method forgets its composition, so that nothing is
            // left drawn or committed twice.
            QInputMethodEvent event;
            event.setCommitString(preedit);
            QCoreApplication::sendEvent(target, &event);
            QGuiApplication::inputMethod()->reset();
        }
        preedit_.clear();
        target_ = nullptr;
        // The input method, told to forget its composition, may still send
        // the same text again a moment later (mozc under ibus and fcitx5
        // does): by then the caret has moved, so it must not arrive twice.
        echo_ = preedit;
        echoDeadline_ = QDeadlineTimer(kEchoWindowMs);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::InputMethod: {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            if (IsEcho(*im))
                return true;
            if (!im->preeditString().isEmpty())
                echo_.clear();
            preedit_ = im->preeditString();
            target_ = preedit_.isEmpty() ? nullptr : watched;
            break;
        }
        // Every command comes by a click, a key the input method let
        // through, a shortcut, or a window closing.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::Close:
            if (open())
                Commit();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    using QObject::QObject;

    // The text just committed, sent again by the input method.
    bool IsEcho(const QInputMethodEvent& im) {
        if (echo_.isEmpty() || echoDeadline_.hasExpired()) {
            echo_.clear();
            return false;
        }
        // It goes to whatever has the focus by then.
        if (!im.preeditString().isEmpty() || im.commitString() != echo_ ||
            im.replacementLength() != 0)
            return false;
        echo_.clear();
        return true;
    }

    // Long enough for the input method's answer over D-Bus on a busy
    // machine; far too short to type and confirm the same word again.
    static constexpr int kEchoWindowMs = 1500;

    QString preedit_;
    QPointer<QObject> target_;
    QString echo_;
    QDeadlineTimer echoDeadline_;
};

// Answers the input method's question "do you take my text?" with no.
class InputMethodRefuser : public QObject {
  public:
    static InputMethodRefuser& Instance() {
        static auto* refuser = new InputMethodRefuser(QCoreApplication::instance());
        return *refuser;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethodQuery)
            return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        // The control answers everything else as it would.
        watched->event(event);
        if (query->queries() & Qt::ImEnabled)
            query->setValue(Qt::ImEnabled, false);
        return true;
    }

  private:
    using QObject::QObject;
};

void RefuseInputMethod(QWidget* widget) {
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    widget->removeEventFilter(&InputMethodRefuser::Instance());
    widget->installEventFilter(&InputMethodRefuser::Instance());
}

} // namespace

void CommitPreeditBeforeCommands() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(&PreeditCommitter::Instance());
}

void CommitOpenPreedit() {
    if (QCoreApplication::instance())
        PreeditCommitter::Instance().Commit();
}

bool PreeditOpen() {
    return QCoreApplication::instance() && PreeditCommitter::Instance().open();
}

void KeepInputMethodOut(QWidget* field) {
    RefuseInputMethod(field);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        RefuseInputMethod(combo->lineEdit());
    // Where the input method still looks at the hints.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setInputMethodHints(edit->inputMethodHints() | Qt::ImhPreferLatin |
                                  Qt::ImhNoPredictiveText);
}

} // namespace tokki::platform
