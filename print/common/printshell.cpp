/*
 * Takes a print run from its start checks to a preview image, a printed job or a PDF file. Create
 * stores the data path and token and loads the form's settings; Prepare then reads the data file
 * and lets the form lay it out, which gives the page count that navigation and ExportPdf rely on.
 * Preview and print go through the same form DrawPage and differ in the canvas and the DrawTarget
 * they pass. PrintPages reports its result in message boxes, while ExportPdf hands its error text
 * back to the caller.
 */
#include "print/common/printshell.h"

#include "base/deployment.h"
#include "platform/messages.h"
#include "print/common/printdata.h"
#include "print/common/rangedsettings.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tokki::print {

QString PrintApplicationTitle() {
    return QStringLiteral("特記事項印刷");
}

QString AlreadyRunningMessage() {
    return QStringLiteral("既に起動しています。");
}

QString DataMissingMessage() {
    return QStringLiteral("読み込む対象のデータが見つかりません。\r\n終了します。");
}

QString PrintedMessage() {
    return QStringLiteral("認定調査票（特記事項）が印刷されました。");
}

// The form and the printers are held by reference, so both must outlive the shell. iniPath()
// appends "control.ini" directly to workFolder, which therefore has to end with a separator.
PrintShell::PrintShell(PrintForm& form, platform::Printers& printers, const QString& workFolder)
    : form_(form), printers_(printers), workFolder_(workFolder) {}

namespace {

const QString kPositionSection = QStringLiteral("PrintForm");

// Both PageCount and CurrentPage must be set before the call. On page 4 of a layout that shrinks
// to 3 pages, page 3 is shown and Next goes off; on page 3 of a layout that grows to 5, Next comes
// on again. When the two are equal the flag stays as it was.
void KeepCurrentPageInLayout(PrintShell& shell) {
    // A new layout with fewer pages (a smaller font, say) would leave the
    // preview on a page that no longer exists: the new last page is shown.
    if (shell.CurrentPage > shell.PageCount) {
        shell.CurrentPage = shell.PageCount;
        shell.nextEnabled = false;
    } else if (shell.CurrentPage < shell.PageCount) {
        // Pages added after the button stopped at the old last page.
        shell.nextEnabled = true;
    }
}

} // namespace

bool PrintShell::Create(const QString& dataPath, const QString& token, QSize windowSize,
                        QSize screenSize) {
    dataPath_ = dataPath;
    token_ = token;
    form_.SetupBoxes();
    if (!windowSize.isValid())
        windowSize = form_.ClientSize();
    // Centred by default; every form shares the position of the last one.
    const platform::IniFile ini(iniPath());
    // A screen 1920 wide and a window 800 wide give a left of 560. A window larger than the screen
    // gives a negative position.
    const int centredLeft = (screenSize.width() - windowSize.width()) / 2;
    const int centredTop = (screenSize.height() - windowSize.height()) / 2;
    windowPos_.setY(ini.ReadInteger(kPositionSection, QStringLiteral("Top"), centredTop));
    windowPos_.setX(ini.ReadInteger(kPositionSection, QStringLiteral("Left"), centredLeft));
    // The corrections are kept in one list for the whole process, so entries of earlier reads have
    // to be dropped here or they would appear in this start's message.
    TakeSettingsCorrections(); // only what this start reads counts
    form_.LoadSettings(ini);
    const QStringList corrected = TakeSettingsCorrections();
    CurrentPage = 1;
    PageCount = 1;

    // Both checks run, so that both messages appear when both fail.
    bool refused = false;
    if (token_ != LaunchToken()) {
        platform::ShowMessage(form_.TokenRefusalMessage(), platform::MessageKind::Error);
        refused = true;
    }
    // isFile() is also false for a folder, so a path that exists but names no file is refused as
    // well.
    if (dataPath_.isEmpty() || !QFileInfo(dataPath_).isFile()) {
        platform::ShowMessage(DataMissingMessage(), platform::MessageKind::Error);
        refused = true;
    }
    // A refused start says nothing of corrected settings, although they have already been taken
    // from the list.
    if (refused)
        return false;
    // Said once: the corrected values are what is written back on closing.
    if (!corrected.isEmpty())
        platform::ShowMessage(SettingsCorrectedMessage(corrected), platform::MessageKind::Warning);
    return true;
}

