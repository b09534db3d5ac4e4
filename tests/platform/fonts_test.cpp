/*
 * Checks the path from a font name in a form to the font that draws it: names are mapped to
 * installed families, a fontconfig file is taken or refused through the process environment, and
 * control.ini is searched for fonts beyond the forms' own. The environment is state shared by the
 * whole test program, so the tests that may change it hold a guard object that clears the
 * variables first and restores them at the end of its scope.
 */
#include "platform/fonts.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tokki::platform;

// The names come with a plain or an ideographic blank, and both spellings must give the same
// family. A name without a substitute, such as "DejaVu Sans", comes back unchanged.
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

    // The mapping above compares only strings and would pass on a machine without the fonts, so
    // their presence is checked separately.
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"}) {
        EXPECT_TRUE(installed.contains(QString::fromLatin1(family)))
            << family << " is not installed";
        // QFontInfo reports the family really used after matching, so a silent fallback to another
        // font shows here, which QFont::family() would hide.
        const QFont font = MakeFont(QString::fromLatin1(family), 10.5);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(family));
        EXPECT_FALSE(font.kerning());
    }
}

namespace {

// FONTCONFIG_FILE and FONTCONFIG_PATH as a case sets them, and as they were
// afterwards: a value left behind would reach every program a later test
// starts.
class FontConfigurationEnvironment {
  public:
    // Clearing after saving gives each case the same start, whatever the shell that runs the tests
    // has exported.
    FontConfigurationEnvironment() {
        for (const char* name : kNames) {
            // qgetenv gives an empty array for an unset variable as well as for an empty one; the
            // flag keeps the two apart, so that an unset variable is not restored as an empty one.
            saved_.push_back({qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
    }
    ~FontConfigurationEnvironment() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i].first)
                qputenv(kNames[i], saved_[i].second);
            else
                qunsetenv(kNames[i]);
        }
    }

  private:
    static constexpr const char* kNames[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH"};
    // Entry i belongs to kNames[i]: the constructor fills the list in that order and the
    // destructor relies on it.
    std::vector<std::pair<bool, QByteArray>> saved_;
};

// An empty list still gives well-formed XML, just without a dir element, which the "no folder at
// all" case needs.
QByteArray ConfigurationNaming(const QStringList& folders) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const QString& folder : folders)
        xml += "  <dir>" + folder.toUtf8() + "</dir>\n";
    return xml + "  <cachedir>/var/cache/fontconfig</cachedir>\n</fontconfig>\n";
}

} // namespace

