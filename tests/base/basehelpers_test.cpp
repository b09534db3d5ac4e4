/*
 * Literal tables pin the conversions of the base helpers, mostly one row for each rule or
 * boundary, and a failing row prints its own input or label. The deployment settings are checked
 * against the build's configuration instead, since they may differ from build to build. The digest
 * is therefore tested twice: through the configured settings, skipped unless they are the
 * defaults, and with explicit arguments, which hold in every build.
 */
#include "base/basehelpers.h"
#include "base/deployment.h"
#include "testsupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tokki;

TEST(GetOSName, VersionTable) {
    struct Case {
        OsPlatform platform;
        int major;
        int minor;
        const char* name;
    };
    // A name needs an exact match of platform, major and minor: 5.3, 6.4 and 10.1 give "Other" and
    // not their nearest neighbour. The same 4.0 is Win95 on one platform and WinNT4 on the other,
    // while Linux ignores the numbers, as its row with Win7's 6.1 shows.
    const Case cases[] = {
        {OsPlatform::Windows9x, 4, 0, "Win95"},
        {OsPlatform::Windows9x, 4, 10, "Win98"},
        {OsPlatform::Windows9x, 4, 90, "WinMe"},
        {OsPlatform::Windows9x, 4, 5, "Other"},
        {OsPlatform::WindowsNT, 3, 51, "WinNT3"},
        {OsPlatform::WindowsNT, 4, 0, "WinNT4"},
        {OsPlatform::WindowsNT, 5, 0, "Win2k"},
        {OsPlatform::WindowsNT, 5, 1, "WinXP"},
        {OsPlatform::WindowsNT, 5, 2, "WinServer2003"},
        {OsPlatform::WindowsNT, 5, 3, "Other"},
        {OsPlatform::WindowsNT, 6, 0, "WinVista"},
        {OsPlatform::WindowsNT, 6, 1, "Win7"},
        {OsPlatform::WindowsNT, 6, 2, "Win8"},
        {OsPlatform::WindowsNT, 6, 3, "Win8.1"},
        {OsPlatform::WindowsNT, 6, 4, "Other"},
        {OsPlatform::WindowsNT, 10, 0, "Win10"},
        {OsPlatform::WindowsNT, 10, 1, "Other"},
        {OsPlatform::WindowsNT, 11, 0, "Other"},
        {OsPlatform::WindowsNT, 2, 0, "Other"},
        {OsPlatform::Other, 10, 0, "Other"},
        {OsPlatform::Linux, 6, 1, "Linux"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetOSName(c.platform, c.major, c.minor), QString::fromLatin1(c.name))
            << c.major << "." << c.minor;
    }
    // Without arguments the running system is asked, so this expectation holds on Linux only.
    EXPECT_EQ(GetOSName(), QStringLiteral("Linux"));
}

