#pragma once
// The settings window of the 月影市 form: the printer, the two fonts, the
// top and left margins and the two pen widths. Changes take effect in the
// settings at once; the preview shows them after the window has closed.

#include "print/common/settingsdialogbase.h"
#include "print/tsukikage/tsukikagesettings.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tokki::print::tsukikage {

class TForm2 : public SettingsDialogBase {
    Q_OBJECT
  public:
    // `window`: the preview window the dialog is centred on.
    TForm2(TsukikageSettings& settings, PrintShell& shell, QWidget* window);
    QPushButton* Button3; // 閉じる
    QLabel* Label1;       // printer name
    QLabel* Label6;       // 印刷位置の調整
    QLabel* Label2;       // 上余白（-3で3mm狭くなる）
    QLineEdit* Edit1;     // PrintOffset Y
    QLabel* Label4;       // mm
    QPushButton* Button1; // 概況欄フォント変更
    QLabel* Label3;       // 左余白（3で3mm広くなる）
    QLineEdit* Edit2;     // PrintOffset X
    QLabel* Label5;       // mm
    QPushButton* Button2; // 特記事項欄フォント変更
    QLabel* Label7;       // 罫線の太さの調整（印刷時のみ）
    QLabel* Label8;       // 概況の枠
    QLineEdit* Edit3;     // Line Gai
    QLabel* Label10;      // 2が標準
    QLabel* Label9;       // 本文罫線
    QLineEdit* Edit4;     // Line Bun
    QLabel* Label11;      // 1が標準

    void FormShow();

  public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void Edit4Exit();

  protected:
    void done(int result) override;

  private:
    // Stores a typed length or refuses it with a message, putting the old
    // value back in the field.
    void LeaveLength(QLineEdit* edit, double& setting);
    void LeavePenWidth(QLineEdit* edit, int& setting);
    void ChooseFont(QString& name, int& size);

    TsukikageSettings& settings_;
};

// The messages for a value that is refused.
QString OffsetRefusedMessage(); // "余白には数値（mm）を入力してください。"
QString PenWidthRefusedMessage(); // "罫線の太さには1から99までの整数を入力してください。"

} // namespace tokki::print::tsukikage
