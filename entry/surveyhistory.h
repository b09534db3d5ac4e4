#pragma once
// The earlier surveys of a person. When a record is saved with another
// survey date than its file holds (a new survey of the same person), the
// file and its general-situation file are first kept here, so that the
// notes of the last visit are at hand at the next one:
//
//   NinteiData/History/<insurer>_<insured>/<yyyymmdd>/<insurer>_<insured>.txt
//   NinteiData/History/<insurer>_<insured>/<yyyymmdd>/gaikyo.txt
//
// An entry is a folder that appears whole: its files are written into a
// hidden folder beside it, which then takes the entry's name in one step,
// so a crash leaves either no entry or a whole one. Entries are never
// replaced (a second one of a date is "<yyyymmdd>-2", ...), and only the
// user removes one. The folders are 0700, the files 0600. The number lists
// take no folder for a record, and the print programs are never given
// these files.

#include "base/surveydata.h"
#include "entry/recordkey.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tokki::entry {

// One earlier survey.
struct HistoryEntry {
    QString folder; // the entry's folder, with a trailing "/"
    QString name;   // "20240401", or "20240401-2" for a second one of the date
    QDate surveyDate;
    int sequence = 1; // 1, 2, ... among the entries of its date
    QString surveyPath() const;
    QString generalSituationPath() const;
    bool operator==(const HistoryEntry&) const = default;
};

// "NinteiData/History/".
QString HistoryFolder(const QString& workFolder);

// The survey date in the header of a survey data file; invalid when the
// file is missing or its header holds no date.
QDate SurveyDateOfFile(const QString& path);

class SurveyHistory {
  public:
    explicit SurveyHistory(QString workFolder);

    // "NinteiData/History/<insurer>_<insured>/"; empty for numbers no file
    // name may hold.
    QString PersonFolder(const RecordKey& record) const;

    // The person's earlier surveys, the latest date first (of one date, the
    // one kept last first).
    std::vector<HistoryEntry> Entries(const RecordKey& record) const;
    bool HasEntries(const RecordKey& record) const;

    struct Kept {
        std::optional<HistoryEntry> entry;
        QString error; // nothing was kept: why
        bool ok() const { return error.isEmpty(); }
    };
    // Keeps the bytes of a survey data file of the given date, and those of
    // its general-situation file when it has one, as a new entry.
    Kept Keep(const RecordKey& record, const QDate& surveyDate, const QByteArray& survey,
              const std::optional<QByteArray>& generalSituation);

    // Deletes an entry at the user's request; an error text when it could
    // not be deleted (it is then still whole).
    QString Remove(const HistoryEntry& entry);

  private:
    QString workFolder_;
};

// The question asked before an entry is deleted.
QString RemoveHistoryQuestion(const RecordKey& record, const HistoryEntry& entry);
// How an entry is named in lists and questions: the date as the forms print
// it ("令和06年04月01日"), and a count for a second one of a date.
QString HistoryEntryCaption(const HistoryEntry& entry);

// An item's notes in an earlier survey beside those of the record being
// edited.
enum class NoteChange {
    Same,       // the same note lines
    Changed,    // noted both times, differently
    OnlyBefore, // noted then, empty now: what a renewal forgets
    OnlyNow,    // noted now only
};

struct ItemComparison {
    int group = 0;
    int item = 0;
    QStringList before; // the note texts without their label, in order
    QStringList now;
    NoteChange change = NoteChange::Same;
    bool operator==(const ItemComparison&) const = default;
};

// Every item noted in either, by the item its label names (whatever editor
// holds the line): the items noted then and empty now first, then all the
// others in item order. Lines without a valid label belong to no item.
std::vector<ItemComparison> CompareNotes(const std::array<QStringList, 7>& before,
                                         const std::array<QStringList, 7>& now);

} // namespace tokki::entry
