// The printers of the system: CUPS. Qt's printer support gives the list,
// the resolution and the printable area; a job's pages are drawn by Qt into a
// PDF file of the printer's page layout, and the file is handed to CUPS here,
// so that what CUPS answers (a queue that refuses jobs, a paused queue, a job
// cancelled at once) reaches the user instead of being reported as printed.
#include "platform/printers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cups/cups.h>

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

QString NotPrintedText() {
    return QStringLiteral("印刷されませんでした。");
}

// What CUPS said, for a message; CUPS's own words when it gave none of ours.
QString ReasonText(const char* text) {
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("理由は不明です");
}

// A printer the program had chosen that CUPS no longer has: removed after
// the preview showed it, or named as the default but gone.
QString MissingPrinterText(const QString& name, const QString& reason) {
    return QStringLiteral("プリンタ「%1」が見つかりません（%2）。").arg(name, reason) +
           NotPrintedText();
}

// A job's state and why, and whether its queue is paused, asked of CUPS.
struct CupsJobState {
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString reasons;
    bool known = false;
};

CupsJobState AskJobState(const QByteArray& queue, int jobId) {
    CupsJobState result;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return result;
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
        result.state = static_cast<ipp_jstate_t>(ippGetInteger(a, 0));
        result.known = true;
    }
    QStringList reasons;
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT);
        a && ippGetString(a, 0, nullptr) && *ippGetString(a, 0, nullptr))
        reasons << QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(a); ++i) {
            const QString reason = QString::fromUtf8(ippGetString(a, i, nullptr));
            if (reason != QLatin1String("none") && !reason.isEmpty())
                reasons << reason;
        }
    }
    result.reasons = reasons.join(QStringLiteral("、"));
    ippDelete(response);
    return result;
}

bool QueuePaused(const QByteArray& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool paused = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return paused;
}

