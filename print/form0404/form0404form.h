#pragma once
// Form 0404 as the print shell sees it: its preview window of 892 × 701
// without a printer label, its reading and layout, its pages and its
// settings dialog, after which the texts already read are laid out again.

#include "platform/textmeasurer.h"
#include "print/common/printform.h"
#include "print/form0404/form0404sheet.h"

#include <QPointer>

namespace tokki::print::form0404 {

class Form0404SettingsDialog;

QString Caption0404(); // "0404様式 認定調査票（概況調査/特記事項）プレビュー"

class Form0404 : public PrintForm {
  public:
    Form0404();
    ~Form0404() override;

    Form0404Sheet& sheet() { return sheet_; }
    // The settings dialog, made at its first use; tests reach it here.
    Form0404SettingsDialog* settingsDialog();
    Form0404SettingsDialog& Dialog(PreviewWindow& window, PrintShell& shell);

    void SetupBoxes() override;
    void LoadSettings(const platform::IniFile& ini) override;
    void SaveSettings(platform::IniFile& ini) override;
    QString TokenRefusalMessage() const override;

    QSize ClientSize() const override { return QSize(892, 701); }
    QString CreationCaption() const override { return QStringLiteral("0404"); }
    QString Caption() const override { return Caption0404(); }
    QString FormName() const override { return QStringLiteral("0404様式"); }
    bool ShowsPrinterLabel() const override { return false; }
    void CustomizeWindow(PreviewWindow& window) override;

    int PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) override;
    int RelayOut(PrintShell& shell) override;
    void PageCountChanged(PreviewWindow& window, int pageCount) override;
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) override;
    // The print job has no title of its own.
    QString PrintJobTitle() const override { return QString(); }
    AfterSettings ShowSettings(PreviewWindow& window, PrintShell& shell) override;

  private:
    // Measures until the shell's measurer is given at the preparation.
    platform::TextMeasurer ownMeasurer_;
    Form0404Sheet sheet_;
    // Owned by the preview window it belongs to, which may go first.
    QPointer<Form0404SettingsDialog> dialog_;
};

} // namespace tokki::print::form0404
