#pragma once
// A form of a few lines, as the new forms are made: their window of
// 892 × 701, a caption before and after the preparation, a frame placed from
// the sheet's physical corner and drawn wider on paper only, and an image
// from the form's own resources. The shell needs no change for it.

#include "print/common/devicecoords.h"
#include "print/common/printform.h"

#include <QImage>

#include <vector>

namespace tokki::test {

class StubForm : public print::PrintForm {
  public:
    std::vector<print::DrawTarget> targets; // of every DrawPage

    void SetupBoxes() override {}
    void LoadSettings(const platform::IniFile&) override {}
    void SaveSettings(platform::IniFile&) override {}
    QSize ClientSize() const override { return {892, 701}; }
    QString CreationCaption() const override { return QStringLiteral("0404"); }
    QString Caption() const override { return QStringLiteral("スタブ様式 プレビュー"); }
    bool ShowsPrinterLabel() const override { return false; }
    int PrepareContents(print::PrintShell&) override { return 2; }
    void DrawPage(int, platform::Canvas& canvas, const print::DrawTarget& t) override {
        targets.push_back(t);
        const print::DeviceCoords mm = print::MakeDeviceCoords(t);
        canvas.SetPen(Qt::black, t.onPrinter() ? 5 : 1, platform::PenStyle::Solid);
        canvas.SetBrush(Qt::white, true);
        canvas.Rectangle(mm.ToDeviceRect(10, 20, 60, 40));
        canvas.StretchDraw(mm.ToDeviceRect(70, 20, 80, 30),
                           QImage(QStringLiteral(":/stubform/mark.pbm")));
    }
    print::AfterSettings ShowSettings(print::TForm1&, print::PrintShell&) override {
        return print::AfterSettings::Keep;
    }
};

} // namespace tokki::test
