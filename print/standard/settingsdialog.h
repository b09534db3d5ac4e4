#pragma once
// The settings dialog of the standard form: the printer, the notes font and
// the era form of the survey date.

#include "print/common/settingsdialogbase.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tokki::print {
class PrintShell;
}

namespace tokki::print::standard {

class StandardForm;

class TForm2 : public SettingsDialogBase {
    Q_OBJECT
  public:
    TForm2(StandardForm& form, PrintShell& shell, QWidget* parent);
    QPushButton* Button3; // 閉じる
    QLabel* Label1;       // printer name
    QPushButton* Button2; // 特記事項欄フォント変更
    QCheckBox* CheckBox1; // 調査日を和暦で印刷
    QLabel* Label3;       // font name
    QLabel* Label4;       // font size
    QLabel* Label5;       // ポイント

    void FormShow();

  public slots:
    void Button2Click();
    void Button3Click();
    void CheckBox1Click();

  protected:
    void done(int result) override;

  private:
    void ShowFont();

    StandardForm& form_;
};

} // namespace tokki::print::standard
