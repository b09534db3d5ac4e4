#include "platform/printersetup.h"

#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <cmath>

namespace tokki::platform {

QString PrintableSizeText(const PrinterDescription& printer, const QString& separator) {
    return QString::number(printer.printableHeightMm) + QStringLiteral("mm") + separator +
           QString::number(printer.printableWidthMm) + QStringLiteral("mm");
}

PrinterSetup::PrinterSetup(bool useInstalledPrinters) {
    const QList<QPrinterInfo> all =
        useInstalledPrinters ? QPrinterInfo::availablePrinters() : QList<QPrinterInfo>();
    printersInstalled_ = !all.isEmpty();
    const QPrinterInfo info = printersInstalled_ ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
    if (!info.isNull()) {
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else if (printersInstalled_) {
        printer_ = std::make_unique<QPrinter>(all.first(), QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
    printer_->setPageOrientation(QPageLayout::Portrait);
}

PrinterSetup::~PrinterSetup() = default;

bool PrinterSetup::AnyPrinterInstalled() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

PrinterDescription PrinterSetup::Describe() const {
    PrinterDescription d;
    d.pdfOutput = printer_->outputFormat() == QPrinter::PdfFormat;
    if (d.pdfOutput)
        d.name = printersInstalled_ ? QStringLiteral("PDFファイルに出力")
                                    : QStringLiteral("プリンターなし（PDFファイルに出力）");
    else
        d.name = printer_->printerName();
    // The physical printable area: the sheet less the margins the printer
    // cannot print on, in whole millimetres as the printer drivers report it.
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = d.pdfOutput ? QMarginsF() : layout.minimumMargins();
    d.printableWidthMm = static_cast<int>(std::floor(sheet.width() - m.left() - m.right() + 1e-6));
    d.printableHeightMm =
        static_cast<int>(std::floor(sheet.height() - m.top() - m.bottom() + 1e-6));
    return d;
}

bool PrinterSetup::RunDialog(QWidget* parent) {
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setWindowTitle(QStringLiteral("プリンターの設定"));
    // Only the printer and its paper are chosen here, nothing is printed.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Nothing is printed from here: the confirming button says so.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tokki::platform