TEST(Fonts, OwnConfigurationOnlyWhereItsFontsAreAndTheUserChoseNone) {
    tokki::test::TempFolder folder;
    const QString gothic = folder.file(QStringLiteral("gothic"));
    const QString mincho = folder.file(QStringLiteral("mincho"));
    const QString empty = folder.file(QStringLiteral("empty"));
    for (const QString& dir : {gothic, mincho, empty})
        ASSERT_TRUE(QDir().mkpath(dir));
    // The contents are no real font data, so a folder counts as holding fonts by its file names;
    // both .ttf and .otf must count, and a .txt must not.
    tokki::test::WriteBytes(gothic + QStringLiteral("/ipag.ttf"), "font");
    tokki::test::WriteBytes(mincho + QStringLiteral("/ipam.otf"), "font");
    tokki::test::WriteBytes(empty + QStringLiteral("/readme.txt"), "no font");
    const QString good = folder.file(QStringLiteral("good.conf"));
    tokki::test::WriteBytes(good, ConfigurationNaming({gothic, mincho}));

    // Each refused case differs from the accepted first one in a single respect. One bad folder is
    // enough to refuse the file, even beside a good one: gothic with empty, gone or the relative
    // "fonts".
    const struct {
        const char* what;
        QByteArray contents; // empty: the file is not there
        const char* userFile;
        const char* userPath;
        bool taken;
    } cases[] = {
        {"its fonts installed", ConfigurationNaming({gothic, mincho}), nullptr, nullptr, true},
        {"the user's own file", ConfigurationNaming({gothic, mincho}), "/home/u/fonts.conf",
         nullptr, false},
        {"the user's own folder", ConfigurationNaming({gothic, mincho}), nullptr, "/home/u/fc",
         false},
        {"no file", QByteArray(), nullptr, nullptr, false},
        {"a folder without fonts", ConfigurationNaming({gothic, empty}), nullptr, nullptr, false},
        {"a folder not there", ConfigurationNaming({gothic, folder.file(QStringLiteral("gone"))}),
         nullptr, nullptr, false},
        {"a relative folder", ConfigurationNaming({gothic, QStringLiteral("fonts")}), nullptr,
         nullptr, false},
        {"no folder at all", ConfigurationNaming({}), nullptr, nullptr, false},
        {"not XML", "<fontconfig><dir>" + gothic.toUtf8() + "</di", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        // Made anew in each round, so that a FONTCONFIG_FILE set by an accepted case is gone
        // before the next one; otherwise it would look like the user's own choice.
        FontConfigurationEnvironment environment;
        const QString file = folder.file(QStringLiteral("case.conf"));
        // The cases share one path, and without this the "no file" case would find the file of the
        // case before it.
        QFile::remove(file);
        if (!c.contents.isEmpty())
            tokki::test::WriteBytes(file, c.contents);
        if (c.userFile)
            qputenv("FONTCONFIG_FILE", c.userFile);
        if (c.userPath)
            qputenv("FONTCONFIG_PATH", c.userPath);
        EXPECT_EQ(UseOwnFontConfiguration(file), c.taken) << c.what;
        // Taken, fontconfig reads it; otherwise the user's choice or the
        // system's configuration stays as it was.
        const QByteArray expected = c.taken ? QFile::encodeName(file) : QByteArray(c.userFile);
        // With no user file the expected value is a null array, which equals what qgetenv gives
        // for an unset variable. So a refused file must leave FONTCONFIG_FILE unset, also when
        // only FONTCONFIG_PATH was chosen.
        EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), expected) << c.what;
    }
    FontConfigurationEnvironment environment;
    EXPECT_FALSE(UseOwnFontConfiguration(QStringLiteral("good.conf"))) << "a relative file";
}

TEST(Fonts, DeliveredConfigurationNamesTheInstalledIpaFonts) {
    // Needed before the call below: a FONTCONFIG_FILE or FONTCONFIG_PATH from outside would make
    // it refuse the delivered file.
    FontConfigurationEnvironment environment;
    const QString file = QStringLiteral(TOKKI_APP_DIR "/Data/fonts.conf");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(UseOwnFontConfiguration(file));
}

// A font the user chose among all installed families, kept in control.ini,
// is drawn only with the system's configuration.
TEST(Fonts, ControlIniNamingAnotherFontKeepsTheSystemsConfiguration) {
    // One foreign name decides: in "another font" the first section passes, but BunFont in the
    // second gives false. Keys match in any case and with blanks around "=", and a value counts
    // only under a font key, so Folder=DejaVu Sans changes nothing.
    const struct {
        const char* what;
        QStringList lines; // none: no control.ini
        bool onlyFormFonts;
    } cases[] = {
        {"no control.ini", {}, true},
        {"the forms' own names",
         {"[Bikou]", "Font=ＭＳ Ｐ明朝", "Size=10", "[Gaikyou]", "GaiFont=ＭＳ ゴシック",
          "BunFont=Tahoma"},
         true},
        {"an IPA family by its own name", {"[Tokki]", "Font=IPAPGothic"}, true},
        {"an empty font", {"[Bikou]", "Font="}, true},
        {"another font",
         {"[Bikou]", "Font=ＭＳ 明朝", "[Tsukikage]", "BunFont=Noto Sans CJK JP"},
         false},
        {"another font, key in other case", {"[Tokki]", "font = DejaVu Sans"}, false},
        {"another family in a key that is no font", {"[PdfSave]", "Folder=DejaVu Sans"}, true},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps an earlier control.ini from being found by the case
        // that has none.
        tokki::test::TempFolder folder;
        const QString ini = folder.file(QStringLiteral("control.ini"));
        if (!c.lines.isEmpty()) {
            ASSERT_TRUE(WriteTextFile(ini, c.lines, TextEncoding::Ansi).ok()) << c.what;
        }
        EXPECT_EQ(NamesOnlyFormFonts(ini), c.onlyFormFonts) << c.what;
    }
}
