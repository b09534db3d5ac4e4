/*
 * Checks the survey file in both directions, its path and the memo it carries. Composing turns a
 * record into a header line with the date and enciphered memo, followed by one line for each note
 * that can be kept, its label changed to a four-digit code. Loading undoes this with the same key
 * and stops at the first line it cannot read. Many tests start from one worked example, held both
 * as lines and as a record, and change a single part of it. The limits on notes, file size and
 * memo keep what is saved within what can be read back.
 */
#include "base/deployment.h"
#include "base/surveydata.h"
#include "base/textcipher.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tokki;

namespace {

// The stored form of WorkedExampleRecord(), so the two have to be changed together. The numbers
// and the hyphen take 18 characters, the code 4, then come two blanks and "00", which puts the
// text of a note, or the date in the header, at offset 26.
QStringList WorkedExampleLines() {
    return {
        QStringLiteral("999995_0000000123-0000  0020240401<@_*>000000"),
        QStringLiteral("999995_0000000123-0101  00右上肢に麻痺がある。"),
        QStringLiteral("999995_0000000123-0107  00杖を使用している。"),
        QStringLiteral("999995_0000000123-0412  00物を置いた場所を忘れる。"),
    };
}

// The groups array counts from zero: groups[0] holds the notes of group 1 and groups[3] those of
// group 4. The memo is left unset, which gives the header the field of an empty text.
SurveyRecord WorkedExampleRecord() {
    SurveyRecord r;
    r.insurerNumber = QStringLiteral("999995");
    r.insuredNumber = QStringLiteral("0000000123");
    r.surveyDate = QDate(2024, 4, 1);
    r.groups[0] = QStringList{QStringLiteral("(1-1)右上肢に麻痺がある。"),
                              QStringLiteral("(1-7)杖を使用している。")};
    r.groups[3] = QStringList{QStringLiteral("(4-12)物を置いた場所を忘れる。")};
    return r;
}

} // namespace

