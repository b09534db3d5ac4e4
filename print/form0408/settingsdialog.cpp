/*
 * Builds the settings dialog of form 0408 and carries values between its controls and the form's
 * sheet. The constructor only places and connects the controls; ShowCurrentSettings has to run
 * before the dialog is shown, or they do not show the settings in force. From then on the controls
 * hold copies until CloseDialog writes them back, while ChangeNotesFont works on the notes box
 * itself. Nothing here lays out the notes again.
 */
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

Form0408SettingsDialog::Form0408SettingsDialog(Form0408& form, PrintShell& shell, QWidget* parent)
    : SettingsDialogBase(shell, parent, Qt::Dialog), form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    // A sizeable window: the calibration lies below its first view, for
    // the user who enlarges it.
    resize(392, 257);

    AddPrinterButton({8, 8, 145, 33});
    closeButton = AddButton("Button3", QStringLiteral("閉じる"), {288, 8, 75, 25});
    printerNameLabel = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    ShowPrinterNameIn(printerNameLabel);
    notesFontButton =
        AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {8, 88, 145, 33});
    platform::PlaceLabel(this, "Label12", QStringLiteral("印刷の対象"), {8, 144});
    printMunicipalCodeCheckBox =
        AddCheckBox("CheckBox1", QStringLiteral("市区町村番号を印刷する"), {16, 168, 177, 17});
    printInsuredNumberCheckBox =
        AddCheckBox("CheckBox2", QStringLiteral("対象者番号を印刷する"), {200, 168, 145, 17});
    printSurveyDateCheckBox =
        AddCheckBox("CheckBox3", QStringLiteral("調査日を印刷する"), {16, 188, 121, 17});
    printHeadingsCheckBox =
        AddCheckBox("CheckBox4", QStringLiteral("その他の見出しを印刷する"), {200, 188, 153, 17});
    groupGapCheckBox =
        AddCheckBox("CheckBox5", QStringLiteral("群の境で空白行を挿入する"), {16, 211, 185, 17});
    moreBelowLabel =
        platform::PlaceLabel(this, "Label15", QStringLiteral("↓に設定あり"), {16, 240});

    // The group starts at y = 272, below the 257 pixels of the first view. The four members set
    // next are second names for its spin boxes.
    calibration_ = AddCalibrationGroup({8, 272}, "Edit1", true);
    xMagnificationUpDown = calibration_.xBai;
    yMagnificationUpDown = calibration_.yBai;
    xOffsetUpDown = calibration_.xOffset;
    yOffsetUpDown = calibration_.yOffset;
    // Row by row: the x magnification and offset, then the y pair.
    setTabOrder(xMagnificationUpDown, xOffsetUpDown);
    // Each call starts from the widget the previous one ended on, which links the four into one
    // chain; reordering the calls breaks it.
    setTabOrder(xOffsetUpDown, yMagnificationUpDown);
    setTabOrder(yMagnificationUpDown, yOffsetUpDown);
    platform::PlaceLabel(this, "Label2", QStringLiteral("印刷時の線の太さ"), {241, 400});
    // 1 and 15 repeat kFrameWidthRange of the settings header and have to change with it: a spin
    // box forces a value outside its range to the nearest end.
    frameWidthUpDown = AddUpDown("UpDown1", "Edit2", {249, 416, 41, 22}, 1, 15, true, false);
    frameWidthUpDown->setToolTip(QStringLiteral("印刷時のみに有効です。"));
    platform::PlaceLabel(this, "Label3", QStringLiteral("初期値は5"), {249, 444});

    connect(notesFontButton, &QPushButton::clicked, this, &Form0408SettingsDialog::ChangeNotesFont);
    connect(closeButton, &QPushButton::clicked, this, &Form0408SettingsDialog::CloseDialog);
}

// Reads everything from the sheet, so values left in the controls by an earlier, dismissed opening
// are overwritten.
void Form0408SettingsDialog::ShowCurrentSettings() {
    moreBelowLabel->hide();
    ShowPrinterName();
    const Settings& s = form_.sheet().settings;
    frameWidthUpDown->setValue(s.FrameWidth);
    calibration_.Show(s);
    printMunicipalCodeCheckBox->setChecked(s.sw1);
    printInsuredNumberCheckBox->setChecked(s.sw2);
    printSurveyDateCheckBox->setChecked(s.sw3);
    printHeadingsCheckBox->setChecked(s.sw4);
    groupGapCheckBox->setChecked(s.sw5);
}

void Form0408SettingsDialog::ChangeNotesFont() {
    // Face and size only, at once; the notes are laid out in it when the
    // dialog has closed.
    ChangeBoxFont(form_.sheet().NotesBox());
}

void Form0408SettingsDialog::CloseDialog() {
    Settings& s = form_.sheet().settings;
    // A value typed into an offset edit counts as the dialog leaves it.
    frameWidthUpDown->interpretText();
    s.FrameWidth = frameWidthUpDown->value();
    // Assigns just the Calibration base of the settings; FrameWidth, taken before it, is not
    // touched.
    static_cast<Calibration&>(s) = calibration_.Taken();
    s.sw1 = printMunicipalCodeCheckBox->isChecked();
    s.sw2 = printInsuredNumberCheckBox->isChecked();
    s.sw3 = printSurveyDateCheckBox->isChecked();
    s.sw4 = printHeadingsCheckBox->isChecked();
    s.sw5 = groupGapCheckBox->isChecked();
    accept();
}

} // namespace tokki::print::form0408
