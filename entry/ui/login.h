#pragma once
// The login window: one attempt per start. A wrong password or the close box
// ends the program (the caller reports it).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

class TLogin : public QDialog {
    Q_OBJECT
  public:
    explicit TLogin(EntryProgram& program, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;

    // "ログイン": closes the window, confirmed only for the right password.
    void Button1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    EntryProgram& program_;
};

// The login of the main window's first showing: shows TLogin modally; when it
// does not end confirmed, shows "ログインパスワードがちがっています。…" and
// returns false: the program must then end without writing its settings.
bool RunLogin(EntryProgram& program, QWidget* parent = nullptr);

} // namespace tokki::entry
