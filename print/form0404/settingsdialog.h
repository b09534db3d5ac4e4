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

class TForm2 : public SettingsDialogBase {
    Q_OBJECT
  public:
    TForm2(Form0404& form, PrintShell& shell, QWidget* window);
    QPushButton* Button3;   // 閉じる
    QLineEdit* Edit1;       // printer name
    QPushButton* Button2;   // 特記事項欄フォント変更
    QLabel* Label1;         // 印刷時の線の太さ
    QLineEdit* Edit2;       // line width
    UpDownControl* UpDown1; // 1 to 15
    QLabel* Label2;         // 初期値は5
    QCheckBox* CheckBox1;   // page label
    QCheckBox* CheckBox2;   // leading zeros blank

    void FormShow();

  public slots:
    void Button2Click();
    void Button3Click();
    void CheckBox1Click();
    void CheckBox2Click();

  private:
    Form0404& form_;
};

} // namespace tokki::print::form0404
