// The box text engine of forms 0404, 0408 and 星見市, every case over every
// variant, with the real IPA fonts at the screen's 96 pixels per inch.

#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "testing/recordingcanvas.h"
#include "testing/recordingmessages.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace tokki::print {
namespace {

constexpr double kPxPerMm = 96 / 25.4;
// "ＭＳ ゴシック" at 12 points: every full-width character is 16 pixels wide.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
constexpr double kWide = 16 / kPxPerMm; // 4.2333 mm

// As strings the marks can be joined with + and given to remove and startsWith.
const QString kLabel(kLabelMark);
const QString kBreak(kBreakMark);

QString Wide(int n) {
    return QString(n, QChar(u'あ'));
}

// Left is 10, not 0, so code that took Right for the width would break lines too late: with an
// inner width of 42.83 mm it would see 52.83.
RBoxAry Box(double innerWidth, double tabLength = 0, int size = 12, const QString& font = kGothic) {
    RBoxAry box;
    box.Left = 10;
    box.Right = 10 + innerWidth;
    box.TabLength = tabLength;
    box.FontName = font;
    box.FontSize = size;
    return box;
}

// Makes engines in two ways of measuring. Make gives the one that adds up character widths;
// MakePrefix gives one that measures every prefix of a line anew and serves as the yardstick for
// the first.
struct Engines {
    platform::TextMeasurer measurer{96};
    platform::PrefixMeasurer prefixMeasurer{96};
    BoxEngine Make(const EngineVariant& variant) { return BoxEngine(variant, measurer, kPxPerMm); }
    BoxEngine MakePrefix(const EngineVariant& variant) {
        BoxEngine engine(variant, prefixMeasurer, kPxPerMm);
        engine.MeasureEveryPrefix(true);
        return engine;
    }
};

// The box is taken by value, so one box can be laid out by several variants without lines of one
// run reaching the next. AddBoxText needs no UseFont before it; tests that go on to WidthMm or
// MeasureLine call UseFont first.
QStringList Lay(const EngineVariant& variant, const QString& text, RBoxAry box) {
    Engines engines;
    BoxEngine engine = engines.Make(variant);
    engine.AddBoxText(box, text);
    return box.LineData;
}

// The lines each variant gives for one text; the width is ten full-width
// characters and a little, so the eleventh does not fit.
struct LayoutCase {
    const char* name;
    QString text;
    // In mm; 0 means there is no label column.
    double tabLength;
    // 0404 starts no further line with a label mark. It keeps an empty line between two break
    // marks, drops a break mark at the end, leaves blanks and a typed [改行] as they are, and gives
    // no line for an empty text.
    QStringList lines0404;
    // 0408 starts every further line with a label mark, so a break mark at the end still yields a
    // line holding just that mark. It trims the ends, treats a typed [改行] as a break, and gives
    // one empty line for an empty text.
    QStringList lines0408;
    // Here the label column decides. Without one, a break mark adds no label mark, and two in a
    // row count as one; with one, the result is that of 0408. A line broken for lack of room gets
    // the label mark even without a column.
    QStringList linesHoshimi;
};

class BoxEngineLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(BoxEngineLayout, GivesTheLinesOfEachVariant) {
    const LayoutCase& c = GetParam();
    // The width is 42.83 mm: ten characters take 42.33 mm and an eleventh would need 46.57 mm.
    const RBoxAry box = Box(10 * kWide + 0.5, c.tabLength);
    EXPECT_EQ(Lay(kEngine0404, c.text, box), c.lines0404) << "0404";
    EXPECT_EQ(Lay(kEngine0408, c.text, box), c.lines0408) << "0408";
    EXPECT_EQ(Lay(kEngineHoshimi, c.text, box), c.linesHoshimi) << "星見市";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxEngineLayout,
    testing::Values(LayoutCase{"fits", Wide(5), 0, {Wide(5)}, {Wide(5)}, {Wide(5)}},
                    LayoutCase{"exactly ten fit", Wide(10), 0, {Wide(10)}, {Wide(10)}, {Wide(10)}},
                    LayoutCase{"break after the last that fits",
                               Wide(15),
                               0,
                               {Wide(10), Wide(5)},
                               {Wide(10), kLabel + Wide(5)},
                               {Wide(10), kLabel + Wide(5)}},
                    LayoutCase{"break mark",
                               Wide(2) + kBreak + Wide(2),
                               0,
                               {Wide(2), Wide(2)},
                               {Wide(2), kLabel + Wide(2)},
                               {Wide(2), Wide(2)}},
                    LayoutCase{"break mark with a label column",
                               Wide(2) + kBreak + Wide(2),
                               5,
                               {Wide(2), Wide(2)},
                               {Wide(2), kLabel + Wide(2)},
                               {Wide(2), kLabel + Wide(2)}},
                    LayoutCase{"two break marks in a row",
                               Wide(2) + kBreak + kBreak + Wide(2),
                               0,
                               {Wide(2), QString(), Wide(2)},
                               {Wide(2), kLabel, kLabel + Wide(2)},
                               {Wide(2), Wide(2)}},
                    LayoutCase{"two break marks with a label column",
                               Wide(2) + kBreak + kBreak + Wide(2),
                               5,
                               {Wide(2), QString(), Wide(2)},
                               {Wide(2), kLabel, kLabel + Wide(2)},
                               {Wide(2), kLabel, kLabel + Wide(2)}},
                    LayoutCase{"a break mark at the end",
                               Wide(2) + kBreak,
                               0,
                               {Wide(2)},
                               {Wide(2), kLabel},
                               {Wide(2)}},
                    LayoutCase{"typed line breaks and blanks at the ends",
                               QStringLiteral(" あい[改行]うえ\r\n"),
                               0,
                               {QStringLiteral(" あい[改行]うえ\r\n")},
                               {QStringLiteral("あい"), kLabel + QStringLiteral("うえ")},
                               {QStringLiteral("あい"), QStringLiteral("うえ")}},
                    LayoutCase{"an empty text", QString(), 0, {}, {QString()}, {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
        // Test names may hold only letters, digits and underscores. Only spaces are replaced here,
        // so a new case name must avoid other punctuation and still be unique.
        QString name = QString::fromUtf8(info.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

// Each mark is as wide as the glyph it is measured as, summed and measured
// as a string, so lines break and characters stand where they always have;
// the glyphs themselves, typed in a text, are plain characters.
TEST(BoxEngine, MarksAreAsWideAsTheirGlyphsAndTheGlyphsAreText) {
    // Every mark is tried in every variant and in a fixed and a proportional font, where a width
    // that only happened to match in one would show up in the other.
    struct MarkCase {
        QChar mark;
        QChar glyph;
    };
    const MarkCase cases[] = {
        {kLabelMark, QChar(0x03C4)}, {kBreakMark, QChar(0x03BA)}, {kItemMark, QChar(0x0060)}};
    Engines engines;
    for (const EngineVariant* variant : {&kEngine0404, &kEngine0408, &kEngineHoshimi}) {
        for (const MarkCase& c : cases) {
            for (const QString& font : {kGothic, QStringLiteral("ＭＳ Ｐ明朝")}) {
                const std::string where = std::string(variant->name) + ", U+" +
                                          QString::number(c.mark.unicode(), 16).toStdString() +
                                          ", " + font.toStdString();
                const RBoxAry box = Box(100, 0, 11, font);
                BoxEngine engine = engines.Make(*variant);
                BoxEngine prefix = engines.MakePrefix(*variant);
                engine.UseFont(box);
                prefix.UseFont(box);
                // The two strings differ only in the middle character, so any difference in width
                // or position comes from the mark.
                const QString withGlyph = QStringLiteral("あ") + c.glyph + QStringLiteral("い");
                const QString withMark = QStringLiteral("あ") + c.mark + QStringLiteral("い");
                const double glyphWidth = engine.WidthMm(withGlyph);
                EXPECT_DOUBLE_EQ(engine.WidthMm(withMark), glyphWidth) << where;
                // The label column where the label mark's right edge falls
                // when measured as its glyph: nothing moves.
                const double tab = engine.WidthMm(withGlyph.left(2));
                // Both ways of measuring must agree, or a line would change with the engine that
                // laid it out.
                for (BoxEngine* e : {&engine, &prefix}) {
                    const MeasuredLine m = e->MeasureLine(withMark, tab, 100, false);
                    ASSERT_EQ(m.size(), 3) << where;
                    const MeasuredLine g = e->MeasureLine(withGlyph, tab, 100, false);
                    // Three characters have four edges: natural[0] is the left of the first and
                    // natural[3] the right end of the line, hence the <=.
                    for (int k = 0; k <= 3; ++k)
                        EXPECT_NEAR(m.natural[k], g.natural[k], 1e-9) << where << ", " << k;
                    EXPECT_NEAR(m.natural[3], glyphWidth, 1e-9) << where;
                }
            }
            // Typed, the glyph is text: it neither breaks nor moves a line.
            const QString typed = QStringLiteral("前") + c.glyph + QStringLiteral("後");
            // Three characters fit easily into 100 mm, so a second line could only come from
            // taking the glyph for a mark.
            EXPECT_EQ(Lay(*variant, typed, Box(100, 20)), QStringList{typed}) << variant->name;
        }
    }
}

TEST(BoxEngine, ItemMarkOf0404TakesNoRoom) {
    // The item mark, "01" and ten full-width characters fill one line of ten.
    const QString text = kItemMark + QStringLiteral("01") + Wide(12);
    // The two half-width digits are as wide as one full-width character, so digits and ten
    // characters need 46.57 mm in a box of 42.83 mm. That they still share a line shows that 0404
    // leaves the item number out of the sum.
    const QStringList lines = Lay(kEngine0404, text, Box(10 * kWide + 0.5));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], kItemMark + QStringLiteral("01") + Wide(10));
    EXPECT_EQ(lines[1], Wide(2));
    // Without the item mark's allowance the other forms fit fewer.
    EXPECT_LT(Lay(kEngine0408, text, Box(10 * kWide + 0.5))[0].size(), lines[0].size());
}

TEST(BoxEngine, EmptyLinesOf0404Beep) {
    // The sink is not passed to Lay; it has to exist before the layout runs in order to catch the
    // beep. Two break marks enclose one empty line, hence one beep.
    platform::RecordingMessageSink messages;
    Lay(kEngine0404, Wide(1) + kBreak + kBreak + Wide(1), Box(50));
    EXPECT_EQ(messages.beeps, 1);
}

// Covers the two variants that use the label mark on further lines. Layout comes first, then the
// same lines are measured, so the room assumed when breaking and the place used when drawing are
// checked together.
TEST(BoxEngine, LabelColumnKeepsTheTextWithinWidthLessTab) {
    Engines engines;
    for (const EngineVariant* variant : {&kEngine0408, &kEngineHoshimi}) {
        const double tab = 12;
        RBoxAry box = Box(10 * kWide + 0.5, tab);
        // The label and its mark take the column of 12 mm whatever their own width is.
        const QString label = QStringLiteral("4-12") + kLabel;
        BoxEngine engine = engines.Make(*variant);
        engine.AddBoxText(box, label + Wide(25));
        ASSERT_GE(box.LineData.size(), 2) << variant->name;
        // The room after the label column is W − T: 7 characters of 4.23 mm
        // in 30.83 mm, the eighth does not fit.
        EXPECT_EQ(box.LineData[0], label + Wide(7)) << variant->name;
        for (int i = 1; i < box.LineData.size(); ++i)
            EXPECT_TRUE(box.LineData[i].startsWith(kLabel)) << variant->name;
        // Drawn, the text after the mark starts at the label column, on the
        // first line and on every further one.
        engine.UseFont(box);
        for (const QString& line : box.LineData) {
            const MeasuredLine m = engine.MeasureLine(line, tab, box.AvailableWidth(), false);
            // The index of the first character after the mark: 5 on the first line, after "4-12"
            // and the mark, and 1 on the others. It can be used on natural because no character
            // here takes two UTF-16 units.
            const int mark = static_cast<int>(line.lastIndexOf(kLabel)) + 1;
            EXPECT_NEAR(m.natural[mark], tab, 1e-9) << variant->name;
        }
    }
}

// The spreading rule: a line is spread when the gap at its end is at most
// one and a half times its last character, on both sides of that edge.
struct SpreadCase {
    // The gap in full-width characters; a negative one means that the line is wider than its box.
    double gapInCharacters;
    // When set, the line is spread whatever the gap: 4 characters are spread with it and left
    // alone without it.
    bool kintou;
    bool spread;
};

class BoxEngineSpread : public testing::TestWithParam<SpreadCase> {};

TEST_P(BoxEngineSpread, FollowsTheGapAtTheEnd) {
    const SpreadCase& c = GetParam();
    Engines engines;
    for (const EngineVariant* variant : {&kEngine0404, &kEngine0408, &kEngineHoshimi}) {
        BoxEngine engine = engines.Make(*variant);
        // A gap of 1.49 gives a width of 4.49 characters, or 19.01 mm. A gap of -0.5 gives 2.5
        // characters, or 10.58 mm, for a line of 12.7 mm.
        const double width = 3 * kWide + c.gapInCharacters * kWide;
        engine.UseFont(Box(width));
        const MeasuredLine m = engine.MeasureLine(Wide(3), 0, width, c.kintou);
        EXPECT_EQ(m.isSpread, c.spread) << variant->name << " gap " << c.gapInCharacters;
        // natural keeps the positions before spreading, whether or not the line is spread; LeftOf
        // gives the final ones. A spread line ends exactly at the width, which for a negative gap
        // means it is squeezed.
        EXPECT_NEAR(m.natural[3], 3 * kWide, 1e-9);
        if (c.spread)
            EXPECT_NEAR(m.LeftOf(3), width, 1e-9);
        else
            EXPECT_NEAR(m.LeftOf(3), 3 * kWide, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxEngineSpread,
    testing::Values(SpreadCase{1.49, false, true}, SpreadCase{1.4999, false, true},
                    SpreadCase{1.5001, false, false}, SpreadCase{1.51, false, false},
                    SpreadCase{4, false, false}, SpreadCase{4, true, true},
                    SpreadCase{0, false, true}, SpreadCase{-0.5, false, true}));

// Characters this narrow reach the limit on the count before they fill 147 mm. The first line must
// hold exactly kMaxLineCharacters, and none may hold more.
TEST(BoxEngine, ManyHalfWidthCharactersAtSixPointsBreakAtTheLineLimit) {
    Engines engines;
    const QString text(300, QChar(u'i'));
    for (const EngineVariant* variant : {&kEngine0404, &kEngine0408, &kEngineHoshimi}) {
        RBoxAry box = Box(147, 0, 6, QStringLiteral("ＭＳ Ｐゴシック"));
        BoxEngine engine = engines.Make(*variant);
        engine.AddBoxText(box, text);
        QString joined;
        for (const QString& line : box.LineData) {
            // The label mark at the start of a line counts towards the limit, since it is part of
            // the line's text.
            EXPECT_LE(line.size(), kMaxLineCharacters) << variant->name;
            QString rest = line;
            // The label marks are added by the layout. With them taken out, the joined lines must
            // equal the input, so a character lost or doubled at a break is noticed.
            rest.remove(kLabel);
            joined += rest;
        }
        EXPECT_EQ(joined, text) << variant->name;
        EXPECT_EQ(box.LineData[0].size(), kMaxLineCharacters) << variant->name;
    }
}

// A character of 4.23 mm meets a box of 2 mm with a label column of 1 mm. Each line must still
// take one character, or the layout would never reach the end of the text.
TEST(BoxEngine, CharacterWiderThanTheBoxStillMakesProgress) {
    for (const EngineVariant* variant : {&kEngine0404, &kEngine0408, &kEngineHoshimi}) {
        const QStringList lines = Lay(*variant, Wide(3), Box(2, 1));
        ASSERT_EQ(lines.size(), 3) << variant->name;
        for (const QString& line : lines) {
            QString rest = line;
            rest.remove(kLabel);
            EXPECT_EQ(rest, Wide(1)) << variant->name;
        }
    }
}

// U+20BB7 is stored as the two units D842 and DFB7. Code that breaks lines by counting units could
// put one at the end of a line and the other at the start of the next.
TEST(BoxEngine, SurrogatePairIsOneCharacterAtABreak) {
    const QString pair = QString::fromUcs4(U"\U00020BB7"); // 𠮷
    Engines engines;
    for (const EngineVariant* variant : {&kEngine0404, &kEngine0408, &kEngineHoshimi}) {
        // Nine characters and the pair: the pair is the tenth, or the break
        // falls before it; never between its halves.
        const QString text = Wide(9) + pair + Wide(3);
        RBoxAry box = Box(10 * kWide + 0.5);
        BoxEngine engine = engines.Make(*variant);
        engine.AddBoxText(box, text);
        QString joined;
        for (const QString& line : box.LineData) {
            // back and front need a line that is not empty.
            ASSERT_FALSE(line.isEmpty());
            EXPECT_FALSE(line.back().isHighSurrogate()) << variant->name;
            EXPECT_FALSE(line.front().isLowSurrogate()) << variant->name;
            QString rest = line;
            rest.remove(kLabel);
            joined += rest;
        }
        EXPECT_EQ(joined, text);
        engine.UseFont(box);
        const MeasuredLine m = engine.MeasureLine(box.LineData[0], 0, box.AvailableWidth(), false);
        // A length of 1 would also be true of a lone half, so the check in the loop cannot tell on
        // its own that the pair stayed together. This flag records that it was met as one
        // character.
        bool pairWhole = false;
        for (int k = 0; k < m.size(); ++k) {
            const QStringView c = m.Character(k);
            EXPECT_TRUE(c.size() == 1 || c == pair);
            pairWhole = pairWhole || c == pair;
        }
        // The tenth place may or may not have room for the pair, so finding it at the start of the
        // second line is accepted too.
        EXPECT_TRUE(pairWhole || box.LineData[1].contains(pair));
    }
}

TEST(BoxEngine, DrawsEachCharacterWholeAtItsPlace) {
    Engines engines;
    BoxEngine engine = engines.Make(kEngine0408);
    const QString pair = QString::fromUcs4(U"\U00020BB7");
    const QString line = QStringLiteral("1-1") + kLabel + QStringLiteral("あ") + pair;
    engine.UseFont(Box(100, 12));
    const MeasuredLine m = engine.MeasureLine(line, 12, 100, false);
    // The line was measured at 96 pixels per inch but is drawn at 600. Positions are kept in mm,
    // so only the conversion passed in has to know the device: the column of 12 mm, taken alone,
    // becomes 283 pixels.
    platform::RecordingCanvas canvas(600);
    const double printerPxPerMm = 600 / 25.4;
    DrawMeasuredLine(
        canvas, m, 20, [&](double mm) { return qRound(mm * printerPxPerMm); }, 100);
    QStringList drawn;
    for (const auto& call : canvas.calls)
        drawn.append(call.text);
    // The label mark places the text but is not drawn, so it is missing here. The calls are joined
    // because how many characters go into one call is left open; only their order and completeness
    // count.
    EXPECT_EQ(drawn.join(QString()), QStringLiteral("1-1あ") + pair);
    ASSERT_FALSE(canvas.calls.empty());
}

// Adding the widths of characters gives the same lines and positions as
// measuring every prefix anew, on a long text of every kind of character.
TEST(BoxEngine, CharacterSumsMatchPrefixMeasuring) {
    const QString pair = QString::fromUcs4(U"\U00020BB7");
    QString text;
    // Twelve repeats make the text run over many lines, so a small error in the sums would have
    // many chances to move a break.
    for (int i = 0; i < 12; ++i)
        text +=
            QStringLiteral("歩行は自立しているが、ﾌﾗﾂｷあり。Walking 12m, ｱｲｳ「杖」使用（屋外）") +
            pair + QStringLiteral("…ー〜");
    text += kBreak + QStringLiteral("続き");
    Engines engines;
    for (const EngineVariant* variant : {&kEngine0404, &kEngine0408, &kEngineHoshimi}) {
        for (const char* font : {"ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
            RBoxAry fast = Box(147, 12, 11, QString::fromUtf8(font));
            RBoxAry slow = fast;
            BoxEngine a = engines.Make(*variant);
            BoxEngine b = engines.MakePrefix(*variant);
            const QString note = QStringLiteral("2-4") + kLabel + text;
            a.AddBoxText(fast, note);
            b.AddBoxText(slow, note);
            // Asserted because the loop below measures the lines of one box with both engines,
            // which says something only if both boxes hold the same lines.
            ASSERT_EQ(fast.LineData, slow.LineData) << variant->name << " " << font;
            a.UseFont(fast);
            // Each engine holds its own font setting, so both have to be set.
            b.UseFont(slow);
            for (const QString& line : fast.LineData) {
                const MeasuredLine x = a.MeasureLine(line, 12, 147, false);
                const MeasuredLine y = b.MeasureLine(line, 12, 147, false);
                ASSERT_EQ(x.size(), y.size());
                EXPECT_EQ(x.isSpread, y.isSpread);
                // The end of the line is compared as well, hence the <=. The tolerance of 0.01 mm
                // is about a twenty-sixth of a screen pixel, which is 0.26 mm.
                for (int k = 0; k <= x.size(); ++k)
                    EXPECT_NEAR(x.LeftOf(k), y.LeftOf(k), 0.01) << variant->name << " " << font;
            }
        }
    }
}

} // namespace
} // namespace tokki::print
