#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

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
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString DataPath(const QString& name) {
    return QStringLiteral(TOKKI_TEST_DATA_DIR "/") + name;
}

TempFolder::TempFolder() {
    EXPECT_TRUE(dir_.isValid());
}

} // namespace tokki::test
