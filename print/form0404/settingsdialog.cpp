#include "print/form0404/settingsdialog.h"

#include "platform/fonts.h"
#include "platform/widgetplacement.h"
#include "print/common/printshell.h"
#include "print/form0404/form0404form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace tokki::print::form0404 {

UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(minimum) {
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    connect(up_, &QToolButton::clicked, this, [this] { setPosition(position_ + 1); });
    connect(down_, &QToolButton::clicked, this, [this] { setPosition(position_ - 1); });
}

void UpDownControl::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    if (buddy_)
        buddy_->setText(QString::number(position_));
}

void UpDownControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

TForm2::TForm2(Form0404& form, PrintShell& shell, QWidget* window)
    : SettingsDialogBase(shell, window, Qt::Tool), form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(343, 221);

    AddPrinterButton({8, 8, 145, 33});
    Button3 = AddButton("Button3", QStringLiteral("閉じる"), {248, 8, 75, 25});
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 48, 313, 21);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    ShowPrinterNameIn(Edit1);
    Button2 = AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {8, 96, 145, 33});
    Label1 = platform::PlaceLabel(this, "Label1", QStringLiteral("印刷時の線の太さ"), {224, 88});
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(232, 104, 41, 22);
    Edit2->setReadOnly(true);
    Edit2->setFont(platform::MakeFont(QStringLiteral("Tahoma"), 9));
    Edit2->setToolTip(QStringLiteral("印刷時のみに有効です。"));
    UpDown1 = new UpDownControl(Edit2, 1, 15, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(273, 104, 16, 22);
    Label2 = platform::PlaceLabel(this, "Label2", QStringLiteral("初期値は5"), {232, 128});
    CheckBox1 = AddCheckBox("CheckBox1", QStringLiteral("0404 の横にページ番号を印刷する"),
                            {16, 160, 201, 17});
    CheckBox2 = AddCheckBox("CheckBox2", QStringLiteral("対象者番号の先行０を表示しない"),
                            {16, 184, 201, 17});

    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm2::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm2::CheckBox2Click);
}

void TForm2::FormShow() {
    const Form0404Layout& layout = form_.layout();
    ShowPrinterName();
    CheckBox1->setChecked(layout.PageNumberSwitch);
    CheckBox2->setChecked(layout.NoLeadingZeros);
    UpDown1->setPosition(layout.FrameWidth);
    Edit2->setText(QString::number(layout.FrameWidth));
}

void TForm2::Button2Click() {
    const RBoxAry& box = form_.layout().BoxAry_[1];
    // Only the face and the size; every box takes them.
    if (const std::optional<FontChoice> chosen = ChangeFont(box.FontName, box.FontSize))
        form_.layout().SetNotesFont(chosen->name, chosen->size);
}

void TForm2::CheckBox1Click() {
    form_.layout().PageNumberSwitch = CheckBox1->isChecked();
}

void TForm2::CheckBox2Click() {
    form_.layout().NoLeadingZeros = CheckBox2->isChecked();
}

void TForm2::Button3Click() {
    // The line width takes effect only through this button.
    form_.layout().FrameWidth = UpDown1->position();
    accept();
}

} // namespace tokki::print::form0404
