#pragma once
// The survey data file: one plain-text file per insured person, a header
// line with the survey date and the enciphered memo, then one line per note
// at fixed character positions.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tokki {

// A memo longer than this many bytes in the ANSI code page would not come
// back from the header (its reader takes at most 999 characters).
constexpr int kMaxMemoBytes = 494;

// Whether the memo fits in the header: at most kMaxMemoBytes in the ANSI
// code page.
bool MemoFits(const QString& memo);
// Said when a memo that would not fit is typed.
QString MemoTooLongMessage();

// What the memo field keeps after an edit: the text as typed when it fits,
// otherwise the last text that fitted (refused true).
struct MemoEdit {
    QString text;
    bool refused = false;
};
MemoEdit AcceptMemoEdit(const QString& accepted, const QString& typed);

// The largest survey data file the programs read: far beyond any record a
// surveyor writes (70 items of long notes take well under 1 MB), and small
// enough that reading, editing and laying it out never stalls the program.
constexpr qint64 kMaxSurveyFileBytes = 4 * 1024 * 1024;

// The longest note text the entry program reads back into an editor. A
// longer one stops the reading with a message instead of being cut, so that
// no part of it is lost without notice.
constexpr int kMaxNoteChars = 9999;

// A line of the file whose item the catalogue does not know, whole and as
// read: an editor could not store it again, so it is carried aside and
// saved back unchanged, in its place among its group's lines.
struct KeptLine {
    QString line;
    int group = 0; // 1 to 7, from its item code
    int after = 0; // how many lines of its group's editor came before it
    bool operator==(const KeptLine&) const = default;
};

// What a record holds that the surveyor types: the survey date, the memo
// and the seven groups' lines, as the file is read into it, saved from it
// and kept in the recovery file.
struct RecordContent {
    QDate surveyDate;
    QString memo; // plain text; enciphered in the files
    // The note lines of groups 1 to 7 in display form, "(4-12)text", each
    // one typed paragraph, in file order.
    std::array<QStringList, 7> groups;
    bool operator==(const RecordContent&) const = default;
};

// A record as it is saved: its numbers, its content and the lines kept aside.
struct SurveyRecord : RecordContent {
    QString insurerNumber; // 6 characters
    QString insuredNumber; // 10 characters
    // Lines of the file read whose item the catalogue does not know: never
    // shown in an editor, written back as they were read, each after as many
    // lines of its group's editor as came before it (or after all of them).
    QList<KeptLine> keptLines;
};

// Why a number cannot be part of a file name, or an empty text when it can.
// `what` names the field in the message ("保険者番号", "被保険者番号").
QString FileNameNumberProblem(const QString& number, const QString& what);

struct PathResult {
    QString path;
    QString error; // empty when the path could be built
    bool ok() const { return error.isEmpty(); }
};

// "NinteiData/" + insurer + "_" + insured + ".txt" under the program folder.
// A number that could lead outside the data folder or that no file name may
// hold is refused, so it never reaches the file system.
PathResult SurveyFilePath(const QString& programFolder, const QString& insurer,
                          const QString& insured);
// "NinteiData/Gaikyo/" + insurer + "_" + insured + ".txt".
PathResult GeneralSituationFilePath(const QString& programFolder, const QString& insurer,
                                    const QString& insured);
QString DataFolder(const QString& programFolder);

// A note line in display form, "(4-12)text", to its stored form,
// "0412  00text". False (and the line as NormalizeLabel left it, or as it
// came in when only the label was there) when it cannot be stored.
bool ToStoredLine(QString& line);

// "エラーがあるので「…」は保存されません。…": the report of a line left out.
QString LeftOutLineMessage(const QString& line);

// The report of an editor line whose note text is longer than the file's
// readers take back (kMaxNoteChars), naming the line by its start; nothing
// when the note fits.
std::optional<QString> OverlongNoteMessage(const QString& line);
// The report of a record whose file would be larger than the programs read.
QString OversizedRecordMessage();

struct ComposedSurveyFile {
    QStringList lines;
    QStringList leftOutMessages; // one per line left out, in order
    bool saveHadErrors = false;
    QString error; // empty unless the record cannot be written at all
};

// The lines of the file for a record, header first.
ComposedSurveyFile ComposeSurveyData(const SurveyRecord& record, const QString& memoKey);

// The memo field of the header: its cipher text, or an empty text with an
// error when the memo is too long to come back.
QString MemoField(const QString& memo, const QString& memoKey, QString* error = nullptr);

// A record's file as read: its content and the lines kept aside.
struct LoadedSurveyData : RecordContent {
    // Lines of a group 1 to 7 whose item the catalogue does not know.
    QList<KeptLine> keptLines;
    // Empty when the whole file was read. Otherwise the description of the
    // first thing that could not be read; what came before it is kept.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

LoadedSurveyData LoadSurveyData(const QStringList& fileLines, const QString& memoKey);

// The item codes of kept lines ("0199"), each once, in the order read.
QStringList KeptLineCodes(const QList<KeptLine>& keptLines);

// A whole number as the file's numeric columns are read: blanks before it
// and a sign allowed, nothing else.
bool ReadNumber(const QString& text, int* value);

// The text cut to at most maxChars characters, a surrogate pair counting as
// one character and never cut in half.
QString CutToCharacters(const QString& text, int maxChars);

struct SurveyHeader {
    QString insurerNumber; // characters 1-6
    QString municipalCode; // 1-5, the insurer number without its check digit
    QString insuredNumber; // 8-17
    // Characters 27-30, 31-32 and 33-34 as they stand (a form that prints
    // them character for character takes these), and the date they make:
    // invalid when they are not a date.
    QString surveyYear;
    QString surveyMonth;
    QString surveyDay;
    QDate surveyDate;
};

// One item line of the file, read.
struct SurveyItemLine {
    // Characters 19-22 as they stand: lines of one item are told apart by
    // these, "0101" and " 1 1" being two codes.
    QString code;
    int group = 0; // 1 to 7
    int item = 0;  // 1 to 99
    // From character 27 on; any character of U+FDD0 to U+FDEF (which only a
    // UTF-8 or UTF-16 file can hold) is U+FFFD here, so that nothing of a
    // file is ever taken for one of the programs' internal marks.
    QString text;
    // The line starts with the header's first 18 characters (the numbers
    // and "-"): a line of another record never continues a note.
    bool underHeader = false;
    bool operator==(const SurveyItemLine&) const = default;
};

// The survey data file as every print program takes it, before its own
// rules. Blank lines are passed over wherever they stand; the header is the
// first line that is not blank, when its group columns read 00. An item
// line that cannot be read (a NUL character in it, a group or item that is
// not a number, a group outside 1-7, the header's group 00 included, or
// item 00) is left out and counted; the others are kept, in file order.
struct ParsedSurveyFile {
    bool fileRead = true; // false: the file itself could not be read
    bool headerFound = false;
    SurveyHeader header;
    std::vector<SurveyItemLine> items;
    int leftOutLines = 0; // lines that could not be read
    // Something could not be read: the file, the header, its date or an
    // item line. The print programs then show their one reading-failure
    // message.
    bool failed() const {
        return !fileRead || !headerFound || !header.surveyDate.isValid() || leftOutLines > 0;
    }
};

ParsedSurveyFile ParseSurveyFile(const QStringList& fileLines);

// The memo of a header's memo field (the header from its 35th character on).
// False when the field's checksum is not a number.
bool ReadMemoField(const QString& field, const QString& memoKey, QString* memo, QString* error);

} // namespace tokki
