/*
 * Ties together a lock file, a local socket and the raising of a window. A start first calls
 * TryLock; the holder then runs Listen, while a refused start runs Call. Both sides work out the
 * socket name from the lock's path through SocketPath, so they must be given the same lock path. A
 * request that arrives leaves Listen's handler as the called signal; nothing here connects that
 * signal to BringToFront.
 */
#include "platform/singleinstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

namespace tokki::platform {

SingleInstanceLock::SingleInstanceLock(const QString& title, const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // A folder that cannot be made is not reported here; it shows later as a TryLock that fails.
    QDir().mkpath(dir);
    path_ = QDir(dir).filePath(title + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::TryLock() {
    // With a timeout of 0 the answer comes at once, without waiting for the holder to finish.
    return lock_->tryLock(0);
}

// Reads the error left by the last TryLock, so it tells something only after that call returned
// false.
bool SingleInstanceLock::heldElsewhere() const {
    return lock_->error() == QLockFile::LockFailedError;
}

namespace {

constexpr char kFrontRequest[] = "front\n";

} // namespace

QString FrontCalls::SocketPath(const QString& lockPath) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The path is made absolute first, so that a relative and an absolute spelling lead to the
    // same socket. The 16 hex digits kept are 64 bits of the hash.
    const QByteArray digest =
        QCryptographicHash::hash(QFileInfo(lockPath).absoluteFilePath().toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QDir(dir).filePath(QStringLiteral("tokki-front-") + QString::fromLatin1(digest));
}

FrontCalls::FrontCalls(const QString& lockPath, QObject* parent)
    : QObject(parent), socketPath_(SocketPath(lockPath)) {}

FrontCalls::~FrontCalls() {
    if (server_)
        server_->close(); // removes the socket file
}

bool FrontCalls::Listen() {
    // A second call makes no second server: it reports how the first one stands, so a failed
    // Listen is not tried again.
    if (server_)
        return server_->isListening();
    server_ = new QLocalServer(this);
    // Only this user's programs may call.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        // This deletes the socket file without asking whether anyone still listens on it, so only
        // the holder of the lock may call Listen.
        QLocalServer::removeServer(socketPath_);
        if (!server_->listen(socketPath_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several connections, so the queue is emptied each time.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(kFrontRequest))
                    emit called();
            });
        }
    });
    return true;
}

// Each wait gets the full timeout, so a call can last about twice timeoutMs: 4000 ms for 2000.
// True means that the request was written, not that a window came forward.
bool FrontCalls::Call(const QString& lockPath, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(lockPath));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kFrontRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void BringToFront(QWidget* window) {
    if (window && window->isVisible()) {
        // Only the minimised bit is cleared, so a maximised window comes back maximised.
        if (window->isMinimized())
            window->setWindowState((window->windowState() & ~Qt::WindowMinimized) |
                                   Qt::WindowActive);
        window->raise();
        window->activateWindow();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace tokki::platform
