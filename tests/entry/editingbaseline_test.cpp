// Whether ending the editing without saving would lose anything.

#include "entry/editingbaseline.h"

#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace tokki;
using namespace tokki::entry;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

// Each case edits a copy of the record the baseline was taken from and asks whether the copy
// counts as changed. Blank lines, including one of only full-width and plain spaces, must not
// count.
TEST(EditingBaseline, EveryEditThatASaveWouldKeepCountsAsAChange) {
    SurveyRecord read;
    read.surveyDate = QDate(2026, 12, 1);
    read.groups[0] = {QStringLiteral("(1-1)麻痺がある。")};
    const struct {
        const char* what;
        std::function<void(SurveyRecord&)> edit;
        bool changed;
    } cases[] = {
        {"nothing", [](SurveyRecord&) {}, false},
        {"blank lines", [](SurveyRecord& r) { r.groups[0] << QString() << QStringLiteral("　 "); },
         false},
        {"a note", [](SurveyRecord& r) { r.groups[3] << QStringLiteral("(4-1)ある"); }, true},
        {"a changed note", [](SurveyRecord& r) { r.groups[0][0] += QStringLiteral("。"); }, true},
        {"a deleted note", [](SurveyRecord& r) { r.groups[0].clear(); }, true},
        {"the date", [](SurveyRecord& r) { r.surveyDate = r.surveyDate.addDays(1); }, true},
        {"the memo", [](SurveyRecord& r) { r.memo = QStringLiteral("メモ"); }, true},
    };
    for (const auto& c : cases) {
        // A new baseline for each case, so that no result depends on the case before.
        EditingBaseline baseline;
        baseline.Take(read, QString());
        SurveyRecord now = read;
        c.edit(now);
        EXPECT_EQ(baseline.Changed(now), c.changed) << c.what;
    }
}

// The record stays the same throughout, so only the file at the general path can turn the answer.
TEST(EditingBaseline, TheGeneralSituationWrittenMeanwhileIsAChange) {
    TempFolder folder;
    const QString general = folder.path() + "gaikyo.txt";
    SurveyRecord record;
    EditingBaseline baseline;
    baseline.Take(record, general);
    // The file does not exist yet, and its absence at both moments is no change.
    EXPECT_FALSE(baseline.Changed(record));
    WriteBytes(general, "概況\r\n");
    EXPECT_TRUE(baseline.Changed(record)); // made while editing
    // Taking the baseline again makes the file's present content the new point of comparison.
    baseline.Take(record, general);        // saved
    EXPECT_FALSE(baseline.Changed(record));
    WriteBytes(general, "概況を直した\r\n");
    EXPECT_TRUE(baseline.Changed(record));
    // Removal counts too, as the file existed when the baseline was last taken.
    ASSERT_TRUE(QFile::remove(general));
    EXPECT_TRUE(baseline.Changed(record));
}

TEST(EditingBaseline, RecoveredTypingIsAChangeUntilItIsSaved) {
    SurveyRecord recovered;
    recovered.groups[0] = {QStringLiteral("(1-1)麻痺がある。")};
    EditingBaseline baseline;
    // No record is passed here, so there is nothing for the recovered one to match, and it counts
    // as changed until the next Take.
    baseline.TakeUnsaved(QString());
    EXPECT_TRUE(baseline.Changed(recovered));
    // Take with the very same record ends the unsaved state, which shows that the earlier answer
    // came from TakeUnsaved and not from the record's content.
    baseline.Take(recovered, QString()); // the next record opened
    EXPECT_FALSE(baseline.Changed(recovered));
}
