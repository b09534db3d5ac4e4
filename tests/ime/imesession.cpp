/*
 * Runs a private input-method session through a shell script and drives the test program inside it
 * by a line protocol. ImeSession starts the script, waits for its READY line and then builds, from
 * files in the session folder, the user and environment that its other methods pass to programs,
 * so Start must succeed before they are used. ImeEntry borrows that session, which must outlive
 * it, and launches the child there. Questions go to the child's standard input, while clicks and
 * keys go to the X server through xdotool. Whatever the child prints passes through ReadLines,
 * which parts answers from events.
 */
#include "imesession.h"

#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

namespace tokki::test {

namespace {

// Blocks until the tool ends. A tool that cannot be started, runs past timeoutMs, crashes or exits
// with a code other than 0 gives false alike; its output is dropped.
bool RunTool(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment, int timeoutMs = 30000) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(2000);
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

// The script gets SIGTERM first and 10 seconds to end by itself, since SIGKILL leaves it no chance
// to react. This body runs before the members are destroyed, and dir_ is declared before script_,
// so the temporary folder goes last.
ImeSession::~ImeSession() {
    if (script_.state() != QProcess::NotRunning) {
        script_.terminate();
        if (!script_.waitForFinished(10000)) {
            script_.kill();
            script_.waitForFinished(2000);
        }
    }
}

bool ImeSession::Start(const QString& engine) {
    engine_ = engine;
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary folder");
        return false;
    }
    folder_ = dir_.path();
    // Standard error stays apart so that it cannot mix with the answer line and can be quoted in
    // failure_.
    script_.setProcessChannelMode(QProcess::SeparateChannels);
    script_.start(QStringLiteral("bash"),
                  {QStringLiteral(TOKKI_SOURCE_DIR "/scripts/start-ime.sh"), engine, folder_});
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    // Ends at the first complete line, when the script exits, or at the time bound; the short
    // waits let all three be checked again.
    while (script_.state() != QProcess::NotRunning && !out.contains('\n') &&
           clock.elapsed() < TimeBoundMs(60000)) {
        script_.waitForReadyRead(200);
        out += script_.readAllStandardOutput();
    }
    const QString line = QString::fromUtf8(out).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line != QLatin1String("READY")) {
        failure_ = QStringLiteral("start-ime.sh %1: %2 %3")
                       .arg(engine, line.isEmpty() ? QStringLiteral("no answer") : line,
                            QString::fromUtf8(script_.readAllStandardError()).trimmed());
        return false;
    }
    user_ = QString::fromUtf8(ReadBytes(folder_ + QStringLiteral("/user"))).trimmed();
    // Begins empty rather than from this process's environment, so the display or input-method
    // settings of the desktop running the test do not leak in. The entries of the env file are
    // inserted last and replace these on a clash.
    environment_ = QProcessEnvironment();
    environment_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Everything of the session is ended with it by this mark.
    environment_.insert(QStringLiteral("TOKKI_IME_SESSION"), folder_);
    const QString env = QString::fromUtf8(ReadBytes(folder_ + QStringLiteral("/env")));
    for (const QString& entry : env.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // Cut at the first "=", so "A=b=c" gives A the value "b=c". Lines without "=" or with
        // nothing before it are skipped.
        if (eq > 0)
            environment_.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return true;
}

// Only launches: the caller owns the process and waits for it. With a user set, setpriv replaces
// itself by the program, so the process's channels and exit code are then the program's own.
void ImeSession::StartProgram(QProcess& process, const QString& program,
                              const QStringList& arguments) const {
    process.setProcessEnvironment(environment_);
    process.setWorkingDirectory(folder_);
    if (user_.isEmpty()) {
        process.start(program, arguments);
        return;
    }
    // As the session's user: mozc takes keys only from a program of its own
    // user's session.
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=") + user_,
                              QStringLiteral("--regid=") + user_, QStringLiteral("--init-groups"),
                              QStringLiteral("--"), program} +
                      arguments);
}

// Runs as this process's user, not through setpriv; it finds the session by environment_ alone.
bool ImeSession::Xdotool(const QStringList& arguments) const {
    return RunTool(QStringLiteral("xdotool"), arguments, environment_);
}

// The name must be new in the session folder, because cp would copy into a folder that already
// exists. An empty result means failure, which Launch reports.
QString ImeSession::CopyAppFolder(const QString& name) const {
    const QString target = folder_ + QLatin1Char('/') + name;
    if (!RunTool(QStringLiteral("cp"),
                 {QStringLiteral("-a"), QStringLiteral(TOKKI_APP_DIR), target},
                 QProcessEnvironment::systemEnvironment()))
        return QString();
    // The program that drives noteentry goes with it: the session's user may
    // not reach the build folder.
    if (!RunTool(QStringLiteral("cp"),
                 {QStringLiteral(TOKKI_IMECHILD), target + QStringLiteral("/tokki_imechild")},
                 QProcessEnvironment::systemEnvironment()))
        return QString();
    // Comes last so that the copied child program changes owner too. The colon with no group after
    // it selects the user's login group.
    if (!user_.isEmpty() &&
        !RunTool(QStringLiteral("chown"), {QStringLiteral("-R"), user_ + QLatin1Char(':'), target},
                 QProcessEnvironment::systemEnvironment()))
        return QString();
    return target;
}

// ---- the program ----------------------------------------------------------

