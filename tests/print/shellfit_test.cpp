// The shell as every form meets it: the form's window size and captions, the
// window position kept by the shell, the draw targets, the hooks around the
// settings dialog, and the preview window at any size.
#include "base/deployment.h"
#include "platform/messages.h"
#include "print/common/previewwindow.h"
#include "printfixtures.h"
#include "stubform/stubformform.h"
#include "testform.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using platform::RecordingMessageSink;
using platform::RecordingPrinters;
using print::stubform::StubForm;

// Rounds to the nearest pixel: 6 mm at 600 dpi is 141.7, so 142, and 15 mm is 354.3, so 354. The
// cast alone would cut 141.7 down to 141.
int Px(double mm, double dpi) {
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}

// One offset, 4 mm across and 5 mm down, is set for the whole test: the screen must ignore it and
// paper must take it off. Create without a window size leaves that size to the form, 892 x 701,
// which puts the window at (388 / 2, 323 / 2) = (194, 161).
TEST(ShellFitTest, AStubFormOpensAt892x701AndDrawsFromTheSheetsCornerOnPaperOnly) {
    TempFolder folder;
    RecordingPrinters printers;
    printers.names = {"Office"};
    printers.defaultName = "Office";
    printers.physicalOffsetMm = QPointF(4, 5);
    StubForm form;
    print::PrintShell shell(form, printers, folder.path());
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(1, "x"));
    RecordingMessageSink sink;
    ASSERT_TRUE(shell.Create(data, LaunchToken(), QSize(1280, 1024)));
    // Centred for its own window size.
    EXPECT_EQ(shell.windowPos(), QPoint((1280 - 892) / 2, (1024 - 701) / 2));

    print::PreviewWindow window(shell);
    // Until it is shown the window is titled 0404; showing it puts the preview title in place.
    EXPECT_EQ(window.windowTitle(), "0404");
    window.show();
    EXPECT_EQ(window.size(), QSize(892, 701));
    EXPECT_EQ(window.windowTitle(), "スタブ様式 プレビュー");
    EXPECT_EQ(window.pageScrollBox->geometry(), QRect(0, 49, 892, 652));
    EXPECT_FALSE(window.printerNameLabel->isVisible());

    // The preview: screen pixels, no offset, the frame 1 pixel wide.
    ASSERT_EQ(form.targets.size(), 1u);
    // A copy, because the printing below adds another target to the list and a reference into it
    // might not survive that.
    const print::DrawTarget preview = form.targets[0];
    EXPECT_FALSE(preview.onPrinter());
    EXPECT_EQ(preview.physicalOffsetMm, QPointF());
    EXPECT_DOUBLE_EQ(preview.pxPerMmX, shell.ScreenPxPerMmX);
    EXPECT_DOUBLE_EQ(preview.screenPxPerMmX, shell.ScreenPxPerMmX);
    const QImage page = window.pageImage();
    const double screenDpi = shell.ScreenPxPerMmX * 25.4;
    // A point on the frame's left edge, 10 mm across and 30 mm down, clear of the corner at 20 mm.
    // It is dark and the pixel two to the right is light, so the line is thin.
    const QPoint frameLeft(Px(10, screenDpi), Px(30, screenDpi));
    EXPECT_LT(qGray(page.pixel(frameLeft)), 128);
    EXPECT_GT(qGray(page.pixel(frameLeft + QPoint(2, 0))), 128);
    // The image of the form's resources, its black border.
    EXPECT_LT(qGray(page.pixel(Px(70, screenDpi) + 1, Px(20, screenDpi) + 1)), 128);

    // On paper the frame is 10 mm from the sheet's edge, 6 mm from the
    // corner of the printable area, and 5 printer pixels wide.
    window.printPageButton->click();
    ASSERT_EQ(printers.jobs.size(), 1u);
    const print::DrawTarget paper = form.targets.back();
    EXPECT_TRUE(paper.onPrinter());
    EXPECT_EQ(paper.physicalOffsetMm, QPointF(4, 5));
    EXPECT_DOUBLE_EQ(paper.pxPerMmX, 600 / 25.4);
    EXPECT_DOUBLE_EQ(paper.screenPxPerMmX, shell.ScreenPxPerMmX);
    const auto& calls = printers.jobs[0]->sheets[0]->calls;
    // Two drawing calls, the frame and the image. The offset comes off the frame's corner at (10,
    // 20) mm: 10 - 4 = 6 and 20 - 5 = 15, so pixels 142 and 354.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rect.topLeft(), QPoint(Px(6, 600), Px(15, 600)));
    EXPECT_EQ(calls[0].penWidth, 5);
    EXPECT_FALSE(calls[1].rect.isEmpty());
    EXPECT_EQ(sink.texts, QStringList{print::PrintedMessage()});
}

