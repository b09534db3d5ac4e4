// The notes box engine with the real IPA fonts, measured as the preview
// measures (96 pixels per inch under the offscreen platform).
#include "platform/textmeasurer.h"
#include "print/common/printdata.h"
#include "print/standard/noteslayout.h"
#include "print/standard/standardsheet.h"
#include "testing/recordingcanvas.h"

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using print::kLabelMark;

// Measurer widths are in pixels and box lengths in millimetres. At 96 pixels per inch one
// millimetre is about 3.78 pixels, so dividing a width by kPxPerMm makes the two comparable.
constexpr double kDpi = 96;
constexpr double kPxPerMm = kDpi / 25.4;

// Holds a sheet's notes box together with the measurer it is laid out with. The constructor sets
// the font first, because the hanging indent (TabLength) is derived from it. A test that changes
// the font afterwards would have to set the indent and the measurer's font again.
struct Engine {
    explicit Engine(int fontSize = 10, const QString& font = QStringLiteral("ＭＳ Ｐ明朝"))
        : layout(measurer, kPxPerMm) {
        box().FontSize = fontSize;
        box().FontName = font;
        print::standard::SetHangingIndent(box(), measurer, kPxPerMm);
        // TextWidthMm and Fitting measure with whatever font the measurer holds, so it is set here
        // to the box's own font.
        measurer.SetFont(font, fontSize);
    }
    print::RBoxAry& box() { return layout.NotesBox(); }
    double T() { return box().TabLength; }
    double W() { return box().AvailableWidth(); }
    // The natural width at which a line is full: 92 percent of the text column to the right of the
    // label. With a 173 mm box and, say, a 15 mm label column this is 158 × 0.92 = 145.36 mm. The
    // remaining 8 percent is taken up when the characters are spread to the right edge.
    double Limit() { return (W() - T()) * 0.92; }
    double TextWidthMm(const QString& text) { return measurer.Width(text) / kPxPerMm; }
    // How many of the character fit within the limit.
    int Fitting(QChar c) {
        // Tries one character more until the string passes the limit, so n characters fit and n +
        // 1 do not. The result is 0 if even one is too wide. The character must have a width above
        // zero, or the loop would not end.
        int n = 0;
        while (TextWidthMm(QString(n + 1, c)) <= Limit())
            ++n;
        return n;
    }
    QStringList Lines(const QString& note) {
        // Starts from an empty list, so the result holds the lines of this note alone and one
        // engine can serve several notes in a test. The list is returned by value, so a later call
        // leaves earlier results as they were.
        box().LineData.clear();
        print::standard::AddNote(box(), note, measurer, kPxPerMm);
        return box().LineData;
    }

    // Must stay declared before layout: members are constructed in this order, and layout's
    // constructor is given the measurer.
    platform::TextMeasurer measurer{kDpi};
    print::standard::StandardSheet layout;
};

// The text after the label mark, which is empty for a label alone. A line without the mark comes
// back whole, since indexOf then gives -1 and mid starts at 0.
QString TextOf(const QString& line) {
    return line.mid(line.indexOf(kLabelMark) + 1);
}

TEST(NotesEngineTest, ShortNoteIsOneLineSpreadByAtMostTwelvePercent) {
    Engine e;
    EXPECT_EQ(e.box().AvailableWidth(), 173);
    // The label column is exactly as wide as this sample text in the box's font, so it grows with
    // the font size.
    EXPECT_NEAR(e.T(), e.TextWidthMm("(8-88)i"), 1e-9);
    const QString note = QStringLiteral("(1-1)") + kLabelMark + "右上肢に麻痺がある。";
    const QStringList lines = e.Lines(note);
    ASSERT_EQ(lines, QStringList{note});

    print::standard::PlacedLine placed;
    print::standard::PlaceCharacters(lines[0], e.T(), e.W(), e.measurer, kPxPerMm, placed);
    EXPECT_EQ(placed.LineChars, QStringLiteral("(1-1)右上肢に麻痺がある。"));
    // placed and natural are indexed up to L inclusive: entry i is where character i starts, and
    // entry L is where the last one ends. The label "(1-1)" takes entries 0 to 4, so the text
    // starts at entry 5.
    const qsizetype L = placed.LineChars.size();
    // The label keeps its natural places from 0, the text starts at T.
    EXPECT_NEAR(placed.placed[0], 0, 1e-9);
    EXPECT_NEAR(placed.placed[5], e.T(), 1e-9);
    // Only the text is spread, so the label column is taken off first. A text of 40 mm would end
    // 44.8 mm after T.
    const double natural = placed.natural[L] - e.T();
    EXPECT_NEAR(placed.placed[L] - e.T(), natural * 1.12, 1e-9);
}

