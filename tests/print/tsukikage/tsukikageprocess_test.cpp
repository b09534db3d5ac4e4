// formprint-tsukikage run as a process: --pdf, the positions on the PDF and
// every note character in it; control.ini left as it was found.
#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "print/common/printprogram.h"
#include "printfixtures.h"
#include "testsupport.h"
#include "tsukikagefixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tokki::test::tsukikage {
namespace {

const QString kProgram = QStringLiteral(TOKKI_PRINT_PROGRAM);

// At small, standard and large notes fonts, no word of any page runs
// through a rule or the general situation's frame.
TEST(TsukikageProcessTest, NoWordCrossesARuleAtEveryNotesSize) {
    QStringList record{HeaderLine("20200401")};
    // The thirty codes are all different: i = 1 gives 0101, 7 gives 0702, 8 gives 0102 and 30
    // gives 0205. The texts run from one to four copies of the sentence, so that short and long
    // notes both lie next to rules.
    for (int i = 1; i <= 30; ++i)
        record << ItemLine(
            QStringLiteral("%1%2")
                .arg(1 + (i - 1) % 7, 2, 10, QLatin1Char('0'))
                .arg(1 + i / 7, 2, 10, QLatin1Char('0')),
            QStringLiteral("（歩行）は、杖を使えば一人でできる。").repeated(1 + i % 4));
    for (const int size : {8, 10, 14, 20}) {
        SCOPED_TRACE(testing::Message() << size << " pt");
        PdfRun run(kProgram, record, {"[BunFont]", QStringLiteral("Size=%1").arg(size)},
                   {"家族と同居。", "日中は独居。"});
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
        const int pages = ReadPdfInfo(run.pdf).pages;
        // Without a page the loop below would check nothing and the test would pass.
        ASSERT_GE(pages, 1);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page);
            const QList<PdfRule> rules = ReadPdfHorizontalRules(run.pdf, page, 100);
            // A page on which no rules were found would pass the crossing check for want of
            // anything to cross, so a least number is asked for first.
            EXPECT_GE(rules.size(), 3);
            EXPECT_EQ(WordsCrossingRules(ReadPdfWords(run.pdf, page), rules), QStringList());
        }
    }
}

