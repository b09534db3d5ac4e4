/*
 * Stores a person's earlier surveys as dated folders on disk and compares the notes of two
 * surveys. The disk is the only state: Entries lists the person's folder anew at each call, so
 * what Keep and Remove did shows at once. Keep fills a hidden folder and renames it to the first
 * free dated name; Remove goes the other way, renaming an entry to a hidden name before deleting
 * it. PersonFolder checks the numbers for listing and keeping, while Remove works from the folder
 * held in the entry. CompareNotes touches no files and works on note lines already loaded.
 */
#include "entry/surveyhistory.h"

#include "base/eradate.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace tokki::entry {

namespace {

const QString kGeneralSituationName = QStringLiteral("gaikyo.txt");
// The hidden folders of an entry being written or being deleted.
const QString kNewPrefix = QStringLiteral(".new-");
// Both prefixes start with a dot, and Entries lists without QDir::Hidden and wants eight digits
// first, so such a folder never shows up as an entry.
const QString kRemovedPrefix = QStringLiteral(".removed-");
// A second program on the data folder is refused, so a hidden folder this
// old is one a crash left behind.
constexpr qint64 kLeftoverAgeSeconds = 60;
// More entries of one date than anyone keeps: the search for a free name ends.
constexpr int kMaxEntriesOfADate = 999;

// Names the person's folder and also the survey file inside each entry. HistoryEntry::surveyPath
// derives the file name from the folder name, so the two must stay the same.
QString KeyName(const RecordKey& record) {
    return record.insurer + QLatin1Char('_') + record.insured;
}

// The hidden folders that a crash left in a person's folder: an entry
// half written or half deleted. Neither is an entry; both go.
void RemoveLeftovers(const QString& person) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QDir dir(person);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = info.fileName();
        if (!name.startsWith(kNewPrefix) && !name.startsWith(kRemovedPrefix))
            continue;
        // A link is passed over, since deleting through it would empty the folder it points to.
        if (info.isSymLink() || now - info.lastModified().toSecsSinceEpoch() < kLeftoverAgeSeconds)
            continue;
        QDir(info.filePath()).removeRecursively();
    }
}

// The item of a note line in display form, and its text without the label.
bool ItemOfLine(const QString& line, int* group, int* item, QString* text) {
    // ToStoredLine rewrites its argument, so it gets a copy. In the stored form two digits give
    // the group, two the item, and the text starts at position 8: a line starting "0203" is group
    // 2, item 3. The outputs stay untouched when false is returned.
    QString stored = line;
    if (!ToStoredLine(stored))
        return false;
    *group = stored.mid(0, 2).toInt();
    *item = stored.mid(2, 2).toInt();
    *text = stored.mid(8);
    return true;
}

} // namespace

QString HistoryEntry::surveyPath() const {
    // cleanPath drops the trailing "/", without which path() would return the entry's own folder.
    // "History/123456_0000000001/20240401/" thus gives the person "123456_0000000001" and the file
    // "123456_0000000001.txt" in the entry.
    const QString person = QFileInfo(QDir::cleanPath(folder)).path();
    return folder + QFileInfo(person).fileName() + QStringLiteral(".txt");
}

QString HistoryEntry::generalSituationPath() const {
    return folder + kGeneralSituationName;
}

QString HistoryFolder(const QString& workFolder) {
    return DataFolder(workFolder) + QStringLiteral("History/");
}

QDate SurveyDateOfFile(const QString& path) {
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok())
        return {};
    const ParsedSurveyFile lines = ParseSurveyFile(read.lines);
    return lines.headerFound ? lines.header.surveyDate : QDate();
}

SurveyHistory::SurveyHistory(QString workFolder) : workFolder_(std::move(workFolder)) {}

// SurveyFilePath is called only for its check; the path it returns is not used. Callers must test
// for an empty result, because a name appended to it would become a relative path.
QString SurveyHistory::PersonFolder(const RecordKey& record) const {
    // The numbers pass the checks of a data file's name before they name a
    // folder.
    if (!SurveyFilePath(workFolder_, record.insurer, record.insured).ok())
        return {};
    return HistoryFolder(workFolder_) + KeyName(record) + QLatin1Char('/');
}

