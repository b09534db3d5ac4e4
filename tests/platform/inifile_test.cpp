/*
 * Checks that IniFile reads settings leniently and writes them without disturbing the rest of the
 * file. A missing file, section or key, or a number that cannot be parsed, gives the default
 * passed by the caller. A write replaces or adds one entry and returns an empty result on success.
 * Written files are mostly compared byte for byte, so the order of lines, the line ends and the
 * encoding count too.
 */
#include "platform/inifile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tokki::platform;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

TEST(IniFile, MissingFileAndValuesGiveDefaults) {
    TempFolder dir;
    // Constructing the object on a path without a file is no error. ValueExists tells a missing
    // value from one that happens to equal the default.
    const IniFile ini(dir.file("control.ini"));
    EXPECT_EQ(ini.ReadString("Data", "City", "000000"), QStringLiteral("000000"));
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 900), 900);
    EXPECT_TRUE(ini.ReadBool("HelpText", "SW", true));
    EXPECT_FALSE(ini.ValueExists("Data", "City"));
}

TEST(IniFile, ReadsValuesAsTheInitialisationFileClassDoes) {
    TempFolder dir;
    const QString path = dir.file("control.ini");
    // Spaces around a value are dropped, so "Top = 120 " gives 120, and 0x1F gives 1 * 16 + 15 =
    // 31. Section and key names match in any case, and the quotes around Form are not part of the
    // value. The 700 in the second [MainForm] is never reached.
    WriteBytes(path, QByteArray("; comment\r\n"
                                "[MainForm]\r\n"
                                "Top = 120 \r\n"
                                "left=-5\r\n"
                                "Width=0x1F\r\n"
                                "Height=abc\r\n"
                                "[oscheck]\r\n"
                                "off=2\r\n"
                                "[Print]\r\n"
                                "Form=\"\x95\x57\x8F\x80\x97\x6C\x8E\xAE\"\r\n"
                                "[MainForm]\r\n"
                                "Height=700\r\n"));
    const IniFile ini(path);
    const struct {
        const char* section;
        const char* key;
        int defaultValue;
        int value;
    } ints[] = {
        {"MainForm", "Top", 0, 120},      {"MainForm", "Left", 0, -5}, {"mainform", "WIDTH", 0, 31},
        {"MainForm", "Height", 668, 668}, // unreadable, and only the first section counts
        {"OSCheck", "off", 0, 2},         {"Nothing", "here", 7, 7},
    };
    for (const auto& c : ints)
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.defaultValue), c.value) << c.key;
    // off holds 2, not 1, and still reads as true.
    EXPECT_TRUE(ini.ReadBool("OSCheck", "off", false));
    EXPECT_TRUE(ini.ReadBool("MainForm", "Height", true)); // unreadable: the default
    EXPECT_EQ(ini.ReadString("Print", "Form", ""), QStringLiteral("標準様式"));
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherLine) {
    TempFolder dir;
    const QString path = dir.file("control.ini");
    WriteBytes(path, QByteArray("[ReibunForm]\r\nTop=1\r\nLeft=2\r\n\r\n[Login]\r\nPass=x\r\n"));
    IniFile ini(path);
    // Left=2 is found despite the different case and its whole line is replaced, so the key takes
    // the caller's spelling. Height is new and goes after the section's last key, before the blank
    // line. OSCheck and Data do not exist yet and are appended in the order of the calls.
    ASSERT_TRUE(ini.WriteInteger("ReibunForm", "left", 30).isEmpty());
    ASSERT_TRUE(ini.WriteBool("ReibunForm", "Height", true).isEmpty());
    ASSERT_TRUE(ini.WriteBool("OSCheck", "off", false).isEmpty());
    ASSERT_TRUE(ini.WriteString("Data", "City", QStringLiteral("999995")).isEmpty());
    EXPECT_EQ(ReadBytes(path), QByteArray("[ReibunForm]\r\nTop=1\r\nleft=30\r\nHeight=1\r\n\r\n"
                                          "[Login]\r\nPass=x\r\n"
                                          "[OSCheck]\r\noff=0\r\n"
                                          "[Data]\r\nCity=999995\r\n"));
    // The object that wrote the value also reads the new one, without being constructed again.
    EXPECT_EQ(ini.ReadInteger("ReibunForm", "Left", 0), 30);
}

TEST(IniFile, GarbageFileGivesDefaultsAndStaysWritable) {
    TempFolder dir;
    const QString path = dir.file("control.ini");
    QByteArray garbage;
    // 131 is odd, so the sequence runs through all 256 byte values before it repeats, 16 times in
    // 4096 bytes. Zero bytes, line ends and brackets are therefore among them, and the content is
    // the same on each run.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 131 + 7) % 256);
    WriteBytes(path, garbage);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 17), 17);
    EXPECT_EQ(ini.ReadString("Data", "City", "000000"), QStringLiteral("000000"));
    ASSERT_TRUE(ini.WriteString("Data", "City", "123456").isEmpty());
    EXPECT_EQ(ini.ReadString("Data", "City", "000000"), QStringLiteral("123456"));
}

TEST(IniFile, KeepsTheEncodingOfTheFile) {
    TempFolder dir;
    const QString path = dir.file("control.ini");
    WriteBytes(path, QByteArray("\xEF\xBB\xBF[Print]\r\nForm=") +
                         QStringLiteral("月影市様式").toUtf8() + QByteArray("\r\n"));
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Print", "Form", ""), QStringLiteral("月影市様式"));
    // The new value must be written in UTF-8 behind the same mark; CP932 bytes there would
    // contradict the mark.
    ASSERT_TRUE(ini.WriteString("Print", "Form", QStringLiteral("星見市様式")).isEmpty());
    EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF[Print]\r\nForm=") +
                                   QStringLiteral("星見市様式").toUtf8() + QByteArray("\r\n"));
}

// The number must take up the whole text, so 12a and a bare 0x fail. Hexadecimal may fill all 32
// bits, which makes 0xFFFFFFFF -1, while a decimal number too large for int is refused and not
// wrapped.
TEST(IniFile, IntegerForms) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},          {"-12", true, -12},       {"+3", true, 3},
        {"0x10", true, 16},        {"$ff", true, 255},       {"", false, 0},
        {"1.5", false, 0},         {"12a", false, 0},        {"0x", false, 0},
        {"99999999999", false, 0}, {"0xFFFFFFFF", true, -1},
    };
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(ParseIniInteger(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        // After a failure v is not looked at, so the 0 in those rows is only a filler.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
