#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Lets GoogleTest print Qt texts in failure messages.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
QT_END_NAMESPACE

namespace tokki::test {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// A fixture file of tests/data.
QString DataPath(const QString& name);

// A program folder of its own for a test, removed afterwards.
class TempFolder {
  public:
    TempFolder();
    // The folder with a trailing "/", as ProgramFolder gives it.
    QString path() const { return dir_.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return path() + name; }

  private:
    QTemporaryDir dir_;
};

} // namespace tokki::test