// An empty name is a valid choice meaning "no printer". It still sets printerChosen_, so that
// ChooseDefaultPrinter does not ask the system again.
void PrintShell::SelectPrinter(const QString& name) {
    printerName_ = name;
    printerChosen_ = true;
    double dpiX = platform::kPdfResolution;
    double dpiY = platform::kPdfResolution;
    if (!name.isEmpty()) {
        const platform::PrinterInfo info = printers_.Info(name);
        // Both resolutions must be positive to count; otherwise both axes keep the PDF resolution,
        // so the factors below never become zero.
        if (info.dpiX > 0 && info.dpiY > 0) {
            dpiX = info.dpiX;
            dpiY = info.dpiY;
        }
    }
    // Dots per inch divided by 25.4 mm per inch: 600 dpi gives about 23.6 pixels per millimetre.
    PrinterPxPerMmX = dpiX / 25.4;
    PrinterPxPerMmY = dpiY / 25.4;
}

void PrintShell::ChooseDefaultPrinter() {
    if (!printerChosen_)
        SelectPrinter(printers_.DefaultPrinterName());
}

void PrintShell::Prepare(bool choosePrinter) {
    // The factors are set before PrepareContents, which receives this shell and can read them. At
    // 96 pixels per inch they are about 3.78, the same for both axes.
    ScreenPxPerMmX = measurer_.PixelsPerInch() / 25.4;
    ScreenPxPerMmY = ScreenPxPerMmX;
    // A printer chosen earlier is selected again rather than skipped, which asks for its
    // resolution anew.
    if (choosePrinter)
        SelectPrinter(printerChosen_ ? printerName_ : printers_.DefaultPrinterName());
    record_ = ReadSurveyFile(dataPath_);
    // One message, whatever could not be read; the rest is laid out.
    if (record_.failed())
        platform::ShowMessage(ReadFailedMessage(), platform::MessageKind::Error);
    // A form that reports no pages still counts as one, so CurrentPage can never be pulled down to
    // 0.
    PageCount = std::max(1, form_.PrepareContents(*this, record_));
    prepared_ = true;
    KeepCurrentPageInLayout(*this);
}

void PrintShell::RelayOut() {
    PageCount = std::max(1, form_.RelayOut(*this));
    KeepCurrentPageInLayout(*this);
}

DrawTarget PrintShell::PreviewTarget() const {
    DrawTarget target;
    target.kind = DrawTarget::Kind::Preview;
    target.pxPerMmX = ScreenPxPerMmX;
    target.pxPerMmY = ScreenPxPerMmY;
    target.screenPxPerMmX = ScreenPxPerMmX;
    return target;
}

// The scale comes from the job itself and not from PrinterPxPerMmX and PrinterPxPerMmY, so a PDF
// job is drawn at its own resolution whatever printer is selected.
DrawTarget PrintShell::PrinterTarget(const platform::PrintJob& job) const {
    DrawTarget target;
    target.kind = DrawTarget::Kind::Printer;
    target.pxPerMmX = job.DpiX() / 25.4;
    target.pxPerMmY = job.DpiY() / 25.4;
    target.physicalOffsetMm = job.PhysicalOffsetMm();
    target.screenPxPerMmX = ScreenPxPerMmX;
    return target;
}

// A4 is 210 × 297 mm; at 96 pixels per inch this rounds to 794 × 1123 pixels.
QSize PrintShell::PageImageSize() const {
    return QSize(static_cast<int>(std::lround(210 * ScreenPxPerMmX)),
                 static_cast<int>(std::lround(297 * ScreenPxPerMmY)));
}