ImeEntry::~ImeEntry() {
    if (process_.state() != QProcess::NotRunning) {
        // The child ends its event loop when its standard input closes, so killing is only for one
        // that does not react.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

bool ImeEntry::Launch(const QString& appFolder) {
    if (appFolder.isEmpty()) {
        failure_ = QStringLiteral("the app folder could not be copied");
        return false;
    }
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    session_.StartProgram(process_, appFolder + QStringLiteral("/tokki_imechild"), {appFolder});
    if (!process_.waitForStarted(10000)) {
        failure_ = QStringLiteral("tokki_imechild did not start");
        return false;
    }
    return true;
}

bool ImeEntry::StartToLogin(const QString& appFolder) {
    if (!Launch(appFolder))
        return false;
    if (!WaitShown(QStringLiteral("Login/Edit1"), TimeBoundMs(20000))) {
        failure_ = QStringLiteral("no login window; seen: ") + events().join(QLatin1String(" | ")) +
                   QStringLiteral(" stderr: ") + QString::fromUtf8(process_.readAllStandardError());
        return false;
    }
    // Clicks land where the window is only once the window manager has
    // placed it and given it the focus.
    QElapsedTimer clock;
    clock.start();
    while (Ask(QStringLiteral("active")) != QLatin1String("Login")) {
        if (clock.elapsed() > TimeBoundMs(10000)) {
            failure_ = QStringLiteral("the login window never became active");
            return false;
        }
        QThread::msleep(150);
    }
    Settle(300);
    return true;
}

// The events are kept, so a STARTED line already read by an earlier Ask or Settle is still found
// here.
bool ImeEntry::WaitStarted() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < TimeBoundMs(20000)) {
        ReadLines(200);
        if (events_.contains(QStringLiteral("STARTED")))
            return WaitShown(QStringLiteral("Form1/RichEdit1"));
        if (events_.contains(QStringLiteral("REFUSED")) || process_.state() == QProcess::NotRunning)
            break;
    }
    failure_ =
        QStringLiteral("noteentry did not start; seen: ") + events().join(QLatin1String(" | "));
    return false;
}

bool ImeEntry::StartAndLogIn(const QString& appFolder) {
    if (!StartToLogin(appFolder))
        return false;
    // The login as such is not what these tests type: the field is set.
    Ask(QStringLiteral("set Login/Edit1 tokki"));
    Click(QStringLiteral("Login/Button1"));
    return WaitStarted();
}

// Waits only when nothing is buffered. An unfinished line stays in pending_ for the next call:
// "MSG a\n= 1" adds one event and keeps "= 1" until its line break comes.
void ImeEntry::ReadLines(int waitMs) {
    if (process_.bytesAvailable() == 0)
        process_.waitForReadyRead(waitMs);
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        if (line.startsWith(QLatin1String("= ")))
            replies_ << line.mid(2);
        else
            events_ << line;
    }
}

// The command must hold no line break, as the child answers once per line. Events that arrive
// before the answer are kept in events_. An empty result can mean no answer or an empty one.
QString ImeEntry::Ask(const QString& command, int timeoutMs) {
    if (process_.state() != QProcess::Running)
        return QString();
    replies_.clear();
    process_.write(command.toUtf8() + '\n');
    process_.waitForBytesWritten(1000);
    QElapsedTimer clock;
    clock.start();
    while (replies_.isEmpty() && clock.elapsed() < timeoutMs &&
           process_.state() == QProcess::Running)
        ReadLines(100);
    return replies_.isEmpty() ? QString() : replies_.takeFirst();
}

// An answer of "none" has one part and a missing answer has none, so both give the empty rectangle
// that WaitShown and Click test for.
QRect ImeEntry::Where(const QString& widget) {
    const QStringList part =
        Ask(QStringLiteral("where ") + widget).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (part.size() != 4)
        return QRect();
    return QRect(part[0].toInt(), part[1].toInt(), part[2].toInt(), part[3].toInt());
}

bool ImeEntry::WaitShown(const QString& widget, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Stops early when the program has ended, since no window can appear any more.
    while (clock.elapsed() < timeoutMs && process_.state() == QProcess::Running) {
        if (!Where(widget).isEmpty())
            return true;
        QThread::msleep(150);
    }
    return false;
}

// The result tells whether xdotool succeeded, not whether a widget took the click.
bool ImeEntry::ClickAt(const QPoint& at) {
    const bool ok =
        session_.Xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                          QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    Settle();
    return ok;
}

bool ImeEntry::Click(const QString& widget) {
    const QRect r = Where(widget);
    if (r.isEmpty())
        return false;
    // The geometry "100 50 80 20" gives a click at 139,59.
    return ClickAt(r.center());
}

bool ImeEntry::Type(const QString& keys) {
    // The delay is in milliseconds for each key, so "kaijo" takes about 400 ms.
    const bool ok = session_.Xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), keys});
    Settle();
    return ok;
}

bool ImeEntry::Key(const QString& key) {
    const bool ok = session_.Xdotool({QStringLiteral("key"), key});
    Settle();
    return ok;
}

// Reads instead of sleeping, so messages printed meanwhile are collected.
void ImeEntry::Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        ReadLines(50);
}

// Takes in what has already arrived without waiting. The list is never cleared, so a caller
// wanting only new events notes the size beforehand.
QStringList ImeEntry::events() {
    ReadLines(0);
    return events_;
}

} // namespace tokki::test
