#include "platform/process.h"

#include <QDir>
#include <QProcess>

namespace tokki::platform {

StartResult StartDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
    process.setStandardInputFile(QProcess::nullDevice());
    StartResult result;
    if (!process.startDetached())
        result.error = process.errorString();
    return result;
}

} // namespace tokki::platform
