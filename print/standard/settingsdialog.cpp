/*
 * Builds the settings dialog of the standard form and passes the notes font and the era switch on
 * to the form's sheet. StandardForm calls ShowCurrentSettings before it runs the dialog, so that
 * the labels agree with the notes box and the check box with the ini file. A new font is put into
 * the notes box itself, while the era switch goes to the sheet and the open preview at once and to
 * the ini file when the dialog ends.
 */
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

StandardSettingsDialog::StandardSettingsDialog(StandardForm& form, PrintShell& shell,
                                               QWidget* parent)
    : SettingsDialogBase(shell, parent, Qt::Tool), form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(340, 178);

    AddPrinterButton({8, 8, 145, 33});
    closeButton = AddButton("Button3", QStringLiteral("閉じる"), {246, 8, 75, 25});
    printerNameLabel = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    ShowPrinterNameIn(printerNameLabel);
    notesFontButton =
        AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {8, 88, 145, 33});
    eraDateCheckBox =
        AddCheckBox("CheckBox1", QStringLiteral("調査日を和暦で印刷"), {195, 96, 137, 17});
    fontNameLabel = platform::PlaceLabel(this, "Label3", QString(), {16, 133});
    fontSizeLabel = platform::PlaceLabel(this, "Label4", QString(), {16, 152});
    pointsLabel = platform::PlaceLabel(this, "Label5", QStringLiteral("ポイント"), {53, 152});

    connect(notesFontButton, &QPushButton::clicked, this, &StandardSettingsDialog::ChangeNotesFont);
    connect(closeButton, &QPushButton::clicked, this, &StandardSettingsDialog::CloseDialog);
    connect(eraDateCheckBox, &QCheckBox::toggled, this, &StandardSettingsDialog::SetEraDate);
}

void StandardSettingsDialog::ShowCurrentSettings() {
    ShowPrinterName();
    ShowFont();
    const platform::IniFile ini(shell().iniPath());
    // Setting the state runs the click handler when it changes it.
    eraDateCheckBox->setChecked(ReadEraSwitch(ini));
}

void StandardSettingsDialog::ShowFont() {
    const RBoxAry& box = form_.sheet().NotesBox();
    fontNameLabel->setText(box.FontName);
    // The labels are made with no text, so their size has to follow each text they are given.
    fontNameLabel->adjustSize();
    fontSizeLabel->setText(QString::number(box.FontSize));
    fontSizeLabel->adjustSize();
}

void StandardSettingsDialog::ChangeNotesFont() {
    // Only the face and the size: the notes stay regular.
    if (ChangeBoxFont(form_.sheet().NotesBox()))
        ShowFont();
}

void StandardSettingsDialog::SetEraDate() {
    form_.sheet().EraDate = eraDateCheckBox->isChecked();
    // With no preview window only the flag changes, and the next drawing of the page picks it up.
    if (PreviewWindow* preview = previewWindow()) {
        // x and y become the pixels per mm of a SheetPixels whose offsets stay 0, just as
        // StandardForm::DrawPage leaves them when it is not drawing on paper.
        preview->PaintOnPreview([this](platform::Canvas& canvas, double x, double y) {
            form_.sheet().DrawSurveyDate(canvas, {x, y});
        });
    }
}

void StandardSettingsDialog::CloseDialog() {
    close();
}

// QDialog comes through here for close() and the Escape key too, so the era switch is stored
// however the dialog ends; no way out discards it.
void StandardSettingsDialog::done(int result) {
    platform::IniFile ini(shell().iniPath());
    WriteEraSwitch(ini, eraDateCheckBox->isChecked());
    QDialog::done(result);
}

} // namespace tokki::print::standard