// The printers still carry an offset of 4 and 5 mm, yet the frame's corner stays at 10 and 20 mm,
// pixels 236 and 472 at 600 dpi.
TEST(ShellFitTest, APdfFileHasNoPhysicalOffset) {
    TempFolder folder;
    RecordingPrinters printers; // no printer: the pages go to a PDF file
    printers.physicalOffsetMm = QPointF(4, 5);
    StubForm form;
    print::PrintShell shell(form, printers, folder.path());
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(1, "x"));
    RecordingMessageSink sink;
    ASSERT_TRUE(shell.Create(data, LaunchToken(), QSize(1280, 1024)));
    // No window is shown here to prepare the form, so the test does it before printing.
    shell.Prepare();
    ASSERT_EQ(shell.PrintPages(1, 1, folder.file("a.pdf")),
              print::PrintShell::PrintOutcome::Printed);
    EXPECT_EQ(printers.jobs[0]->sheets[0]->calls[0].rect.topLeft(),
              QPoint(Px(10, 600), Px(20, 600)));
    // The batch export writes a real PDF file.
    EXPECT_EQ(shell.ExportPdf(folder.file("b.pdf")), QString());
    EXPECT_TRUE(form.targets.back().onPrinter());
    EXPECT_EQ(form.targets.back().physicalOffsetMm, QPointF());
}

// Without control.ini the window is centred, at (203, 197). With one, Left is the x and Top the y,
// so Top=5 and Left=7 open it at (7, 5).
TEST(ShellFitTest, TheShellKeepsTheWindowPositionOfEveryFormBesideTheFormsOwnSettings) {
    struct Case {
        QByteArray ini;
        QPoint opensAt;
    } cases[] = {
        {"", QPoint((1280 - 874) / 2, (1024 - 630) / 2)},
        {"[PrintForm]\r\nTop=5\r\nLeft=7\r\n[Test]\r\nOwn=3\r\n", QPoint(7, 5)},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (!c.ini.isEmpty())
            WriteBytes(folder.file("control.ini"), c.ini);
        RecordingPrinters printers;
        TestForm form;
        print::PrintShell shell(form, printers, folder.path());
        const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(1, "x"));
        RecordingMessageSink sink;
        ASSERT_TRUE(shell.Create(data, LaunchToken(), QSize(1280, 1024)));
        EXPECT_EQ(shell.windowPos(), c.opensAt);
        EXPECT_EQ(form.ownSetting, c.ini.isEmpty() ? 0 : 3);
        {
            print::PreviewWindow window(shell);
            window.show();
            EXPECT_EQ(window.pos(), c.opensAt);
            window.move(40, 60);
            // Changed after the opening, so a 9 in the file can only come from the saving on
            // close.
            form.ownSetting = 9;
            window.closeButton->click();
        }
        // The default of -1 differs from the values expected, so a missing key fails the check.
        const platform::IniFile ini(folder.file("control.ini"));
        EXPECT_EQ(ini.ReadInteger("PrintForm", "Top", -1), 60);
        EXPECT_EQ(ini.ReadInteger("PrintForm", "Left", -1), 40);
        EXPECT_EQ(ini.ReadInteger("Test", "Own", -1), 9);
    }
}

