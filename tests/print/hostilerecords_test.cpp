// Unusual survey data files through every print program: each program is run
// with --pdf on the file, and what it prints and what it says are checked.
// A line that cannot be read is left out with the one reading-failure
// message; everything else prints, the same way in every form.

#include "base/cp932.h"
#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "print/common/printprogram.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const char* const kPrograms[] = {"stdprint", "formprint-0404", "formprint-0408",
                                 "formprint-hoshimi", "formprint-tsukikage"};

const QString kReadFailed = QStringLiteral("印刷用データの読み込みに失敗しました。");

enum class Encoding { Cp932, Utf8WithoutMark };

struct HostileRow {
    const char* name;
    QStringList lines;
    Encoding encoding;
    QStringList printed; // texts every program prints
    QStringList absent;  // texts no program prints
    bool failureMessage;
};

QByteArray Bytes(const HostileRow& row) {
    QString text;
    for (const QString& line : row.lines)
        text += line + QStringLiteral("\r\n");
    return row.encoding == Encoding::Cp932 ? ToAnsi(text).bytes : text.toUtf8();
}

// The whole text of the PDF without blanks: the forms spread a line's
// characters over the box's width.
QString PdfText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    QString all = QString::fromUtf8(text.readAllStandardOutput());
    all.remove(QRegularExpression(QStringLiteral("\\s")));
    all.remove(QChar(0x3000));
    return all;
}

std::vector<HostileRow> Rows() {
    const QString h = HeaderLine(QStringLiteral("20240401"));
    const QString a = ItemLine("0101", "甲の文章");
    const QString b = ItemLine("0203", "乙の文章");
    const QString c = ItemLine("0412", "丙の文章");
    QString nul = ItemLine("0301", "丁の文章");
    nul[10] = QChar(u'\0'); // in the insured number: every column after it moves
    return {
        {"blank lines between, before and after",
         {"", "  ", h, a, "", b, "", c, "", ""},
         Encoding::Cp932,
         {"甲の文章", "乙の文章", "丙の文章"},
         {},
         false},
        {"UTF-8 without a byte-order mark",
         {h, a, b, c},
         Encoding::Utf8WithoutMark,
         {"甲の文章", "乙の文章", "丙の文章"},
         {},
         false},
        {"NUL in a line",
         {h, a, nul, c},
         Encoding::Cp932,
         {"甲の文章", "丙の文章"},
         {"丁の文章"},
         true},
        {"group 00 after the header",
         {h, a, ItemLine("0000", "戊の文章"), c},
         Encoding::Cp932,
         {"甲の文章", "丙の文章"},
         {"戊の文章", "<@_*>"},
         true},
        {"header after a blank line", {"", h, a}, Encoding::Cp932, {"甲の文章"}, {"<@_*>"}, false},
        {"group 08",
         {h, a, ItemLine("0801", "己の文章"), c},
         Encoding::Cp932,
         {"甲の文章", "丙の文章"},
         {"己の文章"},
         true},
        {"item code not a number",
         {h, a, ItemLine("0A01", "庚の文章"), c},
         Encoding::Cp932,
         {"甲の文章", "丙の文章"},
         {"庚の文章"},
         true},
        {"survey date that is no date",
         {HeaderLine(QStringLiteral("20190229")), a, c},
         Encoding::Cp932,
         {"甲の文章", "丙の文章"},
         {"2019年02月29日", "29日"},
         true},
        {"no header", {a, c}, Encoding::Cp932, {"甲の文章", "丙の文章"}, {}, true},
    };
}

TEST(HostileRecords, EveryProgramLeavesOutOnlyWhatCannotBeReadAndSaysSoOnce) {
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file("NinteiData/Gaikyo")));
    const QString runtime = PrivateRuntimeFolder(folder.path());
    const QString data = folder.file("NinteiData/999995_0000000123.txt");
    for (const HostileRow& row : Rows()) {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Bytes(row));
        file.close();
        for (const char* program : kPrograms) {
            const QString pdf = folder.file(QStringLiteral("out.pdf"));
            QFile::remove(pdf);
            const ProcessResult run =
                RunProgram(QStringLiteral(TOKKI_APP_DIR "/") + program,
                           {data, LaunchToken(), QStringLiteral("--pdf"), pdf},
                           {"XDG_RUNTIME_DIR=" + runtime});
            const std::string where = std::string(row.name) + ", " + program;
            // What could be read is written; the code says it is not all.
            ASSERT_EQ(run.exitCode, row.failureMessage ? print::kExitReadFailed : print::kExitDone)
                << where << ": " << run.standardError.toStdString();
            const QString text = PdfText(pdf);
            for (const QString& printed : row.printed)
                EXPECT_TRUE(text.contains(printed))
                    << where << ": missing " << printed.toStdString();
            for (const QString& absent : row.absent)
                EXPECT_FALSE(text.contains(absent)) << where << ": prints " << absent.toStdString();
            EXPECT_EQ(run.standardError.count(kReadFailed), row.failureMessage ? 1 : 0)
                << where << ": " << run.standardError.toStdString();
        }
    }
}

