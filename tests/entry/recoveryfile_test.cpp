// The recovery file of the editing state: what it keeps, that it never
// passes for a recovery file when it is not one whole, and when it is
// written.

#include "base/deployment.h"
#include "base/surveydata.h"
#include "entry/recoveryfile.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;

namespace {

RecoveryState SampleState() {
    RecoveryState s;
    s.record = {QStringLiteral("999995"), QStringLiteral("0000000123")};
    s.surveyDate = QDate(2024, 4, 1);
    s.memo = QStringLiteral("電話は午後に");
    s.groups[0] = {QStringLiteral("(1-1)右上肢に麻痺がある。"), QString(),
                   QStringLiteral("(1-7)杖を使用している。")};
    s.groups[3] = {QStringLiteral("(4-12)物を置いた場所を忘れる。")};
    return s;
}

void WaitUntil(const std::function<bool()>& done, qint64 ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

} // namespace

TEST(RecoveryFile, KeepsWhatWasTypedExactly) {
    struct Case {
        const char* name;
        std::function<void(RecoveryState&)> change;
    };
    const Case cases[] = {
        {"sample", [](RecoveryState&) {}},
        {"new record, empty memo, no lines",
         [](RecoveryState& s) {
             s.isNewRecord = true;
             s.memo.clear();
             s.groups = {};
         }},
        // What the escapes and line splitting could break, and characters
        // the record's file cannot hold: the user's text as typed.
        {"escapes and characters beyond CP932",
         [](RecoveryState& s) {
             s.groups[6] = {QStringLiteral("(7-1)a\\nb\\\\c\\"),
                            QStringLiteral("(7-2)\t鷗外🙂〜"), QStringLiteral("sum 0"),
                            QStringLiteral("group 3")};
         }},
        {"general situation open but empty",
         [](RecoveryState& s) { s.generalSituation = QStringList(); }},
        {"general situation with lines",
         [](RecoveryState& s) {
             s.generalSituation = QStringList{QStringLiteral("独居。"), QString(),
                                              QStringLiteral("長女が週に一度来る。")};
         }},
    };
    for (const Case& c : cases) {
        RecoveryState state = SampleState();
        c.change(state);
        const QByteArray bytes = EncodeRecovery(state, MemoKey());
        const auto back = DecodeRecovery(bytes, MemoKey());
        ASSERT_TRUE(back.has_value()) << c.name;
        EXPECT_EQ(*back, state) << c.name;
    }
}

TEST(RecoveryFile, MemoIsEncipheredAsTheRecordKeepsIt) {
    const RecoveryState state = SampleState();
    const QByteArray bytes = EncodeRecovery(state, MemoKey());
    EXPECT_FALSE(bytes.contains(state.memo.toUtf8()));
    EXPECT_TRUE(bytes.contains(MemoField(state.memo, MemoKey()).toUtf8()));
}

// Whatever a crash or a disk could leave is refused, never half taken.
TEST(RecoveryFile, AnythingButAWholeFileIsRefused) {
    const QByteArray whole = EncodeRecovery(SampleState(), MemoKey());
    for (qsizetype n = 0; n < whole.size(); ++n)
        ASSERT_FALSE(DecodeRecovery(whole.left(n), MemoKey()).has_value()) << "first " << n;
    for (qsizetype i = 0; i < whole.size(); i += 7) {
        QByteArray changed = whole;
        changed[i] = changed[i] ^ 0x01;
        ASSERT_FALSE(DecodeRecovery(changed, MemoKey()).has_value()) << "byte " << i;
    }
    EXPECT_FALSE(DecodeRecovery(whole + "x\n", MemoKey()).has_value());
    EXPECT_FALSE(DecodeRecovery(QByteArray(), MemoKey()).has_value());
}

TEST(RecoveryFile, WriteReadSetAsideAndRemove) {
    TempFolder folder;
    RecoveryFile file(folder.path(), MemoKey());
    EXPECT_EQ(file.Read().status, RecoveryFile::Status::Missing);
    // Hidden: the lists of the data folder never offer it as a record.
    EXPECT_TRUE(QFileInfo(file.path()).fileName().startsWith(QLatin1Char('.')));

    ASSERT_TRUE(file.Write(SampleState()).isEmpty());
    RecoveryFile::ReadResult read = file.Read();
    ASSERT_EQ(read.status, RecoveryFile::Status::Read);
    EXPECT_EQ(read.state, SampleState());

    // An unreadable file is kept under another name, byte for byte.
    const QByteArray broken = ReadBytes(file.path()).left(40);
    test::WriteBytes(file.path(), broken);
    EXPECT_EQ(file.Read().status, RecoveryFile::Status::Unreadable);
    const QString aside = file.SetAside();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(ReadBytes(aside), broken);
    // A second one the same second does not replace the first.
    test::WriteBytes(file.path(), "x");
    const QString second = file.SetAside();
    EXPECT_NE(second, aside);
    EXPECT_EQ(ReadBytes(aside), broken);

    ASSERT_TRUE(file.Write(SampleState()).isEmpty());
    file.Remove();
    EXPECT_FALSE(file.Exists());
}

// A burst of changes is written once, within two seconds of the first, with
// the state at the time of writing; steady typing does not put it off.
TEST(RecoveryKeeper, WritesOnceAMomentAfterAChange) {
    TempFolder folder;
    RecoveryKeeper keeper(folder.path(), MemoKey());
    RecoveryState state = SampleState();
    int snapshots = 0;
    keeper.snapshot = [&]() -> std::optional<RecoveryState> {
        ++snapshots;
        return state;
    };

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i) {
        state.groups[1] << QStringLiteral("(2-1)行%1").arg(i);
        keeper.Changed();
        QCoreApplication::processEvents();
        QThread::msleep(50); // typing through the whole delay
    }
    EXPECT_FALSE(snapshots > 0 && timer.elapsed() < RecoveryKeeper::kDelayMs)
        << "written before the delay";
    WaitUntil([&] { return keeper.file().Exists(); }, test::TimeBoundMs(5000));
    ASSERT_TRUE(keeper.file().Exists());
    EXPECT_EQ(snapshots, 1);
    EXPECT_LE(RecoveryKeeper::kDelayMs, 2000);
    EXPECT_EQ(keeper.file().Read().state, state);

