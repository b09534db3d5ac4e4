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

class TForm2 : public SettingsDialogBase {
    Q_OBJECT
  public:
    TForm2(Form0408& form, PrintShell& shell, QWidget* parent);

    QPushButton* Button3; // 閉じる
    QLabel* Label1;       // printer name
    QPushButton* Button2; // 特記事項欄フォント変更
    QCheckBox* CheckBox1; // sw1
    QCheckBox* CheckBox2; // sw2
    QCheckBox* CheckBox3; // sw3
    QCheckBox* CheckBox4; // sw4
    QCheckBox* CheckBox5; // sw5
    QLabel* Label15;      // ↓に設定あり
    // An up-down control with its edit: the edit is the spin box's own.
    QSpinBox* UpDown2; // x_Bai × 1000, edit Edit1
    QSpinBox* UpDown4; // x_offset × 10, edit Edit4
    QSpinBox* UpDown3; // y_Bai × 1000, edit Edit3
    QSpinBox* UpDown5; // y_offset × 10, edit Edit5
    QSpinBox* UpDown1; // FrameWidth, edit Edit2

    void FormShow();

  public slots:
    void Button2Click();
    void Button3Click();

  private:
    Form0408& form_;
    CalibrationControls calibration_{};
};

} // namespace tokki::print::form0408
