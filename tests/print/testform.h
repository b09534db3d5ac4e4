#pragma once
// A small print form of the tests' own: one line of text per note, a fixed
// number of notes per page, the page number at the top of every page.

#include "platform/messages.h"
#include "print/common/printdata.h"
#include "print/common/printform.h"
#include "print/common/printshell.h"
#include "print/common/textbox.h"

#include <cmath>
#include <functional>

namespace tokki::test {

class TestForm : public print::PrintForm {
  public:
    int notesPerPage = 2;
    print::BoxAry boxes;
    print::PrintData data;
    int prepareCount = 0;
    int settingsShown = 0;
    // What the settings dialog does; nothing by default.
    std::function<print::SettingsOutcome(print::PrintShell&)> onSettings;

    void SetupBoxes() override { print::InitBoxes(boxes, 1); }
    void LoadSettings(const platform::IniFile& ini, QPoint& windowPos) override {
        windowPos.setY(
            ini.ReadInteger(QStringLiteral("PrintForm"), QStringLiteral("Top"), windowPos.y()));
        windowPos.setX(
            ini.ReadInteger(QStringLiteral("PrintForm"), QStringLiteral("Left"), windowPos.x()));
    }
    void SaveSettings(platform::IniFile& ini, QPoint windowPos) override {
        ini.WriteInteger(QStringLiteral("PrintForm"), QStringLiteral("Top"), windowPos.y());
        ini.WriteInteger(QStringLiteral("PrintForm"), QStringLiteral("Left"), windowPos.x());
    }
    QString Caption() const override { return QStringLiteral("テスト様式 プレビュー"); }
    int PrepareContents(print::PrintShell& shell) override {
        ++prepareCount;
        data = print::ReadPrintData(shell.dataPath());
        if (data.failed)
            platform::ShowMessage(print::ReadFailedMessage());
        return static_cast<int>(std::ceil(static_cast<double>(data.notes.size()) / notesPerPage));
    }
    void DrawPage(int page, platform::Canvas& canvas, double pxPerMmX, double pxPerMmY) override {
        canvas.SetFont(QStringLiteral("ＭＳ ゴシック"), 11);
        canvas.TextOut(std::lround(20 * pxPerMmX), std::lround(18 * pxPerMmY),
                       QStringLiteral("%1 ページ").arg(page));
        for (int i = 0; i < notesPerPage; ++i) {
            const qsizetype n = static_cast<qsizetype>(page - 1) * notesPerPage + i;
            if (n < 0 || n >= data.notes.size())
                break;
            canvas.TextOut(std::lround(20 * pxPerMmX), std::lround((34 + 5 * i) * pxPerMmY),
                           data.notes[n]);
        }
    }
    print::SettingsOutcome ShowSettings(QWidget*, print::PrintShell& shell) override {
        ++settingsShown;
        return onSettings ? onSettings(shell) : print::SettingsOutcome{};
    }
};

} // namespace tokki::test
