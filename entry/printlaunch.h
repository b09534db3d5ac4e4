#pragma once
// "印刷": the print form list of Data/PrintForm.txt and the start of the print
// program of the chosen form with the record's data file.
//
// A line of the list is: form name "," program file name, optionally
// followed directly by "概況" when the form also prints the general situation
// (anything after the marker is ignored). The program is found in the
// program folder under that name.

#include "platform/process.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tokki::entry {

struct EntryProgram;

// The program file name of the form `form`: of every line beginning with it
// the last one counts (so "標準様式" also takes a later "標準様式2" line). Empty
// when no line matches or the form is empty.
QString PrintProgramName(const QStringList& printForms, const QString& form);
// True when some line beginning with the form name carries "概況".
bool HasGeneralSituation(const QStringList& printForms, const QString& form);

enum class PrintLaunchOutcome {
    NoProgram,   // the form names no program: nothing was done
    NotFound,    // the program or the data file is missing (message shown)
    StartFailed, // the system could not start the program (message shown)
    Started,
};

using ProcessStarter =
    std::function<platform::StartResult(const QString& program, const QStringList& arguments)>;

// "印刷" of the main window, once the record was saved: starts the form's
// program with the data file path and the launch token as its two
// arguments. The main window stays as it is.
PrintLaunchOutcome LaunchPrintProgram(const EntryProgram& program, const QString& form,
                                      const QString& insurer, const QString& insured,
                                      const ProcessStarter& start = platform::StartDetached);

} // namespace tokki::entry
