/*
 * Builds a small fixed-size window where the login password is changed and the printer chosen, and
 * handles its buttons. The constructor places every control at fixed coordinates and connects each
 * button to its handler. A password change hands the three typed texts to ChangeLoginPassword and
 * reacts to the outcome it returns. The printer side works on one PrinterSetup object, created on
 * first use and shared by the labels and the choosing dialog. Every showing reads the printer
 * again and hides the text tool controls.
 */
#include "entry/ui/settingsdialog.h"

#include "base/textcipher.h"
#include "entry/entryprogram.h"
#include "entry/password.h"
#include "entry/ui/windowlayout.h"
#include "platform/messages.h"
#include "platform/printerchoice.h"
#include "platform/printers.h"
#include "platform/printersetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tokki::entry {
namespace {

// The parent owns the field and deletes it, so callers keep a plain pointer. Left and top are
// relative to the parent's client area.
QLineEdit* PlaceEdit(QWidget* parent, const QString& name, int left, int top, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, 21);
    return edit;
}

QPushButton* PlaceButton(QWidget* parent, const QString& name, const QString& caption, int left,
                         int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, top, width, 25);
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a line edit
    // would click one of them. With this off, Enter in a password field presses nothing.
    button->setAutoDefault(false);
    return button;
}

} // namespace

SettingsDialog::SettingsDialog(EntryProgram& program, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      program_(program) {
    setObjectName(QStringLiteral("FormSettei"));
    setFont(ui::WindowFont());
    setModal(false);
    // The default way to choose a printer, held in a member so that another function can be
    // assigned after construction. It gives true only when a name was chosen and SelectPrinter
    // accepted it; with no name, SelectPrinter is not called.
    runPrinterDialog = [](platform::PrinterSetup& printer, QWidget* owner) {
        platform::SystemPrinters printers;
        const std::optional<QString> name =
            platform::ChoosePrinter(printers, printer.PrinterName(), owner);
        return name && printer.SelectPrinter(*name);
    };

    ui::PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("ログインパスワード変更"), 8, 8);
    ui::PlaceLabel(this, QStringLiteral("Label2"), QStringLiteral("１．現在のパスワードを入力"), 8,
                   24);
    currentPasswordField_ = PlaceEdit(this, QStringLiteral("Edit1"), 16, 40, 161);
    ui::MakePasswordField(currentPasswordField_, QChar(0x25CF));
    ui::PlaceLabel(this, QStringLiteral("Label3"), QStringLiteral("２．新しいパスワードを入力"), 8,
                   72);
    newPasswordField_ = PlaceEdit(this, QStringLiteral("Edit2"), 17, 91, 161);
    ui::MakePasswordField(newPasswordField_, QChar(0x25CF));
    ui::PlaceLabel(this, QStringLiteral("Label11"),
                   QStringLiteral("３．新しいパスワード（再入力）"), 8, 120);
    repeatedPasswordField_ = PlaceEdit(this, QStringLiteral("Edit6"), 16, 136, 161);
    ui::MakePasswordField(repeatedPasswordField_, QLatin1Char('*'));
    changePasswordButton_ = PlaceButton(this, QStringLiteral("Button1"),
                                        QStringLiteral("パスワードを変更する"), 8, 170, 150);

    printerButton_ = PlaceButton(this, QStringLiteral("Button2"),
                                 QStringLiteral("プリンターの設定"), 208, 8, 110);
    closeButton_ =
        PlaceButton(this, QStringLiteral("Button3"), QStringLiteral("閉じる"), 382, 8, 75);
    ui::PlaceLabel(this, QStringLiteral("Label4"), QStringLiteral("現在のプリンター"), 200, 39);
    // Created empty, as is the size label below: ShowPrinter fills both when the window is shown.
    printerNameLabel_ = ui::PlaceLabel(this, QStringLiteral("Label5"), QString(), 208, 56);
    ui::PlaceLabel(this, QStringLiteral("Label6"), QStringLiteral("印刷有効サイズ（縦 × 横）"), 200,
                   75);
    printableSizeLabel_ = ui::PlaceLabel(this, QStringLiteral("Label7"), QString(), 208, 94);
    // The labels have no text yet to take a width from, so it is set here: 208 + 251 = 459, inside
    // the client width of 467.
    printerNameLabel_->setFixedWidth(251);
    printableSizeLabel_->setFixedWidth(251);

    // Below the client area and hidden whenever the window is shown.
    ui::PlaceLabel(this, QStringLiteral("Label8"), QStringLiteral("str"), 8, 221)->hide();
    // This row starts at 217 and the tool buttons end at 295 + 25 = 320, all below the client
    // height of 208.
    toolTextField_ = PlaceEdit(this, QStringLiteral("Edit3"), 48, 217, 400);
    ui::PlaceLabel(this, QStringLiteral("Label9"), QStringLiteral("pass"), 8, 249)->hide();
    toolPasswordField_ = PlaceEdit(this, QStringLiteral("Edit4"), 48, 245, 400);
    ui::PlaceLabel(this, QStringLiteral("Label10"), QStringLiteral("result"), 8, 277)->hide();
    toolResultField_ = PlaceEdit(this, QStringLiteral("Edit5"), 48, 273, 400);
    decodeButton_ =
        PlaceButton(this, QStringLiteral("Button4"), QStringLiteral("decode"), 48, 295, 75);
    encodeButton_ =
        PlaceButton(this, QStringLiteral("Button5"), QStringLiteral("encode"), 136, 295, 75);
    // The casts give the list a single element type; line edits and buttons mixed would not deduce
    // one.
    for (QWidget* w :
         {static_cast<QWidget*>(toolTextField_), static_cast<QWidget*>(toolPasswordField_),
          static_cast<QWidget*>(toolResultField_), static_cast<QWidget*>(decodeButton_),
          static_cast<QWidget*>(encodeButton_)})
        w->hide();

    connect(changePasswordButton_, &QPushButton::clicked, this, &SettingsDialog::ChangePassword);
    connect(printerButton_, &QPushButton::clicked, this, &SettingsDialog::ChoosePrinter);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    connect(decodeButton_, &QPushButton::clicked, this, &SettingsDialog::DecodeToolText);
    connect(encodeButton_, &QPushButton::clicked, this, &SettingsDialog::EncodeToolText);

    ui::FixClientSize(this, QSize(467, 208));
}

