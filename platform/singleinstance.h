#pragma once
// One print program at a time per user: a lock file named for the
// application title in the user's runtime folder. A program that crashed
// leaves no lock that blocks the next one (the lock records its process).

#include <QString>

#include <memory>

class QLockFile;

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

} // namespace tokki::platform
