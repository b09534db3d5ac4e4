// The printers of the tests: they keep every job and its sheets as recorded
// drawing calls.
#include "testing/recordingprinters.h"

#include <utility>

namespace tokki::platform {
namespace {

// Writes into a Job that RecordingPrinters owns, so the sheets can still be read after this object
// is gone; the RecordingPrinters must outlive it.
class RecordingJob : public PrintJob {
  public:
    RecordingJob(RecordingPrinters::Job& job, double dpi, QPointF offsetMm, QString refuseWith,
                 QString waitWith)
        : job_(job), dpi_(dpi), offsetMm_(offsetMm), refuseWith_(std::move(refuseWith)),
          waitWith_(std::move(waitWith)) {
        // The first sheet exists from the start, since canvas() takes the last one and back() on
        // an empty vector is undefined. A job of three pages thus calls NewPage twice.
        NewPage();
    }
    Canvas& canvas() override { return *job_.sheets.back(); }
    double DpiX() const override { return dpi_; }
    double DpiY() const override { return dpi_; }
    QPointF PhysicalOffsetMm() const override { return offsetMm_; }
    void NewPage() override { job_.sheets.push_back(std::make_unique<RecordingCanvas>(dpi_)); }
    QString End() override {
        job_.ended = true;
        return refuseWith_;
    }
    // A refusal wins over waiting: with both texts set, End returns the refusal and this is empty.
    QString WaitingText() const override { return refuseWith_.isEmpty() ? waitWith_ : QString(); }

  private:
    RecordingPrinters::Job& job_;
    double dpi_;
    QPointF offsetMm_;
    QString refuseWith_;
    QString waitWith_;
};

} // namespace

PrinterInfo RecordingPrinters::Info(const QString& name) {
    PrinterInfo info;
    info.name = name;
    info.dpiX = info.dpiY = dpi;
    info.physicalOffsetMm = physicalOffsetMm;
    // The margin is taken off both sides of an A4 sheet: an offset of (5, 4) mm leaves 200 x 289
    // mm.
    info.printableAreaMm = QSizeF(210 - 2 * physicalOffsetMm.x(), 297 - 2 * physicalOffsetMm.y());
    return info;
}

std::unique_ptr<PrintJob> RecordingPrinters::BeginJob(const QString& printerName,
                                                      const QString& title, QString* error) {
    // An unknown name adds nothing to jobs, and error may be null.
    if (!names.contains(printerName)) {
        if (error)
            *error = QStringLiteral("プリンタ「%1」が見つかりません。").arg(printerName);
        return nullptr;
    }
    auto job = std::make_unique<Job>();
    job->printerName = printerName;
    job->title = title;
    jobs.push_back(std::move(job));
    // The reference stays valid when later jobs make the vector grow, because jobs holds pointers
    // and only those move.
    return std::make_unique<RecordingJob>(*jobs.back(), dpi, physicalOffsetMm, refuseWith,
                                          waitWith);
}

std::unique_ptr<PrintJob> RecordingPrinters::BeginPdfJob(const QString& path, const QString& title,
                                                         QString*) {
    auto job = std::make_unique<Job>();
    job->pdfPath = path;
    job->title = title;
    jobs.push_back(std::move(job));
    return std::make_unique<RecordingJob>(*jobs.back(), dpi, QPointF(), refuseWith, QString());
}

} // namespace tokki::platform
