#pragma once
// Starting another program of the system: the program path and its arguments
// as a list, never a shell command line, so spaces and quotes in paths stay
// part of their argument. The new program runs on its own; nobody waits.

#include <QString>
#include <QStringList>

namespace tokki::platform {

struct StartResult {
    QString error; // empty when the program was started
    qint64 pid = 0;
    bool ok() const { return error.isEmpty(); }
};

// Starts `program` with `arguments` in this program's environment and current
// folder, in a session of its own, with standard input from /dev/null. It
// outlives this program if need be; while this program runs, it collects the
// started program's exit status as soon as it ends, so that no finished
// program is left behind as a process entry waiting to be reaped.
StartResult StartDetached(const QString& program, const QStringList& arguments);

} // namespace tokki::platform
