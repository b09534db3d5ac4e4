/*
 * Checks the plain functions behind the two number fields, without a window. Typed text goes
 * through an exit function, which returns the text to show, a message and whether the focus goes
 * back; check digit, padding and digit folding are also tested alone. The list functions are run
 * on temporary folders, where file names supply the numbers and modification times the order.
 */
#include "entry/numbers.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tokki::entry;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

const QString kExplanation = QStringLiteral(
    "保険者番号は「市区町村コード」５桁＋「チェックデジット」１桁から構成されます。\r\n"
    "入力された保険者番号が５桁です。末尾に１桁（チェックデジット）を追加します。");
const QString kMismatch = QStringLiteral(
    "チェックデジットが一致しません。頭から５桁「市区町村コード」のみを正確に入力してください。");
const QString kDigitCount =
    QStringLiteral("保険者番号が正しくありません。桁数は５または６桁です。");

// Doubled digits count by their digit sum, and the check digit brings the total up to a multiple
// of ten. For 99999 each 9 doubles to 18, which counts 9 again, so the total is 45 and the digit
// 5. A total of 0 gives 0, not 10.
TEST(CheckDigit, WeightsTwoOneFromTheLeft) {
    EXPECT_EQ(AppendCheckDigit("99999"), "999995");
    EXPECT_EQ(AppendCheckDigit("99990"), "999904");
    EXPECT_EQ(AppendCheckDigit("00000"), "000000");
    EXPECT_EQ(AppendCheckDigit("13101"), "131011"); // 2+3+2+0+2 = 9
    EXPECT_EQ(AppendCheckDigit(QString(129, '1')), "");
    // Starts as true so that the check below proves the call itself cleared it.
    bool ok = true;
    EXPECT_EQ(AppendCheckDigit("12a45", &ok), "");
    EXPECT_FALSE(ok);
}

struct InsurerCase {
    const char* typed;
    const char* text;
    QString message;
    bool refocus;
};

// A message and a return of the focus go together in each row, even for 99999, whose text is
// completed correctly. An empty field is refused here, although NumberField::Commit lets it pass.
TEST(InsurerField, ExitRules) {
    const InsurerCase cases[] = {
        {"99999", "999995", kExplanation, true}, {"999995", "999995", {}, false},
        {" 999995 ", "999995", {}, false},       {"999999", "999999", kMismatch, true},
        {"000000", "000000", {}, false},         {"", "", kDigitCount, true},
        {"1234", "1234", kDigitCount, true},     {"1234567", "1234567", kDigitCount, true},
    };
    for (const InsurerCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const NumberExit exit = InsurerNumberExit(QString::fromUtf8(c.typed));
        EXPECT_EQ(exit.text, QString::fromUtf8(c.text));
        EXPECT_EQ(exit.message, c.message);
        EXPECT_EQ(exit.refocus, c.refocus);
    }
    // Letters never reach the check digit or a file name.
    const NumberExit letters = InsurerNumberExit("12/45");
    EXPECT_TRUE(letters.refocus);
    EXPECT_FALSE(letters.message.isEmpty());
}

// Short numbers get zeros in front and long ones keep their first ten characters. A hyphen stands
// for the missing zeros: 12-3 has three digits, so it becomes seven zeros. Empty text stays empty.
TEST(InsuredField, PaddedOrCutToTen) {
    const std::pair<const char*, const char*> cases[] = {
        {"123", "0000000123"},         {"12-3", "1200000003"},
        {"12345678901", "1234567890"}, {"", ""},
        {"1-2-3", "10000002-3"},       {"0000000000", "0000000000"},
        {"-", "0000000000"},
    };
    for (const auto& [typed, padded] : cases)
        EXPECT_EQ(PadInsuredNumber(typed), padded) << typed;
    // "1-2-3": the first "-" becomes 11 - 5 = 6 zeros: "1" + "000000" + "2-3".
    const NumberExit unsafe = InsuredNumberExit("../../x");
    EXPECT_TRUE(unsafe.refocus);
    EXPECT_FALSE(unsafe.message.isEmpty());
    EXPECT_FALSE(InsuredNumberExit("123").refocus);
}

// What a paste or an input method left on may bring into a number field.
TEST(NumberFields, FullWidthDigitsAreTheSameDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"９９９９９５", "999995"},
        {"0000９９９９９５", "0000999995"},
        {"１２-３", "12-3"},
        {"かいじょ１", "かいじょ1"},
        {"", ""},
    };
    for (const auto& [typed, folded] : cases)
        EXPECT_EQ(FoldFullWidthDigits(QString::fromUtf8(typed)), QString::fromUtf8(folded))
            << typed;
}

// The time is set after the content, since writing would make the file new again. A failed ASSERT
// leaves only this helper, not the test that called it.
void MakeFile(const QString& folder, const QString& name, int minutesAgo) {
    WriteBytes(folder + name, "x\r\n");
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
}

// The insurer 111112 has three files but is listed once, at the place of its newest, 10 minutes
// old.
TEST(NumberLists, NewestFirstEachOnce) {
    TempFolder folder;
    const QString data = folder.path();
    MakeFile(data, "111112_0000000001.txt", 50);
    MakeFile(data, "222224_0000000002.txt", 40);
    MakeFile(data, "111112_0000000003.txt", 30);
    MakeFile(data, "333336_0000000004.txt", 20);
    MakeFile(data, "111112_0000000005.txt", 10);
    // A temporary file left by the atomic writer after a crash is no record.
    MakeFile(data, ".999995_0000000009.txt.tmp", 1);
    ASSERT_TRUE(QDir(data).mkdir("Gaikyo"));

    EXPECT_EQ(ListDataFiles(data).size(), 5);
    EXPECT_EQ(InsurerNumberChoices(data), QStringList({"111112", "333336", "222224"}));
    EXPECT_EQ(InsuredNumberChoices(data, "111112"),
              QStringList({"0000000005", "0000000003", "0000000001"}));
    EXPECT_EQ(InsuredNumberChoices(data, "999995"), QStringList());
}

// No value means that the field keeps its list, unlike the empty list for an insurer without files
// in a folder that does hold records.
TEST(NumberLists, EmptyFolderLeavesTheListAlone) {
    TempFolder folder;
    EXPECT_FALSE(InsurerNumberChoices(folder.path()).has_value());
    EXPECT_FALSE(InsuredNumberChoices(folder.path(), "111112").has_value());
    EXPECT_FALSE(InsurerNumberChoices(folder.path() + "missing/").has_value());
}

} // namespace
