#pragma once
// The login window: one attempt per start. A wrong password or the close box
// ends the program (the caller reports it).
//
// Object name  member           caption
// Login        (the window)     Login
// Label1       promptLabel_     パスワードを入力してログインしてください。
// Edit1        passwordField_   the password
// Button1      loginButton_     ログイン

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LoginDialog(EntryProgram& program, QWidget* parent = nullptr);

    // "ログイン": closes the window, confirmed only for the right password.
    void TryLogIn();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    EntryProgram& program_;
    QLabel* promptLabel_;
    QLineEdit* passwordField_;
    QPushButton* loginButton_;
};

// The login of the main window's first showing: shows the login window modally; when it
// does not end confirmed, shows "ログインパスワードがちがっています。…" and
// returns false: the program must then end without writing its settings.
bool RunLogin(EntryProgram& program, QWidget* parent = nullptr);

} // namespace tokki::entry
