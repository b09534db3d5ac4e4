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

class StandardSettingsDialog : public SettingsDialogBase {
    Q_OBJECT
  public:
    StandardSettingsDialog(StandardForm& form, PrintShell& shell, QWidget* parent);
    // Object names (tests and window lookups find the controls by them):
    //   Button3    closeButton
    //   Button2    notesFontButton
    //   Label1     printerNameLabel
    //   CheckBox1  eraDateCheckBox
    //   Label3     fontNameLabel
    //   Label4     fontSizeLabel
    //   Label5     pointsLabel
    QPushButton* closeButton;     // 閉じる
    QLabel* printerNameLabel;     // printer name
    QPushButton* notesFontButton; // 特記事項欄フォント変更
    QCheckBox* eraDateCheckBox;   // 調査日を和暦で印刷
    QLabel* fontNameLabel;        // font name
    QLabel* fontSizeLabel;        // font size
    QLabel* pointsLabel;          // ポイント

    void ShowCurrentSettings();

  public slots:
    void ChangeNotesFont();
    void CloseDialog();
    void SetEraDate();

  protected:
    void done(int result) override;

  private:
    void ShowFont();

    StandardForm& form_;
};

} // namespace tokki::print::standard
