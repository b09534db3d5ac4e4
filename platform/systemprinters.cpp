// The printers of the system: CUPS through Qt's printer support.
#include "platform/printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tokki::platform {
namespace {

QString NotStartedText(const QString& where) {
    return QStringLiteral("印刷を開始できませんでした（%1）。").arg(where);
}

// The resolution of a sheet sent to a printer: that of the PDF files. The
// forms draw their frames with pens a whole number of device pixels wide, so
// the sheet carries the same ink as the PDF and the preview's page only at
// the same resolution; Qt's own choice for a printer (1200) made every frame
// half as thick on paper. The printer's driver renders the page at its own
// resolution in any case.
void UseThePdfResolution(QPrinter& printer) {
    printer.setResolution(kPdfResolution);
}

// A4 portrait, with the painter's origin at the corner of what the printer
// can print. Qt's own default keeps a margin of 10 points on every side
// besides, which put everything drawn from the origin 3.5 mm right of and
// below where it lands on a printer without margins.
void UseA4AtThePrintableArea(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

class PrinterJob : public PrintJob {
  public:
    PrinterJob(const QPrinterInfo& info, const QString& title)
        : printer_(info, QPrinter::HighResolution) {
        printer_.setDocName(title);
        UseThePdfResolution(printer_);
        UseA4AtThePrintableArea(printer_);
    }

    bool Begin() {
        if (!painter_.begin(&printer_))
            return false;
        canvas_ = std::make_unique<PainterCanvas>(painter_, DpiX(), DpiY());
        return true;
    }

    Canvas& canvas() override { return *canvas_; }
    double DpiX() const override { return printer_.logicalDpiX(); }
    double DpiY() const override { return printer_.logicalDpiY(); }
    // The painter's origin is the corner of the printable area.
    QPointF PhysicalOffsetMm() const override {
        return printer_.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    }
    void NewPage() override { printer_.newPage(); }
    QString End() override {
        const bool ended = painter_.end();
        if (!ended || printer_.printerState() == QPrinter::Error ||
            printer_.printerState() == QPrinter::Aborted)
            return QStringLiteral("プリンタ「%1」への印刷に失敗しました。")
                .arg(printer_.printerName());
        return {};
    }

  private:
    QPrinter printer_;
    QPainter painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};

} // namespace

QStringList SystemPrinters::PrinterNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    // Printers exist but none is marked as the default: take the first.
    const QStringList names = PrinterNames();
    return names.isEmpty() ? QString() : names.first();
}

PrinterInfo SystemPrinters::Info(const QString& name) {
    PrinterInfo info;
    info.name = name;
    const QPrinterInfo printerInfo = QPrinterInfo::printerInfo(name);
    if (printerInfo.isNull()) {
        info.dpiX = info.dpiY = kPdfResolution;
        info.printableAreaMm = QSizeF(210, 297);
        return info;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    UseThePdfResolution(printer);
    UseA4AtThePrintableArea(printer);
    info.dpiX = printer.logicalDpiX();
    info.dpiY = printer.logicalDpiY();
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    info.physicalOffsetMm = paint.topLeft();
    info.printableAreaMm = paint.size();
    return info;
}

std::unique_ptr<PrintJob> SystemPrinters::BeginJob(const QString& printerName, const QString& title,
                                                   QString* error) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("プリンタ「%1」が見つかりません。").arg(printerName);
        return nullptr;
    }
    auto job = std::make_unique<PrinterJob>(info, title);
    if (!job->Begin()) {
        if (error)
            *error = NotStartedText(printerName);
        return nullptr;
    }
    return job;
}

std::unique_ptr<PrintJob> SystemPrinters::BeginPdfJob(const QString& path, const QString& title,
                                                      QString* error) {
    return BeginPdfFileJob(path, title, error);
}

} // namespace tokki::platform