// On success the line is replaced in place by the code, two blanks, "00" and the text, so (4-12)
// turns into 0412. A label with no text after it is refused, and a blank after the label is kept
// as part of the text.
TEST(ToStoredLine, Cases) {
    const struct {
        const char* in;
        bool stored;
        const char* out;
    } cases[] = {
        {"(4-12)物忘れ", true, "0412  00物忘れ"},
        {"(1-01)テキスト", true, "0101  00テキスト"},
        {"（１－３）テキスト", true, "0103  00テキスト"},
        {"(2-5) 排尿", true, "0205  00 排尿"},
        {"(1-1)", false, "(1-1)"},
        {"（１－１）", false, "（１－１）"}, // label alone: the line as it came in
        {"(1-14)本文", false, "(1-14)本文"},
        {"（１－１４）本文", false, "(1-14)本文"}, // as NormalizeLabel left it
        {"本文", false, "本文"},
        {"ERROR(1-?)(1-1 本文", false, "ERROR(1-?)(1-1 本文"},
    };
    for (const auto& c : cases) {
        QString line = QString::fromUtf8(c.in);
        EXPECT_EQ(ToStoredLine(line), c.stored) << c.in;
        EXPECT_EQ(line, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(SurveyData, WorkedExampleComposes) {
    const ComposedSurveyFile f = ComposeSurveyData(WorkedExampleRecord(), MemoKey());
    EXPECT_TRUE(f.error.isEmpty());
    EXPECT_FALSE(f.saveHadErrors);
    EXPECT_TRUE(f.leftOutMessages.isEmpty());
    EXPECT_EQ(f.lines, WorkedExampleLines());
}

TEST(SurveyData, WorkedExampleLoads) {
    const LoadedSurveyData d = LoadSurveyData(WorkedExampleLines(), MemoKey());
    EXPECT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.surveyDate, QDate(2024, 4, 1));
    EXPECT_TRUE(d.memo.isEmpty());
    EXPECT_EQ(d.groups, WorkedExampleRecord().groups);
}

TEST(SurveyData, LeftOutLinesAreReportedAndTheRestIsKept) {
    SurveyRecord r = WorkedExampleRecord();
    // Of these five lines two are reported, the two blank ones disappear without a message and one
    // is stored. The label decides the code, not the editor it was typed in: (2-1) in the field of
    // group 1 is written as 0201.
    r.groups[0] =
        QStringList{QStringLiteral("(1-1)"), QString(), QStringLiteral("(2-1)群1の欄の群2"),
                    QStringLiteral("　 　"), QStringLiteral("ERROR(1-?)ラベルなし")};
    r.groups[6] = QStringList{QStringLiteral("（７－２）全角ラベル")};
    const ComposedSurveyFile f = ComposeSurveyData(r, MemoKey());
    EXPECT_TRUE(f.saveHadErrors);
    EXPECT_EQ(
        f.leftOutMessages,
        (QStringList{QStringLiteral("エラーがあるので「(1-1)」は保存されません。\r\n"
                                    "修正後、保存し直してください。"),
                     QStringLiteral("エラーがあるので「ERROR(1-?)ラベルなし」は保存されません。\r\n"
                                    "修正後、保存し直してください。")}));
    // Skipping the header leaves the notes in order of the editors they came from. The full-width
    // label of group 7 is rewritten during composing, so no editor scan is needed beforehand.
    EXPECT_EQ(f.lines.mid(1),
              (QStringList{QStringLiteral("999995_0000000123-0201  00群1の欄の群2"),
                           QStringLiteral("999995_0000000123-0412  00物を置いた場所を忘れる。"),
                           QStringLiteral("999995_0000000123-0702  00全角ラベル")}));
}

TEST(SurveyData, EmptyEditorsGiveTheHeaderOnly) {
    SurveyRecord r = WorkedExampleRecord();
    // A record without notes is valid and gives a file with one line. A file with no lines at all
    // is an error, as the "empty file" case further down shows.
    r.groups = {};
    const ComposedSurveyFile f = ComposeSurveyData(r, MemoKey());
    EXPECT_EQ(f.lines, QStringList{WorkedExampleLines()[0]});
    const LoadedSurveyData d = LoadSurveyData(f.lines, MemoKey());
    EXPECT_TRUE(d.ok());
    for (const QStringList& g : d.groups)
        EXPECT_TRUE(g.isEmpty());
}

// Loading does not roll back: notes read before the bad line stay in the result even though ok()
// is false, so callers have to test ok() before using the groups. In the "group 08" case the last
// line is valid but never reached, which leaves 1 note and not 2. An unreadable header keeps
// nothing, as in the bad date with month 13.
TEST(SurveyData, ReadingStopsAtTheFirstUnreadableLine) {
    const struct {
        const char* name;
        QStringList lines;
        int groupLinesKept; // lines loaded before the stop
        const char* errorPart;
    } cases[] = {
        {"group 08",
         {WorkedExampleLines()[0], WorkedExampleLines()[1],
          QStringLiteral("999995_0000000123-0801  00x"), WorkedExampleLines()[2]},
         1,
         "グループ番号「08」"},
        {"group 00",
         {WorkedExampleLines()[0], QStringLiteral("999995_0000000123-0001  00x")},
         0,
         "グループ番号「00」"},
        {"item not a number",
         {WorkedExampleLines()[0], WorkedExampleLines()[1], WorkedExampleLines()[2],
          QStringLiteral("999995_0000000123-01x1  00x")},
         2,
         "項目番号「01x1」"},
        {"short line", {WorkedExampleLines()[0], QStringLiteral("999995_00")}, 0, "項目番号"},
        {"bad date",
         {QStringLiteral("999995_0000000123-0000  0020241340<@_*>000000")},
         0,
         "調査日「20241340」"},
        {"short header", {QStringLiteral("999995_0000000123")}, 0, "調査日"},
        {"empty file", {}, 0, "見出し行がありません"},
        {"checksum not a number",
         {QStringLiteral("999995_0000000123-0000  0020240401<@_*>0x0000DADA"),
          WorkedExampleLines()[1]},
         0,
         "メモ欄"},
    };
    for (const auto& c : cases) {
        const LoadedSurveyData d = LoadSurveyData(c.lines, MemoKey());
        EXPECT_FALSE(d.ok()) << c.name;
        EXPECT_TRUE(d.error.contains(QString::fromUtf8(c.errorPart)))
            << c.name << ": " << d.error.toStdString();
        // Added up over all the groups, so that a note filed under the wrong group would be
        // counted too.
        int kept = 0;
        for (const QStringList& g : d.groups)
            kept += static_cast<int>(g.size());
        EXPECT_EQ(kept, c.groupLinesKept) << c.name;
    }
}

TEST(SurveyData, BlankLinesAndFileOrder) {
    QStringList lines{QString(),
                      WorkedExampleLines()[0],
                      QString(),
                      QStringLiteral("999995_0000000123-0412  00四の一"),
                      QStringLiteral("999995_0000000123-0101  00一の一"),
                      QString(),
                      QStringLiteral("999995_0000000123-0401  00四の二")};
    const LoadedSurveyData d = LoadSurveyData(lines, MemoKey());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.groups[0], QStringList{QStringLiteral("(1-1)一の一")});
    // Notes keep the order of the file within their group and are not sorted by item: 4-12 stays
    // before 4-1.
    EXPECT_EQ(d.groups[3],
              (QStringList{QStringLiteral("(4-12)四の一"), QStringLiteral("(4-1)四の二")}));
}

TEST(SurveyData, LongestNoteComesBackWholeALongerOneStopsTheReading) {
    const QString longest(kMaxNoteChars, QChar(0x3042));
    const QString header = WorkedExampleLines()[0];
    const QString prefix = QStringLiteral("999995_0000000123-0101  00");
    const LoadedSurveyData d = LoadSurveyData({header, prefix + longest}, MemoKey());
    ASSERT_TRUE(d.ok());
    // The limit applies to the text alone. The stored prefix and the label rebuilt from the code
    // come on top of it.
    EXPECT_EQ(d.groups[0][0], QStringLiteral("(1-1)") + longest);

    const LoadedSurveyData tooLong =
        LoadSurveyData({header, prefix + QStringLiteral("前"),
                        prefix + longest + QStringLiteral("あ"), prefix + QStringLiteral("後")},
                       MemoKey());
    // File lines are counted from 1 with the header included: header 1, first note 2, the overlong
    // note 3.
    EXPECT_EQ(tooLong.error,
              QStringLiteral("データファイル3行目の文章が長すぎます（9999文字まで）。"));
    // The note before the overlong one is kept. The one after it is not read, although it would
    // fit.
    EXPECT_EQ(tooLong.groups[0], QStringList{QStringLiteral("(1-1)前")});
}

TEST(SurveyData, OnlyWhatReadsBackWholeIsComposed) {
    // The note at the reader's limit, one over it (a 10-character label
    // does not count), and a record whose file would pass 4 MB.
    const QString longest(kMaxNoteChars, QChar(0x3042));
    SurveyRecord fits = WorkedExampleRecord();
    fits.groups[2] = QStringList{QStringLiteral("(3-1)") + longest};
    SurveyRecord overlong = WorkedExampleRecord();
    // 9999 characters and one more make the 10000 named in the message, and the label (6-13) is
    // not counted.
    overlong.groups[5] = QStringList{QStringLiteral("(6-13)") + longest + QStringLiteral("い")};
    SurveyRecord oversized = WorkedExampleRecord();
    // Each note is within its own limit and only the sum is too large: 210 * 9999 * 2 = 4,199,580
    // bytes, just over 4 * 1024 * 1024 = 4,194,304.
    for (int k = 0; k < 210; ++k)
        oversized.groups[4] << QStringLiteral("(5-1)") + longest; // 2 bytes a character
    const struct {
        const char* name;
        SurveyRecord record;
        QString error;
    } cases[] = {
        {"longest note", fits, QString()},
        {"note too long", overlong,
         QStringLiteral(
             "「(6-13)あああああああああ…」で始まる文章は10000文字あり、長すぎるため"
             "保存できません。\r\n9999文字以内になるよう、いくつかの行に分けてください。")},
        {"file too large", oversized, OversizedRecordMessage()},
    };
    for (const auto& c : cases) {
        const ComposedSurveyFile f = ComposeSurveyData(c.record, MemoKey());
        EXPECT_EQ(f.error, c.error) << c.name;
        if (c.error.isEmpty()) {
            const LoadedSurveyData back = LoadSurveyData(f.lines, MemoKey());
            EXPECT_TRUE(back.ok()) << c.name;
            // groups[2] is where the record that fits holds its longest note.
            EXPECT_EQ(back.groups[2], c.record.groups[2]) << c.name;
        }
    }
    EXPECT_EQ(OverlongNoteMessage(QStringLiteral("(3-1)") + longest), std::nullopt);
    // Without a valid label the leading characters count as text, so the same note is now five
    // characters over the limit.
    EXPECT_NE(OverlongNoteMessage(QStringLiteral("ラベルなし") + longest), std::nullopt);
}

TEST(MemoField, WrittenEncipheredAndReadBack) {
    SurveyRecord r = WorkedExampleRecord();
    r.memo = QStringLiteral("家族の連絡先は長女 090-0000-0000");
    const ComposedSurveyFile f = ComposeSurveyData(r, MemoKey());
    ASSERT_TRUE(f.error.isEmpty());
    const QString header = f.lines[0];
    EXPECT_FALSE(header.contains(QStringLiteral("長女")));
    // The memo field follows the eight digits of the date: 26 + 8 = 34.
    EXPECT_TRUE(header.mid(34).startsWith(QStringLiteral("<@_*>")));

    const LoadedSurveyData d = LoadSurveyData(f.lines, MemoKey());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.memo, r.memo);
    // Another key, a damaged field and a header that ends at the date give no memo.
    EXPECT_TRUE(LoadSurveyData(f.lines, QStringLiteral("000000000000")).memo.isEmpty());
    QStringList damaged = f.lines;
    // Offset 40 is the second checksum character, since the mark takes 34 to 38 and the checksum
    // starts at 39. The swap changes it whatever it was and leaves a digit there. The field can
    // still be read but no longer matches, so loading succeeds with an empty memo, unlike a
    // checksum that is not a number.
    damaged[0][40] = damaged[0][40] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    const LoadedSurveyData dd = LoadSurveyData(damaged, MemoKey());
    EXPECT_TRUE(dd.ok());
    EXPECT_TRUE(dd.memo.isEmpty());
    const LoadedSurveyData noMemo =
        LoadSurveyData({QStringLiteral("999995_0000000123-0000  0020240401")}, MemoKey());
    EXPECT_TRUE(noMemo.ok());
    EXPECT_TRUE(noMemo.memo.isEmpty());
}

