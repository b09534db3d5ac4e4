#include "platform/fonts.h"
#include "testsupport.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace tokki::platform;

TEST(Fonts, WindowsNamesMapToInstalledIpaFonts) {
    const struct {
        const char* name;
        const char* family;
    } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},     {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ　Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},      {"Tahoma", "IPAPGothic"},
        {"MS PGothic", "IPAPGothic"},       {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteFontFamily(QString::fromUtf8(c.name)), QString::fromUtf8(c.family))
            << c.name;

    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"}) {
        EXPECT_TRUE(installed.contains(QString::fromLatin1(family)))
            << family << " is not installed";
        const QFont font = MakeFont(QString::fromLatin1(family), 10.5);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(family));
        EXPECT_FALSE(font.kerning());
    }
}
