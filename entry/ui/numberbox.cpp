#include "entry/ui/numberbox.h"

#include "entry/numbers.h"
#include "platform/inputmethod.h"
#include "platform/messages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>

#include <utility>

namespace tokki::entry {

namespace {

// Leaving for a popup or another window is no exit from the field, and
// coming back from one no entry.
bool WithinTheWindow(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

NumberBox::NumberBox(NumberField field, QWidget* parent)
    : QComboBox(parent), field_(std::move(field)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A plain list of texts: tens of thousands of numbers are set at once.
    model_ = new QStringListModel(this);
    setModel(model_);
    setEditText(field_.DefaultText());
    // The list offers numbers; it never fills in what is being typed, or
    // 000001 would become another person's 0000012345.
    setCompleter(nullptr);
    // Numbers are typed with the input method off.
    lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    platform::KeepInputMethodOut(this);
    // Digits pasted in full width are the same digits.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString folded = FoldFullWidthDigits(text);
        if (folded == text)
            return;
        const int caret = lineEdit()->cursorPosition();
        lineEdit()->setText(folded);
        lineEdit()->setCursorPosition(caret);
    });
}

void NumberBox::SetChoices(const QStringList& choices) {
    const QString text = currentText();
    const QSignalBlocker block(this);
    model_->setStringList(choices);
    setCurrentIndex(-1);
    setEditText(text);
}

bool NumberBox::Commit() {
    const QString typed = currentText();
    const NumberExit commit = field_.Commit(typed);
    if (commit.text != typed)
        setEditText(commit.text);
    if (!commit.refocus)
        return true;
    platform::ShowMessage(commit.message);
    setFocus();
    return false;
}

void NumberBox::RefreshChoices() {
    const QString insurer = insurerBox_ ? insurerBox_->currentText() : QString();
    if (const auto choices = field_.Enter(insurer))
        SetChoices(*choices);
}

void NumberBox::showPopup() {
    RefreshChoices();
    QComboBox::showPopup();
}

void NumberBox::Entered(Qt::FocusReason reason) {
    RefreshChoices();
    // Tabbing into a number field selects its text, so typing replaces it.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        QTimer::singleShot(0, this, [this] { lineEdit()->selectAll(); });
}

void NumberBox::Left() {
    const NumberExit exit = field_.Exit(currentText());
    // The insurer field explains before it completes; the insured field
    // shows its padding before a refusal.
    if (field_.id() == NumberField::Insurer && !exit.message.isEmpty())
        platform::ShowMessage(exit.message);
    if (exit.text != currentText())
        setEditText(exit.text);
    if (field_.id() != NumberField::Insurer && !exit.message.isEmpty())
        platform::ShowMessage(exit.message);
    if (exit.refocus)
        QTimer::singleShot(0, this, [this] { setFocus(); });
}

void NumberBox::focusInEvent(QFocusEvent* event) {
    if (WithinTheWindow(event->reason()))
        Entered(event->reason());
    QComboBox::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
    if (WithinTheWindow(event->reason()))
        Left();
    QComboBox::focusOutEvent(event);
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    if (field_.id() == NumberField::Insurer &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit returnPressed();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace tokki::entry
