#pragma once
// The printers of the system (CUPS, through Qt) and print jobs on them. With
// no printer installed a job can still be written to a PDF file. Tests use
// the recording printers of the testing library (testing/recordingprinters.h).

#include "platform/canvas.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tokki::platform {

struct PrinterInfo {
    QString name;
    double dpiX = 0; // the LOGPIXELSX and LOGPIXELSY figures
    double dpiY = 0;
    QPointF physicalOffsetMm; // the corner of the printable area on the sheet
    QSizeF printableAreaMm;
};

class PrintJob {
  public:
    virtual ~PrintJob() = default;
    virtual Canvas& canvas() = 0;
    virtual double DpiX() const = 0;
    virtual double DpiY() const = 0;
    // The corner of the printable area on the sheet, in mm, where the
    // canvas's origin lies: the printer's physical offset. None in a PDF file.
    virtual QPointF PhysicalOffsetMm() const { return {}; }
    // Starts the next sheet.
    virtual void NewPage() = 0;
    // Sends the job; an error text when the system refused it or it failed,
    // and so nothing will be printed.
    virtual QString End() = 0;
    // After an End without error: a text when the system took the job but
    // it waits (a paused queue, a held job) instead of being printed.
    virtual QString WaitingText() const { return {}; }
};

class Printers {
  public:
    virtual ~Printers() = default;
    virtual QStringList PrinterNames() = 0;
    // Empty when no printer is installed.
    virtual QString DefaultPrinterName() = 0;
    virtual PrinterInfo Info(const QString& name) = 0;
    // Nullptr and an error text when the job cannot begin.
    virtual std::unique_ptr<PrintJob> BeginJob(const QString& printerName, const QString& title,
                                               QString* error) = 0;
    // An A4 PDF file of printed pages, for when there is no printer.
    virtual std::unique_ptr<PrintJob> BeginPdfJob(const QString& path, const QString& title,
                                                  QString* error) = 0;
};

// The printers of the system.
class SystemPrinters : public Printers {
  public:
    QStringList PrinterNames() override;
    QString DefaultPrinterName() override;
    PrinterInfo Info(const QString& name) override;
    std::unique_ptr<PrintJob> BeginJob(const QString& printerName, const QString& title,
                                       QString* error) override;
    std::unique_ptr<PrintJob> BeginPdfJob(const QString& path, const QString& title,
                                          QString* error) override;
};

// The resolution of the PDF files written without a printer.
constexpr int kPdfResolution = 600;

// Begins a PDF job without asking the system for anything.
std::unique_ptr<PrintJob> BeginPdfFileJob(const QString& path, const QString& title,
                                          QString* error);

} // namespace tokki::platform
