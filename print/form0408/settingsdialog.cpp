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

TForm2::TForm2(Form0408& form, PrintShell& shell, QWidget* parent)
    : SettingsDialogBase(shell, parent, Qt::Dialog), form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    // A sizeable window: the calibration lies below its first view, for
    // the user who enlarges it.
    resize(392, 257);

    AddPrinterButton({8, 8, 145, 33});
    Button3 = AddButton("Button3", QStringLiteral("閉じる"), {288, 8, 75, 25});
    Label1 = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    ShowPrinterNameIn(Label1);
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

    calibration_ = AddCalibrationGroup({8, 272}, "Edit1", true);
    UpDown2 = calibration_.xBai;
    UpDown3 = calibration_.yBai;
    UpDown4 = calibration_.xOffset;
    UpDown5 = calibration_.yOffset;
    // Row by row: the x magnification and offset, then the y pair.
    setTabOrder(UpDown2, UpDown4);
    setTabOrder(UpDown4, UpDown3);
    setTabOrder(UpDown3, UpDown5);
    platform::PlaceLabel(this, "Label2", QStringLiteral("印刷時の線の太さ"), {241, 400});
    UpDown1 = AddUpDown("UpDown1", "Edit2", {249, 416, 41, 22}, 1, 15, true, false);
    UpDown1->setToolTip(QStringLiteral("印刷時のみに有効です。"));
    platform::PlaceLabel(this, "Label3", QStringLiteral("初期値は5"), {249, 444});

    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
}

void TForm2::FormShow() {
    Label15->hide();
    ShowPrinterName();
    const Settings& s = form_.sheet().settings;
    UpDown1->setValue(s.FrameWidth);
    calibration_.Show(s);
    CheckBox1->setChecked(s.sw1);
    CheckBox2->setChecked(s.sw2);
    CheckBox3->setChecked(s.sw3);
    CheckBox4->setChecked(s.sw4);
    CheckBox5->setChecked(s.sw5);
}

void TForm2::Button2Click() {
    // Face and size only, at once; the notes are laid out in it when the
    // dialog has closed.
    ChangeBoxFont(form_.sheet().NotesBox());
}

void TForm2::Button3Click() {
    Settings& s = form_.sheet().settings;
    // A value typed into an offset edit counts as the dialog leaves it.
    UpDown1->interpretText();
    s.FrameWidth = UpDown1->value();
    static_cast<Calibration&>(s) = calibration_.Taken();
    s.sw1 = CheckBox1->isChecked();
    s.sw2 = CheckBox2->isChecked();
    s.sw3 = CheckBox3->isChecked();
    s.sw4 = CheckBox4->isChecked();
    s.sw5 = CheckBox5->isChecked();
    accept();
}

} // namespace tokki::print::form0408
