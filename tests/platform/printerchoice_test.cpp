#include "platform/printerchoice.h"
#include "platform/printers.h"
#include "testing/recordingprinters.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tokki::platform;

namespace {

// The default, PDF, is deliberately not the first name, so starting on the default differs from
// starting on row 0.
RecordingPrinters ThreePrinters() {
    RecordingPrinters printers;
    printers.names = {QStringLiteral("事務所A4"), QStringLiteral("PDF"), QStringLiteral("Laser")};
    printers.defaultName = QStringLiteral("PDF");
    return printers;
}

// Runs `act` on the dialog once it is shown modally.
void WhenShown(std::function<void(PrinterChoiceDialog&)> act) {
    // A timer of 0 ms fires once an event loop runs, which here is the dialog's own, started
    // inside ChoosePrinter. By then the dialog is the active modal widget.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<PrinterChoiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

} // namespace

TEST(PrinterChoice, DialogIsJapaneseAndStartsOnTheCurrentPrinter) {
    PrinterChoiceDialog dialog({"事務所A4", "PDF", "Laser"}, "Laser");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("プリンタの設定"));
    ASSERT_EQ(dialog.PrinterList->count(), 3);
    EXPECT_EQ(dialog.PrinterList->item(0)->text(), QStringLiteral("事務所A4"));
    EXPECT_EQ(dialog.selectedPrinter(), QStringLiteral("Laser"));
    EXPECT_EQ(dialog.Buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.Buttons->button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("キャンセル"));
    EXPECT_TRUE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());

    // No printer at all: nothing to confirm.
    PrinterChoiceDialog empty({}, QString());
    // Without printers the selection is an empty name, and the disabled OK button keeps that name
    // from being returned as a choice.
    EXPECT_EQ(empty.selectedPrinter(), QString());
    EXPECT_FALSE(empty.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST(PrinterChoice, OkGivesTheChosenPrinterAndCancelNothing) {
    RecordingPrinters printers = ThreePrinters();
    WhenShown([](PrinterChoiceDialog& d) {
        EXPECT_EQ(d.selectedPrinter(), QStringLiteral("PDF")); // the current one
        d.PrinterList->setCurrentRow(0);
        d.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(ChoosePrinter(printers, QStringLiteral("PDF")), QStringLiteral("事務所A4"));

    WhenShown([](PrinterChoiceDialog& d) {
        d.PrinterList->setCurrentRow(2);
        d.Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    // Row 2 was selected before Cancel, and still nothing of it is returned, not even the current
    // printer.
    EXPECT_EQ(ChoosePrinter(printers, QStringLiteral("PDF")), std::nullopt);

    // A current printer that is gone: the system's default is offered first.
    WhenShown([](PrinterChoiceDialog& d) {
        EXPECT_EQ(d.selectedPrinter(), QStringLiteral("PDF"));
        d.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    // "Removed" is not among the three names, so PDF is preselected, and OK without a further
    // click returns it.
    EXPECT_EQ(ChoosePrinter(printers, QStringLiteral("Removed")), QStringLiteral("PDF"));
}

TEST(PrinterChoice, AnswererStandsInForTheDialogAndGivesBack) {
    RecordingPrinters printers = ThreePrinters();
    PrinterChoiceAnswerer* before = CurrentPrinterChoiceAnswerer();
    {
        // Its lifetime is the block: the former answerer must be current again afterwards.
        RecordingPrinterChoice choice;
        choice.answers = {QStringLiteral("Laser")};
        EXPECT_EQ(ChoosePrinter(printers, QStringLiteral("PDF")), QStringLiteral("Laser"));
        EXPECT_EQ(ChoosePrinter(printers, QStringLiteral("Laser")), std::nullopt); // none queued
        // The second call found no answer queued, which acts like Cancel, but its offer is
        // recorded all the same.
        ASSERT_EQ(choice.offers.size(), 2u);
        EXPECT_EQ(choice.offers[0].names, printers.names);
        EXPECT_EQ(choice.offers[0].current, QStringLiteral("PDF"));
        EXPECT_EQ(choice.offers[1].current, QStringLiteral("Laser"));
    }
    EXPECT_EQ(CurrentPrinterChoiceAnswerer(), before);
}