TEST(MemoField, LongestMemoThatComesBackAndTheOneTooLong) {
    SurveyRecord r = WorkedExampleRecord();
    r.memo = QString(247, QChar(0x3042)); // 494 bytes in CP932
    const ComposedSurveyFile f = ComposeSurveyData(r, MemoKey());
    ASSERT_TRUE(f.error.isEmpty());
    EXPECT_EQ(LoadSurveyData(f.lines, MemoKey()).memo, r.memo);

    // One half-width character brings the memo to 495 bytes. Composing then returns an error and
    // no lines, so there is no partial file to write.
    r.memo += QLatin1Char('a');
    const ComposedSurveyFile tooLong = ComposeSurveyData(r, MemoKey());
    EXPECT_FALSE(tooLong.error.isEmpty());
    EXPECT_TRUE(tooLong.lines.isEmpty());
}

TEST(SurveyFilePath, RefusesNumbersUnsafeInAFileName) {
    const QString folder = QStringLiteral("/opt/tokki/");
    const PathResult ok =
        SurveyFilePath(folder, QStringLiteral("999995"), QStringLiteral("0000000123"));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.path, QStringLiteral("/opt/tokki/NinteiData/999995_0000000123.txt"));
    EXPECT_EQ(
        GeneralSituationFilePath(folder, QStringLiteral("999995"), QStringLiteral("0000000123"))
            .path,
        QStringLiteral("/opt/tokki/NinteiData/Gaikyo/999995_0000000123.txt"));
    // Letters, hyphens and full-width characters are accepted: the check is about file names and
    // does not demand digits.
    EXPECT_TRUE(
        SurveyFilePath(folder, QStringLiteral("999995"), QStringLiteral("ABC-12345Ｘ")).ok());

    const char* bad[] = {"../../x", "12/34", "12\\34", "a..b", "..",   "12:34", "a*b", "a?b",
                         "a\"b",    "a<b",   "a>b",    "a|b",  "a\tb", "a\nb",  ""};
    for (const char* number : bad) {
        // Each bad value is tried in both places, since the two numbers are joined into one file
        // name.
        const PathResult insured =
            SurveyFilePath(folder, QStringLiteral("999995"), QString::fromUtf8(number));
        EXPECT_FALSE(insured.ok()) << number;
        EXPECT_TRUE(insured.path.isEmpty());
        EXPECT_TRUE(insured.error.startsWith(QStringLiteral("被保険者番号"))) << number;
        const PathResult insurer =
            SurveyFilePath(folder, QString::fromUtf8(number), QStringLiteral("0000000123"));
        EXPECT_FALSE(insurer.ok()) << number;
        // The start of the message has to be compared, because the word for the insured number
        // contains the word for the insurer number. A search anywhere in the text would accept
        // either message.
        EXPECT_TRUE(insurer.error.startsWith(QStringLiteral("保険者番号"))) << number;
        EXPECT_FALSE(
            GeneralSituationFilePath(folder, QString::fromUtf8(number), QStringLiteral("1")).ok());
    }
}

