// A refused second start calls the holder of the lock to the front.
#include "platform/singleinstance.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using platform::FrontCalls;

// Runs the event loop until the condition holds or the time is up.
template <typename Condition> bool WaitFor(Condition condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < TimeBoundMs(ms))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST(FrontCalls, ASecondStartReachesTheHolderOfItsLockOnly) {
    TempFolder folder;
    const QString lock = folder.file("特記事項印刷.lock");
    const QString other = folder.file("NinteiData/tokki.lock");
    EXPECT_FALSE(FrontCalls::Call(lock, 200)); // nobody holds it

    FrontCalls holder(lock);
    int calls = 0;
    QObject::connect(&holder, &FrontCalls::called, [&calls] { ++calls; });
    ASSERT_TRUE(holder.Listen());
    EXPECT_FALSE(FrontCalls::Call(other, 200));
    EXPECT_TRUE(FrontCalls::Call(lock));
    EXPECT_TRUE(WaitFor([&] { return calls == 1; }));
    EXPECT_TRUE(FrontCalls::Call(lock));
    EXPECT_TRUE(WaitFor([&] { return calls == 2; }));
}

TEST(FrontCalls, TheSocketOfACrashedHolderIsTakenOver) {
    TempFolder folder;
    const QString lock = folder.file("特記事項印刷.lock");
    // What a holder killed leaves: the socket file without a listener.
    WriteBytes(FrontCalls::SocketPath(lock), "");
    FrontCalls holder(lock);
    ASSERT_TRUE(holder.Listen());
    bool called = false;
    QObject::connect(&holder, &FrontCalls::called, [&called] { called = true; });
    EXPECT_TRUE(FrontCalls::Call(lock));
    EXPECT_TRUE(WaitFor([&] { return called; }));
}

TEST(FrontCalls, SocketNamesFitWhateverTheLocksPath) {
    // A socket's name holds at most 107 bytes; a data folder's path may be
    // far longer, in Japanese.
    const QString deep = QStringLiteral("/home/u/") + QString(60, QChar(0x8A8D)) +
                         QStringLiteral("/NinteiData/tokki.lock");
    EXPECT_LT(FrontCalls::SocketPath(deep).toUtf8().size(), 108);
    EXPECT_NE(FrontCalls::SocketPath(deep), FrontCalls::SocketPath(deep + "2"));
}

TEST(FrontCalls, TheCalledWindowComesForwardEvenFromTheTaskBar) {
    QWidget called;
    QWidget other;
    called.setWindowTitle("preview");
    other.setWindowTitle("main");
    called.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &other; }));

    platform::BringToFront(&called);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &called; }));

    called.showMinimized();
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &other; }));
    platform::BringToFront(&called);
    EXPECT_FALSE(called.isMinimized());
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &called; }));
}

} // namespace
} // namespace tokki::test