// Defined here, where printersetup.h is included, because deleting the object held by printer_
// needs its complete type.
SettingsDialog::~SettingsDialog() = default;

// Creates the setup on the first call, which comes with the first showing or choice, not with
// construction. Later calls return the same object, so ShowPrinter describes the one that
// SelectPrinter was called on.
platform::PrinterSetup& SettingsDialog::Printer() {
    if (!printer_)
        printer_ = std::make_unique<platform::PrinterSetup>();
    return *printer_;
}

// The callers pass different separators, " X " on showing and " × " after a choice, so the size
// text can differ for the same printer.
void SettingsDialog::ShowPrinter(const QString& separator) {
    const platform::PrinterDescription d = Printer().Describe();
    printerNameLabel_->setText(d.name);
    printableSizeLabel_->setText(platform::PrintableSizeText(d, separator));
}

void SettingsDialog::showEvent(QShowEvent* event) {
    // Repeated at every showing, so controls made visible in between are hidden again before the
    // window appears.
    for (QWidget* w :
         {static_cast<QWidget*>(toolTextField_), static_cast<QWidget*>(toolPasswordField_),
          static_cast<QWidget*>(toolResultField_), static_cast<QWidget*>(decodeButton_),
          static_cast<QWidget*>(encodeButton_)})
        w->hide();
    setWindowTitle(QStringLiteral("ログインパスワード・プリンター設定"));
    ShowPrinter(QStringLiteral(" X "));
    QDialog::showEvent(event);
    // Centred on the parent's frame, title bar included, or on the work area when there is no
    // parent.
    ui::CentreWindow(this, parentWidget() ? parentWidget()->frameGeometry() : ui::WorkArea(this));
}

void SettingsDialog::ChangePassword() {
    const PasswordChangeResult r =
        ChangeLoginPassword(program_, currentPasswordField_->text(), newPasswordField_->text(),
                            repeatedPasswordField_->text());
    platform::ShowMessage(r.message, r.outcome == PasswordChangeOutcome::Changed
                                         ? platform::MessageKind::Information
                                         : platform::MessageKind::Warning);
    // A wrong current password is emptied for retyping, while a too short new one keeps its text
    // and only gets the focus. Other outcomes leave fields and focus as they are.
    if (r.outcome == PasswordChangeOutcome::WrongCurrent) {
        currentPasswordField_->clear();
        currentPasswordField_->setFocus();
    } else if (r.outcome == PasswordChangeOutcome::TooShort) {
        newPasswordField_->setFocus();
    }
}

void SettingsDialog::ChoosePrinter() {
    // When the choice is cancelled or refused, the labels keep what they showed.
    if (runPrinterDialog(Printer(), this))
        ShowPrinter(QStringLiteral(" × "));
}

void SettingsDialog::DecodeToolText() {
    // Replaces whatever the result field held. The input is always the first tool field, so a
    // result must be copied there before it can be converted back.
    toolResultField_->setText(DecodeText(toolTextField_->text(), toolPasswordField_->text()).text);
}

void SettingsDialog::EncodeToolText() {
    toolResultField_->setText(EncodeText(toolTextField_->text(), toolPasswordField_->text()).text);
}

} // namespace tokki::entry
