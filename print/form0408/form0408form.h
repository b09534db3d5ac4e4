#pragma once
// Form 0408 as the print shell sees it.

#include "print/common/printform.h"
#include "print/form0408/form0408sheet.h"

#include <QPointer>

namespace tokki::print::form0408 {

class Form0408SettingsDialog;

class Form0408 : public PrintForm {
  public:
    Form0408();
    ~Form0408() override;

    Form0408Sheet& sheet() { return sheet_; }
    // The settings dialog, made at the first use; tests reach it here.
    Form0408SettingsDialog* settingsDialog();
    // Makes the dialog without showing it.
    Form0408SettingsDialog& Dialog(QWidget* parent, PrintShell& shell);

    void SetupBoxes() override;
    void LoadSettings(const platform::IniFile& ini) override;
    void SaveSettings(platform::IniFile& ini) override;
    QSize ClientSize() const override { return QSize(892, 701); }
    QString CreationCaption() const override { return QStringLiteral("Form1"); }
    QString Caption() const override;
    QString FormName() const override { return QStringLiteral("0408様式"); }
    // Reads the data file into the boxes; the reading failure's message
    // when something could not be read.
    int PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) override;
    // The notes box again, with the font and the switches now set.
    int RelayOut(PrintShell& shell) override;
    // Positions count from the sheet's physical corner on paper, through
    // the calibration.
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) override;
    AfterSettings ShowSettings(PreviewWindow& window, PrintShell& shell) override;

  private:
    platform::TextMeasurer ownMeasurer_; // until the shell's is given
    Form0408Sheet sheet_;
    // Owned by the preview window it belongs to, which may go first.
    QPointer<Form0408SettingsDialog> dialog_;
};

} // namespace tokki::print::form0408
