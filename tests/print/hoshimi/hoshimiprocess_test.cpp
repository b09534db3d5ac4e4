// formprint-hoshimi run as a process: --pdf, the positions on the PDF, the
// general situation as box 2 and the QR code read back from the paper.
#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "platform/textfile.h"
#include "print/common/printprogram.h"
#include "print/hoshimi/qrcodetext.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QString kProgram = QStringLiteral(TOKKI_PRINT_PROGRAM);

QStringList LongRecord() {
    QStringList lines{HeaderLine("20200401")};
    for (int i = 1; i <= 50; ++i)
        lines << ItemLine(QStringLiteral("%1%2")
                              .arg(1 + (i - 1) / 9, 2, 10, QChar(u'0'))
                              .arg(1 + (i - 1) % 9, 2, 10, QChar(u'0')),
                          QStringLiteral("所見%1").arg(i));
    return lines;
}

TEST(HoshimiProcessTest, PdfPagesCarryTheFormsTextsAndTheGeneralSituation) {
    PdfRun r(kProgram, LongRecord(), {},
             {"長男夫婦と同居。", "", "二階建て。", "三", "四", "五", "六", "七行目の概況"});
    ASSERT_EQ(r.result.exitCode, 0) << r.result.standardError.toStdString();
    const PdfInfo info = ReadPdfInfo(r.pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_TRUE(info.pageSize.contains("A4")) << info.pageSize.toStdString();
    EXPECT_EQ(info.title, "Tokki");

    // The texts that repeat stand on both pages where the form has them.
    const struct {
        QString word;
        double x, y;
    } fixed[] = {
        {"調査日", 14.0, 10.0},
        {"認定調査票（概況調査）", 59.0, 33.0},
        {"認定調査票（特記事項）", 14.5, 70.8},
        {"被保険者番号", 57.0, 17.0},
        {"様式管理番号", 169.5, 276.6},
        {"差替", 46.5, 17.0},
    };
    for (int page : {1, 2}) {
        const QList<PdfWord> words = ReadPdfWords(r.pdf, page);
        for (const auto& e : fixed) {
            const PdfWord* w = FindPdfWord(words, e.word);
            ASSERT_NE(w, nullptr) << e.word.toStdString() << " page " << page;
            EXPECT_NEAR(w->xMm, e.x, 1.0) << e.word.toStdString();
            EXPECT_NEAR(w->yMm, e.y, 1.0) << e.word.toStdString();
        }
    }
    // The general situation: six lines on page 1 (the empty one leaves
    // none), the seventh on page 2 in the box's first row.
    const QList<PdfWord> one = ReadPdfWords(r.pdf, 1);
    const QList<PdfWord> two = ReadPdfWords(r.pdf, 2);
    const PdfWord* first = FindPdfWord(one, "長男夫婦と同居。");
    const PdfWord* second = FindPdfWord(one, "二階建て。");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(first->xMm, 15.0, 1.0);
    EXPECT_NEAR(first->yMm, 45.5, 1.0);
    EXPECT_NEAR(second->yMm - first->yMm, 24.3 / 6, 0.3);
    const PdfWord* seventh = FindPdfWord(two, "七行目の概況");
    ASSERT_NE(seventh, nullptr);
    EXPECT_NEAR(seventh->yMm, first->yMm, 0.3);
    EXPECT_EQ(FindPdfWord(one, "七行目の概況"), nullptr);
    // Notes: the 45th on page 2 in the notes box's first row.
    const PdfWord* note45 = FindPdfWord(two, "所見45");
    ASSERT_NE(note45, nullptr);
    EXPECT_NEAR(note45->xMm, 14.0 + 1.0 + 15.0, 1.0);
    EXPECT_NEAR(note45->yMm, 76.8, 1.0);
}

// At 1, 6 and 10 lines of general situation, with both boxes full, no word
// of the PDF runs through the general situation's frame or a rule of the
// notes, and every general-situation word stays inside its frame.
TEST(HoshimiProcessTest, NoWordCrossesTheFrameOrARuleAtEveryNumberOfLines) {
    QStringList record{HeaderLine("20200401")};
    for (int i = 1; i <= 50; ++i)
        record << ItemLine(QStringLiteral("%1%2")
                               .arg(1 + (i - 1) / 9, 2, 10, QChar(u'0'))
                               .arg(1 + (i - 1) % 9, 2, 10, QChar(u'0')),
                           QStringLiteral("所見を記入した行").repeated(1 + i % 3));
    const QStringList general(12, QStringLiteral("長男夫婦と同居し日中は独居となる。"));
    for (const int lines : {1, 6, 10}) {
        SCOPED_TRACE(testing::Message() << lines << " lines");
        PdfRun r(kProgram, record, {"[Gaikyou]", QStringLiteral("Line=%1").arg(lines)}, general);
        ASSERT_EQ(r.result.exitCode, 0) << r.result.standardError.toStdString();
        const QList<PdfWord> words = ReadPdfWords(r.pdf, 1);
        const QList<PdfRule> rules = ReadPdfHorizontalRules(r.pdf, 1, 100);
        EXPECT_GE(rules.size(), 44 + 2) << "the notes' rules and the frame's two edges";
        EXPECT_EQ(WordsCrossingRules(words, rules), QStringList());
        int inFrame = 0;
        for (const PdfWord& w : words)
            if (w.text.startsWith(QStringLiteral("長男")) ||
                w.text.startsWith(QStringLiteral("る。"))) {
                ++inFrame;
                EXPECT_GE(w.yMm, 44.5) << w.text.toStdString();
                EXPECT_LE(w.yMaxMm, 68.8) << w.text.toStdString();
            }
        EXPECT_GE(inFrame, lines);
    }
}

TEST(HoshimiProcessTest, QrCodeOnThePdfDecodes) {
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    PdfRun r(kProgram, {HeaderLine("20200401"), ItemLine("0101", "所見")});
    ASSERT_EQ(r.result.exitCode, 0) << r.result.standardError.toStdString();
    const QString whole = r.folder.file("whole.png");
    ASSERT_TRUE(r.Page(1, 300, PdfRun::Render::Colour).save(whole));
    // The whole page, and the code cut out with a margin.
    const QString cut = r.folder.file("qr.png");
    // 14 to 38.5 mm across and 17.5 to 42 mm down, with some paper around.
    ASSERT_TRUE(QImage(whole).copy(QRect(100, 150, 400, 400)).save(cut));
    for (const QString& png : {whole, cut}) {
        QProcess zbar;
        zbar.start(zbarimg, {"--quiet", "--raw", png});
        ASSERT_TRUE(zbar.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(),
                  QString::fromUtf8(kHoshimiQrText))
            << png.toStdString();
    }
}

TEST(HoshimiProcessTest, UnreadableItemNumberIsReportedAndThePdfStillWritten) {
    PdfRun r(kProgram, {HeaderLine("20200401"), ItemLine("0101", "前の所見"), ItemLine("0A01", "x"),
                        ItemLine("0201", "後の所見")});
    ASSERT_EQ(r.result.exitCode, print::kExitReadFailed) << r.result.standardError.toStdString();
    EXPECT_TRUE(r.result.standardError.contains("印刷用データの読み込みに失敗しました。"))
        << r.result.standardError.toStdString();
    const QList<PdfWord> words = ReadPdfWords(r.pdf, 1);
    EXPECT_NE(FindPdfWord(words, "前の所見"), nullptr);
    // Only the unreadable line is left out.
    EXPECT_NE(FindPdfWord(words, "後の所見"), nullptr);
}

} // namespace
} // namespace tokki::test
