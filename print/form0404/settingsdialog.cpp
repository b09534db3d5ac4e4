/*
 * Builds the settings dialog and ties its controls to the form's sheet. ShowCurrentSettings copies
 * the sheet's values into the controls, so it has to run before the dialog is shown. The check
 * boxes and the font choice write straight back to the sheet, while the line width waits in the
 * arrow control until CloseDialog stores it. The arrow control holds the number itself and only
 * mirrors it as text in the edit.
 */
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

// The start position is the minimum, but the buddy shows nothing until the first setPosition. The
// minimum must not exceed the maximum, since std::clamp requires ordered bounds.
UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(minimum) {
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    // Holding an arrow down repeats the click, one step each time, and setPosition stops at the
    // ends: in a range of 1 to 15, 15 + 1 stays 15.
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
    // The lower button takes the remainder, so an odd height leaves no gap: 23 splits into 11 and
    // 12.
    down_->setGeometry(0, half, width(), height() - half);
}

Form0404SettingsDialog::Form0404SettingsDialog(Form0404& form, PrintShell& shell, QWidget* window)
    : SettingsDialogBase(shell, window, Qt::Tool), form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(343, 221);

    AddPrinterButton({8, 8, 145, 33});
    closeButton = AddButton("Button3", QStringLiteral("閉じる"), {248, 8, 75, 25});
    printerNameEdit = new QLineEdit(this);
    printerNameEdit->setObjectName(QStringLiteral("Edit1"));
    printerNameEdit->setGeometry(8, 48, 313, 21);
    printerNameEdit->setReadOnly(true);
    printerNameEdit->setFocusPolicy(Qt::NoFocus);
    ShowPrinterNameIn(printerNameEdit);
    notesFontButton =
        AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {8, 96, 145, 33});
    lineWidthCaption =
        platform::PlaceLabel(this, "Label1", QStringLiteral("印刷時の線の太さ"), {224, 88});
    lineWidthEdit = new QLineEdit(this);
    lineWidthEdit->setObjectName(QStringLiteral("Edit2"));
    lineWidthEdit->setGeometry(232, 104, 41, 22);
    // Read-only, so the user changes the number through the arrows alone and CloseDialog can take
    // the position without parsing text.
    lineWidthEdit->setReadOnly(true);
    lineWidthEdit->setFont(platform::MakeFont(QStringLiteral("Tahoma"), 9));
    lineWidthEdit->setToolTip(QStringLiteral("印刷時のみに有効です。"));
    lineWidthUpDown = new UpDownControl(lineWidthEdit, 1, 15, this);
    lineWidthUpDown->setObjectName(QStringLiteral("UpDown1"));
    lineWidthUpDown->setGeometry(273, 104, 16, 22);
    lineWidthDefaultLabel =
        platform::PlaceLabel(this, "Label2", QStringLiteral("初期値は5"), {232, 128});
    pageLabelCheckBox = AddCheckBox("CheckBox1", QStringLiteral("0404 の横にページ番号を印刷する"),
                                    {16, 160, 201, 17});
    blankLeadingZerosCheckBox = AddCheckBox(
        "CheckBox2", QStringLiteral("対象者番号の先行０を表示しない"), {16, 184, 201, 17});

    connect(notesFontButton, &QPushButton::clicked, this, &Form0404SettingsDialog::ChangeNotesFont);
    connect(closeButton, &QPushButton::clicked, this, &Form0404SettingsDialog::CloseDialog);
    // setChecked in ShowCurrentSettings also fires toggled when the state changes; the slot then
    // writes back the value just read.
    connect(pageLabelCheckBox, &QCheckBox::toggled, this, &Form0404SettingsDialog::SetPageLabel);
    connect(blankLeadingZerosCheckBox, &QCheckBox::toggled, this,
            &Form0404SettingsDialog::SetBlankLeadingZeros);
}

// Reading the sheet anew also drops a width that was stepped but not confirmed earlier.
void Form0404SettingsDialog::ShowCurrentSettings() {
    const Form0404Sheet& layout = form_.sheet();
    ShowPrinterName();
    pageLabelCheckBox->setChecked(layout.PageNumberSwitch);
    blankLeadingZerosCheckBox->setChecked(layout.NoLeadingZeros);
    lineWidthUpDown->setPosition(layout.FrameWidth);
    lineWidthEdit->setText(QString::number(layout.FrameWidth));
}

void Form0404SettingsDialog::ChangeNotesFont() {
    // Box 1 can stand for all of them because SetNotesFont gives every box the same font.
    const RBoxAry& box = form_.sheet().Boxes[1];
    // Only the face and the size; every box takes them.
    if (const std::optional<FontChoice> chosen = ChangeFont(box.FontName, box.FontSize))
        form_.sheet().SetNotesFont(chosen->name, chosen->size);
}

void Form0404SettingsDialog::SetPageLabel() {
    form_.sheet().PageNumberSwitch = pageLabelCheckBox->isChecked();
}

void Form0404SettingsDialog::SetBlankLeadingZeros() {
    form_.sheet().NoLeadingZeros = blankLeadingZerosCheckBox->isChecked();
}

void Form0404SettingsDialog::CloseDialog() {
    // The line width takes effect only through this button.
    form_.sheet().FrameWidth = lineWidthUpDown->position();
    accept();
}

} // namespace tokki::print::form0404
