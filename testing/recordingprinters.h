#pragma once
// Printers that keep every job and its sheets as recording canvases, for the
// tests of printing paths.

#include "platform/printers.h"
#include "testing/recordingcanvas.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tokki::platform {

// Printers that keep what they are sent.
class RecordingPrinters : public Printers {
  public:
    struct Job {
        QString printerName; // empty for a PDF file
        QString pdfPath;
        QString title;
        std::vector<std::unique_ptr<RecordingCanvas>> sheets;
        bool ended = false;
    };

    QStringList names;
    QString defaultName;
    double dpi = 600;
    // The unprintable margin at the top left of every printer, in mm (a PDF
    // file has none).
    QPointF physicalOffsetMm;
    QString refuseWith; // when set, every job ends with this error
    QString waitWith;   // when set, every job is taken but waits, with this text
    std::vector<std::unique_ptr<Job>> jobs;

    QStringList PrinterNames() override { return names; }
    int defaultAsked = 0; // how many times DefaultPrinterName was asked
    QString DefaultPrinterName() override {
        ++defaultAsked;
        return defaultName;
    }
    PrinterInfo Info(const QString& name) override;
    std::unique_ptr<PrintJob> BeginJob(const QString& printerName, const QString& title,
                                       QString* error) override;
    std::unique_ptr<PrintJob> BeginPdfJob(const QString& path, const QString& title,
                                          QString* error) override;
};

} // namespace tokki::platform