    // Discarding drops what is pending and the file.
    keeper.Changed();
    keeper.Discard();
    EXPECT_FALSE(keeper.pending());
    EXPECT_FALSE(keeper.file().Exists());
    QThread::msleep(RecoveryKeeper::kDelayMs + 100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(keeper.file().Exists());

    // Not editing: nothing to keep.
    keeper.snapshot = [] { return std::optional<RecoveryState>(); };
    keeper.Changed();
    keeper.Flush();
    EXPECT_FALSE(keeper.file().Exists());
}

TEST(RecoveryKeeper, AFailedWriteIsReportedOnce) {
    TempFolder folder;
    // A data folder that is no folder: every write fails, also for root.
    const QString data = folder.file("NinteiData");
    test::WriteBytes(data, "x");
    RecoveryKeeper keeper(data, MemoKey());
    keeper.snapshot = [] { return std::optional<RecoveryState>(SampleState()); };
    QStringList errors;
    keeper.onWriteFailed = [&](const QString& e) { errors << e; };
    for (int i = 0; i < 3; ++i) {
        keeper.Changed();
        keeper.Flush();
    }
    EXPECT_EQ(errors.size(), 1);
    ASSERT_TRUE(QFile::remove(data));
    ASSERT_TRUE(QDir().mkpath(data));
    keeper.Changed();
    keeper.Flush();
    EXPECT_TRUE(keeper.file().Exists());
    EXPECT_EQ(errors.size(), 1);
}
