#pragma once
// The print program shell without its window: the start checks, the
// preparation of the preview, page navigation, printing and PDF export. The
// preview window (PreviewWindow) shows what this class computes.

#include "platform/inifile.h"
#include "platform/printers.h"
#include "platform/textmeasurer.h"
#include "print/common/printform.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace tokki::print {

// The application title of every print program; one of them runs at a time.
QString PrintApplicationTitle(); // "特記事項印刷"
QString AlreadyRunningMessage(); // "既に起動しています。"
QString DataMissingMessage(); // "読み込む対象のデータが見つかりません。\r\n終了します。"
QString PrintedMessage(); // "認定調査票（特記事項）が印刷されました。"

class PrintShell {
  public:
    PrintShell(PrintForm& form, platform::Printers& printers, const QString& workFolder);

    PrintForm& form() { return form_; }
    platform::Printers& printers() { return printers_; }
    const QString& workFolder() const { return workFolder_; }
    QString iniPath() const { return workFolder_ + QStringLiteral("control.ini"); }
    const QString& dataPath() const { return dataPath_; }
    platform::TextMeasurer& measurer() { return measurer_; }

    // Creating the window: boxes, settings, then the token and the data
    // file checks with their messages. False when the start is refused.
    // The window position comes from [PrintForm] Top and Left, centred on
    // the screen by default for a window of windowSize (the form's client
    // area when not given).
    bool Create(const QString& dataPath, const QString& token, QSize windowSize, QSize screenSize);
    bool Create(const QString& dataPath, const QString& token, QSize screenSize) {
        return Create(dataPath, token, QSize(), screenSize);
    }
    QPoint windowPos() const { return windowPos_; }

    // Preparing the preview: device factors, the printer (the system default
    // the first time, the one selected afterwards), reading the data file
    // (with the reading-failure message when something of it could not be
    // read) and the form's layout.
    // Writing a PDF file needs no printer: without choosePrinter none is
    // asked of the system, which takes longer than laying out a record.
    void Prepare(bool choosePrinter = true);
    bool prepared() const { return prepared_; }
    // The data file as the last preparation read it.
    const ParsedSurveyFile& record() const { return record_; }
    // After the settings dialog of a form that lays its texts out again
    // without reading the data file: the form's RelayOut and the page count.
    void RelayOut();

    int CurrentPage = 1;
    int PageCount = 1;
    double ScreenPxPerMmX = 96 / 25.4;
    double ScreenPxPerMmY = 96 / 25.4;
    double PrinterPxPerMmX = 600 / 25.4;
    double PrinterPxPerMmY = 600 / 25.4;

    // The printer that printing uses; empty when the system has none.
    const QString& printerName() const { return printerName_; }
    void SelectPrinter(const QString& name);
    // Asking the printing system for its default printer costs more than
    // drawing a page: the preview asks once its first page is on the window
    // (or when printing or the settings need the printer, if sooner).
    bool printerChosen() const { return printerChosen_; }
    void ChooseDefaultPrinter();

    // The page image of the preview (A4 at the screen's resolution), white
    // with page `page` drawn on it.
    QSize PageImageSize() const;
    QImage RenderPreviewPage(int page);
    // What DrawPage is told: the preview at the screen's resolution, or a
    // print job at its own with the printer's physical offset.
    DrawTarget PreviewTarget() const;
    DrawTarget PrinterTarget(const platform::PrintJob& job) const;

    // Page navigation; the buttons disable themselves at either end.
    void PreviousPage();
    void NextPage();
    bool previousEnabled = true;
    bool nextEnabled = true;

    // Prints pages first to last in one job on the selected printer, or into
    // the PDF file pdfPath when there is no printer. Shows the confirmation
    // only for a job the printing system took and passed to the printer,
    // that the job waits (a paused queue, a held job), or the reason why
    // nothing was printed.
    enum class PrintOutcome { Printed, Waiting, Failed };
    PrintOutcome PrintPages(int first, int last, const QString& pdfPath = QString());
    // Every page as printed pages into a PDF file; an error text or empty.
    QString ExportPdf(const QString& path);

    // Closing: the window's position in [PrintForm] Top and Left, then the
    // form's own settings.
    void SaveSettings(QPoint windowPos);

  private:
    void DrawPages(platform::PrintJob& job, int first, int last);

    PrintForm& form_;
    platform::Printers& printers_;
    QString workFolder_;
    QString dataPath_;
    QString token_;
    QPoint windowPos_;
    platform::TextMeasurer measurer_;
    QString printerName_;
    bool printerChosen_ = false;
    bool prepared_ = false;
    ParsedSurveyFile record_;
};

} // namespace tokki::print
