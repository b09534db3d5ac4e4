// Line breaking by the Japanese rules on the real IPA fonts at 96 pixels per
// inch: where the marks go, and the limit that the average width sets.
#include "print/common/printdata.h"
#include "print/tsukikage/kinsoku.h"
#include "testsupport.h"
#include "tsukikagefixtures.h"

#include <gtest/gtest.h>

namespace tokki::test::tsukikage {
namespace {

using print::kBreakMark;
using print::kLabelMark;
using print::tsukikage::KinsokuBreak;

// The fixed-pitch font: its kanji and Japanese punctuation are all one em
// wide, so a case can put a character exactly where a line breaks.
const QString kFont = QStringLiteral("ＭＳ ゴシック");
const QString K = QString(QChar(0x6F22)); // 漢
const QString kMark = QString(kBreakMark);

QString Repeat(const QString& s, int n) {
    return s.repeated(n);
}

// The characters a line of kanji holds between 12 and 173 mm, found by
// breaking a long plain text.
int PlainLineLength(platform::TextMeasurer& measurer) {
    const QString broken = KinsokuBreak(Kanji(200), kFont, 10, 12, 173, measurer);
    return static_cast<int>(broken.indexOf(kBreakMark));
}

TEST(KinsokuBreakTest, PlainKanjiFillTheLineToTheLimitLessTheAverageWidth) {
    platform::TextMeasurer measurer(kScreenDpi);
    const int n = PlainLineLength(measurer);
    ASSERT_GT(n, 30);
    // The line is wider than the limit by its last character, and without
    // it fits: the limit is the room less one average character.
    measurer.SetFont(kFont, 10);
    const double charMm = measurer.CharWidth(K[0]) / kScreenPxPerMm;
    const double limitMm = 161 - charMm;
    EXPECT_GT(n * charMm, limitMm - 0.3);
    EXPECT_LE((n - 1) * charMm, limitMm + 0.3);
    // Every line of the rest is as long.
    const QStringList lines =
        KinsokuBreak(Kanji(200), kFont, 10, 12, 173, measurer).split(kBreakMark);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), n) << i;
}

TEST(KinsokuBreakTest, ForbiddenCharactersMoveTheBreakByOneAtMost) {
    platform::TextMeasurer measurer(kScreenDpi);
    const int n = PlainLineLength(measurer);
    const QString tail = Kanji(10);
    const struct {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"。 after a full line stays at its end", Kanji(n) + "。" + tail,
         Kanji(n) + "。" + kMark + tail},
        {"、 after a full line stays at its end", Kanji(n) + "、" + tail,
         Kanji(n) + "、" + kMark + tail},
        {"） and 」 likewise", Kanji(n) + "」" + tail, Kanji(n) + "」" + kMark + tail},
        {"half-width closing too", Kanji(n) + ")" + tail, Kanji(n) + ")" + kMark + tail},
        {"「 at a line end moves to the next line", Kanji(n - 1) + "「" + tail,
         Kanji(n - 1) + kMark + "「" + tail},
        {"（ likewise", Kanji(n - 1) + "（" + tail, Kanji(n - 1) + kMark + "（" + tail},
        {"of 。」 only the 。 stays", Kanji(n) + "。」" + tail,
         Kanji(n) + "。" + kMark + "」" + tail},
        {"a bracket at the end moved, then 。 kept", Kanji(n - 1) + "「。" + tail,
         Kanji(n - 1) + kMark + "「。" + tail},
        {"a mid-line 。 changes nothing", Kanji(5) + "。" + Kanji(n - 6) + tail,
         Kanji(5) + "。" + Kanji(n - 6) + kMark + tail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KinsokuBreak(c.text, kFont, 10, 12, 173, measurer), c.expected) << c.what;
}