std::vector<HistoryEntry> SurveyHistory::Entries(const RecordKey& record) const {
    std::vector<HistoryEntry> entries;
    const QString person = PersonFolder(record);
    if (person.isEmpty())
        return entries;
    // "20240401" has no second group and counts as sequence 1; "20240401-2" gives 2. Three digits
    // are enough for kMaxEntriesOfADate.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{8})(?:-(\\d{1,3}))?$"));
    const QDir dir(person);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        HistoryEntry entry;
        entry.folder = person + name + QLatin1Char('/');
        entry.name = name;
        entry.surveyDate = QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd"));
        entry.sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        const QFileInfo survey(entry.surveyPath());
        // The link test uses the path without its trailing "/", which would make the system follow
        // the link. A folder without its survey file is not listed.
        if (!entry.surveyDate.isValid() || QFileInfo(person + name).isSymLink() ||
            !survey.isFile() || survey.isSymLink())
            continue;
        entries.push_back(entry);
    }
    // The sequence is compared as a number, so "-10" comes before "-9", which sorting by name
    // would not give.
    std::sort(entries.begin(), entries.end(), [](const HistoryEntry& a, const HistoryEntry& b) {
        return a.surveyDate != b.surveyDate ? a.surveyDate > b.surveyDate : a.sequence > b.sequence;
    });
    return entries;
}

bool SurveyHistory::HasEntries(const RecordKey& record) const {
    const QString person = PersonFolder(record);
    return !person.isEmpty() && QFileInfo(person).isDir() && !Entries(record).empty();
}

SurveyHistory::Kept SurveyHistory::Keep(const RecordKey& record, const QDate& surveyDate,
                                        const QByteArray& survey,
                                        const std::optional<QByteArray>& generalSituation) {
    Kept kept;
    const QString person = PersonFolder(record);
    if (person.isEmpty() || !surveyDate.isValid()) {
        kept.error = QStringLiteral("このデータは履歴に残せない番号または調査日です。");
        return kept;
    }
    if (!platform::MakePrivateFolder(person)) {
        kept.error = QStringLiteral("履歴用のフォルダ「%1」を作成できません。")
                         .arg(QDir::toNativeSeparators(person));
        return kept;
    }
    // Done before this call makes its own hidden folder, so only folders of earlier calls are
    // looked at.
    RemoveLeftovers(person);

    // Written whole in a hidden folder (made 0700), then given its name.
    QByteArray staging = QFile::encodeName(person + kNewPrefix) + "XXXXXX";
    // mkdtemp replaces the X's in the buffer itself, so from here on `staging` holds the real
    // folder name.
    if (!::mkdtemp(staging.data())) {
        kept.error = QStringLiteral("履歴用のフォルダ「%1」に書き込めません。%2")
                         .arg(QDir::toNativeSeparators(person), platform::SystemErrorText(errno));
        return kept;
    }
    const QString stagingFolder = QFile::decodeName(staging) + QLatin1Char('/');
    // Every failure after mkdtemp leaves through here, so that the hidden folder does not stay
    // behind.
    const auto fail = [&](const QString& error) {
        QDir(stagingFolder).removeRecursively();
        kept.error = error;
        return kept;
    };
    QString error = platform::WriteFileAtomically(
        stagingFolder + KeyName(record) + QStringLiteral(".txt"), survey);
    // No value means no file is written; an empty byte array still makes an empty file.
    if (error.isEmpty() && generalSituation)
        error =
            platform::WriteFileAtomically(stagingFolder + kGeneralSituationName, *generalSituation);
    if (!error.isEmpty())
        return fail(error);

    const QString date = surveyDate.toString(QStringLiteral("yyyyMMdd"));
    // The rename itself tests whether a name is free, so there is no gap between looking and
    // taking. With "20240401" and "20240401-2" present, n = 1 and 2 are refused and n = 3 becomes
    // "20240401-3".
    for (int n = 1; n <= kMaxEntriesOfADate; ++n) {
        const QString name = n == 1 ? date : date + QStringLiteral("-%1").arg(n);
        const int moved =
            platform::RenameWithoutReplacing(QFile::decodeName(staging), person + name);
        if (moved == EEXIST || moved == ENOTEMPTY)
            continue;
        if (moved != 0)
            return fail(QStringLiteral("履歴「%1」を作成できません。%2")
                            .arg(QDir::toNativeSeparators(person + name),
                                 platform::SystemErrorText(moved)));
        // Filled just as Entries reads it back from the folder name, so the two compare equal.
        HistoryEntry entry;
        entry.folder = person + name + QLatin1Char('/');
        entry.name = name;
        entry.surveyDate = surveyDate;
        entry.sequence = n;
        kept.entry = entry;
        return kept;
    }
    return fail(QStringLiteral("調査日 %1 の履歴が多すぎるため、これ以上残せません。").arg(date));
}

