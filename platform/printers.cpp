/*
 * Opens print jobs on a system printer, in a PDF file or in memory, and hands them out behind the
 * same PrintJob interface. A job is built first and then begun: beginning starts the painter and
 * creates the canvas, and a job that fails there is dropped with an error text. The caller then
 * draws on canvas(), calls NewPage() between sheets and finishes with End(), whose empty result
 * means no error was found. The recording variant skips the painter and stores its sheets in a
 * record that the RecordingPrinters object keeps.
 */
#include "platform/printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tokki::platform {
namespace {

QString NotStartedText(const QString& where) {
    return QStringLiteral("印刷を開始できませんでした（%1）。").arg(where);
}

// A4 portrait: the forms draw for that sheet and do not set the paper.
const QPageLayout& A4Layout() {
    // With zero margins the painter's origin is the corner of the sheet, which agrees with the
    // zero PhysicalOffsetMm() that a PDF job inherits.
    static const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return layout;
}

class PrinterJob : public PrintJob {
  public:
    PrinterJob(const QPrinterInfo& info, const QString& title)
        : printer_(info, QPrinter::HighResolution) {
        // The title and paper are set before Begin() starts painting, so that they hold from the
        // first page.
        printer_.setDocName(title);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setPageOrientation(QPageLayout::Portrait);
    }

    // Separate from the constructor so that failure can be returned. canvas_ stays null until this
    // succeeds, so canvas() must not be called before.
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
        // With unprintable margins of 5 mm at the left and top this gives (5, 5): a form placed by
        // sheet position has to subtract it.
        return printer_.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    }
    void NewPage() override { printer_.newPage(); }
    QString End() override {
        // The painter is ended before the state is read, because ending it finishes the job and
        // can itself bring the printer into an error state.
        const bool ended = painter_.end();
        if (!ended || printer_.printerState() == QPrinter::Error ||
            printer_.printerState() == QPrinter::Aborted)
            return QStringLiteral("プリンタ「%1」への印刷に失敗しました。")
                .arg(printer_.printerName());
        return {};
    }

  private:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // canvas goes before its painter and the painter before the device it paints on.
    QPrinter printer_;
    QPainter painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};

class PdfJob : public PrintJob {
  public:
    PdfJob(const QString& path, const QString& title) : writer_(path), path_(path) {
        writer_.setTitle(title);
        writer_.setCreator(QStringLiteral("tokki"));
        // Must equal what DpiX() and DpiY() report, since the canvas is created with those
        // figures. At 600 dots per inch, 25.4 mm is 600 units.
        writer_.setResolution(kPdfResolution);
        writer_.setPageLayout(A4Layout());
    }

    bool Begin() {
        // A path that cannot be opened for writing shows up here, as a failed begin.
        if (!painter_.begin(&writer_))
            return false;
        canvas_ = std::make_unique<PainterCanvas>(painter_, DpiX(), DpiY());
        return true;
    }

    Canvas& canvas() override { return *canvas_; }
    double DpiX() const override { return kPdfResolution; }
    double DpiY() const override { return kPdfResolution; }
    void NewPage() override { writer_.newPage(); }
    QString End() override {
        if (!painter_.end())
            return QStringLiteral("PDFファイル「%1」を書き込めませんでした。").arg(path_);
        return {};
    }

  private:
    // Declared before the painter so that it outlives it, as in PrinterJob.
    QPdfWriter writer_;
    QString path_;
    QPainter painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};

