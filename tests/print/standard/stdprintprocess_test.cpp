// stdprint run as a process: --pdf and the positions on the PDF.
#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QString kStdprint = QStringLiteral(TOKKI_PRINT_PROGRAM);

TEST(StdprintProcessTest, PdfHasTheFormsTextsWhereTheFormHasThem) {
    // A hundred notes fill three pages, so page 2, read below, is a middle page whose header must
    // say 2/3.
    const PdfRun run(kStdprint, RecordLines(100, "各ページの記述。"));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const QString& pdf = run.pdf;
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    EXPECT_TRUE(info.pageSize.contains("A4")) << info.pageSize.toStdString();

    // Words are split at blanks, so the table holds just the first word of each header text: "2/3
    // ページ" is looked up as "2/3".
    const QList<PdfWord> words = ReadPdfWords(pdf, 2);
    const struct {
        QString word;
        double x, y;
    } expected[] = {
        {"調査日", 20, 18}, {"保険者番号", 80, 18},           {"被保険者番号", 120, 18},
        {"2/3", 180, 18},   {"認定調査票(特記事項)", 20, 24},
    };
    for (const auto& e : expected) {
        // Without this flag a word missing from the page would pass, as no position would be
        // compared.
        bool found = false;
        for (const PdfWord& w : words) {
            if (w.text != e.word)
                continue;
            // The search goes on after a match, so a repeated word must stand in place each time.
            found = true;
            EXPECT_NEAR(w.xMm, e.x, 1) << e.word.toStdString();
            EXPECT_NEAR(w.yMm, e.y, 1) << e.word.toStdString();
        }
        EXPECT_TRUE(found) << e.word.toStdString();
    }
}

} // namespace
} // namespace tokki::test
