#pragma once
// A form of a few lines, as the new forms are made: their window of
// 892 × 701, a caption before and after the preparation, a frame placed from
// the sheet's physical corner and drawn wider on paper only, and an image
// from the form's own resources. The shell needs no change for it.

#include "print/common/printform.h"

#include <QImage>

#include <cmath>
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
        const auto x = [&](double mm) {
            return int(std::lround((mm - t.physicalOffsetMm.x()) * t.pxPerMmX));
        };
        const auto y = [&](double mm) {
            return int(std::lround((mm - t.physicalOffsetMm.y()) * t.pxPerMmY));
        };
        canvas.SetPen(Qt::black, t.onPrinter() ? 5 : 1, platform::PenStyle::Solid);
        canvas.SetBrush(Qt::white, true);
        canvas.Rectangle(QRect(QPoint(x(10), y(20)), QPoint(x(60), y(40))));
        canvas.StretchDraw(QRect(QPoint(x(70), y(20)), QPoint(x(80), y(30))),
                           QImage(QStringLiteral(":/stubform/mark.pbm")));
    }
    print::AfterSettings ShowSettings(print::TForm1&, print::PrintShell&) override {
        return print::AfterSettings::Keep;
    }
};

} // namespace tokki::test
