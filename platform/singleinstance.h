#pragma once
// One print program at a time per user: a lock file named for the
// application title in the user's runtime folder. A program that crashed
// leaves no lock that blocks the next one (the lock records its process).

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace tokki::platform {

class SingleInstanceLock {
  public:
    // folder empty: the user's runtime folder.
    explicit SingleInstanceLock(const QString& title, const QString& folder = QString());
    ~SingleInstanceLock();

    // False when another process holds the lock, or when the lock file
    // cannot be made at all (heldElsewhere() tells the two apart).
    bool TryLock();
    bool heldElsewhere() const;
    QString path() const { return path_; }

  private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// A second start that is refused because the lock is held brings the
// holder's window to the front: the holder listens on a local socket of the
// user's own, named for its lock, and a refused start calls it there.
class FrontCalls : public QObject {
    Q_OBJECT
  public:
    explicit FrontCalls(const QString& lockPath, QObject* parent = nullptr);
    ~FrontCalls() override;

    // The holder of the lock: listens until destroyed. A socket left by a
    // holder that crashed is taken over (whoever holds the lock owns it).
    bool Listen();
    // A refused start: asks the holder to come to the front. False when no
    // holder answered within timeoutMs.
    static bool Call(const QString& lockPath, int timeoutMs = 2000);
    // The socket's path for a lock: in the user's runtime folder, named by
    // a digest of the lock's path (a data folder's path may be too long
    // for a socket's name).
    static QString SocketPath(const QString& lockPath);

  signals:
    // A second start asked for the window.
    void called();

  private:
    QString socketPath_;
    QLocalServer* server_ = nullptr;
};

// Brings a window forward, out of the task bar when minimised, with the
// keyboard focus; a modal dialog open over the program (the login, a
// settings dialog) stays above it and keeps the keys.
void BringToFront(QWidget* window);

} // namespace tokki::platform
