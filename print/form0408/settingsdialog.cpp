#include "print/form0408/settingsdialog.h"

#include "platform/fonts.h"
#include "platform/widgetplacement.h"
#include "print/common/printshell.h"
#include "print/form0408/form0408form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace tokki::print::form0408 {

namespace {

int Steps(double value, double perStep) {
    return static_cast<int>(std::lround(value * perStep));
}

} // namespace

TForm2::TForm2(Form0408& form, PrintShell& shell, QWidget* parent)
    : SettingsDialogBase(shell, parent, Qt::Dialog), form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    // A sizeable window: the calibration lies below its first view, for
    // the user who enlarges it.
    resize(392, 257);

    Button4 = AddButton("Button4", QStringLiteral("プリンタの変更"), {8, 8, 145, 33});
    Button3 = AddButton("Button3", QStringLiteral("閉じる"), {288, 8, 75, 25});
    Label1 = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    Button2 = AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {8, 88, 145, 33});
    platform::PlaceLabel(this, "Label12", QStringLiteral("印刷の対象"), {8, 144});
    CheckBox1 =
        AddCheckBox("CheckBox1", QStringLiteral("市区町村番号を印刷する"), {16, 168, 177, 17});
    CheckBox2 =
        AddCheckBox("CheckBox2", QStringLiteral("対象者番号を印刷する"), {200, 168, 145, 17});
    CheckBox3 = AddCheckBox("CheckBox3", QStringLiteral("調査日を印刷する"), {16, 188, 121, 17});
    CheckBox4 =
        AddCheckBox("CheckBox4", QStringLiteral("その他の見出しを印刷する"), {200, 188, 153, 17});
    CheckBox5 =
        AddCheckBox("CheckBox5", QStringLiteral("群の境で空白行を挿入する"), {16, 211, 185, 17});
    Label15 = platform::PlaceLabel(this, "Label15", QStringLiteral("↓に設定あり"), {16, 240});

    platform::PlaceLabel(this, "Label6", QStringLiteral("倍率の設定 １000より大きいと伸びる"),
                         {8, 272});
    platform::PlaceLabel(this, "Label9", QStringLiteral("0.1mmずつ全体をずらす"), {208, 272});
    platform::PlaceLabel(this, "Label4", QStringLiteral("X軸（横）の倍率"), {8, 304});
    UpDown2 = AddUpDown("UpDown2", "Edit1", {88, 296, 57, 22}, 970, 1030, true, true);
    platform::PlaceLabel(this, "Label13", QStringLiteral("+1で横へ約0.2mm伸びる"), {64, 320});
    platform::PlaceLabel(this, "Label7", QStringLiteral("X軸補正"), {208, 304});
    UpDown4 = AddUpDown("UpDown4", "Edit4", {256, 296, 57, 22}, -100, 100, false, false);
    platform::PlaceLabel(this, "Label10", QStringLiteral("+10で右へ1mm"), {240, 320});
    platform::PlaceLabel(this, "Label5", QStringLiteral("Y軸（縦）の倍率"), {8, 352});
    UpDown3 = AddUpDown("UpDown3", "Edit3", {88, 344, 57, 22}, 980, 1020, true, true);
    platform::PlaceLabel(this, "Label14", QStringLiteral("+1で縦へ約0.3mm伸びる"), {64, 368});
    platform::PlaceLabel(this, "Label8", QStringLiteral("Y軸補正"), {208, 352});
    UpDown5 = AddUpDown("UpDown5", "Edit5", {256, 344, 57, 22}, -100, 100, false, false);
    platform::PlaceLabel(this, "Label11", QStringLiteral("+10で下へ1mm"), {240, 368});
    platform::PlaceLabel(this, "Label2", QStringLiteral("印刷時の線の太さ"), {241, 400});
    UpDown1 = AddUpDown("UpDown1", "Edit2", {249, 416, 41, 22}, 1, 15, true, false);
    UpDown1->setToolTip(QStringLiteral("印刷時のみに有効です。"));
    platform::PlaceLabel(this, "Label3", QStringLiteral("初期値は5"), {249, 444});

    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
}

void TForm2::FormShow() {
    Label15->hide();
    Label1->setText(shell().printerName());
    Label1->adjustSize();
    const Settings& s = form_.sheet().settings;
    UpDown1->setValue(s.FrameWidth);
    UpDown2->setValue(Steps(s.x_Bai, 1000));
    UpDown3->setValue(Steps(s.y_Bai, 1000));
    UpDown4->setValue(Steps(s.x_offset, 10));
    UpDown5->setValue(Steps(s.y_offset, 10));
    CheckBox1->setChecked(s.sw1);
    CheckBox2->setChecked(s.sw2);
    CheckBox3->setChecked(s.sw3);
    CheckBox4->setChecked(s.sw4);
    CheckBox5->setChecked(s.sw5);
}

void TForm2::Button4Click() {
    // The preview window's printer label follows at once (the base does
    // it), so that it always names the printer that prints.
    const QString name = ChangePrinter();
    if (name.isEmpty())
        return;
    Label1->setText(name);
    Label1->adjustSize();
}

void TForm2::Button2Click() {
    // Face and size only, at once; the notes are laid out in it when the
    // dialog has closed.
    ChangeBoxFont(form_.sheet().NotesBox());
}

void TForm2::Button3Click() {
    Settings& s = form_.sheet().settings;
    // A value typed into an offset edit counts as the dialog leaves it.
    for (QSpinBox* upDown : {UpDown1, UpDown2, UpDown3, UpDown4, UpDown5})
        upDown->interpretText();
    s.FrameWidth = UpDown1->value();
    s.x_Bai = UpDown2->value() / 1000.0;
    s.y_Bai = UpDown3->value() / 1000.0;
    s.x_offset = UpDown4->value() / 10.0;
    s.y_offset = UpDown5->value() / 10.0;
    s.sw1 = CheckBox1->isChecked();
    s.sw2 = CheckBox2->isChecked();
    s.sw3 = CheckBox3->isChecked();
    s.sw4 = CheckBox4->isChecked();
    s.sw5 = CheckBox5->isChecked();
    accept();
}

} // namespace tokki::print::form0408