QImage PrintShell::RenderPreviewPage(int page) {
    QImage image(PageImageSize(), QImage::Format_RGB32);
    // Pixels per millimetre times 1000 gives dots per metre, 3780 at 96 pixels per inch. It is set
    // before the painter opens, because Qt sizes fonts given in points by the resolution of the
    // image.
    const int dotsPerMeter = static_cast<int>(std::lround(ScreenPxPerMmX * 1000));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds undefined pixels, so the whole page has to be filled before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    platform::PainterCanvas canvas(painter, ScreenPxPerMmX * 25.4, ScreenPxPerMmY * 25.4);
    canvas.BeginBlankPage();
    // The same starting pen and brush as in DrawPages, so that a form's page begins from the same
    // state on screen and on paper.
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);
    canvas.SetBrush(Qt::white, false);
    form_.DrawPage(page, canvas, PreviewTarget());
    return image;
}

// Stepping back makes a next page available, so Next is enabled first. Going from page 2 to 1
// turns Previous off, and a further call stays on page 1.
void PrintShell::PreviousPage() {
    nextEnabled = true;
    --CurrentPage;
    if (CurrentPage <= 1) {
        CurrentPage = 1;
        previousEnabled = false;
    }
}

// The mirror of PreviousPage: from page 2 of 3 it goes to 3 and turns Next off, and a further call
// stays on 3.
void PrintShell::NextPage() {
    previousEnabled = true;
    ++CurrentPage;
    if (CurrentPage >= PageCount) {
        CurrentPage = PageCount;
        nextEnabled = false;
    }
}

// NewPage is called between pages only, since the job starts with its first page open: pages 2 to
// 4 need two calls. Pen and brush are set again for each page, so nothing carries over from the
// one before.
void PrintShell::DrawPages(platform::PrintJob& job, int first, int last) {
    const DrawTarget target = PrinterTarget(job);
    for (int page = first; page <= last; ++page) {
        if (page > first)
            job.NewPage();
        platform::Canvas& canvas = job.canvas();
        canvas.BeginBlankPage();
        canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);
        canvas.SetBrush(Qt::white, false);
        form_.DrawPage(page, canvas, target);
    }
}

PrintShell::PrintOutcome PrintShell::PrintPages(int first, int last, const QString& pdfPath) {
    const QString title = form_.PrintJobTitle();
    QString error;
    std::unique_ptr<platform::PrintJob> job;
    // The selected printer decides where the job goes: pdfPath is used only when there is none.
    // With neither a printer nor a path, the result is Failed without a message.
    if (printerName_.isEmpty()) {
        if (pdfPath.isEmpty())
            return PrintOutcome::Failed;
        job = printers_.BeginPdfJob(pdfPath, title, &error);
    } else {
        job = printers_.BeginJob(printerName_, title, &error);
    }
    if (!job) {
        platform::ShowMessage(error, platform::MessageKind::Error);
        return PrintOutcome::Failed;
    }
    DrawPages(*job, first, last);
    // The outcome is known only once the job has ended, so the error and then the waiting text are
    // looked at after End, and the confirmation comes last.
    error = job->End();
    if (!error.isEmpty()) {
        platform::ShowMessage(error, platform::MessageKind::Error);
        return PrintOutcome::Failed;
    }
    if (const QString waiting = job->WaitingText(); !waiting.isEmpty()) {
        platform::ShowMessage(waiting, platform::MessageKind::Warning);
        return PrintOutcome::Waiting;
    }
    platform::ShowMessage(PrintedMessage());
    return PrintOutcome::Printed;
}

// Needs no selected printer, but Prepare must have run, because PageCount is 1 until then. An
// error from opening the file or from ending the job is returned, not shown.
QString PrintShell::ExportPdf(const QString& path) {
    QString error;
    std::unique_ptr<platform::PrintJob> job =
        platform::BeginPdfFileJob(path, form_.PrintJobTitle(), &error);
    if (!job)
        return error;
    DrawPages(*job, 1, PageCount);
    return job->End();
}

// Writes the same keys that Create reads at the next start. The form adds its own settings to the
// same IniFile object.
void PrintShell::SaveSettings(QPoint windowPos) {
    platform::IniFile ini(iniPath());
    ini.WriteInteger(kPositionSection, QStringLiteral("Top"), windowPos.y());
    ini.WriteInteger(kPositionSection, QStringLiteral("Left"), windowPos.x());
    form_.SaveSettings(ini);
}

} // namespace tokki::print