// Six notes make three pages, which the page counts below rest on. The sink is a member, so
// messages are caught for as long as the fixture lives.
struct HookFixture {
    HookFixture() {
        printers.names = {"Office", "Other"};
        printers.defaultName = "Office";
        dataPath = WriteSurveyFile(folder.file("r.txt"), RecordLines(6, "所見"));
    }
    TempFolder folder;
    RecordingPrinters printers;
    TestForm form;
    print::PrintShell shell{form, printers, folder.path()};
    QString dataPath;
    RecordingMessageSink sink;
};

TEST(ShellFitTest, HooksAfterEachKindOfSettingsAndTheLabelShowsThePrinterThatPrints) {
    // prepareCount runs from the opening of the window, so 1 means that the dialog brought no new
    // preparation. The form hears of the count again only when the pages were made anew, and
    // "prepared" does not come a second time, even after PrepareAgain.
    struct Case {
        print::AfterSettings after;
        int prepares;      // preparations after the dialog
        int relayOuts;     // layouts of the texts already read
        int pageCount;     // afterwards
        QStringList hooks; // after the dialog
    } cases[] = {
        {print::AfterSettings::PrepareAgain, 2, 0, 3, {"count 3"}},
        {print::AfterSettings::LayOutAgain, 1, 1, 5, {"count 5"}},
        {print::AfterSettings::Keep, 1, 0, 3, {}},
    };
    for (const Case& c : cases) {
        HookFixture f;
        ASSERT_TRUE(f.shell.Create(f.dataPath, LaunchToken(), QSize(1280, 1024)));
        print::PreviewWindow window(f.shell);
        window.show();
        EXPECT_EQ(f.form.hooks, QStringList({"count 3", "prepared"}));
        f.form.hooks.clear();
        f.form.relaidPages = 5;
        f.form.onSettings = [&](print::PrintShell& shell) {
            shell.SelectPrinter("Other");
            return c.after;
        };
        window.settingsButton->click();
        EXPECT_EQ(f.form.prepareCount, c.prepares);
        EXPECT_EQ(f.form.relayOuts, c.relayOuts);
        EXPECT_EQ(f.shell.PageCount, c.pageCount);
        EXPECT_EQ(f.form.hooks, c.hooks);
        // The dialog picks the other printer in all three cases, so the label must follow even
        // after Keep, and the job must go to the printer it names.
        EXPECT_EQ(window.printerNameLabel->text(), "Other");
        window.printAllButton->click();
        ASSERT_EQ(f.printers.jobs.size(), 1u);
        EXPECT_EQ(f.printers.jobs[0]->printerName, "Other");
        EXPECT_EQ(f.printers.jobs[0]->sheets.size(), static_cast<size_t>(c.pageCount));
    }
}

TEST(ShellFitTest, TheFormHearsOfTheClosingBeforeTheSettingsAreWritten) {
    HookFixture f;
    ASSERT_TRUE(f.shell.Create(f.dataPath, LaunchToken(), QSize(1280, 1024)));
    print::PreviewWindow window(f.shell);
    window.show();
    f.form.hooks.clear();
    // What the form does on closing is in the settings written after it.
    f.form.onClosing = [&] { ++f.form.ownSetting; };
    // The hook takes ownSetting from 0 to 1. Had the settings been written first, the file would
    // hold 0.
    window.closeButton->click();
    window.close(); // a second close does it no second time
    EXPECT_EQ(f.form.hooks, QStringList{"closing"});
    EXPECT_EQ(platform::IniFile(f.folder.file("control.ini")).ReadInteger("Test", "Own", -1), 1);
    // A window that was never shown (a refused start) writes nothing.
    TempFolder other;
    RecordingPrinters printers;
    TestForm form;
    print::PrintShell shell(form, printers, other.path());
    {
        // Closed without having been shown: neither the hook nor the saving may run, so no
        // control.ini appears.
        print::PreviewWindow hidden(shell);
        hidden.close();
    }
    EXPECT_TRUE(form.hooks.isEmpty());
    EXPECT_FALSE(QFile::exists(other.file("control.ini")));
}

