#pragma once
// A form of a few lines, as the new forms are made: their window of
// 892 × 701, a caption before and after the preparation, two pages, and
// nothing to set. The shell needs no change for it.

#include "print/common/printform.h"

#include <vector>

namespace tokki::print::stubform {

class StubForm : public PrintForm {
  public:
    std::vector<DrawTarget> targets; // of every DrawPage

    void SetupBoxes() override {}
    void LoadSettings(const platform::IniFile&) override {}
    void SaveSettings(platform::IniFile&) override {}
    QSize ClientSize() const override { return {892, 701}; }
    QString CreationCaption() const override { return QStringLiteral("0404"); }
    QString Caption() const override { return QStringLiteral("スタブ様式 プレビュー"); }
    bool ShowsPrinterLabel() const override { return false; }
    int PrepareContents(PrintShell&, const ParsedSurveyFile&) override { return 2; }
    void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) override;
    AfterSettings ShowSettings(PreviewWindow&, PrintShell&) override { return AfterSettings::Keep; }
};

} // namespace tokki::print::stubform
