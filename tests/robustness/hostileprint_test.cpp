// Hostile survey data files given to stdprint: each gives its message on
// standard error or prints what it can, in little time, and leaves the file
// as it was. A file that could not be read whole exits 3.

#include "base/deployment.h"
#include "hostiledata.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>

using namespace tokki;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {
// A row that expects nothing at all on standard error.
constexpr const char* kNoMessage = nullptr;
} // namespace

TEST(HostileFilesInStdprint, PdfOfEachFile) {
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes; // nothing: no file at all
        int exitCode;
        const char* message; // all of standard error, or kNoMessage
    };
    const Case cases[] = {
        {"50 MB data file", test::FiftyMegabyteFile, 3, "印刷用データの読み込みに失敗しました。"},
        {"line of 1,000,000 characters", test::MillionCharacterLineFile, 0, kNoMessage},
        {"binary garbage", [] { return test::GarbageFile(100000, 11); }, 3,
         "印刷用データの読み込みに失敗しました。"},
        {"header of 10 characters", test::TenCharacterHeaderFile, 3,
         "印刷用データの読み込みに失敗しました。"},
        {"UTF-16 with an odd byte count", test::OddUtf16File, 0, kNoMessage},
        {"file that is not there", nullptr, 2,
         "読み込む対象のデータが見つかりません。\r\n終了します。"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const QString data = folder.file("999995_0000000123.txt");
        QByteArray bytes;
        if (c.bytes) {
            bytes = c.bytes();
            WriteBytes(data, bytes);
        }
        QProcess print;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", folder.path()); // a lock of its own
        print.setProcessEnvironment(env);
        // The work is bounded on the program's CPU time, which the load of a
        // shared machine does not inflate; waiting only catches a hang.
        const qint64 cpu = test::EndedChildrenCpuMs();
        print.start(QStringLiteral(TOKKI_APP_DIR "/stdprint"),
                    {data, tokki::LaunchToken(), QStringLiteral("--pdf"), folder.file("out.pdf")});
        ASSERT_TRUE(print.waitForFinished(static_cast<int>(test::TimeBoundMs(120000)))) << c.name;
        EXPECT_LT(test::EndedChildrenCpuMs() - cpu, test::TimeBoundMs(20000)) << c.name;
        EXPECT_EQ(print.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(print.exitCode(), c.exitCode) << c.name;
        const QString err = QString::fromLocal8Bit(print.readAllStandardError());
        if (c.message == kNoMessage) {
            EXPECT_EQ(err, QString()) << c.name;
        } else {
            EXPECT_EQ(err.trimmed(), QString::fromUtf8(c.message)) << c.name;
        }
        // A file read only in part still gives the pages of what was read,
        // and its own exit code.
        if (c.exitCode == 0 || c.exitCode == 3) {
            EXPECT_TRUE(ReadBytes(folder.file("out.pdf")).startsWith("%PDF")) << c.name;
        }
        if (c.bytes) {
            EXPECT_EQ(ReadBytes(data), bytes) << c.name << ": the file changed";
        }
    }
}
