// The settings of the 月影市 form: control.ini with and without the keys,
// and the settings window's fields, font and printer buttons.
#include "platform/inifile.h"
#include "platform/messages.h"
#include "print/tsukikage/settingsdialog.h"
#include "print/tsukikage/tsukikagesettings.h"
#include "testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace tokki::test::tsukikage {
namespace {

using print::TsukikageSettings;

TEST(TsukikageSettingsTest, WithoutControlIniTheDefaults) {
    TempFolder folder;
    const TsukikageSettings s =
        print::LoadTsukikageSettings(platform::IniFile(folder.file("control.ini")));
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
    TsukikageSettings s;
    s.gaiFontName = "ＭＳ 明朝";
    s.gaiFontSize = 12;
    s.bunFontName = "ＭＳ ゴシック";
    s.bunFontSize = 9;
    s.offsetXMm = 1.5;
    s.offsetYMm = -3;
    s.lineGai = 4;
    s.lineBun = 3;
    ASSERT_EQ(print::SaveTsukikageSettings(ini, s), "");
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
    for (const auto& k : keys)
        EXPECT_EQ(ini.ReadString(k.section, k.key, "(none)"), k.value) << k.section << k.key;
    const TsukikageSettings back = print::LoadTsukikageSettings(ini);
    EXPECT_EQ(back.gaiFontName, s.gaiFontName);
    EXPECT_EQ(back.bunFontSize, 9);
    EXPECT_EQ(back.offsetXMm, 1.5);
    EXPECT_EQ(back.offsetYMm, -3);
    EXPECT_EQ(back.lineGai, 4);
    EXPECT_EQ(back.lineBun, 3);
}

TEST(TsukikageSettingsTest, UnreadableValuesGiveTheDefaults) {
    TempFolder folder;
    WriteBytes(folder.file("control.ini"),
               "[PrintOffset]\r\nX=abc\r\nY=2,5\r\n[BunFont]\r\nSize=0\r\n[GaiFont]\r\nSize=x\r\n");
    const TsukikageSettings s =
        print::LoadTsukikageSettings(platform::IniFile(folder.file("control.ini")));
    EXPECT_EQ(s.offsetXMm, 0);
    EXPECT_EQ(s.offsetYMm, 2.5) << "a decimal comma reads as well";
    EXPECT_EQ(s.bunFontSize, 10);
    EXPECT_EQ(s.gaiFontSize, 10);
}

TEST(TsukikageSettingsTest, LengthsTypedByTheUser) {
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
        double value = -99;
        EXPECT_EQ(print::ParseMillimetres(c.text, &value), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
}

struct Dialog {
    Dialog() {
        dialog.printerName = [this] { return printer; };
        dialog.selectPrinter = [this](const QString& name) { printer = name; };
        dialog.FormShow();
    }
    TsukikageSettings settings;
    QString printer = "PDF";
    platform::RecordingMessageSink messages;
    print::TForm2 dialog{settings};
};

TEST(TsukikageSettingsDialogTest, ControlsAndTheirValues) {
    Dialog d;
    d.settings.offsetYMm = 0;
    EXPECT_EQ(d.dialog.windowTitle(), "印刷設定");
    EXPECT_EQ(d.dialog.size(), QSize(402, 248));
    EXPECT_EQ(d.dialog.Label1->text(), "PDF");
    EXPECT_EQ(d.dialog.Edit1->text(), "0");
    EXPECT_EQ(d.dialog.Edit2->text(), "0");
    EXPECT_EQ(d.dialog.Edit3->text(), "2");
    EXPECT_EQ(d.dialog.Edit4->text(), "1");
    const struct {
        const char* name;
        QString text;
    } controls[] = {
        {"Button4", "プリンタの変更"},
        {"Button3", "閉じる"},
        {"Button1", "概況欄フォント変更"},
        {"Button2", "特記事項欄フォント変更"},
        {"Label6", "印刷位置の調整"},
        {"Label2", "上余白（-3で3mm狭くなる）"},
        {"Label3", "左余白（3で3mm広くなる）"},
        {"Label7", "罫線の太さの調整（印刷時のみ）"},
        {"Label8", "概況の枠"},
        {"Label9", "本文罫線"},
        {"Label10", "2が標準"},
        {"Label11", "1が標準"},
    };
    for (const auto& c : controls) {
        QObject* control = d.dialog.findChild<QObject*>(c.name);
        ASSERT_TRUE(control) << c.name;
        EXPECT_EQ(control->property("text").toString(), c.text) << c.name;
    }
    EXPECT_EQ(d.dialog.Edit1->geometry(), QRect(232, 78, 41, 21));
    EXPECT_EQ(d.dialog.Button2->geometry(), QRect(16, 159, 145, 33));
}

TsukikageSettings With(const std::function<void(TsukikageSettings&)>& change) {
    TsukikageSettings s;
    change(s);
    return s;
}

bool SameNumbers(const TsukikageSettings& a, const TsukikageSettings& b) {
    return a.offsetXMm == b.offsetXMm && a.offsetYMm == b.offsetYMm && a.lineGai == b.lineGai &&
           a.lineBun == b.lineBun;
}

TEST(TsukikageSettingsDialogTest, LeavingAFieldStoresItsValueOrRefusesIt) {
    const auto unchanged = [](TsukikageSettings&) {};
    const struct {
        const char* what;
        int field; // 1 to 4
        QString typed;
        QString shownAfter;
        QString message;
        TsukikageSettings expected;
    } cases[] = {
        {"top margin -3", 1, "-3", "-3", "", With([](auto& s) { s.offsetYMm = -3; })},
        {"left margin with a decimal comma", 2, "1,5", "1,5", "",
         With([](auto& s) { s.offsetXMm = 1.5; })},
        {"top margin not a number", 1, "abc", "0", print::OffsetRefusedMessage(), With(unchanged)},
        {"left margin empty", 2, "", "0", print::OffsetRefusedMessage(), With(unchanged)},
        {"frame pen 3", 3, "3", "3", "", With([](auto& s) { s.lineGai = 3; })},
        {"frame pen 0", 3, "0", "2", print::PenWidthRefusedMessage(), With(unchanged)},
        {"rule pen 2.5", 4, "2.5", "1", print::PenWidthRefusedMessage(), With(unchanged)},
    };
    for (const auto& c : cases) {
        Dialog d;
        QLineEdit* edits[] = {d.dialog.Edit1, d.dialog.Edit2, d.dialog.Edit3, d.dialog.Edit4};
        void (print::TForm2::*exits[])() = {&print::TForm2::Edit1Exit, &print::TForm2::Edit2Exit,
                                            &print::TForm2::Edit3Exit, &print::TForm2::Edit4Exit};
        edits[c.field - 1]->setText(c.typed);
        (d.dialog.*exits[c.field - 1])();
        EXPECT_EQ(edits[c.field - 1]->text(), c.shownAfter) << c.what;
        EXPECT_EQ(d.messages.texts, c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.what;
        EXPECT_TRUE(SameNumbers(d.settings, c.expected)) << c.what;
    }
}

TEST(TsukikageSettingsDialogTest, ClosingWhileTypingStoresTheField) {
    Dialog d;
    d.dialog.show();
    d.dialog.Edit2->setFocus();
    d.dialog.Edit2->setText("3");
    d.dialog.reject(); // the close box
    EXPECT_EQ(d.settings.offsetXMm, 3);
}

TEST(TsukikageSettingsDialogTest, FontsAndPrinter) {
    Dialog d;
    QFont offered;
    d.dialog.chooseFont = [&offered](const QFont& initial) -> std::optional<QFont> {
        offered = initial;
        QFont font(QStringLiteral("IPAMincho"));
        font.setPointSize(14);
        return font;
    };
    d.dialog.Button2Click();
    EXPECT_EQ(offered.pointSize(), 10);
    EXPECT_EQ(d.settings.bunFontName, "IPAMincho");
    EXPECT_EQ(d.settings.bunFontSize, 14);
    EXPECT_EQ(d.settings.gaiFontName, "ＭＳ Ｐゴシック") << "the other font stays";
    d.dialog.Button1Click();
    EXPECT_EQ(d.settings.gaiFontSize, 14);

    // A cancelled dialog changes nothing.
    d.dialog.chooseFont = [](const QFont&) -> std::optional<QFont> { return std::nullopt; };
    d.settings.bunFontSize = 10;
    d.dialog.Button2Click();
    EXPECT_EQ(d.settings.bunFontSize, 10);

    d.dialog.choosePrinter = [] { return QStringLiteral("Office"); };
    d.dialog.Button4Click();
    EXPECT_EQ(d.printer, "Office");
    EXPECT_EQ(d.dialog.Label1->text(), "Office");
    d.dialog.choosePrinter = [] { return QString(); };
    d.dialog.Button4Click();
    EXPECT_EQ(d.printer, "Office");
}

} // namespace
} // namespace tokki::test::tsukikage
