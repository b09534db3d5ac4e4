// The font a form takes from the font dialog: face and size only, under the
// name the other print programs read from the shared control.ini.
#include "platform/fonts.h"
#include "print/common/fontchoice.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

QFont Family(const char* family, int points) {
    QFont font(QString::fromUtf8(family));
    font.setPointSize(points);
    return font;
}

TEST(FontChoiceTest, TheChosenFaceIsStoredUnderTheSystemsName) {
    struct Case {
        const char* current;
        QFont chosen;
        const char* stored;
        int size;
    } cases[] = {
        // Only the size changed: the form's own name stays.
        {"ＭＳ Ｐ明朝", Family("IPAPMincho", 12), "ＭＳ Ｐ明朝", 12},
        {"ＭＳ　Ｐゴシック", Family("IPAPGothic", 9), "ＭＳ　Ｐゴシック", 9},
        {"Tahoma", Family("IPAPGothic", 9), "Tahoma", 9},
        // Another face that stands in for a system font: that font's name.
        {"ＭＳ Ｐ明朝", Family("IPAGothic", 10), "ＭＳ ゴシック", 10},
        {"ＭＳ Ｐ明朝", Family("IPAPGothic", 10), "ＭＳ Ｐゴシック", 10},
        {"ＭＳ Ｐゴシック", Family("IPAMincho", 10), "ＭＳ 明朝", 10},
        // A substitute stored by an earlier version is healed.
        {"IPAPMincho", Family("IPAPMincho", 11), "ＭＳ Ｐ明朝", 11},
        // Any other face keeps its own name.
        {"ＭＳ Ｐ明朝", Family("DejaVu Sans", 10), "DejaVu Sans", 10},
    };
    for (const Case& c : cases) {
        const print::FontChoice choice =
            print::TakeChosenFont(QString::fromUtf8(c.current), 10, c.chosen);
        EXPECT_EQ(choice.name, QString::fromUtf8(c.stored)) << c.current;
        EXPECT_EQ(choice.size, c.size) << c.current;
    }
}

TEST(FontChoiceTest, StyleIsDroppedAPixelSizeKeepsThePointsAndLongNamesAreCut) {
    QFont bold = Family("IPAGothic", 14);
    bold.setBold(true);
    bold.setItalic(true);
    print::RBoxAry box;
    box.FontName = QStringLiteral("ＭＳ Ｐ明朝");
    box.FontSize = 10;
    QFont offered;
    ASSERT_TRUE(print::ChooseBoxFont(box, [&](const QFont& initial) {
        offered = initial;
        return std::optional<QFont>(bold);
    }));
    // The dialog opened on the box's font.
    EXPECT_EQ(offered.family(), "IPAPMincho");
    EXPECT_EQ(offered.pointSize(), 10);
    EXPECT_EQ(box.FontName, "ＭＳ ゴシック");
    EXPECT_EQ(box.FontSize, 14);

    // Cancelled: nothing changes.
    EXPECT_FALSE(print::ChooseBoxFont(box, [](const QFont&) { return std::optional<QFont>(); }));
    EXPECT_EQ(box.FontName, "ＭＳ ゴシック");

    QFont pixels(QStringLiteral("IPAGothic"));
    pixels.setPixelSize(20);
    EXPECT_EQ(print::TakeChosenFont(QStringLiteral("ＭＳ ゴシック"), 11, pixels).size, 11);

    const QString longName = QStringLiteral("とても長い名前のフォントファミリー名です");
    EXPECT_EQ(print::TakeChosenFont(QStringLiteral("ＭＳ ゴシック"), 11, QFont(longName)).name,
              longName.left(15));
}

TEST(FontChoiceTest, EverySubstituteMapsBackToASystemName) {
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        const QString system = QString::fromUtf8(name);
        EXPECT_EQ(platform::SystemFontName(platform::SubstituteFontFamily(system)), system);
    }
    EXPECT_EQ(platform::SystemFontName(QStringLiteral("ipapgothic")), "ＭＳ Ｐゴシック");
    EXPECT_EQ(platform::SystemFontName(QStringLiteral("DejaVu Sans")), "DejaVu Sans");
}

} // namespace
} // namespace tokki::test