// Writes into a Job owned by the RecordingPrinters object, so the record can be examined after
// this object is gone. That owner must outlive the job.
class RecordingJob : public PrintJob {
  public:
    RecordingJob(RecordingPrinters::Job& job, double dpi, QPointF offsetMm, QString refuseWith)
        : job_(job), dpi_(dpi), offsetMm_(offsetMm), refuseWith_(std::move(refuseWith)) {
        // Opens the first sheet, as beginning to paint does on a real device. canvas() therefore
        // finds a sheet from the start, and two NewPage() calls give three sheets.
        NewPage();
    }
    // Refers to the newest sheet. A reference fetched before NewPage() still draws on the earlier
    // sheet, so fetch it again after each new page.
    Canvas& canvas() override { return *job_.sheets.back(); }
    double DpiX() const override { return dpi_; }
    double DpiY() const override { return dpi_; }
    QPointF PhysicalOffsetMm() const override { return offsetMm_; }
    void NewPage() override { job_.sheets.push_back(std::make_unique<RecordingCanvas>(dpi_)); }
    QString End() override {
        // Set even when the job is refused: it tells that End() was reached, not that it
        // succeeded.
        job_.ended = true;
        return refuseWith_;
    }

  private:
    RecordingPrinters::Job& job_;
    double dpi_;
    QPointF offsetMm_;
    QString refuseWith_;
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

// An unknown name is not an error here: it gets the figures of a full A4 sheet at the PDF
// resolution, with no offset.
PrinterInfo SystemPrinters::Info(const QString& name) {
    PrinterInfo info;
    info.name = name;
    const QPrinterInfo printerInfo = QPrinterInfo::printerInfo(name);
    if (printerInfo.isNull()) {
        info.dpiX = info.dpiY = kPdfResolution;
        info.printableAreaMm = QSizeF(210, 297);
        return info;
    }
    // Set up with the same resolution mode and paper as PrinterJob, so that a layout computed from
    // these figures fits the job printed later.
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    info.dpiX = printer.logicalDpiX();
    info.dpiY = printer.logicalDpiY();
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    info.physicalOffsetMm = paint.topLeft();
    info.printableAreaMm = paint.size();
    return info;
}

std::unique_ptr<PrintJob> SystemPrinters::BeginJob(const QString& printerName, const QString& title,
                                                   QString* error) {
    // Looked up afresh for each job, since a printer chosen earlier may have been removed in the
    // meantime.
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

std::unique_ptr<PrintJob> BeginPdfFileJob(const QString& path, const QString& title,
                                          QString* error) {
    auto job = std::make_unique<PdfJob>(path, title);
    if (!job->Begin()) {
        if (error)
            *error = QStringLiteral("PDFファイル「%1」を作成できませんでした。").arg(path);
        return nullptr;
    }
    return job;
}

PrinterInfo RecordingPrinters::Info(const QString& name) {
    PrinterInfo info;
    info.name = name;
    info.dpiX = info.dpiY = dpi;
    info.physicalOffsetMm = physicalOffsetMm;
    // Assumes equal margins on opposite sides: an offset of (5, 4) leaves 200 by 289 mm.
    info.printableAreaMm = QSizeF(210 - 2 * physicalOffsetMm.x(), 297 - 2 * physicalOffsetMm.y());
    return info;
}

std::unique_ptr<PrintJob> RecordingPrinters::BeginJob(const QString& printerName,
                                                      const QString& title, QString* error) {
    // An unknown printer leaves no record, so jobs holds just those that began.
    if (!names.contains(printerName)) {
        if (error)
            *error = QStringLiteral("プリンタ「%1」が見つかりません。").arg(printerName);
        return nullptr;
    }
    auto job = std::make_unique<Job>();
    job->printerName = printerName;
    job->title = title;
    jobs.push_back(std::move(job));
    // The list holds pointers, so the Job referred to here stays in place when later jobs make the
    // list grow.
    return std::make_unique<RecordingJob>(*jobs.back(), dpi, physicalOffsetMm, refuseWith);
}

// Never fails to begin, so the error parameter is unused. The printer name stays empty, and the
// offset is zero whatever physicalOffsetMm says, as in a PDF file.
std::unique_ptr<PrintJob> RecordingPrinters::BeginPdfJob(const QString& path, const QString& title,
                                                         QString*) {
    auto job = std::make_unique<Job>();
    job->pdfPath = path;
    job->title = title;
    jobs.push_back(std::move(job));
    return std::make_unique<RecordingJob>(*jobs.back(), dpi, QPointF(), refuseWith);
}

} // namespace tokki::platform
