// Hostile survey data files read through the main window's "既存のデータを読み出す":
// each gives a clear message or reads what it can, the window never hangs,
// and the file is never changed by reading it or by ending without saving.

#include "entry/entryprogram.h"
#include "entry/ui/mainwindow.h"
#include "hostiledata.h"
#include "platform/messages.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace tokki;
using namespace tokki::entry;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

TEST(HostileFilesInTheMainWindow, ReadThenEndWithoutSaving) {
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* message; // part of the one message shown; empty: none
        bool editing;        // the window went on to the editing state
    };
    const Case cases[] = {
        {"50 MB data file", test::FiftyMegabyteFile, "大きすぎるため読み込めません（4MBまで）",
         false},
        {"line of 1,000,000 characters", test::MillionCharacterLineFile,
         "文章が長すぎます（9999文字まで）", true},
        // Its first line names no record: not opened at all.
        {"binary garbage", [] { return test::GarbageFile(100000, 7); }, "には別の番号のデータ",
         false},
        {"header of 10 characters", test::TenCharacterHeaderFile, "正しい日付ではありません", true},
        {"UTF-16 with an odd byte count", test::OddUtf16File, "", true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData"));
        const QString file = folder.path() + "NinteiData/999995_0000000123.txt";
        const QByteArray bytes = c.bytes();
        WriteBytes(file, bytes);

        EntryProgram program;
        program.programFolder = folder.path();
        platform::RecordingMessageSink sink;
        MainWindow form(program);
        form.FormCreate();
        form.show();
        form.FormShow();
        form.SetInsurerNumber(QStringLiteral("999995"));
        form.findChild<QComboBox*>("ComboBox2")->setEditText(QStringLiteral("0000000123"));

        const qint64 cpu = test::ThreadCpuMs();
        form.ReadExistingRecord();
        EXPECT_LT(test::ThreadCpuMs() - cpu, test::TimeBoundMs(15000)) << c.name;
        if (*c.message) {
            ASSERT_EQ(sink.texts.size(), 1) << c.name;
            EXPECT_TRUE(sink.texts[0].contains(QString::fromUtf8(c.message)))
                << c.name << ": " << sink.texts[0].toStdString();
        } else {
            EXPECT_TRUE(sink.texts.isEmpty())
                << c.name << ": " << sink.texts.join("|").toStdString();
        }
        EXPECT_EQ(form.editing(), c.editing) << c.name;
        if (form.editing())
            form.DiscardAndEndEditing();
        EXPECT_EQ(ReadBytes(file), bytes) << c.name << ": the file changed";
    }
}