TEST(KinsokuBreakTest, TextsWithoutABreak) {
    platform::TextMeasurer measurer(kScreenDpi);
    const int n = PlainLineLength(measurer);
    const QString label = QStringLiteral("(4-12)") + kLabelMark;
    const struct {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"a short text", Kanji(10), Kanji(10)},
        {"blanks at both ends go, a full-width space stays", " \t" + Kanji(3) + "　 \r\n",
         Kanji(3) + "　"},
        {"only blanks", "  \t ", ""},
        // With its label the line would cross the limit; the label is not
        // measured.
        {"a full line after the label", label + Kanji(n), label + Kanji(n)},
        // The last character crosses the limit: nothing is left for a line.
        {"crossing at the last character", Kanji(n), Kanji(n)},
        {"。 after the last crossing", Kanji(n) + "。", Kanji(n) + "。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KinsokuBreak(c.text, kFont, 10, 12, 173, measurer), c.expected) << c.what;
    // And the label's own characters count for the average only.
    const QString broken = KinsokuBreak(label + Kanji(n + 5), kFont, 10, 12, 173, measurer);
    EXPECT_EQ(broken, label + Kanji(n) + kMark + Kanji(5));
}

TEST(KinsokuBreakTest, AverageWidthCorrectionOfTheLimit) {
    platform::TextMeasurer measurer(kScreenDpi);
    measurer.SetFont(kFont, 10);
    const double charMm = measurer.CharWidth(K[0]) / kScreenPxPerMm;
    // The count of kanji that first crosses 161 mm.
    const double crossing = std::ceil(161 / charMm);
    const struct {
        const char* what;
        QString text;
        double left, right;
        double expected;
    } cases[] = {
        // At most two characters, or crossing within the first three: 8 mm.
        {"two characters", Kanji(2), 12, 173, 161 - 8.0},
        {"crossing at the third character", Kanji(10), 0, 2.5 * charMm, 2.5 * charMm - 8.0},
        // The first characters that cross the room, divided by one less.
        {"a long text", Kanji(200), 12, 173, 161 - crossing * charMm / (crossing - 1)},
        {"a fitting text: its width by its length", Kanji(20), 12, 173, 161 - charMm},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(
            print::tsukikage::KinsokuLineLimitMm(c.text, kFont, 10, c.left, c.right, measurer),
            c.expected, 0.01)
            << c.what;
    // With 8 mm off a room of 2.5 characters, every character crosses the
    // limit: a line each.
    EXPECT_EQ(KinsokuBreak(Kanji(3), kFont, 10, 0, 2.5 * charMm, measurer),
              K + kMark + K + kMark + K);
}

TEST(KinsokuBreakTest, AnOpeningBracketWiderThanTheRoomDoesNotLoop) {
    platform::TextMeasurer measurer(kScreenDpi);
    // Every character crosses a room of 1 mm; the bracket keeps a line of
    // its own instead of being moved on for ever.
    EXPECT_EQ(KinsokuBreak("「「漢", kFont, 10, 0, 1, measurer),
              "「" + kMark + "「" + kMark + "漢");
}

TEST(KinsokuBreakTest, ALongNoteBreaksIntoLinesThatKeepEveryCharacter) {
    platform::TextMeasurer measurer(kScreenDpi);
    const QString text = QStringLiteral("(1-1)") + kLabelMark +
                         Repeat(QStringLiteral("右上肢に麻痺があり、「杖」を使用している。"), 100);
    const QString broken = KinsokuBreak(text, kFont, 10, 12, 173, measurer);
    QString joined = broken;
    joined.remove(kBreakMark);
    EXPECT_EQ(joined, text);
    // No two forbidden characters of one kind stand together here, so no
    // line begins with closing punctuation or ends with a bracket.
    const QStringList lines = broken.split(kBreakMark);
    EXPECT_GT(lines.size(), 30);
    for (const QString& line : lines) {
        ASSERT_FALSE(line.isEmpty());
        EXPECT_FALSE(print::tsukikage::ForbiddenAtLineStart(line.front())) << line.toStdString();
        EXPECT_FALSE(print::tsukikage::ForbiddenAtLineEnd(line.back())) << line.toStdString();
    }
}

// κ and τ typed in a note are text: no break there, no label there. The
// label mark, which the layout puts after the item label, is as wide as τ
// where the line limit takes the label's width into its average, so that
// lines break where they always have.
TEST(KinsokuBreakTest, TypedMarkCharactersAreTextAndTheLabelMarkIsAsWideAsItsGlyph) {
    platform::TextMeasurer measurer(kScreenDpi);
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    const QString note = QStringLiteral("(1-1)") + kLabelMark + QStringLiteral("κとτの`12");
    EXPECT_EQ(KinsokuBreak(note, gothic, 10, 12, 173, measurer), note);

    const QString text = QStringLiteral("短い。") + Kanji(100);
    for (const QString& label : {QStringLiteral("(1-1)"), QStringLiteral("(4-12)")}) {
        EXPECT_DOUBLE_EQ(print::tsukikage::KinsokuLineLimitMm(label + kLabelMark + text, gothic, 10,
                                                              12, 173, measurer),
                         print::tsukikage::KinsokuLineLimitMm(label + QChar(0x03C4) + text, gothic,
                                                              10, 12, 173, measurer))
            << label.toStdString();
    }
}

} // namespace
} // namespace tokki::test::tsukikage
