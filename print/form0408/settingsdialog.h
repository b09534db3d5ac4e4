#pragma once
// The settings dialog of form 0408: the printer, the notes font, what is
// printed, and below its first view the calibration for pre-printed paper
// and the frame width. The printer and the font take effect when chosen;
// everything else when "閉じる" is pressed. Closing by the title bar drops
// those other changes.

#include "print/common/settingsdialogbase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QLineEdit;

namespace tokki::print {
class PrintShell;
}

namespace tokki::print::form0408 {

class Form0408;

class Form0408SettingsDialog : public SettingsDialogBase {
    Q_OBJECT
  public:
    Form0408SettingsDialog(Form0408& form, PrintShell& shell, QWidget* parent);

    // Object names (tests and window lookups find the controls by them):
    //   Button3    closeButton
    //   Button2    notesFontButton
    //   Label1     printerNameLabel
    //   CheckBox1  printMunicipalCodeCheckBox
    //   CheckBox2  printInsuredNumberCheckBox
    //   CheckBox3  printSurveyDateCheckBox
    //   CheckBox4  printHeadingsCheckBox
    //   CheckBox5  groupGapCheckBox
    //   Label15    moreBelowLabel
    //   UpDown1    frameWidthUpDown
    QPushButton* closeButton;              // 閉じる
    QLabel* printerNameLabel;              // printer name
    QPushButton* notesFontButton;          // 特記事項欄フォント変更
    QCheckBox* printMunicipalCodeCheckBox; // sw1
    QCheckBox* printInsuredNumberCheckBox; // sw2
    QCheckBox* printSurveyDateCheckBox;    // sw3
    QCheckBox* printHeadingsCheckBox;      // sw4
    QCheckBox* groupGapCheckBox;           // sw5
    QLabel* moreBelowLabel;                // ↓に設定あり
    // An up-down control with its edit: the edit is the spin box's own.
    QSpinBox* xMagnificationUpDown; // x_Bai × 1000, edit Edit1
    QSpinBox* xOffsetUpDown;        // x_offset × 10, edit Edit4
    QSpinBox* yMagnificationUpDown; // y_Bai × 1000, edit Edit3
    QSpinBox* yOffsetUpDown;        // y_offset × 10, edit Edit5
    QSpinBox* frameWidthUpDown;     // FrameWidth, edit Edit2

    void ShowCurrentSettings();

  public slots:
    void ChangeNotesFont();
    void CloseDialog();

  private:
    Form0408& form_;
    CalibrationControls calibration_{};
};

} // namespace tokki::print::form0408
