/*
 * Builds the dialog's controls at fixed positions and ties them straight to the form's one sheet,
 * so there is no separate copy of the settings to apply or discard. Data runs two ways: a
 * control's signal writes its field of the sheet, and ShowCurrentSettings copies the fields back
 * into the controls with signals held off. The constructor does not call ShowCurrentSettings, so
 * it has to run before the user sees the values. The fonts take a path of their own through
 * ChangeBoxFont.
 */
#include "print/hoshimi/settingsdialog.h"

#include "platform/fonts.h"
#include "platform/widgetplacement.h"
#include "print/common/printshell.h"
#include "print/hoshimi/hoshimiform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace tokki::print::hoshimi {

namespace {

// Rounds to the nearest whole step, where a plain cast would cut the fraction off: 15.4 at one
// step per unit gives 15, 15.6 gives 16.
int Steps(double value, double perStep) {
    return static_cast<int>(std::lround(value * perStep));
}

} // namespace

// A fixed tool window, as the entry program's dialogs are: window managers
// give it a title and a close box only, no minimise or maximise.
HoshimiSettingsDialog::HoshimiSettingsDialog(HoshimiForm& form, PrintShell& shell, QWidget* parent)
    : SettingsDialogBase(shell, parent,
                         Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    // The positions below are fixed numbers chosen for this size, with no layout to move them. The
    // lowest control, the check box at 328 with a height of 17, ends at 345 of 360.
    setFixedSize(486, 360);

    AddPrinterButton({24, 8, 145, 33});
    closeButton = AddButton("Button3", QStringLiteral("閉じる"), {386, 8, 75, 25});
    printerNameLabel = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    ShowPrinterNameIn(printerNameLabel);
    generalSituationFontButton =
        AddButton("Button1", QStringLiteral("概況欄フォント変更"), {24, 80, 145, 33});
    platform::PlaceLabel(this, "Label2", QStringLiteral("概況欄行数変更"), {208, 72});
    generalSituationLinesUpDown =
        AddUpDown("UpDown1", "Edit1", {216, 88, 33, 24}, 5, 10, false, false);
    platform::PlaceLabel(this, "Label3", QStringLiteral("被保険者番号枠などの太さ"), {328, 72});
    penWidthUpDown =
        AddUpDown("UpDownPenWidth", "editPenWidth", {344, 88, 33, 22}, 1, 15, false, false);
    notesFontButton =
        AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {24, 136, 145, 33});
    platform::PlaceLabel(this, "Label15", QStringLiteral("（1 - 1）などの番号欄の幅"), {208, 128});
    platform::PlaceLabel(this, "Label16", QStringLiteral("左端からのmm数"), {208, 168});
    labelColumnUpDown =
        AddUpDown("UpDownTabLen", "EditTabLen", {216, 144, 33, 22}, 10, 25, false, false);

    // The group's four spin boxes are kept twice: calibration_ reads and shows them together, and
    // the public pointers name the same objects one by one.
    calibration_ = AddCalibrationGroup({24, 200}, "Edit2", false);
    xMagnificationUpDown = calibration_.xBai;
    yMagnificationUpDown = calibration_.yBai;
    xOffsetUpDown = calibration_.xOffset;
    yOffsetUpDown = calibration_.yOffset;
    groupGapCheckBox =
        AddCheckBox("CheckBox5", QStringLiteral("群の境で空白行を挿入する"), {24, 328, 185, 17});

    // Every change counts at once.
    HoshimiSheet& layout = form_.sheet();
    // The lambdas refer to the form's sheet itself and not to the local name, so they stay valid
    // after the constructor returns. The form must keep that same sheet for as long as the dialog
    // can send signals.
    connect(generalSituationLinesUpDown, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Boxes[kGeneralSituationBox].Lines = v; });
    connect(penWidthUpDown, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Settings.FrameWidth = v; });
    connect(labelColumnUpDown, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Boxes[kNotesBox].TabLength = v; });
    // A change in one of the four reads all four back. The cast limits the assignment to the
    // Calibration part of the settings, so whatever Settings holds beyond that part keeps its
    // value.
    for (QSpinBox* upDown :
         {xMagnificationUpDown, yMagnificationUpDown, xOffsetUpDown, yOffsetUpDown})
        connect(upDown, &QSpinBox::valueChanged, this, [this, &layout] {
            static_cast<Calibration&>(layout.Settings) = calibration_.Taken();
        });
    connect(groupGapCheckBox, &QCheckBox::toggled, this,
            [&layout](bool on) { layout.Settings.sw5 = on; });

    connect(generalSituationFontButton, &QPushButton::clicked, this,
            &HoshimiSettingsDialog::ChangeGeneralSituationFont);
    connect(notesFontButton, &QPushButton::clicked, this, &HoshimiSettingsDialog::ChangeNotesFont);
    connect(closeButton, &QPushButton::clicked, this, &HoshimiSettingsDialog::CloseDialog);
}

void HoshimiSettingsDialog::ShowCurrentSettings() {
    ShowPrinterName();
    const HoshimiSheet& layout = form_.sheet();
    const HoshimiSettings& s = layout.Settings;
    // Showing the settings changes none of them: a label column of 15.4 mm
    // stays as it is unless its arrows are clicked.
    const struct {
        QSpinBox* upDown;
        int value;
    } shown[] = {
        {generalSituationLinesUpDown, layout.Boxes[kGeneralSituationBox].Lines},
        {penWidthUpDown, s.FrameWidth},
        {labelColumnUpDown, Steps(layout.Boxes[kNotesBox].TabLength, 1)},
    };
    // The blocker lasts for one pass of the loop. Without it, showing 15 for a column of 15.4
    // would run the valueChanged handler and store 15 in the sheet.
    for (const auto& [upDown, value] : shown) {
        const QSignalBlocker quiet(upDown);
        upDown->setValue(value);
    }
    calibration_.Show(s);
    const QSignalBlocker quiet(groupGapCheckBox);
    groupGapCheckBox->setChecked(s.sw5);
}

void HoshimiSettingsDialog::ChangeGeneralSituationFont() {
    RBoxAry& box = form_.sheet().Boxes[kGeneralSituationBox];
    if (!ChangeBoxFont(box))
        return;
    // The editor shows the general situation at the size it prints in.
    if (form_.generalSituationEditor) {
        // Starting from the editor's own font keeps its family and style; only the point size
        // follows the box. ChangeBoxFont has to come first, since box.FontSize is read after it.
        QFont font = form_.generalSituationEditor->font();
        font.setPointSize(box.FontSize);
        form_.generalSituationEditor->setFont(font);
    }
}

// The result of ChangeBoxFont is not needed, as no editor is updated here for the notes.
void HoshimiSettingsDialog::ChangeNotesFont() {
    ChangeBoxFont(form_.sheet().Boxes[kNotesBox]);
}

// Nothing is saved here, because the handlers have already written each change to the sheet.
void HoshimiSettingsDialog::CloseDialog() {
    accept();
}

} // namespace tokki::print::hoshimi
