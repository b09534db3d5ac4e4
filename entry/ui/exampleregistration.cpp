#include "entry/ui/exampleregistration.h"

#include "entry/entryprogram.h"
#include "entry/examples.h"
#include "entry/userexamples.h"
#include "platform/fonts.h"
#include "platform/messages.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tokki::entry {

using platform::MakeFont;
using platform::MakePixelFont;

TForm3::TForm3(EntryProgram& program, QWidget* parent)
    : QDialog(parent, Qt::Tool), program_(program) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("例文登録"));
    setModal(true);
    setFont(MakeFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(645, 295);

    label2_ = new QLabel(QStringLiteral("？"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 17));
    label2_->move(8, 3);

    button2_ = new QPushButton(QStringLiteral("キャンセルして閉じる"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(499, 8, 138, 25);
    button2_->setAutoDefault(false);

    label1_ = new QLabel(
        QStringLiteral("１．例文として登録する文章を確認します。内容の修正もできます。"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->move(8, 30);

    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    memo1_->setGeometry(8, 49, 629, 88);

    label3_ = new QLabel(
        QStringLiteral(
            "２．以下の選択肢をクリックして、上記の文章を選択肢の内容として例文登録します。"),
        this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->move(8, 162);

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    listBox1_->setGeometry(8, 181, 441, 100);

    button1_ = new QPushButton(QStringLiteral("この内容で登録する"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(466, 205, 163, 25);
    button1_->setAutoDefault(false);

    for (QLabel* label : {label2_, label1_, label3_})
        label->adjustSize();

    connect(listBox1_, &QListWidget::itemSelectionChanged, this, &TForm3::ListBox1Click);
    connect(button1_, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TForm3::Button2Click);
}

void TForm3::Prepare(const QString& note) {
    memo1_->setPlainText(note);
    const qsizetype close = note.indexOf(u')');
    const ItemChoices item = program_.itemTable.ListItemChoices(note.left(close + 1));
    label2_->setText(item.heading);
    label2_->adjustSize();
    listBox1_->clear();
    listBox1_->addItems(item.choices);
}

void TForm3::showEvent(QShowEvent* event) {
    button1_->setEnabled(false);
    // Centred on the main window.
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TForm3::ListBox1Click() {
    if (!listBox1_->selectedItems().isEmpty())
        button1_->setEnabled(true);
}

void TForm3::Button1Click() {
    const QList<QListWidgetItem*> selected = listBox1_->selectedItems();
    if (selected.isEmpty()) {
        platform::ShowMessage(QStringLiteral("選択肢をクリックしてください。"));
        return;
    }
    const int n = listBox1_->row(selected.first()) + 1;
    const UserExampleLine made = MakeUserExampleLine(memo1_->toPlainText(), n);
    if (!made.ok()) {
        platform::ShowMessage(made.error, platform::MessageKind::Warning);
        return;
    }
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

void TForm3::Button2Click() {
    reject();
}

} // namespace tokki::entry