TEST(ShellFitTest, ThePreviewFollowsTheWindowsSizeAndNeverCutsOffTheToolBar) {
    HookFixture f;
    ASSERT_TRUE(f.shell.Create(f.dataPath, LaunchToken(), QSize(1280, 1024)));
    print::PreviewWindow window(f.shell);
    // A control a form puts over the page.
    auto* overPage = new QLabel(QStringLiteral("概況入力"), window.pageArea);
    overPage->move(96, 152);
    window.show();
    EXPECT_EQ(overPage->pos(), QPoint(96, 152));
    // Where the page starts at the opening size. From here on the form's control must move by the
    // same distance as the page.
    const int firstLeft = window.pageImageLabel->x();
    const auto fitsTheWindow = [&](const QSize& asked) {
        window.resize(asked);
        QApplication::processEvents();
        // Read back, because the window may not become as small as asked: 400 x 200 must still end
        // wide enough for the close button.
        const QSize size = window.size();
        SCOPED_TRACE(::testing::Message() << asked.width() << "x" << asked.height());
        // The panel across the top, the scroll box filling the rest.
        EXPECT_EQ(window.toolBar->geometry(), QRect(0, 0, size.width(), 49));
        EXPECT_EQ(window.pageScrollBox->geometry(), QRect(0, 49, size.width(), size.height() - 49));
        for (QToolButton* button : {window.settingsButton, window.closeButton}) {
            const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window.rect().contains(inWindow)) << button->text().toStdString();
        }
        // The page in the middle when there is room for it.
        const int left = window.pageImageLabel->x();
        // In a window wider than the page, half of the spare width lies to its left; otherwise the
        // page starts at 0.
        if (size.width() > window.pageImageLabel->width())
            EXPECT_EQ(left, (size.width() - window.pageImageLabel->width()) / 2);
        else
            EXPECT_EQ(left, 0);
        // It takes the form's control with it.
        EXPECT_EQ(overPage->pos(), QPoint(96 + left - firstLeft, 152));
    };
    // Larger, then too small, then back to the opening size, where a shift left over from the
    // first two calls would show.
    fitsTheWindow({1400, 1000});
    fitsTheWindow({400, 200});
    EXPECT_GE(window.width(), window.closeButton->geometry().right());
    fitsTheWindow({874, 630});
}

TEST(ShellFitTest, EachTurnedPageIsShownFromItsTop) {
    HookFixture f;
    ASSERT_TRUE(f.shell.Create(f.dataPath, LaunchToken(), QSize(1280, 1024)));
    print::PreviewWindow window(f.shell);
    window.show();
    QScrollBar* bar = window.pageScrollBox->verticalScrollBar();
    // A bar without range would read 0 anyway, and the test would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    for (QToolButton* turn : {window.nextPageButton, window.previousPageButton}) {
        bar->setValue(bar->maximum());
        turn->click();
        EXPECT_EQ(bar->value(), 0) << turn->text().toStdString();
    }
}

TEST(ShellFitTest, ALongPrinterNameStopsBeforeTheNextButton) {
    HookFixture f;
    const QString longName = QStringLiteral("Brother_HL-L2375DW_series_on_the_second_floor");
    f.printers.names << longName;
    f.printers.defaultName = longName;
    ASSERT_TRUE(f.shell.Create(f.dataPath, LaunchToken(), QSize(1280, 1024)));
    print::PreviewWindow window(f.shell);
    // The name appears only after the first page, so the test waits for it before measuring the
    // label.
    ASSERT_TRUE(test::ShowPreviewWithPrinter(window));
    EXPECT_LE(window.printerNameLabel->geometry().right(), window.settingsButton->x());
    // The shown text is cut short and ends in an ellipsis, U+2026; the tool tip keeps the whole
    // name.
    EXPECT_TRUE(window.printerNameLabel->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(window.printerNameLabel->toolTip(), longName);
}

} // namespace
} // namespace tokki::test
