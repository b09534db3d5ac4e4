/*
 * Keeps one QPrinter that stands for the chosen output and derives names and the printable size
 * from it. The constructor picks the default printer, else the first installed one, else a PDF
 * file; SelectPrinter() later replaces the whole object. The output format, not the installed
 * flag, decides whether the output counts as PDF.
 */
#include "platform/printersetup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace tokki::platform {

// Height comes first: 290 and 203 with " X " give "290mm X 203mm".
QString PrintableSizeText(const PrinterDescription& printer, const QString& separator) {
    return QString::number(printer.printableHeightMm) + QStringLiteral("mm") + separator +
           QString::number(printer.printableWidthMm) + QStringLiteral("mm");
}

PrinterSetup::PrinterSetup(bool useInstalledPrinters) {
    // When installed printers are not wanted the list stays empty, which leads to the PDF branch
    // below even on a system that has some.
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
    // minimumMargins() answers in the layout's own units, so these must be millimetres before it
    // is subtracted from the sheet. The layout is a copy; the printer keeps its units.
    layout.setUnits(QPageLayout::Millimeter);
    const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = d.pdfOutput ? QMarginsF() : layout.minimumMargins();
    // The small addition keeps rounding errors from losing a millimetre: 210 less twice 3.5,
    // computed as 202.9999999, still gives 203, while 202.9 gives 202.
    d.printableWidthMm = static_cast<int>(std::floor(sheet.width() - m.left() - m.right() + 1e-6));
    d.printableHeightMm =
        static_cast<int>(std::floor(sheet.height() - m.top() - m.bottom() + 1e-6));
    return d;
}

QString PrinterSetup::PrinterName() const {
    return printer_->outputFormat() == QPrinter::PdfFormat ? QString() : printer_->printerName();
}

bool PrinterSetup::SelectPrinter(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // An unknown name leaves the previous choice untouched.
    if (info.isNull())
        return false;
    // The old QPrinter is destroyed here, so references obtained from printer() end with it, and
    // settings made on it are not carried over.
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer_->setPageOrientation(QPageLayout::Portrait);
    printersInstalled_ = true;
    return true;
}

} // namespace tokki::platform
