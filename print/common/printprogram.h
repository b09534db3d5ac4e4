#pragma once
// The start of every print program: its two arguments (the data file and
// the launch token), the batch options, the single-instance check, then the
// preview window or a run without a window.
//
//   program DATAFILE TOKEN [--pdf FILE] [--print] [--preview-timing]
//
// --pdf FILE writes every page to FILE as printed pages; --print prints
// every page on the default printer. Neither shows a window; both exit 0
// when done, 2 when the start is refused (the reason on standard error), 1
// when the output failed and 3 when the output holds what could be read of
// a data file that could not be read whole. --preview-timing shows the preview on the
// offscreen platform and prints how long its first page and a turn of the
// page took (previewtiming.h).

#include "base/commandline.h"
#include "platform/printers.h"
#include "print/common/printform.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tokki::print {

class PrintShell;

struct PrintProgramArgs {
    QString dataPath;
    QString token;
    QString pdfPath;            // --pdf FILE
    bool print = false;         // --print
    bool previewTiming = false; // --preview-timing
    QString error;              // an option that could not be read
    bool batch() const { return !pdfPath.isEmpty() || print; }
};

// The arguments after the program name.
PrintProgramArgs ParsePrintArguments(const QStringList& arguments);

// 3: the output was made of what could be read of the data file; 4: the
// printing system took the job but it waits (a paused queue, a held job):
// nothing is on paper yet. A run's code is the first of 1, 3 and 4 that
// applies.
enum ExitCode {
    kExitDone = 0,
    kExitFailed = 1,
    kExitRefused = 2,
    kExitReadFailed = 3,
    kExitWaiting = 4,
};

// The single-instance check, the window's creation checks and, for a batch
// run, the output. runWindow shows the preview and runs the event loop.
// workFolder holds control.ini; lockFolder empty: the user's runtime folder.
int RunPrintProgram(const PrintProgramArgs& args, PrintForm& form, platform::Printers& printers,
                    const QString& workFolder, const QString& lockFolder,
                    const std::function<int(PrintShell&)>& runWindow);

// The application of a print program: its title "特記事項印刷" for message
// boxes, window titles exactly as the forms give them, Qt's dialogs in
// Japanese.
void SetUpPrintApplication();

// What --help says of a print program: its file name and the form it
// prints, in Japanese and English ("標準様式", "the standard form").
struct PrintProgramInfo {
    QString program;
    QString formJa;
    QString formEn;
};

// The command line of a print program, as --help shows it.
CommandLineSpec PrintCommandLine(const PrintProgramInfo& info);

// main() of a print program: --help, --version and a wrong command line are
// answered before anything else, without a display.
int PrintProgramMain(int argc, char** argv, const PrintProgramInfo& info,
                     const std::function<std::unique_ptr<PrintForm>()>& makeForm);

} // namespace tokki::print
