#pragma once
// Saving and reading the survey data file of a record on disk.

#include "base/surveydata.h"
#include "platform/textfile.h"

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

// Writes the record to its file in the data folder, replacing the old
// content only when the new one is complete on disk. Lines that cannot be
// stored are left out and reported; the rest is written.
SaveResult SaveSurveyData(const QString& programFolder, const SurveyRecord& record,
                          const QString& memoKey);

struct ReadResult {
    LoadedSurveyData data;
    QString error; // the file could not be read at all
    bool ok() const { return error.isEmpty(); }
};

ReadResult ReadSurveyData(const QString& path, const QString& memoKey);

// The message shown when characters could not be stored.
using platform::UnencodableMessage;

} // namespace tokki::entry
