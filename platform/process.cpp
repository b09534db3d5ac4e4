#include "platform/process.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tokki::platform {
namespace {

// Collects the exit status of a started program when it ends. A program
// started by another program (a double fork) would be handed to the
// system's first process instead, which in some sessions reaps only late.
void ReapWhenFinished(pid_t pid) {
    QObject* owner = QCoreApplication::instance();
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0 && owner) {
        auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, owner);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, pidfd] {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == 0)
                return;
            notifier->setEnabled(false);
            ::close(pidfd);
            notifier->deleteLater();
        });
        return;
    }
    if (pidfd >= 0)
        ::close(pidfd);
    if (!owner)
        return;
    // Without a process descriptor: look once a second.
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid] {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == 0)
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start(1000);
}

} // namespace

StartResult StartDetached(const QString& program, const QStringList& arguments) {
    StartResult result;
    std::vector<QByteArray> encoded;
    encoded.push_back(program.toLocal8Bit());
    for (const QString& argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: a signal to this program's terminal or process
    // group does not end the print program.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        result.error = QString::fromLocal8Bit(std::strerror(error));
        return result;
    }
    result.pid = pid;
    ReapWhenFinished(pid);
    return result;
}

} // namespace tokki::platform
