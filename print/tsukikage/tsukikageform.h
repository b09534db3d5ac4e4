#pragma once
// The form of 月影市 as the print shell sees it: its settings, the whole
// preparation (the data file and the general situation read, broken,
// grouped and paged), its pages, its window's size and its settings window.

#include "platform/textmeasurer.h"
#include "print/common/printform.h"
#include "print/tsukikage/tsukikagesheet.h"

#include <QPointer>

namespace tokki::print::tsukikage {

class TsukikageSettingsDialog;

class TsukikageForm : public PrintForm {
  public:
    TsukikageForm();
    ~TsukikageForm() override;

    TsukikageSheet& sheet() { return sheet_; }
    // The settings window, made at its first use; tests reach it here.
    TsukikageSettingsDialog* settingsDialog();
    TsukikageSettingsDialog& Dialog(PreviewWindow& window, PrintShell& shell);

    void SetupBoxes() override {} // this form has no text boxes
    void LoadSettings(const platform::IniFile& ini) override;
    void SaveSettings(platform::IniFile& ini) override;
    QSize ClientSize() const override { return QSize(892, 701); }
    QString Caption() const override;
    QString FormName() const override { return QStringLiteral("月影市様式"); }
    void CustomizeWindow(PreviewWindow& window) override;
    int PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) override;
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) override;
    AfterSettings ShowSettings(PreviewWindow& window, PrintShell& shell) override;

  private:
    platform::TextMeasurer measurer_; // the screen's pixels
    TsukikageSheet sheet_;
    // Owned by the preview window it belongs to, which may go first.
    QPointer<TsukikageSettingsDialog> dialog_;
};

} // namespace tokki::print::tsukikage
