#pragma once
// The settings dialog of the 星見市 form (HoshimiSettingsDialog, "印刷設定"): the printer,
// the fonts of the general situation and the notes, the general
// situation's lines, the frame pen, the label column, magnification and
// offsets, and the group spacing. Every change takes effect at once; the
// preview shows it when the dialog has closed.

#include "print/common/settingsdialogbase.h"

class QLabel;
class QSpinBox;

namespace tokki::print::hoshimi {

class HoshimiForm;

class HoshimiSettingsDialog : public SettingsDialogBase {
    Q_OBJECT
  public:
    HoshimiSettingsDialog(HoshimiForm& form, PrintShell& shell, QWidget* parent);

    // Object names (tests and window lookups find the controls by them):
    //   Button3         closeButton
    //   Button2         notesFontButton
    //   Button1         generalSituationFontButton
    //   Label1          printerNameLabel
    //   UpDown1         generalSituationLinesUpDown
    //   UpDownPenWidth  penWidthUpDown
    //   UpDownTabLen    labelColumnUpDown
    //   CheckBox5       groupGapCheckBox
    QPushButton* generalSituationFontButton; // 概況欄フォント変更
    QPushButton* notesFontButton;            // 特記事項欄フォント変更
    QPushButton* closeButton;                // 閉じる
    QLabel* printerNameLabel;                // the printer's name
    QSpinBox* generalSituationLinesUpDown;   // lines of the general situation, 5 to 10
    QSpinBox* penWidthUpDown;
    QSpinBox* labelColumnUpDown;
    QSpinBox* xMagnificationUpDown; // x_Bai × 1000
    QSpinBox* yMagnificationUpDown; // y_Bai × 1000
    QSpinBox* xOffsetUpDown;        // x_offset × 10
    QSpinBox* yOffsetUpDown;        // y_offset × 10
    QCheckBox* groupGapCheckBox;

    // The controls show the settings in force.
    void ShowCurrentSettings();

  public slots:
    void ChangeGeneralSituationFont();
    void ChangeNotesFont();
    void CloseDialog();

  private:
    HoshimiForm& form_;
    CalibrationControls calibration_{};
};

} // namespace tokki::print::hoshimi