// The queue's name without an instance ("office/duplex" is queue "office").
QByteArray QueueName(const QString& printerName) {
    return printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// How long a print waits to see its job leave the queue's waiting list:
// long enough for a printer that is there to take it, short enough that
// the surveyor does not wait for a printer that will not.
constexpr int kJobWatchMs = 3000;

class PrinterJob : public PrintJob {
  public:
    PrinterJob(const QPrinterInfo& info, const QString& title)
        : name_(info.printerName()), title_(title) {
        // The printer's own page layout: the painter's origin lies where
        // the printer can begin to print, as on the preview's sheet.
        QPrinter device(info, QPrinter::HighResolution);
        UseThePdfResolution(device);
        UseA4AtThePrintableArea(device);
        duplex_ = device.duplex();
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setDocName(title);
        printer_.setCreator(QStringLiteral("tokki"));
        UseThePdfResolution(printer_);
        printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           device.pageLayout().margins(QPageLayout::Millimeter),
                                           QPageLayout::Millimeter));
    }

    bool Begin() {
        // The pages are a person's notes: the file is the user's alone
        // (QTemporaryFile makes it 0600) and is removed when the job ends.
        file_.setFileTemplate(QDir::tempPath() + QStringLiteral("/tokki-print-XXXXXX.pdf"));
        if (!file_.open())
            return false;
        printer_.setOutputFileName(file_.fileName());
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
        const QString failed = QStringLiteral("プリンタ「%1」への印刷に失敗しました。").arg(name_);
        if (!painter_.end() || printer_.printerState() == QPrinter::Error ||
            printer_.printerState() == QPrinter::Aborted)
            return failed;
        return Submit();
    }
    QString WaitingText() const override { return waiting_; }

  private:
    QString Submit() {
        const QByteArray queue = QueueName(name_);
        QByteArray sides = "one-sided";
        if (duplex_ == QPrinter::DuplexLongSide || duplex_ == QPrinter::DuplexAuto)
            sides = "two-sided-long-edge";
        else if (duplex_ == QPrinter::DuplexShortSide)
            sides = "two-sided-short-edge";
        cups_option_t* options = nullptr;
        int count = cupsAddOption("media", "A4", 0, &options);
        count = cupsAddOption("sides", sides.constData(), count, &options);
        const QByteArray path = QFile::encodeName(file_.fileName());
        const int jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), path.constData(),
                                         title_.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        file_.remove();
        if (jobId <= 0) {
            const ipp_status_t status = cupsLastError();
            const QString reason = ReasonText(cupsLastErrorString());
            if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
                return QStringLiteral("プリンタ「%1」は印刷を受け付けていません（%2）。")
                           .arg(name_, reason) +
                       NotPrintedText();
            if (status == IPP_STATUS_ERROR_NOT_FOUND)
                return MissingPrinterText(name_, reason);
            return QStringLiteral("プリンタ「%1」に印刷を渡せませんでした（%2）。")
                       .arg(name_, reason) +
                   NotPrintedText();
        }
        return Watch(queue, jobId);
    }

    // Follows the job until the printer has taken it, CUPS gave it up, or
    // it is plain that it waits.
    QString Watch(const QByteArray& queue, int jobId) {
        const QDeadlineTimer deadline(kJobWatchMs);
        for (;;) {
            const CupsJobState job = AskJobState(queue, jobId);
            if (job.known) {
                switch (job.state) {
                case IPP_JSTATE_COMPLETED:
                case IPP_JSTATE_PROCESSING:
                    return {};
                case IPP_JSTATE_CANCELED:
                case IPP_JSTATE_ABORTED:
                    return QStringLiteral("プリンタ「%1」の印刷は中止されました（%2）。")
                               .arg(name_, ReasonText(job.reasons.toUtf8().constData())) +
                           NotPrintedText();
                case IPP_JSTATE_HELD:
                    waiting_ = QStringLiteral("プリンタ「%1」の印刷は保留されています。"
                                              "保留が解かれると印刷されます。")
                                   .arg(name_);
                    return {};
                case IPP_JSTATE_STOPPED:
                    waiting_ = QStringLiteral("プリンタ「%1」が止まっているため、印刷は待っています"
                                              "（%2）。プリンタが再開すると印刷されます。")
                                   .arg(name_, ReasonText(job.reasons.toUtf8().constData()));
                    return {};
                case IPP_JSTATE_PENDING:
                    break;
                }
            }
            if (QueuePaused(queue)) {
                waiting_ =
                    QStringLiteral("プリンタ「%1」は一時停止しているため、印刷は待っています。"
                                   "プリンタが再開すると印刷されます。")
                        .arg(name_);
                return {};
            }
            // Still waiting behind other jobs when the time is up: CUPS has
            // the job and prints it in its turn.
            if (deadline.hasExpired())
                return {};
            QThread::msleep(100);
        }
    }

    QString name_;
    QString title_;
    QPrinter::DuplexMode duplex_ = QPrinter::DuplexNone;
    QTemporaryFile file_;
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    std::unique_ptr<PainterCanvas> canvas_;
    QString waiting_;
};

} // namespace

QStringList SystemPrinters::PrinterNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    // A default the user's settings name (LPDEST, PRINTER, lpoptions) that
    // CUPS no longer has: that name, so that printing says the printer is
    // not there, as CUPS's own lp does, instead of putting the person's notes
    // on whichever printer comes first.
    if (const char* named = cupsGetDefault2(CUPS_HTTP_DEFAULT); named && *named)
        return QString::fromUtf8(named);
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
        if (error) {
            // CUPS's own words for why: asked by name, it says the queue
            // does not exist (or that the scheduler cannot be reached).
            const QByteArray queue = QueueName(printerName);
            cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
            const QString reason = ReasonText(dest ? nullptr : cupsLastErrorString());
            cupsFreeDests(dest ? 1 : 0, dest);
            *error = MissingPrinterText(printerName, reason);
        }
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