// Voiced kana grow: "ガ" becomes two characters, the half-width base and its mark, so the result
// can be longer than the input. Kanji, hiragana and the small "ヵヶヮ", which have no half-width
// form, pass through, as does text that is already half-width.
TEST(ToHalfWidth, LabelsSignsAndKana) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"(1-1)", "(1-1)"},
        {"（３－９）", "(3-9)"},
        {"（１－１２）", "(1-12)"},
        {"　", " "},
        {"ＡＢＣａｂｃ０１９！＃～", "ABCabc019!#~"},
        {"ガギグゲゴ", "ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
        {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        {"ヴァイオリン", "ｳﾞｧｲｵﾘﾝ"},
        {"ッャュョー", "ｯｬｭｮｰ"},
        {"。「」、・", "｡｢｣､･"},
        {"漢字とひらがな", "漢字とひらがな"},
        {"ヵヶヮ", "ヵヶヮ"},
        {"ﾃｽﾄ", "ﾃｽﾄ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHalfWidth(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(IsWholeNumber, DigitsSignsAndRejects) {
    for (int d = 0; d <= 9; ++d)
        EXPECT_TRUE(IsWholeNumber(QString::number(d)));
    // Blanks are accepted in front but not behind, full-width digits are refused, and the number
    // must fit a signed 32-bit integer: 2147483647 passes, 2147483648 does not.
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"", false},           {" ", false},          {"+", false},           {"-", false},
        {"a", false},          {"１", false},         {"1 ", false},          {"1.0", false},
        {" 12", true},         {"-12", true},         {"+7", true},           {"2147483647", true},
        {"-2147483648", true}, {"2147483648", false}, {"99999999999", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWholeNumber(QString::fromUtf8(c.text)), c.whole) << '"' << c.text << '"';
}

// The settings as CMake was given them, in text, read here independently of
// the header that compiles them into the programs.
namespace {
// Parsed straight to long double, because the comparisons below are exact: where long double is
// wider than double, a fraction such as 0.1 read as a double would be a different number.
long double Configured(const char* text) {
    return std::strtold(text, nullptr);
}
} // namespace

TEST(Deployment, ProgramsGetTheConfiguredSettings) {
    const DeploymentSettings& d = Deployment();
    EXPECT_EQ(d.digestExponent, Configured(TOKKI_TEST_DIGEST_EXPONENT));
    EXPECT_EQ(d.tokenSeed, Configured(TOKKI_TEST_TOKEN_SEED));
    EXPECT_EQ(d.memoSeed, Configured(TOKKI_TEST_MEMO_SEED));
    EXPECT_EQ(d.cipherKeyText, QString::fromUtf8(TOKKI_TEST_CIPHER_KEY_TEXT));
    EXPECT_EQ(d.defaultLoginPassword, QString::fromUtf8(TOKKI_TEST_DEFAULT_LOGIN_PASSWORD));
    EXPECT_EQ(d.initialLoginPassword, QString::fromUtf8(TOKKI_TEST_INITIAL_LOGIN_PASSWORD));
}

TEST(MakeDigest, DefaultSettingsGiveTheKnownKeys) {
    const DeploymentSettings& d = Deployment();
    // The literals need their L suffix for the same reason; as doubles the decimal fractions could
    // differ from the settings and the test would skip itself even with the defaults.
    if (d.digestExponent != 2.5L || d.tokenSeed != 3.14159L || d.memoSeed != 2.71828L)
        GTEST_SKIP() << "built with other deployment settings than the defaults";
    const struct {
        const char* what;
        QString digest;
        const char* known;
    } cases[] = {
        {"launch token", LaunchToken(), "170493381387"},
        {"memo key", MemoKey(), "120182473474"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.digest, QString::fromLatin1(c.known)) << c.what;
}

// The digest is x to the power e, written with 15 significant digits, each "." turned into "0",
// then cut to 12 characters. For 3.14159 and 2.5 the power is 17.4933813871234, which becomes
// 1704933813871234 and then 170493381387.
TEST(MakeDigest, ShortAndExponentForms) {
    const struct {
        long double x;
        long double e;
        const char* digest;
    } cases[] = {
        {2.0L, 2.0L, "4"},      // shorter than 12 characters
        {1.5L, 2.0L, "2025"},   // 2.25 with "." replaced
        {10.0L, 20.0L, "1E20"}, // exponent form without "+"
        {10.0L, -6.0L, "1E-6"},
        {10.0L, 14.0L, "100000000000"},   // 15 digits still fixed, cut to 12
        {0.1L, 4.0L, "000001"},           // 0.0001
        {3.14159L, 2.5L, "170493381387"}, // the default launch token
        {2.71828L, 2.5L, "120182473474"}, // the default memo key
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeDigest(c.x, c.e), QString::fromLatin1(c.digest).left(12));
}

// Up to 15 digits before the point stay fixed; a sixteenth switches to the exponent form and
// rounds, so 1234567890123456 ends in 346E15. On the small side 0.0001 is the last fixed power of
// ten. Trailing zeros are dropped and the exponent has neither "+" nor padding.
TEST(FormatGeneral15, FixedAndExponentBoundaries) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-2.5, "-2.5"},
        {17.4933813871234, "17.4933813871234"},
        {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral15(c.value), QString::fromLatin1(c.text)) << c.text;
}

// The comparison with Qt's path, which comes without a trailing slash here, also shows that
// exactly one is added. applicationDirPath needs a living QCoreApplication, so the test program
// must create one before the tests run.
TEST(ProgramFolder, IsTheExecutablesFolderWithDelimiter) {
    const QString folder = ProgramFolder();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}