TEST(NotesEngineTest, LongNoteBreaksWhereTheNextCharacterWouldPassTheLimit) {
    Engine e;
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("日常生活では左手を主に使用しabc、ＡＢＣ123の");
    const QStringList lines = e.Lines(QStringLiteral("(4-12)") + kLabelMark + text);
    ASSERT_GT(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("(4-12)") + kLabelMark));
    QString joined;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = TextOf(lines[i]);
        joined += t;
        if (i > 0) {
            EXPECT_TRUE(lines[i].startsWith(kLabelMark)) << i;
        }
        // The last line is exempt from these checks: it has no following line to compare with, and
        // it need not reach the right edge.
        if (i + 1 < lines.size()) {
            EXPECT_LE(e.TextWidthMm(t), e.Limit()) << i;
            const QChar next = TextOf(lines[i + 1])[0];
            // Together with the check before it, this pins the break to one place: the line fits,
            // and one more character would not. It relies on no break falling at 、, which may stay
            // on a line past the limit, so a change of text or font can upset it.
            EXPECT_GT(e.TextWidthMm(t + next), e.Limit()) << i;
            // A full line ends exactly at the right edge of the box.
            print::standard::PlacedLine placed;
            print::standard::PlaceCharacters(lines[i], e.T(), e.W(), e.measurer, kPxPerMm, placed);
            EXPECT_NEAR(placed.placed.back(), e.W(), 1e-9) << i;
        }
    }
    // No character is lost, doubled or moved by the breaking.
    EXPECT_EQ(joined, text);
    // Continuation lines are drawn from the label column.
    print::standard::PlacedLine placed;
    print::standard::PlaceCharacters(lines[1], e.T(), e.W(), e.measurer, kPxPerMm, placed);
    EXPECT_NEAR(placed.placed[0], e.T(), 1e-9);
}

TEST(NotesEngineTest, ForbiddenLineStartsStayOnTheLineTheyPass) {
    Engine e;
    const int n = e.Fitting(QChar(0x3042)); // あ
    const QString fill(n, QChar(0x3042));
    const QString label = QStringLiteral("(2-1)") + kLabelMark;
    for (const QString c : {"。", "、", "」", "）", ")", ".", ","}) {
        // Three characters follow the mark, so the rule for a single last character, tested below,
        // cannot be what keeps it on the first line.
        const QStringList lines = e.Lines(label + fill + c + "いいい");
        ASSERT_EQ(lines.size(), 2) << c.toStdString();
        EXPECT_EQ(lines[0], label + fill + c) << c.toStdString();
        EXPECT_EQ(lines[1], kLabelMark + QStringLiteral("いいい"));
    }
    // Any other character begins the next line.
    EXPECT_EQ(e.Lines(label + fill + "い。い"),
              (QStringList{label + fill, kLabelMark + QStringLiteral("い。い")}));
    // Only the very last character passes: it stays.
    EXPECT_EQ(e.Lines(label + fill + "い"), QStringList{label + fill + "い"});
}

TEST(NotesEngineTest, BreakMarkersGoAndBlanksAreStripped) {
    Engine e;
    EXPECT_EQ(e.Lines(QStringLiteral("  (1-1)") + kLabelMark + "前の文[改行]後の文  "),
              QStringList{QStringLiteral("(1-1)") + kLabelMark + "前の文後の文"});
    // A note without text still gives one line, so its label is printed.
    EXPECT_EQ(e.Lines(QStringLiteral("(1-1)") + kLabelMark),
              QStringList{QStringLiteral("(1-1)") + kLabelMark});
}

