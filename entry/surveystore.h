#pragma once
// Saving and reading the survey data file of a record on disk.

#include "base/surveydata.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tokki::entry {

struct SaveResult {
    QStringList leftOutMessages; // one per line left out, to show in order
    bool saveHadErrors = false;  // some line was left out
    QString error;               // the file was not written: why; the old file is untouched
    QString unencodable;         // characters stored as "?"
    bool written() const { return error.isEmpty(); }
};

// What a file was when it was read or written: a save compares it with the
// file as it is then, so that a change another program made in between is
// never overwritten unseen.
struct FileStamp {
    bool exists = false;
    bool symbolicLink = false;
    qint64 size = 0;
    qint64 changedNs = 0;
    QByteArray digest; // SHA-256 of the content
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);

// Writes the record to its file in the data folder, replacing the old
// content only when the new one is complete on disk. Lines that cannot be
// stored are left out and reported; the rest is written. A symbolic link in
// the file's place is never replaced.
SaveResult SaveSurveyData(const QString& programFolder, const SurveyRecord& record,
                          const QString& memoKey);
// The record composed as SaveSurveyData writes it, to a path of the caller's.
SaveResult SaveSurveyDataTo(const QString& path, const SurveyRecord& record,
                            const QString& memoKey);

struct ReadResult {
    LoadedSurveyData data;
    QString error;   // the file could not be read at all, or is not this record's
    FileStamp stamp; // the file as it was read
    bool ok() const { return error.isEmpty(); }
};

// Reads the record's file. A symbolic link, or a file whose header names
// other numbers than its name, is not read: its notes are someone else's.
ReadResult ReadSurveyData(const QString& path, const QString& insurer, const QString& insured,
                          const QString& memoKey);

// The messages of a file that is not the record its name says.
QString SymbolicLinkMessage(const QString& path, const QString& target);
QString OtherNumbersMessage(const QString& path, const QString& insurer, const QString& insured);
QString SymbolicLinkSaveMessage(const QString& path);

// The message shown when characters could not be stored.
using platform::UnencodableMessage;

} // namespace tokki::entry
