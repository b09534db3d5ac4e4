#pragma once
// Starting another program of the system: the program path and its arguments
// as a list, never a shell command line, so spaces and quotes in paths stay
// part of their argument. The new program runs on its own; nobody waits.

#include <QString>
#include <QStringList>

namespace tokki::platform {

struct StartResult {
    QString error; // empty when the program was started
    bool ok() const { return error.isEmpty(); }
};

// Starts `program` with `arguments` in this program's environment and current
// folder, detached.
StartResult StartDetached(const QString& program, const QStringList& arguments);

} // namespace tokki::platform
