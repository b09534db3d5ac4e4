// Hostile survey data files given to stdprint: each gives its message on
// standard error or prints what it can, in little time, and leaves the file
// as it was.

#include "base/deployment.h"
#include "hostiledata.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>

using namespace tokki;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

TEST(HostileFilesInStdprint, PdfOfEachFile) {
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes; // nothing: no file at all
        int exitCode;
        const char* message; // on standard error; empty: none
    };
    const Case cases[] = {
        {"50 MB data file", test::FiftyMegabyteFile, 0, "印刷用データの読み込みに失敗しました。"},
        {"line of 1,000,000 characters", test::MillionCharacterLineFile, 0, ""},
        {"binary garbage", [] { return test::GarbageFile(100000, 11); }, 0,
         "印刷用データの読み込みに失敗しました。"},
        {"header of 10 characters", test::TenCharacterHeaderFile, 0, ""},
        {"UTF-16 with an odd byte count", test::OddUtf16File, 0, ""},
        {"file that is not there", nullptr, 2, "読み込む対象のデータが見つかりません。"},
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
        QElapsedTimer timer;
        timer.start();
        print.start(QStringLiteral(TOKKI_APP_DIR "/stdprint"),
                    {data, tokki::LaunchToken(), QStringLiteral("--pdf"), folder.file("out.pdf")});
        ASSERT_TRUE(print.waitForFinished(60000)) << c.name;
        EXPECT_LT(timer.elapsed(), 20000) << c.name;
        EXPECT_EQ(print.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(print.exitCode(), c.exitCode) << c.name;
        const QString err = QString::fromLocal8Bit(print.readAllStandardError());
        if (*c.message)
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.message)))
                << c.name << ": " << err.toStdString();
        if (c.exitCode == 0)
            EXPECT_TRUE(ReadBytes(folder.file("out.pdf")).startsWith("%PDF")) << c.name;
        if (c.bytes)
            EXPECT_EQ(ReadBytes(data), bytes) << c.name << ": the file changed";
    }
}
