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

TLogin::TLogin(EntryProgram& program, QWidget* parent)
    // A small fixed tool window with a title and a close box only: window
    // managers offer no minimising or maximising for it.
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program) {
    setObjectName(QStringLiteral("Login"));
    setWindowTitle(QStringLiteral("Login"));
    setFont(ui::WindowFont());

    Label1 = ui::PlaceLabel(this, QStringLiteral("Label1"),
                            QStringLiteral("パスワードを入力してログインしてください。"), 8, 10);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 13));
    Edit1->setGeometry(8, 32, 215, 24);
    ui::MakePasswordField(Edit1, QLatin1Char('*'));
    Edit1->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("ログイン"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(76, 64, 80, 25);
    // Enter in the field only moves on to the button; Enter there presses it.
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TLogin::Button1Click);

    ui::FixClientSize(this, QSize(231, 97));
    // Keep the field and the button centred when the label widened the window.
    const int extra = width() - 231;
    Edit1->setGeometry(8, 32, 215 + extra, 24);
    Button1->move(76 + extra / 2, 64);
}

void TLogin::Button1Click() {
    if (LogIn(program_, Edit1->text()))
        accept();
    else
        reject();
}

bool TLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::CentreWindow(this, ui::WorkArea(this));
    Edit1->setFocus();
}

bool RunLogin(EntryProgram& program, QWidget* parent) {
    TLogin login(program, parent);
    if (login.exec() == QDialog::Accepted)
        return true;
    platform::ShowMessage(WrongLoginMessage(), platform::MessageKind::Error);
    return false;
}

} // namespace tokki::entry
