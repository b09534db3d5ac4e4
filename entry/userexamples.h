#pragma once
// The user's example file "Data/Reibun.txt" and its copy in memory, kept
// equal: a change is written first and taken into memory only when the file
// holds it.

#include <QString>
#include <QStringList>

namespace tokki::entry {

struct EntryProgram;

// Appends one example line and writes the whole list. On failure the list
// and the file are as before and the result is the message to show.
QString AppendUserExample(EntryProgram& program, const QString& line);

// Replaces the file by the lines, in the encoding it was read in, and loads
// the list again from it. On failure the old file and list stay and the
// result is the message to show.
QString ReplaceUserExampleFile(EntryProgram& program, const QStringList& lines);

// Reads the file into the list; on failure the list stays and the result is
// the message to show.
QString ReloadUserExamples(EntryProgram& program);

// The message for characters that the file's encoding cannot hold, or empty.
QString UnstorableMessage(const EntryProgram& program, const QStringList& lines);

} // namespace tokki::entry
