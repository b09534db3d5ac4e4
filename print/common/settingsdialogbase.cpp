#include "print/common/settingsdialogbase.h"

#include "platform/fonts.h"
#include "platform/printerchoice.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tokki::print {

SettingsDialogBase::SettingsDialogBase(PrintShell& shell, QWidget* window, Qt::WindowFlags flags)
    : QDialog(window, flags), shell_(shell) {
    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(platform::MakeFont(QStringLiteral("Tahoma"), 8));

    choosePrinter = [this]() -> QString {
        return platform::ChoosePrinter(shell_.printers(), shell_.printerName(), this)
            .value_or(QString());
    };
    chooseFont = [this](const QFont& initial) { return RunFontDialog(this, initial); };
}

TForm1* SettingsDialogBase::previewWindow() const {
    return qobject_cast<TForm1*>(parentWidget());
}

QString SettingsDialogBase::ChangePrinter() {
    const QString name = choosePrinter ? choosePrinter() : QString();
    if (name.isEmpty())
        return {};
    shell_.SelectPrinter(name);
    if (TForm1* window = previewWindow())
        window->UpdatePrinterLabel();
    return name;
}

std::optional<FontChoice> SettingsDialogBase::ChangeFont(const QString& name, int size) {
    return ChooseFont(name, size, chooseFont);
}

bool SettingsDialogBase::ChangeBoxFont(RBoxAry& box) {
    return ChooseBoxFont(box, chooseFont);
}

QPushButton* SettingsDialogBase::AddButton(const char* name, const QString& text, QRect place) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* SettingsDialogBase::AddCheckBox(const char* name, const QString& text, QRect place) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

QSpinBox* SettingsDialogBase::AddUpDown(const char* upDownName, const char* editName,
                                        QRect editPlace, int min, int max, bool readOnly,
                                        bool thousands) {
    constexpr int kUpDownWidth = 16;
    auto* upDown = new QSpinBox(this);
    upDown->setObjectName(QString::fromLatin1(upDownName));
    upDown->setGeometry(editPlace.adjusted(0, 0, kUpDownWidth, 0));
    upDown->setRange(min, max);
    upDown->setGroupSeparatorShown(thousands); // "1,000"
    upDown->setFont(platform::MakeFont(QStringLiteral("Tahoma"), 9));
    if (QLineEdit* edit = upDown->findChild<QLineEdit*>()) {
        edit->setObjectName(QString::fromLatin1(editName));
        // A read-only edit still steps with its arrows.
        edit->setReadOnly(readOnly);
    }
    return upDown;
}

void SettingsDialogBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* window = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(window->frameGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace tokki::print
