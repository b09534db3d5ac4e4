#pragma once
// The settings dialog of form 0404: the printer, the notes font, the pen
// width of the printed frames, the page label and the leading zeros of the
// insured number. The printer, the font and the two switches act at once;
// the line width only when the dialog is closed with "閉じる".

#include "print/common/settingsdialogbase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tokki::print::form0404 {

class Form0404;

// A pair of arrow buttons that steps a whole number within a range and
// shows it in the edit it is bound to.
class UpDownControl : public QWidget {
    Q_OBJECT
  public:
    UpDownControl(QLineEdit* buddy, int minimum, int maximum, QWidget* parent);
    int position() const { return position_; }
    // Kept within the range; the bound edit shows it.
    void setPosition(int position);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int position_;
};

class Form0404SettingsDialog : public SettingsDialogBase {
    Q_OBJECT
  public:
    Form0404SettingsDialog(Form0404& form, PrintShell& shell, QWidget* window);
    // Object names (tests and window lookups find the controls by them):
    //   Button3    closeButton
    //   Button2    notesFontButton
    //   Edit1      printerNameEdit
    //   Label1     lineWidthCaption
    //   Edit2      lineWidthEdit
    //   UpDown1    lineWidthUpDown
    //   Label2     lineWidthDefaultLabel
    //   CheckBox1  pageLabelCheckBox
    //   CheckBox2  blankLeadingZerosCheckBox
    QPushButton* closeButton;             // 閉じる
    QLineEdit* printerNameEdit;           // printer name
    QPushButton* notesFontButton;         // 特記事項欄フォント変更
    QLabel* lineWidthCaption;             // 印刷時の線の太さ
    QLineEdit* lineWidthEdit;             // line width
    UpDownControl* lineWidthUpDown;       // 1 to 15
    QLabel* lineWidthDefaultLabel;        // 初期値は5
    QCheckBox* pageLabelCheckBox;         // page label
    QCheckBox* blankLeadingZerosCheckBox; // leading zeros blank

    void ShowCurrentSettings();

  public slots:
    void ChangeNotesFont();
    void CloseDialog();
    void SetPageLabel();
    void SetBlankLeadingZeros();

  private:
    Form0404& form_;
};

} // namespace tokki::print::form0404
