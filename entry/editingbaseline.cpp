/*
 * Keeps the record and the raw bytes of the general-situation file as one baseline and compares
 * both with the present state on demand. Take replaces the whole baseline. Changed tries the cheap
 * comparisons first and reads the file from disk again only when they all find nothing.
 */
#include "entry/editingbaseline.h"

#include "base/itemlabels.h"

#include <QFile>

namespace tokki::entry {
namespace {

QStringList Notes(const QStringList& lines) {
    QStringList notes;
    for (const QString& line : lines) {
        if (!IsBlankLine(line))
            notes << line;
    }
    return notes;
}

std::optional<QByteArray> ReadIfThere(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

void EditingBaseline::Take(const SurveyRecord& record, const QString& generalSituationPath) {
    record_ = record;
    unsaved_ = false;
    generalPath_ = generalSituationPath;
    general_ = ReadIfThere(generalSituationPath);
}

void EditingBaseline::TakeUnsaved(const QString& generalSituationPath) {
    Take(SurveyRecord{}, generalSituationPath);
    // Must follow Take, which clears the flag.
    unsaved_ = true;
}

bool EditingBaseline::Changed(const SurveyRecord& now) const {
    if (unsaved_)
        return true;
    if (now.surveyDate != record_.surveyDate || now.memo != record_.memo)
        return true;
    for (size_t g = 0; g < now.groups.size(); ++g) {
        if (Notes(now.groups[g]) != Notes(record_.groups[g]))
            return true;
    }
    // A file that cannot be opened counts as absent, and absent differs from empty: an empty file
    // made meanwhile is a change.
    return ReadIfThere(generalPath_) != general_;
}

} // namespace tokki::entry
