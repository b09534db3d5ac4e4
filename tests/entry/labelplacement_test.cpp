// Where an item button puts its label, and how a second button takes back a
// label that no example went behind yet; on a document without a window.

#include "entry/labelplacement.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tokki::entry;

namespace {

// The line and the caret as "|" (a selection as "[" ... "]"), and the line
// as it becomes with the caret behind the label, the new lines as "\n".
struct PlaceCase {
    const char* before;
    const char* after;
};

QString Apply(const QString& marked, const QString& label) {
    QString line = marked;
    int start = static_cast<int>(line.indexOf(QLatin1Char('[')));
    int end = 0;
    if (start >= 0) {
        line.remove(start, 1);
        end = static_cast<int>(line.indexOf(QLatin1Char(']')));
        line.remove(end, 1);
    } else {
        start = end = static_cast<int>(line.indexOf(QLatin1Char('|')));
        line.remove(start, 1);
    }
    const LabelInsertion place = PlaceItemLabel(line, start, end, label);
    const QString text =
        place.text.left(place.caret) + QLatin1Char('|') + place.text.mid(place.caret);
    return line.left(place.from) + text + line.mid(place.to);
}

} // namespace

TEST(PlaceItemLabel, ALabelAlwaysBeginsALineOfItsOwn) {
    const PlaceCase cases[] = {
        {"|", "(1-3)|"},                                         // empty line
        {"　 |　", "(1-3)|"},                                    // a line of blanks
        {"(1-1)麻痺がある。|", "(1-1)麻痺がある。\n(1-3)|"},     // end of a note
        {"|(1-1)麻痺がある。", "(1-3)|\n(1-1)麻痺がある。"},     // start of a note
        {"　|(1-1)麻痺", "(1-3)|\n　(1-1)麻痺"},                 // behind leading blanks
        {"(1-1)麻痺|がある。", "(1-1)麻痺がある。\n(1-3)|"},     // middle: the note stays whole
        {"(1-1)麻痺がある。|　", "(1-1)麻痺がある。　\n(1-3)|"}, // blanks behind the caret
        {"ERROR(1-?)麻痺|", "ERROR(1-?)麻痺\n(1-3)|"},
        // A selected label (or the check's mark) at the line's start is
        // replaced; any other selection is kept and the caret is at its end.
        {"[(1-1)]麻痺がある。", "(1-3)|麻痺がある。"},
        {"[（１－１）]麻痺", "(1-3)|麻痺"},
        {"[ERROR(1-?)]麻痺", "(1-3)|麻痺"},
        {"[(1-1)麻痺がある。]", "(1-1)麻痺がある。\n(1-3)|"},
        {"(1-1)[麻痺]がある。", "(1-1)麻痺がある。\n(1-3)|"},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(Apply(QString::fromUtf8(c.before), QStringLiteral("(1-3)")),
                  QString::fromUtf8(c.after))
            << c.before;
}

namespace {

struct Document {
    explicit Document(const char* text) { document.setPlainText(QString::fromUtf8(text)); }
    QTextCursor At(int position) {
        QTextCursor c(&document);
        c.setPosition(position);
        return c;
    }
    QTextCursor AtEnd() { return At(document.characterCount() - 1); }
    QString Text() const { return document.toPlainText(); }
    QTextDocument document;
};

} // namespace

TEST(ItemLabelPlacer, ASecondButtonTakesBackTheLoneLabelOfTheFirst) {
    Document d("(1-1)右上肢に麻痺がある。");
    ItemLabelPlacer placer;
    QTextCursor caret = placer.Insert(d.AtEnd(), QStringLiteral("(1-3)"));
    EXPECT_EQ(d.Text(), "(1-1)右上肢に麻痺がある。\n(1-3)");
    EXPECT_EQ(caret.position(), d.document.characterCount() - 1);
    EXPECT_EQ(placer.BehindLoneLabel().position(), caret.position());

    // The user changed their mind: the label goes back, line break and all.
    const QTextCursor back = placer.TakeBackLoneLabel();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(d.Text(), "(1-1)右上肢に麻痺がある。");
    caret = placer.Insert(back, QStringLiteral("(1-4)"));
    EXPECT_EQ(d.Text(), "(1-1)右上肢に麻痺がある。\n(1-4)");

    // Text typed before the insertion moves it; the label still stands alone.
    d.At(5).insertText(QStringLiteral("左"));
    EXPECT_FALSE(placer.BehindLoneLabel().isNull());
    ASSERT_FALSE(placer.TakeBackLoneLabel().isNull());
    EXPECT_EQ(d.Text(), "(1-1)左右上肢に麻痺がある。");
    EXPECT_TRUE(placer.TakeBackLoneLabel().isNull()); // only once
}

TEST(ItemLabelPlacer, ALabelWithTextBehindItIsNoLongerTakenBack) {
    const struct {
        const char* text;
        int caret; // -1: the end
        const char* typed;
        const char* stays;
    } cases[] = {
        {"", -1, "自分で書いた。", "(2-1)自分で書いた。"},
        {"(2-5)排尿は自立。", -1, "見守り", "(2-5)排尿は自立。\n(2-1)見守り"},
        {"(2-5)排尿は自立。", 0, "見守り", "(2-1)見守り\n(2-5)排尿は自立。"},
    };
    for (const auto& c : cases) {
        Document d(c.text);
        ItemLabelPlacer placer;
        QTextCursor caret =
            placer.Insert(c.caret < 0 ? d.AtEnd() : d.At(c.caret), QStringLiteral("(2-1)"));
        caret.insertText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(placer.BehindLoneLabel().isNull()) << c.stays;
        EXPECT_TRUE(placer.TakeBackLoneLabel().isNull()) << c.stays;
        EXPECT_EQ(d.Text(), QString::fromUtf8(c.stays));
    }
}

TEST(ItemLabelPlacer, NewLinesKeepTheLineFormat) {
    Document d("(3-1)ある。");
    QTextBlockFormat pitch;
    pitch.setLineHeight(20, QTextBlockFormat::FixedHeight);
    QTextCursor all(&d.document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(pitch);
    ItemLabelPlacer placer;
    placer.Insert(d.AtEnd(), QStringLiteral("(3-2)"));
    placer.Insert(d.At(0), QStringLiteral("(3-3)"));
    ASSERT_EQ(d.document.blockCount(), 3);
    for (QTextBlock b = d.document.begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight)
            << b.blockNumber();
        EXPECT_EQ(b.blockFormat().lineHeight(), 20) << b.blockNumber();
    }
}
