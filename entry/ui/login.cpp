/*
 * Asks for the password in a modal dialog and turns the outcome into one true or false for the
 * caller. RunLogin keeps the dialog on the stack and runs it; a click on the button reaches
 * TryLogIn, which ends it accepted or rejected. Both outcomes close the dialog, so a wrong
 * password leaves no second try, and an ending other than accepted leads to the same error
 * message.
 */
#include "entry/ui/login.h"

#include "entry/entryprogram.h"
#include "entry/password.h"
#include "entry/ui/windowlayout.h"
#include "platform/fonts.h"
#include "platform/messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tokki::entry {

LoginDialog::LoginDialog(EntryProgram& program, QWidget* parent)
    // A small fixed tool window with a title and a close box only: window
    // managers offer no minimising or maximising for it.
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program) {
    setObjectName(QStringLiteral("Login"));
    setWindowTitle(QStringLiteral("Login"));
    setFont(ui::WindowFont());

    promptLabel_ =
        ui::PlaceLabel(this, QStringLiteral("Label1"),
                       QStringLiteral("パスワードを入力してログインしてください。"), 8, 10);

    passwordField_ = new QLineEdit(this);
    passwordField_->setObjectName(QStringLiteral("Edit1"));
    passwordField_->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 13));
    passwordField_->setGeometry(8, 32, 215, 24);
    ui::MakePasswordField(passwordField_, QLatin1Char('*'));
    passwordField_->installEventFilter(this);

    loginButton_ = new QPushButton(QStringLiteral("ログイン"), this);
    loginButton_->setObjectName(QStringLiteral("Button1"));
    loginButton_->setGeometry(76, 64, 80, 25);
    // Enter in the field only moves on to the button; Enter there presses it.
    loginButton_->setAutoDefault(true);
    connect(loginButton_, &QPushButton::clicked, this, &LoginDialog::TryLogIn);

    ui::FixClientSize(this, QSize(231, 97));
    // Keep the field and the button centred when the label widened the window.
    const int extra = width() - 231;
    // extra is what the window gained over its design width of 231. At a width of 251 it is 20:
    // the field becomes 235 wide and the button moves by half of that, to x = 86.
    passwordField_->setGeometry(8, 32, 215 + extra, 24);
    loginButton_->move(76 + extra / 2, 64);
}

void LoginDialog::TryLogIn() {
    if (LogIn(program_, passwordField_->text()))
        accept();
    else
        reject();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == passwordField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return is the main key and Enter the one on the number pad. Returning true swallows the
        // key; otherwise QDialog would press its default button and log in straight from the
        // field.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::CentreWindow(this, ui::WorkArea(this));
    passwordField_->setFocus();
}

bool RunLogin(EntryProgram& program, QWidget* parent) {
    LoginDialog login(program, parent);
    if (login.exec() == QDialog::Accepted)
        return true;
    platform::ShowMessage(WrongLoginMessage(), platform::MessageKind::Error);
    return false;
}

} // namespace tokki::entry
