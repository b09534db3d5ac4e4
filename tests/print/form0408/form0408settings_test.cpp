// Form 0408's settings in control.ini: defaults, what is written, what
// other programs of the folder share, and values that cannot be used.
#include "platform/inifile.h"
#include "platform/textfile.h"
#include "print/form0408/form0408settings.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using print::RBoxAry;
using print::form0408::Settings;

// The two targets of one load, both default-constructed beforehand, so whatever LoadSettings
// leaves untouched shows in a test as the default.
struct Loaded {
    Settings settings;
    RBoxAry notes;
};

// The IniFile is made from the path for this call alone, so a test has to finish writing the file
// before it calls this.
Loaded Load(const QString& iniPath) {
    Loaded l;
    print::form0408::LoadSettings(platform::IniFile(iniPath), l.settings, l.notes);
    return l;
}

TEST(Form0408SettingsTest, NoControlIniGivesNaturalSizeAllSwitchesOnAndWidth5) {
    TempFolder folder;
    const Loaded l = Load(folder.file("control.ini"));
    EXPECT_EQ(l.settings, Settings{});
    // Comparing with Settings{} alone would still pass if a default in the struct changed, so the
    // values are also spelled out here.
    EXPECT_EQ(l.settings.FrameWidth, 5);
    EXPECT_EQ(l.settings.x_Bai, 1.0);
    EXPECT_EQ(l.settings.y_Bai, 1.0);
    EXPECT_EQ(l.settings.x_offset, 0.0);
    EXPECT_EQ(l.settings.y_offset, 0.0);
    EXPECT_TRUE(l.settings.sw1 && l.settings.sw2 && l.settings.sw3 && l.settings.sw4 &&
                l.settings.sw5);
    EXPECT_EQ(l.notes.FontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(l.notes.FontSize, 11);
}

TEST(Form0408SettingsTest, SavedValuesAreWrittenAsTheDialogLeavesThemAndReadBack) {
    TempFolder folder;
    const QString ini = folder.file("control.ini");
    Settings s;
    s.FrameWidth = 12;
    // The division is rounded to the double nearest 1.003, the same one that reading "1.003"
    // gives, so the values read back can be compared with == and need no tolerance.
    s.x_Bai = 1003 / 1000.0; // as the dialog divides its steps
    s.y_Bai = 985 / 1000.0;
    s.x_offset = 10 / 10.0;
    s.y_offset = -15 / 10.0;
    s.sw2 = false;
    s.sw5 = false;
    RBoxAry notes;
    notes.FontName = QStringLiteral("ＭＳ 明朝");
    notes.FontSize = 9;
    {
        // The block ends the writer's life before the file is opened again for reading, so nothing
        // is still held in it when the checks start.
        platform::IniFile file(ini);
        print::form0408::SaveSettings(file, s, notes);
    }
    const platform::IniFile file(ini);
    // The text in the file itself is checked, since a round trip alone would also pass with a
    // spelling that only this program reads. 10 / 10.0 must appear as "1", without decimals, and
    // switches as 0 or 1.
    const struct {
        const char* section;
        const char* key;
        QString value;
    } written[] = {
        {"Print", "x_Bai", "1.003"},    {"Print", "y_Bai", "0.985"}, {"Print", "x_offset", "1"},
        {"Print", "y_offset", "-1.5"},  {"Print", "sw1", "1"},       {"Print", "sw2", "0"},
        {"Print", "sw5", "0"},          {"Waku", "Width", "12"},     {"Bikou", "Size", "9"},
        {"Bikou", "Font", "ＭＳ 明朝"},
    };
    // The fallback is an empty string and no expected value is empty, so a key missing from the
    // file fails here too.
    for (const auto& w : written)
        EXPECT_EQ(file.ReadString(w.section, w.key, QString()), w.value) << w.key;
    const Loaded l = Load(ini);
    EXPECT_EQ(l.settings, s);
    EXPECT_EQ(l.notes.FontName, notes.FontName);
    EXPECT_EQ(l.notes.FontSize, 9);
}

TEST(Form0408SettingsTest, SharesBikouAndPrintWithTheOtherProgramsOfTheFolder) {
    TempFolder folder;
    const QString ini = folder.file("control.ini");
    // As the entry program, the standard form and the city form leave them.
    platform::WriteTextFile(ini, {"[Print]", "Form=0408様式", "x_Bai=1.02", "y_offset=-0.7",
                                  "sw5=0", "[Bikou]", "Size=9", "Font=ＭＳ Ｐ明朝", "TabLen=15",
                                  "[Waku]", "Width=10"});
    Loaded l = Load(ini);
    EXPECT_EQ(l.settings.x_Bai, 1.02);
    EXPECT_EQ(l.settings.y_offset, -0.7);
    // The default is on, so off can only have come from the file.
    EXPECT_FALSE(l.settings.sw5);
    EXPECT_EQ(l.settings.FrameWidth, 10);
    EXPECT_EQ(l.notes.FontName, "ＭＳ Ｐ明朝");
    EXPECT_EQ(l.notes.FontSize, 9);
    // Saving keeps the keys that are not this program's.
    l.settings.sw5 = true;
    {
        platform::IniFile file(ini);
        print::form0408::SaveSettings(file, l.settings, l.notes);
    }
    const platform::IniFile file(ini);
    // Form stands in [Print], among the keys this program writes itself, so saving must change
    // single keys and not replace the section.
    EXPECT_EQ(file.ReadString("Print", "Form", QString()), "0408様式");
    EXPECT_EQ(file.ReadString("Bikou", "TabLen", QString()), "15");
    // The fallback is the opposite of the value saved, so a lost key fails as well.
    EXPECT_TRUE(file.ReadBool("Print", "sw5", false));
}

TEST(Form0408SettingsTest, UnusableValuesGiveDefaultsOrTheDialogsLimits) {
    const struct {
        const char* name;
        QStringList lines;
        // Text that is not a number, nan included, gives the default. A number out of range goes
        // to the nearer limit: 1e300 is still a number and becomes 10.
        Settings expected;
    } cases[] = {
        {"not numbers",
         {"[Print]", "x_Bai=abc", "y_Bai=", "x_offset=1.5mm", "y_offset=nan", "[Waku]",
          "Width=wide"},
         Settings{}},
        {"beyond the dialog's ranges",
         {"[Print]", "x_Bai=2", "y_Bai=0.5", "x_offset=-50", "y_offset=1e300", "[Waku]",
          "Width=99"},
         [] {
             Settings s;
             s.x_Bai = 1.03;
             s.y_Bai = 0.98;
             s.x_offset = -10;
             s.y_offset = 10;
             s.FrameWidth = 15;
             return s;
         }()},
        {"a frame width of 0",
         {"[Waku]", "Width=0"},
         [] {
             Settings s;
             // 0 is a number, so it goes to the lower limit 1 and not to the default 5.
             s.FrameWidth = 1;
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so no case reads the file of the one before.
        TempFolder folder;
        platform::WriteTextFile(folder.file("control.ini"), c.lines);
        EXPECT_EQ(Load(folder.file("control.ini")).settings, c.expected);
    }
}

TEST(Form0408SettingsTest, LongFontNameIsCutTo31Bytes) {
    TempFolder folder;
    // 20 full-width characters: 40 bytes in CP932.
    platform::WriteTextFile(folder.file("control.ini"),
                            {"[Bikou]", "Font=" + QString(20, QChar(u'あ'))});
    // 15 characters take 30 bytes and a sixteenth would need 32, so the cut falls at 30 and no
    // character is halved.
    EXPECT_EQ(Load(folder.file("control.ini")).notes.FontName, QString(15, QChar(u'あ')));
}

} // namespace
} // namespace tokki::test
