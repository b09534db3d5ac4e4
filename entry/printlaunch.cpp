/*
 * Turns the chosen form into a program file name by scanning the print form lines, then starts
 * that program on the record's survey file. The launch reads the file from disk, so the record
 * must be saved first. Failures after the name lookup show a message and return their own outcome.
 */
#include "entry/printlaunch.h"

#include "base/deployment.h"
#include "base/surveydata.h"
#include "entry/entryprogram.h"
#include "entry/surveystore.h"
#include "platform/messages.h"

#include <QFileInfo>

namespace tokki::entry {
namespace {

const QString kGeneralSituationMarker = QStringLiteral("概況");

QString NotFoundMessage() {
    return QStringLiteral("印刷用のプログラムが見つかりません。");
}

} // namespace

QString PrintProgramName(const QStringList& printForms, const QString& form) {
    QString name;
    if (form.isEmpty())
        return name;
    for (const QString& line : printForms) {
        if (!line.startsWith(form))
            continue;
        // Without a comma this is -1, so the name is cut from the start of the line.
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        // The marker is looked for after the comma, so that a form whose name
        // holds "概況" still has its program.
        const qsizetype marker = line.indexOf(kGeneralSituationMarker, comma + 1);
        // For "A,p.exe概況" the comma is at 1 and the marker at 7, so five characters from 2 give
        // "p.exe".
        if (marker >= 0)
            name = line.mid(comma + 1, marker - comma - 1);
        else
            name = line.mid(comma + 1, 100);
    }
    return name;
}

bool HasGeneralSituation(const QStringList& printForms, const QString& form) {
    if (form.isEmpty())
        return false;
    // One matching line with the marker is enough, even when PrintProgramName takes its name from
    // a later line.
    for (const QString& line : printForms)
        if (line.startsWith(form) && line.contains(kGeneralSituationMarker))
            return true;
    return false;
}

PrintLaunchOutcome LaunchPrintProgram(const EntryProgram& program, const QString& form,
                                      const QString& insurer, const QString& insured,
                                      const ProcessStarter& start) {
    const QString name = PrintProgramName(program.printForms, form);
    if (name.isEmpty())
        return PrintLaunchOutcome::NoProgram;

    const QString programPath = program.programFolder + name;
    const PathResult dataFile = SurveyFilePath(program.WorkingFolder(), insurer, insured);
    // The path result is checked before its path is used; a folder of that name counts as missing.
    if (!QFileInfo(programPath).isFile() || !dataFile.ok() || !QFileInfo(dataFile.path).isFile()) {
        platform::ShowMessage(NotFoundMessage(), platform::MessageKind::Error);
        return PrintLaunchOutcome::NotFound;
    }
    // An absolute path holds whatever working folder the started program has.
    const platform::StartResult started =
        start(programPath, {QFileInfo(dataFile.path).absoluteFilePath(), LaunchToken()});
    if (!started.ok()) {
        platform::ShowMessage(QStringLiteral("印刷用のプログラムを起動できませんでした。\r\n") +
                                  started.error,
                              platform::MessageKind::Error);
        return PrintLaunchOutcome::StartFailed;
    }
    return PrintLaunchOutcome::Started;
}

} // namespace tokki::entry
