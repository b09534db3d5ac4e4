#include "print/standard/settingsdialog.h"

#include "platform/inifile.h"
#include "platform/widgetplacement.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"
#include "print/standard/standardform.h"
#include "print/standard/standardsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tokki::print::standard {

TForm2::TForm2(StandardForm& form, PrintShell& shell, QWidget* parent)
    : SettingsDialogBase(shell, parent, Qt::Tool), form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(340, 178);

    AddPrinterButton({8, 8, 145, 33});
    Button3 = AddButton("Button3", QStringLiteral("閉じる"), {246, 8, 75, 25});
    Label1 = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    ShowPrinterNameIn(Label1);
    Button2 = AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {8, 88, 145, 33});
    CheckBox1 = AddCheckBox("CheckBox1", QStringLiteral("調査日を和暦で印刷"), {195, 96, 137, 17});
    Label3 = platform::PlaceLabel(this, "Label3", QString(), {16, 133});
    Label4 = platform::PlaceLabel(this, "Label4", QString(), {16, 152});
    Label5 = platform::PlaceLabel(this, "Label5", QStringLiteral("ポイント"), {53, 152});

    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm2::CheckBox1Click);
}

void TForm2::FormShow() {
    ShowPrinterName();
    ShowFont();
    const platform::IniFile ini(shell().iniPath());
    // Setting the state runs the click handler when it changes it.
    CheckBox1->setChecked(ReadEraSwitch(ini));
}

void TForm2::ShowFont() {
    const RBoxAry& box = form_.layout().NotesBox();
    Label3->setText(box.FontName);
    Label3->adjustSize();
    Label4->setText(QString::number(box.FontSize));
    Label4->adjustSize();
}

void TForm2::Button2Click() {
    // Only the face and the size: the notes stay regular.
    if (ChangeBoxFont(form_.layout().NotesBox()))
        ShowFont();
}

void TForm2::CheckBox1Click() {
    form_.layout().EraDate = CheckBox1->isChecked();
    if (TForm1* preview = previewWindow()) {
        preview->PaintOnPreview([this](platform::Canvas& canvas, double x, double y) {
            form_.layout().DrawSurveyDate(canvas, x, y);
        });
    }
}

void TForm2::Button3Click() {
    close();
}

void TForm2::done(int result) {
    platform::IniFile ini(shell().iniPath());
    WriteEraSwitch(ini, CheckBox1->isChecked());
    QDialog::done(result);
}

} // namespace tokki::print::standard
