#pragma once
// The standard form (標準様式) as the print shell sees it.

#include "print/common/printform.h"
#include "print/standard/standardsheet.h"

#include <QPointer>

namespace tokki::print::standard {

class StandardSettingsDialog;

class StandardForm : public PrintForm {
  public:
    StandardForm();
    ~StandardForm() override;

    StandardSheet& sheet() { return sheet_; }
    // The settings dialog, made at the first use; tests reach it here.
    StandardSettingsDialog* settingsDialog();
    QString iniPath() const { return iniPath_; }

    void SetupBoxes() override;
    void LoadSettings(const platform::IniFile& ini) override;
    void SaveSettings(platform::IniFile& ini) override;
    QString Caption() const override;
    QString FormName() const override { return QStringLiteral("標準様式"); }
    int PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) override;
    // Drawn from the corner of the printable area, on paper as on the
    // preview: the standard form makes no correction for the printer's
    // unprintable margin.
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) override;
    // The data file is read and laid out again after the dialog.
    AfterSettings ShowSettings(PreviewWindow& window, PrintShell& shell) override;
    // Makes the dialog without showing it.
    StandardSettingsDialog& Dialog(QWidget* parent, PrintShell& shell);

  private:
    StandardSheet sheet_;
    QString iniPath_;
    // Owned by the preview window it belongs to, which may go first.
    QPointer<StandardSettingsDialog> dialog_;
};

} // namespace tokki::print::standard
