#include "platform/process.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace tokki::platform;

TEST(Process, AProgramThatCannotStartIsReported) {
    tokki::test::TempFolder folder;
    tokki::test::WriteBytes(folder.file("not a program"), "text");
    for (const QString& program : {folder.file("missing"), folder.file("not a program")}) {
        const StartResult r = StartDetached(program, {"a b", "c"});
        EXPECT_FALSE(r.ok()) << program.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
}

namespace {

// The parent of a process and whether it has ended, from /proc; nothing
// when there is no process of that number any more.
struct ProcState {
    bool exists = false;
    qint64 parent = 0;
    bool zombie = false;
};

ProcState ReadProc(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state ppid ..."; the name may hold spaces.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return {true, fields.value(1).toLongLong(), fields.value(0) == "Z"};
}

} // namespace

TEST(Process, AStartedProgramIsReapedByThisProgramWhenItEnds) {
    const StartResult r = StartDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("0.2")});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Ours to reap, not handed on to whatever process adopts orphans.
    const ProcState running = ReadProc(r.pid);
    ASSERT_TRUE(running.exists);
    EXPECT_EQ(running.parent, QCoreApplication::applicationPid());

    QElapsedTimer waited;
    waited.start();
    while (ReadProc(r.pid).exists && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_FALSE(ReadProc(r.pid).exists) << "left as a zombie: " << ReadProc(r.pid).zombie;
}