// Characters a surveyor may type that the layouts once used for their own
// marks (κ a forced break, τ the label column, ` an item of form 0404), and
// the words the page lists of the forms use for their own entries: each
// prints as typed, in every form, and no mark of the layout ever reaches
// the paper.
struct TypedMarksRow {
    const char* program;
    bool printsGeneralSituation;
};

void PrintTo(const TypedMarksRow& row, std::ostream* os) {
    *os << row.program;
}

class TypedMarks : public testing::TestWithParam<TypedMarksRow> {};

TEST_P(TypedMarks, PrintAsTyped) {
    const QStringList notes{
        QStringLiteral("記号κとτと`12を含む。"),
        QStringLiteral("`07で始まりκτ`で終わる`"),
        QStringLiteral("κκ"),
        QStringLiteral("Komoku4とNewPageとKAIPAGE1とM1YESとM4NO"),
    };
    const QString generalSituation = QStringLiteral("概況のκとτと`01");
    const PdfRun run(QLatin1String(GetParam().program),
                     {HeaderLine(QStringLiteral("20240401")), ItemLine("0101", notes[0]),
                      ItemLine("0102", notes[1]), ItemLine("0201", notes[2]),
                      ItemLine("0412", notes[3])},
                     {}, {generalSituation});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const QString text = PdfText(run.pdf);
    for (const QString& note : notes)
        EXPECT_TRUE(text.contains(note)) << "missing " << note.toStdString();
    if (GetParam().printsGeneralSituation) {
        EXPECT_TRUE(text.contains(generalSituation));
    }
    for (const QChar c : text) {
        EXPECT_FALSE(c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF)
            << "a mark on the paper: U+" << QString::number(c.unicode(), 16).toStdString();
    }
    EXPECT_FALSE(run.result.standardError.contains(kReadFailed))
        << run.result.standardError.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryForm, TypedMarks,
                         testing::Values(TypedMarksRow{"stdprint", false},
                                         TypedMarksRow{"formprint-0404", false},
                                         TypedMarksRow{"formprint-0408", false},
                                         TypedMarksRow{"formprint-hoshimi", true},
                                         TypedMarksRow{"formprint-tsukikage", true}),
                         [](const testing::TestParamInfo<TypedMarksRow>& info) {
                             QString name = QString::fromLatin1(info.param.program);
                             name.remove(u'-');
                             return name.toStdString();
                         });

// Every numeric key that a print program reads from control.ini.
const char* const kNumericKeys[][2] = {
    {"PrintForm", "Top"},  {"PrintForm", "Left"}, {"Bikou", "Size"},   {"Bikou", "TabLen"},
    {"Tokki", "Size"},     {"Waku", "Width"},     {"Page", "SW"},      {"UserNumber", "NonZero"},
    {"Reki", "SW"},        {"Print", "x_Bai"},    {"Print", "y_Bai"},  {"Print", "x_offset"},
    {"Print", "y_offset"}, {"Print", "sw1"},      {"Print", "sw2"},    {"Print", "sw3"},
    {"Print", "sw4"},      {"Print", "sw5"},      {"Gaikyou", "Size"}, {"Gaikyou", "Line"},
    {"Hozon", "option"},   {"GaiFont", "Size"},   {"BunFont", "Size"}, {"PrintOffset", "X"},
    {"PrintOffset", "Y"},  {"Line", "Gai"},       {"Line", "Bun"},
};

TEST(HostileSettings, EveryKeyAtAnyValueStillPrintsTheNotesOnTheSheet) {
    const QStringList record{HeaderLine(QStringLiteral("20240401")), ItemLine("0101", "甲の文章"),
                             ItemLine("0412", "丙の文章")};
    // Each program runs from a copy with this control.ini beside it.
    for (const char* value : {"0", "-5", "1e308", "nan", "100000"}) {
        QStringList ini;
        QString section;
        for (const auto& key : kNumericKeys) {
            if (section != QLatin1String(key[0])) {
                section = QLatin1String(key[0]);
                ini << QStringLiteral("[%1]").arg(section);
            }
            ini << QStringLiteral("%1=%2").arg(QLatin1String(key[1]), QLatin1String(value));
        }
        for (const char* program : kPrograms) {
            const PdfRun pdfRun(QLatin1String(program), record, ini);
            const ProcessResult& run = pdfRun.result;
            const QString& pdf = pdfRun.pdf;
            const std::string where = std::string(value) + ", " + program;
            ASSERT_EQ(run.exitCode, 0) << where << ": " << run.standardError.toStdString();
            const QString text = PdfText(pdf);
            EXPECT_TRUE(text.contains("甲の文章")) << where;
            EXPECT_TRUE(text.contains("丙の文章")) << where;
            // The message names the keys it corrected (0 is in range for
            // the switches and offsets, never for every key).
            EXPECT_TRUE(run.standardError.contains("control.ini")) << where;
            for (const PdfWord& word : ReadPdfWords(pdf, 1)) {
                EXPECT_GE(word.xMm, 0) << where << ": " << word.text.toStdString();
                EXPECT_LT(word.xMm, 210) << where << ": " << word.text.toStdString();
                EXPECT_GE(word.yMm, 0) << where << ": " << word.text.toStdString();
                EXPECT_LT(word.yMm, 297) << where << ": " << word.text.toStdString();
            }
        }
    }
}

} // namespace
} // namespace tokki::test