TEST(MemoInput, CountsBytesOfTheAnsiCodePageNotCharacters) {
    struct Case {
        QString typed;
        bool fits;
    };
    // With 494 bytes allowed, 247 full-width characters fit exactly and one more letter does not.
    // 246 of them and two letters make 492 + 2 = 494 and fit again.
    const Case cases[] = {
        {QString(kMaxMemoBytes, QLatin1Char('a')), true},
        {QString(kMaxMemoBytes + 1, QLatin1Char('a')), false},
        {QString(kMaxMemoBytes / 2, QChar(0x3042)), true}, // あ: two bytes each
        {QString(kMaxMemoBytes / 2, QChar(0x3042)) + QLatin1Char('a'), false},
        {QString(kMaxMemoBytes / 2 - 1, QChar(0x3042)) + QStringLiteral("ab"), true},
        {QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        EXPECT_EQ(MemoFits(c.typed), c.fits);
        const MemoEdit edit = AcceptMemoEdit(QStringLiteral("前のメモ"), c.typed);
        EXPECT_EQ(edit.refused, !c.fits);
        // A refused edit gives back the earlier text unchanged. The typed text is not shortened to
        // fit.
        EXPECT_EQ(edit.text, c.fits ? c.typed : QStringLiteral("前のメモ"));
        // What the field accepts is what the header can hold and give back.
        QString error;
        const QString field = MemoField(c.typed, MemoKey(), &error);
        // MemoFits and MemoField have to agree on the limit, or the editor would accept a memo
        // that saving then refuses.
        EXPECT_EQ(error.isEmpty(), c.fits) << error.toStdString();
        if (c.fits) {
            QString memo;
            ASSERT_TRUE(ReadMemoField(field, MemoKey(), &memo, &error));
            EXPECT_EQ(memo, c.typed);
        }
    }
    // The expected text is written out in full: 494 bytes are 494 half-width or 494 / 2 = 247
    // full-width characters.
    EXPECT_EQ(MemoTooLongMessage(), "メモ欄に入力できるのは全角247文字（半角494文字）までです。");
}
