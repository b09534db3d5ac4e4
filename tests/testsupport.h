#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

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

// Bounds on time that must hold on a loaded two-core machine and under the
// sanitizers. A bound on how much work something does is checked on CPU time,
// which other processes do not inflate; a bound on waiting (a hang) on wall
// time. Either is widened by SlowdownFactor(): 4 in sanitizer builds, times
// the environment variable TOKKI_TIME_FACTOR where it is set.
double SlowdownFactor();
qint64 TimeBoundMs(qint64 ms);
// CPU time (user + system) of the calling thread, and of the children of this
// process that have ended and been waited for, in ms.
qint64 ThreadCpuMs();
qint64 EndedChildrenCpuMs();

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