TEST(NotesEngineTest, ALargerFontGivesAWiderLabelColumnAndMoreLines) {
    const QString note = QStringLiteral("(3-1)") + kLabelMark + QString(300, QChar(0x6F22));
    Engine small(10);
    Engine large(14);
    EXPECT_GT(large.T(), small.T());
    EXPECT_GT(large.Lines(note).size(), small.Lines(note).size());
}

TEST(NotesEngineTest, ExtremeFontSizesStillEndAndKeepEveryCharacter) {
    // Each character wider than the limit: one character a line.
    Engine huge(500);
    // A full-width character at 500 points is about 176 mm wide (500 / 72 × 25.4), more than the
    // whole 173 mm box. Each line must still take at least one character, or the breaking would
    // never advance. The closing 。 stays with 字 because it may not begin a line.
    const QStringList lines = huge.Lines(QStringLiteral("(1-1)") + kLabelMark + "漢字。");
    EXPECT_EQ(lines, (QStringList{QStringLiteral("(1-1)") + kLabelMark + "漢",
                                  kLabelMark + QStringLiteral("字。")}));

    // More than 127 characters on one line are laid out and drawn whole.
    Engine tiny(2);
    const QString text(400, QLatin1Char('i'));
    const QStringList tinyLines = tiny.Lines(QStringLiteral("(1-1)") + kLabelMark + text);
    ASSERT_GT(TextOf(tinyLines[0]).size(), 127);
    platform::RecordingCanvas canvas(kDpi);
    print::standard::PlacedLine scratch;
    print::standard::DrawLaidOutLine(tiny.box(), tinyLines[0], 34, canvas, {kPxPerMm, kPxPerMm},
                                     tiny.measurer, kPxPerMm, scratch);
    // One text is drawn for each character. The label mark is the one character of the line that
    // is not drawn, hence the minus one.
    EXPECT_EQ(canvas.Texts().size(), tinyLines[0].size() - 1);
}

