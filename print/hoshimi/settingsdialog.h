#pragma once
// The settings dialog of the 星見市 form (TForm2, "印刷設定"): the printer,
// the fonts of the general situation and the notes, the general
// situation's lines, the frame pen, the label column, magnification and
// offsets, and the group spacing. Every change takes effect at once; the
// preview shows it when the dialog has closed.

#include "print/common/settingsdialogbase.h"

class QLabel;
class QSpinBox;

namespace tokki::print::hoshimi {

class HoshimiForm;

class TForm2 : public SettingsDialogBase {
    Q_OBJECT
  public:
    TForm2(HoshimiForm& form, PrintShell& shell, QWidget* parent);

    QPushButton* Button1; // 概況欄フォント変更
    QPushButton* Button2; // 特記事項欄フォント変更
    QPushButton* Button3; // 閉じる
    QLabel* Label1;       // the printer's name
    QSpinBox* UpDown1;    // lines of the general situation, 5 to 10
    QSpinBox* UpDownPenWidth;
    QSpinBox* UpDownTabLen;
    QSpinBox* UpDown2; // x_Bai × 1000
    QSpinBox* UpDown3; // y_Bai × 1000
    QSpinBox* UpDown4; // x_offset × 10
    QSpinBox* UpDown5; // y_offset × 10
    QCheckBox* CheckBox5;

    // The controls show the settings in force.
    void FormShow();

  public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

  private:
    HoshimiForm& form_;
    CalibrationControls calibration_{};
};

} // namespace tokki::print::hoshimi