TEST(TsukikageProcessTest, HeaderTitleAndFooterWhereTheFormHasThem) {
    QStringList record{HeaderLine("20200401")};
    // All hundred notes share one code and differ only by their number. They have to fill exactly
    // three pages, because the "3" looked for in the page number below is that total.
    for (int i = 1; i <= 100; ++i)
        record << ItemLine("0101", QStringLiteral("各ページの記述%1。").arg(i));
    PdfRun run(kProgram, record, {}, {"家族と同居。"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const PdfInfo info = ReadPdfInfo(run.pdf);
    EXPECT_EQ(info.pages, 3);
    EXPECT_TRUE(info.pageSize.contains("A4")) << info.pageSize.toStdString();

    // Page 2 is the one measured: it must repeat the header and footer, while the general
    // situation must not come again.
    const QList<PdfWord> words = ReadPdfWords(run.pdf, 2);
    // Positions are in millimetres, each allowed 1 mm either way. The header line's 20200401 is
    // expected in its printed form, 令和02年4月1日.
    const struct {
        QString word;
        double x, y;
    } expected[] = {
        {"調査日", 18.0, 14.0}, {"令和02年4月1日", 30.0, 13.7},       {"保険者番号", 68.0, 14.0},
        {"999995", 87.0, 13.7}, {"被保険者番号", 108.0, 14.0},        {"0000000123", 131.0, 13.7},
        {"No.", 173.0, 14.0},   {"認定調査票(特記事項)", 11.0, 22.0}, {"※", 98.0, 281.0},
    };
    for (const auto& e : expected) {
        const PdfWord* w = FindPdfWord(words, e.word);
        // This has to be an ASSERT: the next lines read through the pointer, which is null when
        // the word is not on the page.
        ASSERT_TRUE(w) << e.word.toStdString();
        EXPECT_NEAR(w->xMm, e.x, 1) << e.word.toStdString();
        EXPECT_NEAR(w->yMm, e.y, 1) << e.word.toStdString();
    }
    // "2 / 3" comes as three words from 180 mm on.
    const PdfWord* two = FindPdfWord(words, "2");
    ASSERT_TRUE(two);
    EXPECT_NEAR(two->xMm, 180.0, 1);
    EXPECT_NEAR(two->yMm, 13.5, 1);
    EXPECT_TRUE(FindPdfWord(words, "3"));
    EXPECT_FALSE(FindPdfWord(words, "家族と同居。")) << "the general situation is on page 1 only";
}

// Builds the text the pages should hold while building the record, then walks through both. The
// code 0101 comes twice on purpose: both notes must be printed, each under its own label.
TEST(TsukikageProcessTest, EveryNoteCharacterInOrder) {
    const QString sample = QStringLiteral("右上肢に麻痺があり、日常生活では左手を主に使用している。"
                                          "歩行時は杖を使用し（屋内）、見守りが必要である。");
    QStringList record{kRecord.Header()};
    QString expected;
    const char* codes[] = {"0101", "0101", "0203", "0412", "0501", "0701"};
    int n = 0;
    for (const char* code : codes) {
        ++n;
        // The copies go 2, 3, 4, 5, 1, 2 for n = 1 to 6, and the closing number tells apart notes
        // that otherwise repeat the same sentences.
        const QString text = sample.repeated(1 + n % 5) + QString::number(n);
        record << ItemLine(code, text);
        // toInt() drops the leading zeros, as the printed label does: 0412 becomes "(4-12)".
        expected += QStringLiteral("(%1-%2)")
                        .arg(QString(code).left(2).toInt())
                        .arg(QString(code).mid(2).toInt()) +
                    text;
    }
    PdfRun run(kProgram, record, {}, {"家族と同居。", "", "段差あり。"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const QString all = run.AllText(ReadPdfInfo(run.pdf).pages);
    // Each note character, in order; nothing but the page's own texts
    // between them.
    qsizetype at = 0;
    // Each search starts just past the last hit, so one printed character cannot stand for two
    // expected ones. Other text in between is skipped, which lets headers and the general
    // situation interrupt a note.
    for (const QChar c : expected) {
        const qsizetype found = all.indexOf(c, at);
        ASSERT_GE(found, 0) << "missing after " << all.mid(at, 20).toStdString();
        at = found + 1;
    }
    // The walk above would not notice a passage printed twice. This count does: 杖 stands once in
    // the sample and in no line of the general situation, so 17 copies must give exactly 17.
    EXPECT_EQ(all.count(QChar(u'杖')), expected.count(QChar(u'杖')));
}

TEST(TsukikageProcessTest, TheHugeRecordAndALongGeneralSituation) {
    QStringList record{kRecord.Header()};
    const QString sample = QStringLiteral("夜間は1時間おきにトイレに起きる。");
    // The codes run from 0101 to 0710. Each text is cut to 2000 characters, 140,000 in all.
    for (int i = 0; i < 70; ++i)
        record << ItemLine(QStringLiteral("%1%2")
                               .arg(1 + i / 10, 2, 10, QLatin1Char('0'))
                               .arg(1 + i % 10, 2, 10, QLatin1Char('0')),
                           sample.repeated(200).left(2000));
    QStringList general;
    for (int i = 1; i <= 120; ++i)
        general << QStringLiteral("概況の%1行目。").arg(i);
    PdfRun run(kProgram, record, {}, general);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const int pages = ReadPdfInfo(run.pdf).pages;
    EXPECT_GT(pages, 60);
    const QString all = run.AllText(pages);
    // "レ" stands in no text of the form itself: once for each whole sample.
    EXPECT_EQ(all.count(QChar(u'レ')), 70 * (2000 / sample.size()));
    for (int i = 1; i <= 120; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("概況の%1行目。").arg(i))) << i;
}

TEST(TsukikageProcessTest, AReadingFailureIsOneMessageAndTheRestIsPrinted) {
    // Two notes have codes that are not numbers, and they stand between two good ones. That shows
    // both that the message is not repeated for each bad line and that reading goes on after them.
    PdfRun run(kProgram, {kRecord.Header(), ItemLine("0101", "前の特記事項"), ItemLine("ab01", "x"),
                          ItemLine("cd02", "y"), ItemLine("0202", "後の特記事項")});
    ASSERT_EQ(run.result.exitCode, print::kExitReadFailed)
        << run.result.standardError.toStdString();
    EXPECT_EQ(run.result.standardError.count("印刷用データの読み込みに失敗しました。"), 1)
        << run.result.standardError.toStdString();
    const QString all = run.AllText(1);
    EXPECT_TRUE(all.contains("前の特記事項"));
    EXPECT_TRUE(all.contains("後の特記事項"));
}

} // namespace
} // namespace tokki::test::tsukikage
