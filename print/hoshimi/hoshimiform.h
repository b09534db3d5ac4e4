#pragma once
// The 星見市 form as the print shell sees it, with what its preview window
// adds: the general-situation editor over the page (generalSituationButton and
// generalSituationEditor) and the switch that keeps the general situation
// (saveGeneralSituationCheckBox).

#include "platform/generalsituationfile.h"
#include "platform/textfile.h"
#include "platform/textmeasurer.h"
#include "print/common/printform.h"
#include "print/hoshimi/hoshimisheet.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QToolButton;

namespace tokki::print::hoshimi {

class HoshimiSettingsDialog;

QString PreviewCaption(); // "星見市版 認定調査票（概況調査/特記事項）プレビュー"
QString GeneralSituationPrompt(); // "概況をここに入力"
QString OpenEditorCaption();      // "概況入力"
QString CloseEditorCaption();     // "概況閉じる"

class HoshimiForm : public PrintForm {
  public:
    HoshimiForm();
    ~HoshimiForm() override;

    HoshimiSheet& sheet() { return sheet_; }
    // The settings dialog, made at its first use; tests reach it here.
    HoshimiSettingsDialog* settingsDialog() const;
    HoshimiSettingsDialog& Dialog(PreviewWindow& window, PrintShell& shell);

    // The general situation as the program holds it: the editor's lines
    // when there is a window, otherwise the file's.
    QStringList GeneralSituationLines() const;
    bool editing() const;

    // The controls this form adds to the preview window (owned by it).
    // Object names (tests and window lookups find the controls by them):
    //   SpeedButton5  generalSituationButton
    //   CheckBox1     saveGeneralSituationCheckBox
    //   Memo1         generalSituationEditor
    QPointer<QCheckBox> saveGeneralSituationCheckBox; // 概況を保存する
    QPointer<QToolButton> generalSituationButton;     // 概況入力 / 概況閉じる
    QPointer<QPlainTextEdit> generalSituationEditor;  // the general-situation editor

    // Opens the editor, or closes it and shows its text in box 2.
    void ToggleGeneralSituationEditor();
    // Ticking "概況を保存する" loads the stored text first, so that what is
    // written at closing is always what the user has seen.
    void CheckBox1Toggled(bool on);
    // Why the general situation cannot be typed now; empty when it can.
    QString EditorBlockedReason() const;

    void SetupBoxes() override;
    void LoadSettings(const platform::IniFile& ini) override;
    void SaveSettings(platform::IniFile& ini) override;
    QSize ClientSize() const override { return QSize(892, 701); }
    QString Caption() const override;
    QString FormName() const override { return QStringLiteral("星見市様式"); }
    void CustomizeWindow(PreviewWindow& window) override;
    int PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) override;
    int RelayOut(PrintShell& shell) override;
    void WindowPrepared(PreviewWindow& window) override;
    void WindowClosing(PreviewWindow& window) override;
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) override;
    AfterSettings ShowSettings(PreviewWindow& window, PrintShell& shell) override;

  private:
    // Writes the general situation at closing when it is kept (see there).
    void WriteGeneralSituation();
    void EnableWhileEditing(bool enabled);
    // Puts the stored text into box 2 (and the editor, when there is one);
    // reports a file that cannot be read or written back.
    void LoadStoredText();
    // The editor button and the editor follow EditorBlockedReason().
    void UpdateEditorAvailability();
    // The button and the editor where they cover nothing printed.
    void PlaceEditor();
    void ShowGeneralSituationInBox();

    platform::TextMeasurer measurer_; // until the shell's is given
    HoshimiSheet sheet_;
    QPointer<PreviewWindow> window_;
    PrintShell* shell_ = nullptr;
    QString dataPath_;

    // The general-situation file as last read, and whether its lines are
    // what the editor started from.
    platform::GeneralSituationText found_;
    bool fileLoaded_ = false;

    // Owned by the preview window it belongs to, which may go first.
    QPointer<HoshimiSettingsDialog> dialog_;
};

} // namespace tokki::print::hoshimi
