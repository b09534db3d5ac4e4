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
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormSettei::TFormSettei(EntryProgram& program, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      program_(program) {
    setObjectName(QStringLiteral("FormSettei"));
    setFont(ui::WindowFont());
    setModal(false);
    runPrinterDialog = [](platform::PrinterSetup& printer, QWidget* owner) {
        platform::SystemPrinters printers;
        const std::optional<QString> name =
            platform::ChoosePrinter(printers, printer.PrinterName(), owner);
        return name && printer.SelectPrinter(*name);
    };

    Label1 = ui::PlaceLabel(this, QStringLiteral("Label1"),
                            QStringLiteral("ログインパスワード変更"), 8, 8);
    Label2 = ui::PlaceLabel(this, QStringLiteral("Label2"),
                            QStringLiteral("１．現在のパスワードを入力"), 8, 24);
    Edit1 = PlaceEdit(this, QStringLiteral("Edit1"), 16, 40, 161);
    ui::MakePasswordField(Edit1, QChar(0x25CF));
    Label3 = ui::PlaceLabel(this, QStringLiteral("Label3"),
                            QStringLiteral("２．新しいパスワードを入力"), 8, 72);
    Edit2 = PlaceEdit(this, QStringLiteral("Edit2"), 17, 91, 161);
    ui::MakePasswordField(Edit2, QChar(0x25CF));
    Label11 = ui::PlaceLabel(this, QStringLiteral("Label11"),
                             QStringLiteral("３．新しいパスワード（再入力）"), 8, 120);
    Edit6 = PlaceEdit(this, QStringLiteral("Edit6"), 16, 136, 161);
    ui::MakePasswordField(Edit6, QLatin1Char('*'));
    Button1 = PlaceButton(this, QStringLiteral("Button1"), QStringLiteral("パスワードを変更する"),
                          8, 170, 150);

    Button2 = PlaceButton(this, QStringLiteral("Button2"), QStringLiteral("プリンターの設定"), 208,
                          8, 110);
    Button3 = PlaceButton(this, QStringLiteral("Button3"), QStringLiteral("閉じる"), 382, 8, 75);
    Label4 =
        ui::PlaceLabel(this, QStringLiteral("Label4"), QStringLiteral("現在のプリンター"), 200, 39);
    Label5 = ui::PlaceLabel(this, QStringLiteral("Label5"), QString(), 208, 56);
    Label6 = ui::PlaceLabel(this, QStringLiteral("Label6"),
                            QStringLiteral("印刷有効サイズ（縦 × 横）"), 200, 75);
    Label7 = ui::PlaceLabel(this, QStringLiteral("Label7"), QString(), 208, 94);
    Label5->setFixedWidth(251);
    Label7->setFixedWidth(251);

    // Below the client area and hidden whenever the window is shown.
    ui::PlaceLabel(this, QStringLiteral("Label8"), QStringLiteral("str"), 8, 221)->hide();
    Edit3 = PlaceEdit(this, QStringLiteral("Edit3"), 48, 217, 400);
    ui::PlaceLabel(this, QStringLiteral("Label9"), QStringLiteral("pass"), 8, 249)->hide();
    Edit4 = PlaceEdit(this, QStringLiteral("Edit4"), 48, 245, 400);
    ui::PlaceLabel(this, QStringLiteral("Label10"), QStringLiteral("result"), 8, 277)->hide();
    Edit5 = PlaceEdit(this, QStringLiteral("Edit5"), 48, 273, 400);
    Button4 = PlaceButton(this, QStringLiteral("Button4"), QStringLiteral("decode"), 48, 295, 75);
    Button5 = PlaceButton(this, QStringLiteral("Button5"), QStringLiteral("encode"), 136, 295, 75);
    for (QWidget* w :
         {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5),
          static_cast<QWidget*>(Button4), static_cast<QWidget*>(Button5)})
        w->hide();

    connect(Button1, &QPushButton::clicked, this, &TFormSettei::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormSettei::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    connect(Button4, &QPushButton::clicked, this, &TFormSettei::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormSettei::Button5Click);

    ui::FixClientSize(this, QSize(467, 208));
}

TFormSettei::~TFormSettei() = default;

platform::PrinterSetup& TFormSettei::Printer() {
    if (!printer_)
        printer_ = std::make_unique<platform::PrinterSetup>();
    return *printer_;
}

void TFormSettei::ShowPrinter(const QString& separator) {
    const platform::PrinterDescription d = Printer().Describe();
    Label5->setText(d.name);
    Label7->setText(platform::PrintableSizeText(d, separator));
}

void TFormSettei::showEvent(QShowEvent* event) {
    for (QWidget* w :
         {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5),
          static_cast<QWidget*>(Button4), static_cast<QWidget*>(Button5)})
        w->hide();
    setWindowTitle(QStringLiteral("ログインパスワード・プリンター設定"));
    ShowPrinter(QStringLiteral(" X "));
    QDialog::showEvent(event);
    ui::CentreWindow(this, parentWidget() ? parentWidget()->frameGeometry() : ui::WorkArea(this));
}

void TFormSettei::Button1Click() {
    const PasswordChangeResult r =
        ChangeLoginPassword(program_, Edit1->text(), Edit2->text(), Edit6->text());
    platform::ShowMessage(r.message, r.outcome == PasswordChangeOutcome::Changed
                                         ? platform::MessageKind::Information
                                         : platform::MessageKind::Warning);
    if (r.outcome == PasswordChangeOutcome::WrongCurrent) {
        Edit1->clear();
        Edit1->setFocus();
    } else if (r.outcome == PasswordChangeOutcome::TooShort) {
        Edit2->setFocus();
    }
}

void TFormSettei::Button2Click() {
    if (runPrinterDialog(Printer(), this))
        ShowPrinter(QStringLiteral(" × "));
}

void TFormSettei::Button4Click() {
    Edit5->setText(DecodeText(Edit3->text(), Edit4->text()).text);
}

void TFormSettei::Button5Click() {
    Edit5->setText(EncodeText(Edit3->text(), Edit4->text()).text);
}

} // namespace tokki::entry