QString SurveyHistory::Remove(const HistoryEntry& entry) {
    const QString folder = QDir::cleanPath(entry.folder);
    const QString person = QFileInfo(folder).path() + QLatin1Char('/');
    // The entry is gone from every list in one step; what it held is then
    // removed at leisure, or after a crash at the next keeping.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A fresh random name for each attempt; a clash only costs another round.
        const QString hidden =
            person + kRemovedPrefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        const int moved = platform::RenameWithoutReplacing(folder, hidden);
        if (moved == EEXIST || moved == ENOTEMPTY)
            continue;
        if (moved != 0)
            return QStringLiteral("履歴「%1」を削除できません。%2")
                .arg(QDir::toNativeSeparators(folder), platform::SystemErrorText(moved));
        // The result is not checked, as the entry has already left the list. The rmdir below
        // removes only an empty folder, so it fails harmlessly while other entries remain.
        QDir(hidden).removeRecursively();
        // The person's folder goes with the last entry.
        QDir().rmdir(person);
        return {};
    }
    return QStringLiteral("履歴「%1」を削除できません。").arg(QDir::toNativeSeparators(folder));
}

QString HistoryEntryCaption(const HistoryEntry& entry) {
    // A date without an era form falls back to "yyyy/MM/dd". The second entry of 1 April 2024
    // reads "令和06年04月01日（2件目）".
    QString caption = FormatEraDate(entry.surveyDate);
    if (caption.isEmpty())
        caption = entry.surveyDate.toString(QStringLiteral("yyyy/MM/dd"));
    if (entry.sequence > 1)
        caption += QStringLiteral("（%1件目）").arg(entry.sequence);
    return caption;
}

QString RemoveHistoryQuestion(const RecordKey& record, const HistoryEntry& entry) {
    return QStringLiteral("保険者番号 %1　被保険者番号 %2 の\r\n"
                          "調査日 %3 の調査を履歴から削除しますか？\r\n"
                          "削除した調査は元に戻せません。")
        .arg(record.insurer, record.insured, HistoryEntryCaption(entry));
}

std::vector<ItemComparison> CompareNotes(const std::array<QStringList, 7>& before,
                                         const std::array<QStringList, 7>& now) {
    // By item code, so that the items come out in item order.
    std::map<std::pair<int, int>, ItemComparison> items;
    const auto collect = [&items](const std::array<QStringList, 7>& groups, bool earlier) {
        for (const QStringList& lines : groups) {
            for (const QString& line : lines) {
                int g = 0;
                int i = 0;
                QString text;
                if (!ItemOfLine(line, &g, &i, &text))
                    continue;
                // The first line of an item creates its element, and lines from the other survey
                // with the same code join it. An item therefore has at least one text on one side.
                ItemComparison& item = items[{g, i}];
                item.group = g;
                item.item = i;
                (earlier ? item.before : item.now) << text;
            }
        }
    };
    collect(before, true);
    collect(now, false);
    std::vector<ItemComparison> forgotten;
    std::vector<ItemComparison> others;
    // A label with empty text still counts as noted, because the lists are tested and not the
    // texts. The same texts in another order are Changed.
    for (auto& [code, item] : items) {
        if (item.now.isEmpty())
            item.change = NoteChange::OnlyBefore;
        else if (item.before.isEmpty())
            item.change = NoteChange::OnlyNow;
        else
            item.change = item.before == item.now ? NoteChange::Same : NoteChange::Changed;
        (item.change == NoteChange::OnlyBefore ? forgotten : others).push_back(item);
    }
    // With 1-1 and 2-3 noted before, and 1-1 and 1-2 now, the result is 2-3, 1-1, 1-2.
    forgotten.insert(forgotten.end(), others.begin(), others.end());
    return forgotten;
}

} // namespace tokki::entry
