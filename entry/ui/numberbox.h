#pragma once
// The insurer or insured number field of the main window: an editable combo
// box whose list offers the numbers already used. What it does when the
// focus comes in or leaves, and before a workflow button, is decided by its
// NumberField.

#include "entry/numberfield.h"

#include <QComboBox>

class QTimer;

namespace tokki::entry {

class NumberListModel;

class NumberBox : public QComboBox {
    Q_OBJECT
  public:
    NumberBox(NumberField field, QWidget* parent);

    NumberField& field() { return field_; }
    // The insured field's list follows the number in the insurer field.
    void SetInsurerBox(QComboBox* insurer) { insurerBox_ = insurer; }

    // Sets the list without touching what is typed.
    void SetChoices(SharedNumberList choices);
    // Before a workflow button: the field's rules on what stands in it.
    // False when refused: the message was shown and the focus is back here.
    bool Commit();

    // The list is brought up to date before it drops down: a field that got
    // the focus with its window (right after the login) was never entered.
    void showPopup() override;

  signals:
    // Return or Enter in the insurer field: the focus moves on.
    void returnPressed();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Entered(Qt::FocusReason reason);
    void RefreshChoices();
    void ReadingLanded();
    void Left();

    NumberField field_;
    NumberListModel* model_ = nullptr;
    // While the folder's first reading goes on, whether it has finished is
    // looked at now and then; the list then follows if the field is in use.
    QTimer* readingWait_ = nullptr;
    QComboBox* insurerBox_ = nullptr;
};

} // namespace tokki::entry
