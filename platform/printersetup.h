#pragma once
// The printer a program has chosen (in the printer choice dialog). With no
// printer installed the choice is a PDF file on A4 paper, and the
// description says so.

#include <QString>

#include <memory>

class QPrinter;

namespace tokki::platform {

struct PrinterDescription {
    QString name;              // the printer's name, or a note that output goes to a PDF file
    int printableHeightMm = 0; // the printable area of the paper, portrait
    int printableWidthMm = 0;
    bool pdfOutput = false;
};

// "290mm X 203mm": the printable height and width joined by a separator
// (" X " or " × " with "mm" before it, as the caller wants).
QString PrintableSizeText(const PrinterDescription& printer, const QString& separator);

class PrinterSetup {
  public:
    // The system's default printer; a PDF file when there is none, or when
    // the installed printers are not to be used.
    explicit PrinterSetup(bool useInstalledPrinters = true);
    ~PrinterSetup();

    static bool AnyPrinterInstalled();

    PrinterDescription Describe() const;
    // The chosen printer's name; empty while the output is a PDF file.
    QString PrinterName() const;
    // Chooses an installed printer; false when there is none of that name.
    bool SelectPrinter(const QString& name);
    QPrinter& printer() { return *printer_; }

  private:
    std::unique_ptr<QPrinter> printer_;
    bool printersInstalled_ = false;
};

} // namespace tokki::platform