// 𠮷 is outside the basic plane: a surrogate pair of two UTF-16 units that
// is one character when measured, broken and drawn.
TEST(NotesEngineTest, SurrogatePairIsOneCharacterAtEveryBreakAndWhenDrawn) {
    const QString pair = QString::fromUcs4(U"\U00020BB7");
    ASSERT_EQ(pair.size(), 2);
    Engine e;
    ASSERT_GT(e.TextWidthMm(pair), 0);
    const QChar a(0x3042); // あ
    const int n = e.Fitting(a);
    const QString label = QStringLiteral("(1-1)") + kLabelMark;
    // The pair just before, at and just after the place where the line
    // breaks, and with a closing mark after it.
    for (int m = n - 2; m <= n + 1; ++m) {
        for (const QString& after : {QString(), QStringLiteral("。")}) {
            // The 30 characters after the pair make the note too long for one line at every m, so
            // there is always a break to look at.
            const QString text = QString(m, a) + pair + after + QString(30, a);
            const QStringList lines = e.Lines(label + text);
            ASSERT_GE(lines.size(), 2) << m;
            QString joined;
            for (const QString& line : lines) {
                const QString t = TextOf(line);
                ASSERT_FALSE(t.isEmpty()) << m;
                EXPECT_FALSE(t.back().isHighSurrogate()) << m;
                EXPECT_FALSE(t.front().isLowSurrogate()) << m;
                joined += t;
            }
            EXPECT_EQ(joined, text) << m;
            // The first line ends where the next character passes the limit.
            const QString first = TextOf(lines[0]);
            // A 。 may stay on the line past the limit, so in those cases the last unit is left out
            // before measuring.
            EXPECT_LE(e.TextWidthMm(after.isEmpty() ? first : first.chopped(1)), e.Limit()) << m;
            const QString second = TextOf(lines[1]);
            // Takes a whole character, two units for a pair, because half a pair has no meaningful
            // width to add.
            const QString next = second.left(second.front().isHighSurrogate() ? 2 : 1);
            if (!print::standard::IsLineStartForbidden(next[0])) {
                EXPECT_GT(e.TextWidthMm(first + next), e.Limit()) << m;
            }
        }
    }
    // Wider than the whole line: the pair still makes a line of its own.
    Engine huge(500);
    EXPECT_EQ(huge.Lines(label + pair + "字"),
              (QStringList{label + pair, kLabelMark + QStringLiteral("字")}));

    // Drawn as one text, at the place of its first half, never as halves.
    const QString line = e.Lines(label + "吉" + pair + "野")[0];
    // The line was laid out at 96 pixels per inch but is drawn at 600, so the millimetre places
    // are scaled by the canvas's own resolution.
    platform::RecordingCanvas canvas(600);
    print::standard::PlacedLine scratch;
    print::standard::DrawLaidOutLine(e.box(), line, 40, canvas, {600 / 25.4, 600 / 25.4},
                                     e.measurer, kPxPerMm, scratch);
    const QStringList texts = canvas.Texts();
    EXPECT_EQ(texts.join(QString()), QStringLiteral("(1-1)吉") + pair + "野");
    EXPECT_TRUE(texts.contains(pair));
    for (const QString& t : texts)
        EXPECT_FALSE(t.size() == 1 && t[0].isSurrogate()) << t.toStdString();
    // The pair's place is after 吉's and its width moves 野 along.
    const auto at = [&](const QString& t) {
        for (const auto& c : canvas.calls)
            if (c.text == t)
                return c.x;
        // Stands for a text that was not drawn. The joined texts checked above already show that
        // all three characters are there, so the comparisons below work on real places.
        return -1;
    };
    EXPECT_LT(at("吉"), at(pair));
    EXPECT_LT(at(pair), at("野"));
}

// Lays out the same note with two kinds of measurer and expects the same line breaks, with places
// less than 0.01 mm apart.
TEST(NotesEngineTest, CharacterSumsGiveTheBreaksAndPlacesOfPrefixMeasuring) {
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral(
            "右上肢に麻痺がある（軽度）。Walking with a cane, 見守り要。ＡＢＣ１２３ｱｲｳ「了解」");
    for (const int size : {9, 10, 12}) {
        platform::TextMeasurer summed(kDpi);
        platform::PrefixMeasurer prefixes(kDpi);
        print::RBoxAry a;
        a.Left = 17;
        a.Right = 192;
        a.LeftMargin = 2;
        a.FontName = QStringLiteral("ＭＳ Ｐ明朝");
        a.FontSize = size;
        // Copied before the indent is set, so that each box gets its TabLength from its own
        // measurer.
        print::RBoxAry b = a;
        print::standard::SetHangingIndent(a, summed, kPxPerMm);
        print::standard::SetHangingIndent(b, prefixes, kPxPerMm);
        EXPECT_NEAR(a.TabLength, b.TabLength, 0.01);
        print::standard::AddNote(a, QStringLiteral("(1-1)") + kLabelMark + text, summed, kPxPerMm);
        print::standard::AddNote(b, QStringLiteral("(1-1)") + kLabelMark + text, prefixes,
                                 kPxPerMm);
        // Stops the test if the breaks differ, because the loop below places the lines of a with
        // both measurers and compares them entry by entry.
        ASSERT_EQ(a.LineData, b.LineData) << size;
        double worst = 0;
        for (const QString& line : a.LineData) {
            print::standard::PlacedLine pa, pb;
            print::standard::PlaceCharacters(line, a.TabLength, a.AvailableWidth(), summed,
                                             kPxPerMm, pa);
            print::standard::PlaceCharacters(line, b.TabLength, b.AvailableWidth(), prefixes,
                                             kPxPerMm, pb);
            for (size_t i = 0; i < pa.placed.size(); ++i)
                worst = std::max(worst, std::abs(pa.placed[i] - pb.placed[i]));
        }
        EXPECT_LT(worst, 0.01) << size;
    }
}

