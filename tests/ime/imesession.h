#pragma once
// A private X session with a real Japanese input method (scripts/start-ime.sh)
// and noteentry in it (tokki_imechild), driven as a surveyor drives it: keys
// and clicks sent to the X server by xdotool go through the input method.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tokki::test {

class ImeSession {
  public:
    ~ImeSession();
    // "ibus" or "fcitx5". False when the session could not be started:
    // failure() says why.
    bool Start(const QString& engine);
    const QString& failure() const { return failure_; }
    const QString& engine() const { return engine_; }
    // The session's folder, which its user may write.
    QString folder() const { return folder_; }
    // The user the session runs as ("" when it runs as this process's user).
    const QString& user() const { return user_; }
    // The environment of a program in the session.
    QProcessEnvironment Environment() const { return environment_; }
    // Starts `program` in the session, as its user.
    void StartProgram(QProcess& process, const QString& program,
                      const QStringList& arguments) const;
    // xdotool on the session's display; false when it failed.
    bool Xdotool(const QStringList& arguments) const;
    // A copy of the app folder that the session's user may write.
    QString CopyAppFolder(const QString& name) const;

  private:
    QTemporaryDir dir_{QStringLiteral("/tmp/tokki-ime-XXXXXX")};
    QProcess script_;
    QString engine_;
    QString folder_;
    QString user_;
    QString failure_;
    QProcessEnvironment environment_;
};

// noteentry in the session: tokki_imechild on an app folder.
class ImeEntry {
  public:
    explicit ImeEntry(const ImeSession& session) : session_(session) {}
    ~ImeEntry();
    // Starts it and logs in (the field set, the button clicked); false with
    // what was seen in failure().
    bool StartAndLogIn(const QString& appFolder);
    // Starts it and waits for the login window.
    bool StartToLogin(const QString& appFolder);
    bool WaitStarted();
    const QString& failure() const { return failure_; }

    // One command of the child and its answer ("" when none came).
    QString Ask(const QString& command, int timeoutMs = 10000);
    // The widget's global geometry; empty when it is not shown.
    QRect Where(const QString& widget);
    // Waits until the widget is shown.
    bool WaitShown(const QString& widget, int timeoutMs = 10000);
    // A real click in the middle of the widget (or at `at` in it).
    bool Click(const QString& widget);
    bool ClickAt(const QPoint& global);
    // Keys through the input method, as a surveyor types them.
    bool Type(const QString& keys);
    bool Key(const QString& key);
    // Lets the program and the input method handle what was sent.
    void Settle(int ms = 600);
    // The lines other than answers seen so far: "MSG ...", "ASK ...",
    // "PRINT ...".
    QStringList events();

  private:
    bool Launch(const QString& appFolder);
    void ReadLines(int waitMs);

    const ImeSession& session_;
    QProcess process_;
    QByteArray pending_;
    QStringList replies_;
    QStringList events_;
    QString failure_;
};

} // namespace tokki::test
