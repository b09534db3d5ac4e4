// Typing through a real input method (ibus and fcitx5, each with mozc) in a
// private X session: what a surveyor's open conversion becomes when a command
// is clicked, and what the number and password fields take from digits typed
// with the input method on.

#include "imesession.h"

#include "base/cp932.h"
#include "base/surveydata.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

using namespace tokki;
using tokki::test::ImeEntry;
using tokki::test::ImeSession;

namespace {

const QString kOpen = QStringLiteral("かいじょ");
const QString kInsurer = QStringLiteral("999995");

struct Engine {
    const char* name;    // as the test's name shows it
    const char* session; // start-ime.sh's engine
};
const Engine kEngines[] = {{"ibus_mozc", "ibus"}, {"fcitx5_mozc", "fcitx5"}};

std::string EngineName(const Engine& e) {
    return e.name;
}
void PrintTo(const Engine& e, std::ostream* os) {
    *os << e.name;
}

// The lines of a record's data file.
QStringList DataFileLines(const QString& app, const QString& insured) {
    QFile file(app + QStringLiteral("/NinteiData/") + kInsurer + QLatin1Char('_') + insured +
               QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromAnsi(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A session with noteentry started and logged in.
class ImeTest {
  protected:
    bool Begin(const Engine& engine) {
        if (!session_.Start(QString::fromLatin1(engine.session))) {
            skipped_ = session_.failure();
            return false;
        }
        app_ = session_.CopyAppFolder(QStringLiteral("app"));
        entry_ = std::make_unique<ImeEntry>(session_);
        return true;
    }
    // What the program and the input method saw, for a failure's message.
    std::string Seen() {
        return ("program: " + entry_->events().join(QLatin1String(" | "))).toStdString();
    }

    ImeSession session_;
    QString app_;
    QString skipped_;
    std::unique_ptr<ImeEntry> entry_;
};

// ---- an open conversion and the commands ----------------------------------

enum class Command {
    ItemButton,
    ExampleInsert,
    SaveAndEnd,
    Discard,
    Print,
    OtherGroup,
    NumberField
};

struct CommandCase {
    const char* name;
    Command command;
};
const CommandCase kCommands[] = {
    {"ItemButton", Command::ItemButton},
    {"ExampleInsert", Command::ExampleInsert},
    {"SaveAndEnd", Command::SaveAndEnd},
    {"Discard", Command::Discard},
    {"Print", Command::Print},
    {"OtherGroup", Command::OtherGroup},
    {"NumberField", Command::NumberField},
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenConversionTest : public ImeTest,
                           public testing::TestWithParam<std::tuple<Engine, CommandCase>> {};

// 「かいじょ」 typed at the end of note 1-12 and left open, then the command
// clicked: the text is the note of 1-12 in the saved file and of no other
// item, and nothing of the pre-edit is left on the screen.
TEST_P(OpenConversionTest, EndsUnderItsOwnItem) {
    const auto& [engine, command] = GetParam();
    if (!Begin(engine))
        GTEST_SKIP() << engine.session << " cannot run here: " << skipped_.toStdString();
    ImeEntry& e = *entry_;
    ASSERT_TRUE(e.StartAndLogIn(app_)) << e.failure().toStdString();

    const QString insured = QStringLiteral("0000000123");
    e.Ask(QStringLiteral("set Form1/ComboBox1 ") + kInsurer);
    e.Ask(QStringLiteral("set Form1/ComboBox2 ") + insured);
    ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button3")));
    ASSERT_EQ(e.Ask(QStringLiteral("editing")), QStringLiteral("1")) << Seen();

    // The note of 1-12: its label from the item button, then the typing.
    const QString button12 = e.Ask(QStringLiteral("itembutton 1 12"));
    ASSERT_TRUE(e.Click(QStringLiteral("Form1/") + button12));
    ASSERT_TRUE(e.WaitShown(QStringLiteral("Form2/ListBox1"))) << Seen();
    if (command.command == Command::ExampleInsert) {
        // The first choice, so that its examples are listed.
        const QRect list = e.Where(QStringLiteral("Form2/ListBox1"));
        ASSERT_TRUE(e.ClickAt(list.topLeft() + QPoint(30, 8)));
        ASSERT_NE(e.Ask(QStringLiteral("example 1")), QStringLiteral("none"))
            << "例文選択 lists no example";
    }
    ASSERT_TRUE(e.Click(QStringLiteral("Form1/RichEdit1")));
    e.Key(QStringLiteral("ctrl+End"));
    ASSERT_TRUE(e.Type(QStringLiteral("kaijo")));
    ASSERT_EQ(e.Ask(QStringLiteral("preedit Form1/RichEdit1")), kOpen)
        << "the input method gave no open conversion of kaijo; " << Seen();
    ASSERT_EQ(e.Ask(QStringLiteral("text Form1/RichEdit1")), QStringLiteral("(1-12)"));

    bool saved = false;
    switch (command.command) {
    case Command::ItemButton:
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/") + e.Ask(QStringLiteral("itembutton 1 13"))));
        break;
    case Command::ExampleInsert: {
        const QStringList at =
            e.Ask(QStringLiteral("example 1")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(at.size(), 2);
        ASSERT_TRUE(e.ClickAt(QPoint(at[0].toInt(), at[1].toInt())));
        break;
    }
    case Command::SaveAndEnd:
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button2")));
        saved = true;
        break;
    case Command::Discard:
        // Asked whether to end without saving, the surveyor says no and
        // goes on with the record as it is.
        e.Ask(QStringLiteral("answers no"));
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button4")));
        EXPECT_EQ(e.Ask(QStringLiteral("editing")), QStringLiteral("1"));
        break;
    case Command::Print:
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button5")));
        saved = true;
        break;
    case Command::OtherGroup:
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/RichEdit2")));
        break;
    case Command::NumberField:
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/ComboBox1")));
        break;
    }
    e.Settle(1000);

    // Nothing of the pre-edit is left in any editor, or drawn over the
    // note: the screen shows the editor as it draws what it holds.
    for (int g = 1; g <= 7; ++g) {
        EXPECT_EQ(e.Ask(QStringLiteral("preedit Form1/RichEdit%1").arg(g)), QString())
            << "group " << g;
    }
    QDir().mkpath(session_.folder() + QStringLiteral("/shots"));
    const QString differing = e.Ask(QStringLiteral("screencheck Form1/RichEdit1 ") +
                                    session_.folder() + QStringLiteral("/shots"));
    // The caret may blink between the two pictures: a line of pixels.
    EXPECT_LE(differing.toInt(), 40)
        << differing.toStdString() << " pixels of the editor differ from what it holds";

    if (!saved) {
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button2")));
        e.Settle(1000);
    }
    if (command.command == Command::Print) {
        const QStringList events = e.events();
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const QString& l) {
            return l.startsWith(QLatin1String("PRINT "));
        })) << Seen();
    }

    const QStringList lines = DataFileLines(app_, insured);
    ASSERT_FALSE(lines.isEmpty()) << "no data file was saved; " << Seen();
    QStringList holding;
    for (const SurveyItemLine& item : ParseSurveyFile(lines).items) {
        if (item.text.contains(kOpen))
            holding << item.code + QLatin1Char(' ') + item.text;
    }
    ASSERT_EQ(holding.size(), 1) << "lines holding " << kOpen.toStdString() << ": "
                                 << holding.join(QLatin1String(" | ")).toStdString()
                                 << "; file: " << lines.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(holding[0].startsWith(QStringLiteral("0112 ")))
        << holding[0].toStdString() << "; file: " << lines.join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(holding[0].count(kOpen), 1) << holding[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ime, OpenConversionTest,
                         testing::Combine(testing::ValuesIn(kEngines),
                                          testing::ValuesIn(kCommands)),
                         [](const auto& info) {
                             return EngineName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- the number and password fields ---------------------------------------

enum class Field { Insurer, Insured, SettingsPasswords, Login };

struct FieldCase {
    const char* name;
    Field field;
};
const FieldCase kFields[] = {
    {"InsurerNumber", Field::Insurer},
    {"InsuredNumber", Field::Insured},
    {"SettingsPasswords", Field::SettingsPasswords},
    {"Login", Field::Login},
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class DigitFieldTest : public ImeTest,
                       public testing::TestWithParam<std::tuple<Engine, FieldCase>> {
  protected:
    // Clicks the field, checks that the input method is kept out, types the
    // digits with the input method on and returns the field's own text.
    QString TypeDigits(const QString& field) {
        ImeEntry& e = *entry_;
        EXPECT_TRUE(e.Click(field)) << field.toStdString() << " is not shown";
        const QStringList focus =
            e.Ask(QStringLiteral("focus")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_EQ(focus.size(), 4);
        if (focus.size() == 4) {
            EXPECT_EQ(focus[3], field.section(QLatin1Char('/'), 0, 0))
                << "the focus is on " << focus.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(focus[2], QStringLiteral("0"))
                << "the focus object " << focus[0].toStdString() << " (" << focus[1].toStdString()
                << ") answers ImEnabled true";
        }
        e.Type(QStringLiteral("999995"));
        return e.Ask(QStringLiteral("text ") + field);
    }
};

// Digits typed with the input method on are the field's text at once, as
// half-width digits, and the number is taken by 既存のデータを読み出す.
TEST_P(DigitFieldTest, TakesTypedDigits) {
    const auto& [engine, field] = GetParam();
    if (!Begin(engine))
        GTEST_SKIP() << engine.session << " cannot run here: " << skipped_.toStdString();
    ImeEntry& e = *entry_;
    if (field.field == Field::Login) {
        ASSERT_TRUE(e.StartToLogin(app_)) << e.failure().toStdString();
        EXPECT_EQ(TypeDigits(QStringLiteral("Login/Edit1")), kInsurer);
        return;
    }
    ASSERT_TRUE(e.StartAndLogIn(app_)) << e.failure().toStdString();
    if (field.field == Field::SettingsPasswords) {
        ASSERT_TRUE(e.Click(QStringLiteral("Form1/SpeedButton59")));
        ASSERT_TRUE(e.WaitShown(QStringLiteral("FormSettei/Edit1"))) << Seen();
        for (const char* name : {"Edit1", "Edit2", "Edit6"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(TypeDigits(QStringLiteral("FormSettei/") + QLatin1String(name)), kInsurer);
        }
        return;
    }

    // The record that the typed number must find.
    const QString insured = QStringLiteral("0000999995");
    e.Ask(QStringLiteral("set Form1/ComboBox1 ") + kInsurer);
    e.Ask(QStringLiteral("set Form1/ComboBox2 ") + insured);
    ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button3")));
    ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button2")));
    ASSERT_FALSE(DataFileLines(app_, insured).isEmpty()) << "the record was not made; " << Seen();
    ASSERT_EQ(e.Ask(QStringLiteral("editing")), QStringLiteral("0"));

    const bool insurer = field.field == Field::Insurer;
    e.Ask(QStringLiteral("set Form1/ComboBox1 ") + (insurer ? QString() : kInsurer));
    e.Ask(QStringLiteral("set Form1/ComboBox2 ") + (insurer ? insured : QString()));
    const qsizetype before = e.events().size();
    EXPECT_EQ(
        TypeDigits(insurer ? QStringLiteral("Form1/ComboBox1") : QStringLiteral("Form1/ComboBox2")),
        kInsurer);
    ASSERT_TRUE(e.Click(QStringLiteral("Form1/Button1")));
    e.Settle(1000);
    EXPECT_EQ(e.Ask(QStringLiteral("editing")), QStringLiteral("1"))
        << "既存のデータを読み出す did not read the record; " << Seen();
    EXPECT_EQ(e.events().mid(before).join(QLatin1String(" | ")), QString())
        << "messages after the typing";
    EXPECT_EQ(e.Ask(QStringLiteral("text Form1/ComboBox1")), kInsurer);
    EXPECT_EQ(e.Ask(QStringLiteral("text Form1/ComboBox2")), insured);
}

INSTANTIATE_TEST_SUITE_P(Ime, DigitFieldTest,
                         testing::Combine(testing::ValuesIn(kEngines), testing::ValuesIn(kFields)),
                         [](const auto& info) {
                             return EngineName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
