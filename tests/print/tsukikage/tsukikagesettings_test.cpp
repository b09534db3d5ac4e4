// The settings of the 月影市 form: control.ini with and without the keys,
// and the lengths a user types.
#include "platform/inifile.h"
#include "print/common/rangedsettings.h"
#include "print/tsukikage/tsukikagesettings.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace tokki::test::tsukikage {
namespace {

using print::tsukikage::TsukikageSettings;

// The folder is new and empty, so the path names a file that does not exist. Loading must then
// give a complete set of settings.
TEST(TsukikageSettingsTest, WithoutControlIniTheDefaults) {
    TempFolder folder;
    const TsukikageSettings s =
        print::tsukikage::LoadTsukikageSettings(platform::IniFile(folder.file("control.ini")));
    EXPECT_EQ(s.gaiFontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(s.gaiFontSize, 10);
    EXPECT_EQ(s.bunFontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(s.bunFontSize, 10);
    EXPECT_EQ(s.offsetXMm, 0);
    EXPECT_EQ(s.offsetYMm, 0);
    EXPECT_EQ(s.lineGai, 2);
    EXPECT_EQ(s.lineBun, 1);
}

TEST(TsukikageSettingsTest, EveryKeyWrittenAndReadBack) {
    TempFolder folder;
    platform::IniFile ini(folder.file("control.ini"));
    // Every field gets a value other than its default, and the two fonts, offsets and line
    // settings differ from each other, so a key left out or swapped with its partner shows up.
    TsukikageSettings s;
    s.gaiFontName = "ＭＳ 明朝";
    s.gaiFontSize = 12;
    s.bunFontName = "ＭＳ ゴシック";
    s.bunFontSize = 9;
    s.offsetXMm = 1.5;
    s.offsetYMm = -3;
    s.lineGai = 4;
    s.lineBun = 3;
    // An empty string means that the save succeeded; otherwise the text is the error.
    ASSERT_EQ(print::tsukikage::SaveTsukikageSettings(ini, s), "");
    // The raw text is checked as well as the values loaded back. If saving and loading agreed on a
    // wrong key name, the round trip alone would still pass. It also fixes the number format: -3
    // is written without decimals.
    const struct {
        const char* section;
        const char* key;
        QString value;
    } keys[] = {
        {"GaiFont", "Name", "ＭＳ 明朝"},
        {"GaiFont", "Size", "12"},
        {"BunFont", "Name", "ＭＳ ゴシック"},
        {"BunFont", "Size", "9"},
        {"PrintOffset", "X", "1.5"},
        {"PrintOffset", "Y", "-3"},
        {"Line", "Gai", "4"},
        {"Line", "Bun", "3"},
    };
    // "(none)" is no value of the table, so a key that was never written cannot pass for a written
    // one.
    for (const auto& k : keys)
        EXPECT_EQ(ini.ReadString(k.section, k.key, "(none)"), k.value) << k.section << k.key;
    const TsukikageSettings back = print::tsukikage::LoadTsukikageSettings(ini);
    EXPECT_EQ(back.gaiFontName, s.gaiFontName);
    EXPECT_EQ(back.bunFontSize, 9);
    EXPECT_EQ(back.offsetXMm, 1.5);
    EXPECT_EQ(back.offsetYMm, -3);
    EXPECT_EQ(back.lineGai, 4);
    EXPECT_EQ(back.lineBun, 3);
}

TEST(TsukikageSettingsTest, UnreadableValuesGiveTheDefaults) {
    TempFolder folder;
    // Two kinds of bad value are mixed here. Text that is no number falls back to the default, as
    // Size=x gives 10, while a number out of range goes to the nearest limit, as Size=0 gives 5
    // and not 10. A bad X does not spoil the Y beside it.
    WriteBytes(folder.file("control.ini"),
               "[PrintOffset]\r\nX=abc\r\nY=2,5\r\n[BunFont]\r\nSize=0\r\n[GaiFont]\r\nSize=x\r\n");
    const TsukikageSettings s =
        print::tsukikage::LoadTsukikageSettings(platform::IniFile(folder.file("control.ini")));
    EXPECT_EQ(s.offsetXMm, 0);
    EXPECT_EQ(s.offsetYMm, 2.5) << "a decimal comma reads as well";
    EXPECT_EQ(s.bunFontSize, 5) << "a size below the least gives the least";
    EXPECT_EQ(s.gaiFontSize, 10);
}

// An offset beyond the sheet, from control.ini, is brought to the farthest
// one that keeps the page on the sheet (and said so).
TEST(TsukikageSettingsTest, OffsetsStayWithinTheSheet) {
    // The limits are not symmetrical: X may go from -11 to 13 and Y from -13 to 12.5. The first
    // two rows pass the limits on each side; the last two hold values on or inside them, which
    // must come through unchanged.
    const struct {
        const char* x;
        const char* y;
        double offsetX, offsetY;
    } cases[] = {
        {"20", "20", 13, 12.5},
        {"-20", "-20", -11, -13},
        {"13", "-13", 13, -13},
        {"12.5", "12.5", 12.5, 12.5},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        WriteBytes(folder.file("control.ini"),
                   QByteArray("[PrintOffset]\r\nX=") + c.x + "\r\nY=" + c.y + "\r\n");
        const TsukikageSettings s =
            print::tsukikage::LoadTsukikageSettings(platform::IniFile(folder.file("control.ini")));
        EXPECT_EQ(s.offsetXMm, c.offsetX) << c.x;
        EXPECT_EQ(s.offsetYMm, c.offsetY) << c.y;
        // The result is dropped, since this test looks only at the offsets.
        print::TakeSettingsCorrections();
    }
}

TEST(TsukikageSettingsTest, LengthsTypedByTheUser) {
    // Either decimal sign, a leading plus or minus and spaces around the number are accepted. An
    // exponent, a unit, a second decimal sign, a full-width digit and a lone minus are refused,
    // and so is 5000 although it is all digits. The 0 in the refused rows is only a filler and is
    // not compared.
    const struct {
        QString text;
        bool ok;
        double value;
    } cases[] = {
        {"3", true, 3},    {"-3", true, -3},      {"1.5", true, 1.5}, {"1,5", true, 1.5},
        {" 2 ", true, 2},  {"+0.25", true, 0.25}, {"0", true, 0},     {"", false, 0},
        {"abc", false, 0}, {"1.2.3", false, 0},   {"1e3", false, 0},  {"-", false, 0},
        {"3mm", false, 0}, {"inf", false, 0},     {"5000", false, 0}, {"３", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted row expects -99, so a call that returns true without setting the value is
        // caught.
        double value = -99;
        EXPECT_EQ(print::tsukikage::ParseMillimetres(c.text, &value), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
}

} // namespace
} // namespace tokki::test::tsukikage
