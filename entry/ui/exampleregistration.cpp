/*
 * Stores one note as a user example under a choice of its item. Prepare has to run before each
 * exec: it fills in the note and looks up the item's heading and choices. Showing the dialog
 * disables the register button until a choice is selected. RegisterExample then builds a line from
 * the text as edited and the number of the choice, checks it and appends it to the user's
 * examples, closing with accept only if all of that succeeded.
 */
#include "entry/ui/exampleregistration.h"

#include "entry/entryprogram.h"
#include "entry/examples.h"
#include "entry/userexamples.h"
#include "platform/editingkeys.h"
#include "platform/fonts.h"
#include "platform/messages.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tokki::entry {

using platform::MakeFont;
using platform::MakePixelFont;

ExampleRegistrationDialog::ExampleRegistrationDialog(EntryProgram& program, QWidget* parent)
    : QDialog(parent, Qt::Tool), program_(program) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("例文登録"));
    setModal(true);
    setFont(MakeFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(645, 295);

    // A placeholder until Prepare sets the heading of the item.
    headingLabel_ = new QLabel(QStringLiteral("？"), this);
    headingLabel_->setObjectName(QStringLiteral("Label2"));
    headingLabel_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 17));
    headingLabel_->move(8, 3);

    cancelButton_ = new QPushButton(QStringLiteral("キャンセルして閉じる"), this);
    cancelButton_->setObjectName(QStringLiteral("Button2"));
    cancelButton_->setGeometry(499, 8, 138, 25);
    cancelButton_->setAutoDefault(false);

    noteStepLabel_ = new QLabel(
        QStringLiteral("１．例文として登録する文章を確認します。内容の修正もできます。"), this);
    noteStepLabel_->setObjectName(QStringLiteral("Label1"));
    noteStepLabel_->move(8, 30);

    noteEdit_ = new QPlainTextEdit(this);
    noteEdit_->setObjectName(QStringLiteral("Memo1"));
    noteEdit_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    noteEdit_->setGeometry(8, 49, 629, 88);
    platform::UseDesktopEditingKeys(noteEdit_);

    choiceStepLabel_ = new QLabel(
        QStringLiteral(
            "２．以下の選択肢をクリックして、上記の文章を選択肢の内容として例文登録します。"),
        this);
    choiceStepLabel_->setObjectName(QStringLiteral("Label3"));
    choiceStepLabel_->move(8, 162);

    choiceList_ = new QListWidget(this);
    choiceList_->setObjectName(QStringLiteral("ListBox1"));
    choiceList_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    choiceList_->setGeometry(8, 181, 441, 100);

    registerButton_ = new QPushButton(QStringLiteral("この内容で登録する"), this);
    registerButton_->setObjectName(QStringLiteral("Button1"));
    registerButton_->setGeometry(466, 205, 163, 25);
    registerButton_->setAutoDefault(false);

    for (QLabel* label : {headingLabel_, noteStepLabel_, choiceStepLabel_})
        label->adjustSize();

    connect(choiceList_, &QListWidget::itemSelectionChanged, this,
            &ExampleRegistrationDialog::AllowRegistration);
    connect(registerButton_, &QPushButton::clicked, this,
            &ExampleRegistrationDialog::RegisterExample);
    connect(cancelButton_, &QPushButton::clicked, this,
            &ExampleRegistrationDialog::CancelRegistration);
}

void ExampleRegistrationDialog::Prepare(const QString& note) {
    noteEdit_->setPlainText(note);
    // The key runs up to and including the first closing bracket: in a note that begins with
    // "(4-12)" the bracket is at index 5, and left(6) gives "(4-12)". Without a bracket indexOf
    // gives -1 and the key is empty. The key comes from the note as passed in, so later edits in
    // the dialog change neither heading nor choices.
    const qsizetype close = note.indexOf(u')');
    const ItemChoices item = program_.itemTable.ListItemChoices(note.left(close + 1));
    headingLabel_->setText(item.heading);
    headingLabel_->adjustSize();
    // The dialog is reused, so the choices of the previous item have to go first.
    choiceList_->clear();
    choiceList_->addItems(item.choices);
}

void ExampleRegistrationDialog::showEvent(QShowEvent* event) {
    // Registering the note before may have left the button enabled, while the new list has no
    // selection yet.
    registerButton_->setEnabled(false);
    // Centred on the main window.
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        // Half of 645 by 295 is 322 by 147 in whole numbers; taking that from the centre of the
        // owner's frame gives the top-left corner.
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

// Only enables. A selection that is cleared again leaves the button as it is, which is why
// RegisterExample tests the selection itself.
void ExampleRegistrationDialog::AllowRegistration() {
    if (!choiceList_->selectedItems().isEmpty())
        registerButton_->setEnabled(true);
}

void ExampleRegistrationDialog::RegisterExample() {
    const QList<QListWidgetItem*> selected = choiceList_->selectedItems();
    if (selected.isEmpty()) {
        platform::ShowMessage(QStringLiteral("選択肢をクリックしてください。"));
        return;
    }
    // Rows count from 0 and choices from 1, so the third choice, row 2, gives 3.
    const int n = choiceList_->row(selected.first()) + 1;
    const UserExampleLine made = MakeUserExampleLine(noteEdit_->toPlainText(), n);
    if (!made.ok()) {
        platform::ShowMessage(made.error, platform::MessageKind::Warning);
        return;
    }
    // Tested before anything is written. This refusal, like the others here, returns without
    // closing, so the edited note and the selected choice stay for another try.
    const QString unstorable = UnstorableMessage(program_, {made.line});
    if (!unstorable.isEmpty()) {
        platform::ShowMessage(unstorable, platform::MessageKind::Warning);
        return;
    }
    const QString error = AppendUserExample(program_, made.line);
    if (!error.isEmpty()) {
        platform::ShowMessage(error, platform::MessageKind::Error);
        return;
    }
    accept();
}

void ExampleRegistrationDialog::CancelRegistration() {
    reject();
}

} // namespace tokki::entry
