#include "entry/ui/numberbox.h"

#include "entry/numbers.h"
#include "platform/inputmethod.h"
#include "platform/messages.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace tokki::entry {

// The drop-down's rows are the numbers of the list the field was given,
// read where the list keeps them: no text of its own per row.
class NumberListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void SetList(SharedNumberList list) {
        beginResetModel();
        list_ = std::move(list);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !list_ ? 0 : static_cast<int>(list_->size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!list_ || !index.isValid() || index.row() >= list_->size() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return list_->at(index.row()).toString();
    }

  private:
    SharedNumberList list_;
};

namespace {

// How often a field waiting for the folder's first reading looks again.
constexpr int kReadingWaitMs = 20;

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
    // Tens of thousands of numbers: the rows are read from the shared list,
    // and all are one line high, so the drop-down measures none of them.
    model_ = new NumberListModel(this);
    setModel(model_);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    readingWait_ = new QTimer(this);
    readingWait_->setInterval(kReadingWaitMs);
    connect(readingWait_, &QTimer::timeout, this, &NumberBox::ReadingLanded);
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

void NumberBox::SetChoices(SharedNumberList choices) {
    const QString text = currentText();
    const QSignalBlocker block(this);
    model_->SetList(std::move(choices));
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
    if (SharedNumberList choices = field_.Enter(insurer))
        SetChoices(std::move(choices));
    else if (field_.ReadingUnderWay())
        readingWait_->start();
}

void NumberBox::ReadingLanded() {
    if (field_.ReadingUnderWay())
        return;
    readingWait_->stop();
    // The field in use gets the list it would have had on entering.
    if (hasFocus() || view()->isVisible())
        RefreshChoices();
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