TEST(PaginateTest, PagesHoldAtMost240mmAndTheEntryBeforeMovesAlong) {
    const QString line = kLabelMark + QStringLiteral("x");
    QStringList exact(48, line); // 48 × 5 mm = 240 mm
    // The result is the number of page breaks put into the list, not the number of pages: 0 means
    // everything fits on one page.
    EXPECT_EQ(print::standard::Paginate(exact), 0);

    QStringList over(49, line);
    over[47] = kLabelMark + QStringLiteral("before");
    over[48] = kLabelMark + QStringLiteral("last");
    // 49 entries are 245 mm, one too many. The break goes in before the 48th entry rather than the
    // 49th, so page 1 keeps 47 entries (235 mm) and the last entry does not stand alone on page 2.
    EXPECT_EQ(print::standard::Paginate(over), 1);
    EXPECT_EQ(over[47], "KAIPAGE1");
    // The range starts after the page's mark, and end is one past its last entry, so the length is
    // end - begin.
    const print::standard::PageRange second = print::standard::PageRangeOf(over, 2);
    EXPECT_EQ(
        over.mid(second.begin, second.end - second.begin),
        (QStringList{kLabelMark + QStringLiteral("before"), kLabelMark + QStringLiteral("last")}));

    // Headings count by their kind: 3 × 15 + 20 + 3 × 10 = 95 mm.
    QStringList marks{"M1YES", "M2YES", "M3YES", "M4YES", "M5YES", "M6NO", "M7NO"};
    double total = 0;
    for (const QString& m : marks)
        total += print::standard::EntryHeight(m);
    EXPECT_EQ(total, 95);
    QStringList withMarks = marks + QStringList(29, line); // 95 + 145 = 240
    EXPECT_EQ(print::standard::Paginate(withMarks), 0);
    // One more entry of 5 mm makes 245 mm and forces the break.
    withMarks << line;
    EXPECT_EQ(print::standard::Paginate(withMarks), 1);
}

TEST(PaginateTest, MoreThanTenPagesEachDrawTheirOwnEntries) {
    QStringList lines;
    for (int i = 0; i < 48 * 12; ++i)
        lines << kLabelMark + QString::number(i);
    const int breaks = print::standard::Paginate(lines);
    // 576 entries at 48 a page would need 12 pages and so 11 breaks. An entry moving along at a
    // break can only add to that.
    ASSERT_GE(breaks, 11);
    QStringList seen;
    for (int page = 1; page <= breaks + 1; ++page) {
        const print::standard::PageRange r = print::standard::PageRangeOf(lines, page);
        ASSERT_LT(r.begin, r.end) << page;
        double height = 0;
        for (qsizetype i = r.begin; i < r.end; ++i) {
            EXPECT_FALSE(lines[i].startsWith("KAIPAGE")) << page;
            // Every entry in this list is a plain line of 5 mm, so the height needs no look at its
            // kind.
            height += 5;
            seen << lines[i];
        }
        EXPECT_LE(height, 240) << page;
        if (page > 1) { // the page starts right after its own mark
            // From page 11 on the marks have two digits, and KAIPAGE1 is also the beginning of
            // KAIPAGE10. Comparing the whole mark shows that the range was found by the full
            // number.
            EXPECT_EQ(lines[r.begin - 1], print::standard::PageMark(page - 1));
        }
    }
    // Every entry on exactly one page, in order.
    QStringList all;
    for (const QString& l : lines)
        if (!l.startsWith("KAIPAGE"))
            all << l;
    EXPECT_EQ(seen, all);
    // There are breaks + 1 pages, so this asks for one past the last, which must be an empty
    // range.
    EXPECT_EQ(print::standard::PageRangeOf(lines, breaks + 2).begin,
              print::standard::PageRangeOf(lines, breaks + 2).end);
}

} // namespace
} // namespace tokki::test
