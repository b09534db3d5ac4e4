#pragma once
// The standard form (標準様式) as the print shell sees it.

#include "platform/textmeasurer.h"
#include "print/common/printform.h"
#include "print/standard/standardpage.h"

#include <QPointer>

namespace tokki::print {

class TForm2;

class StandardForm : public PrintForm {
  public:
    StandardForm();
    ~StandardForm() override;

    StandardLayout& layout() { return layout_; }
    // The settings dialog, made at the first use; tests reach it here.
    TForm2* settingsDialog();
    QString iniPath() const { return iniPath_; }

    void SetupBoxes() override;
    void LoadSettings(const platform::IniFile& ini, QPoint& windowPos) override;
    void SaveSettings(platform::IniFile& ini, QPoint windowPos) override;
    QString Caption() const override;
    int PrepareContents(PrintShell& shell) override;
    void DrawPage(int page, platform::Canvas& canvas, double pxPerMmX, double pxPerMmY) override;
    SettingsOutcome ShowSettings(QWidget* parent, PrintShell& shell) override;
    // Makes the dialog without showing it.
    TForm2& Dialog(QWidget* parent, PrintShell& shell);

  private:
    platform::TextMeasurer measurer_;
    StandardLayout layout_;
    QString iniPath_;
    // Owned by the preview window it belongs to, which may go first.
    QPointer<TForm2> dialog_;
};

} // namespace tokki::print
