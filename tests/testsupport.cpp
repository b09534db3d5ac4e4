/*
 * Helpers for the tests: they print Qt texts, read and write whole files, and measure CPU time
 * against bounds that widen on slow builds. File and folder failures in the writer and the
 * temporary folder are reported through GoogleTest.
 */
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so it must be in Qt's own namespace.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tokki::test {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString DataPath(const QString& name) {
    return QStringLiteral(TOKKI_TEST_DATA_DIR "/") + name;
}

double SlowdownFactor() {
#if defined(__SANITIZE_ADDRESS__)
    double factor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    double factor = 4;
#else
    double factor = 1;
#endif
#else
    double factor = 1;
#endif
    bool ok = false;
    const double extra = qEnvironmentVariable("TOKKI_TIME_FACTOR").toDouble(&ok);
    // Unset, non-numeric, zero or negative values leave the factor unchanged; 2.5 turns 4 into 10.
    if (ok && extra > 0)
        factor *= extra;
    return factor;
}

qint64 TimeBoundMs(qint64 ms) {
    return static_cast<qint64>(static_cast<double>(ms) * SlowdownFactor());
}

qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // 2 s and 345678901 ns give 2345.
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

qint64 EndedChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_usec / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

TempFolder::TempFolder() {
    EXPECT_TRUE(dir_.isValid());
}

} // namespace tokki::test
