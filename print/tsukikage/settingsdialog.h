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

class TsukikageSettingsDialog : public SettingsDialogBase {
    Q_OBJECT
  public:
    // `window`: the preview window the dialog is centred on.
    TsukikageSettingsDialog(TsukikageSettings& settings, PrintShell& shell, QWidget* window);
    // Object names (tests and window lookups find the controls by them):
    //   Button3  closeButton
    //   Button2  notesFontButton
    //   Label1   printerNameLabel
    //   Label6   positionHeading
    //   Label2   topMarginCaption
    //   Edit1    topMarginEdit
    //   Label4   topMarginUnitLabel
    //   Button1  generalSituationFontButton
    //   Label3   leftMarginCaption
    //   Edit2    leftMarginEdit
    //   Label5   leftMarginUnitLabel
    //   Label7   penWidthHeading
    //   Label8   generalSituationFrameCaption
    //   Edit3    generalSituationPenEdit
    //   Label10  generalSituationPenDefaultLabel
    //   Label9   noteRuleCaption
    //   Edit4    noteRulePenEdit
    //   Label11  noteRulePenDefaultLabel
    QPushButton* closeButton;                // 閉じる
    QLabel* printerNameLabel;                // printer name
    QLabel* positionHeading;                 // 印刷位置の調整
    QLabel* topMarginCaption;                // 上余白（-3で3mm狭くなる）
    QLineEdit* topMarginEdit;                // PrintOffset Y
    QLabel* topMarginUnitLabel;              // mm
    QPushButton* generalSituationFontButton; // 概況欄フォント変更
    QLabel* leftMarginCaption;               // 左余白（3で3mm広くなる）
    QLineEdit* leftMarginEdit;               // PrintOffset X
    QLabel* leftMarginUnitLabel;             // mm
    QPushButton* notesFontButton;            // 特記事項欄フォント変更
    QLabel* penWidthHeading;                 // 罫線の太さの調整（印刷時のみ）
    QLabel* generalSituationFrameCaption;    // 概況の枠
    QLineEdit* generalSituationPenEdit;      // Line Gai
    QLabel* generalSituationPenDefaultLabel; // 2が標準
    QLabel* noteRuleCaption;                 // 本文罫線
    QLineEdit* noteRulePenEdit;              // Line Bun
    QLabel* noteRulePenDefaultLabel;         // 1が標準

    void ShowCurrentSettings();

  public slots:
    void ChangeGeneralSituationFont();
    void ChangeNotesFont();
    void CloseDialog();
    void TakeTopMargin();
    void TakeLeftMargin();
    void TakeGeneralSituationPen();
    void TakeNoteRulePen();

  protected:
    void done(int result) override;

  private:
    // Stores a typed length or refuses it with a message, putting the old
    // value back in the field.
    void LeaveLength(QLineEdit* edit, double& setting, double (*keepOnSheet)(double));
    void LeavePenWidth(QLineEdit* edit, int& setting);
    void ChooseFont(QString& name, int& size);

    TsukikageSettings& settings_;
};

// The messages for a value that is refused.
QString OffsetRefusedMessage(); // "余白には数値（mm）を入力してください。"
QString PenWidthRefusedMessage(); // "罫線の太さには1から99までの整数を入力してください。"

} // namespace tokki::print::tsukikage
