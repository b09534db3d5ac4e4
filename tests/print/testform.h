#pragma once
// A small print form of the tests' own: one line of text per note, a fixed
// number of notes per page, the page number at the top of every page.

#include "platform/messages.h"
#include "print/common/printdata.h"
#include "print/common/printform.h"
#include "print/common/printshell.h"
#include "print/common/textbox.h"

#include <QStringList>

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
    // What the settings dialog does and what the shell does next; nothing
    // and a new preparation by default.
    std::function<print::AfterSettings(print::PrintShell&)> onSettings;
    // The page count RelayOut gives.
    int relaidPages = 1;
    int relayOuts = 0;
    // The hooks' calls, in order: "count 3", "prepared", "closing".
    QStringList hooks;
    // An own setting beside the shell's window position.
    int ownSetting = 0;
    std::function<void()> onClosing;

    void SetupBoxes() override { print::InitBoxes(boxes, 1); }
    void LoadSettings(const platform::IniFile& ini) override {
        ownSetting = ini.ReadInteger(QStringLiteral("Test"), QStringLiteral("Own"), 0);
    }
    void SaveSettings(platform::IniFile& ini) override {
        ini.WriteInteger(QStringLiteral("Test"), QStringLiteral("Own"), ownSetting);
    }
    QString Caption() const override { return QStringLiteral("テスト様式 プレビュー"); }
    int PrepareContents(print::PrintShell&, const ParsedSurveyFile& record) override {
        ++prepareCount;
        data = print::PrintDataOf(print::kReadingStandard, record);
        return static_cast<int>(std::ceil(static_cast<double>(data.notes.size()) / notesPerPage));
    }
    int RelayOut(print::PrintShell&) override {
        ++relayOuts;
        return relaidPages;
    }
    void PageCountChanged(print::PreviewWindow&, int pageCount) override {
        hooks << QStringLiteral("count %1").arg(pageCount);
    }
    void WindowPrepared(print::PreviewWindow&) override { hooks << QStringLiteral("prepared"); }
    void WindowClosing(print::PreviewWindow&) override {
        hooks << QStringLiteral("closing");
        if (onClosing)
            onClosing();
    }
    void DrawPage(int page, platform::Canvas& canvas, const print::DrawTarget& target) override {
        const double pxPerMmX = target.pxPerMmX;
        const double pxPerMmY = target.pxPerMmY;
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
    print::AfterSettings ShowSettings(print::PreviewWindow&, print::PrintShell& shell) override {
        ++settingsShown;
        return onSettings ? onSettings(shell) : print::AfterSettings::PrepareAgain;
    }
};

} // namespace tokki::test
