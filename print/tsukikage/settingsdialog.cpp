#include "print/tsukikage/settingsdialog.h"

#include "base/basehelpers.h"
#include "platform/inputmethod.h"
#include "platform/messages.h"
#include "platform/widgetplacement.h"
#include "print/common/printshell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tokki::print::tsukikage {
namespace {

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect place) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    // Numbers only: the input method stays off here.
    platform::KeepInputMethodOut(edit);
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
    return platform::PlaceLabel(parent, QString::fromLatin1(name), text, at);
}

} // namespace

QString OffsetRefusedMessage() {
    return QStringLiteral("余白には数値（mm）を入力してください。");
}

QString PenWidthRefusedMessage() {
    return QStringLiteral("罫線の太さには1から99までの整数を入力してください。");
}

// A fixed tool window, as the entry program's dialogs are: window managers
// give it a title and a close box only, no minimise or maximise.
TForm2::TForm2(TsukikageSettings& settings, PrintShell& shell, QWidget* window)
    : SettingsDialogBase(shell, window,
                         Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(402, 248);

    AddPrinterButton({16, 8, 145, 33});
    Button3 = AddButton("Button3", QStringLiteral("閉じる"), {304, 8, 75, 25});
    Label1 = MakeLabel(this, "Label1", QString(), {16, 48});
    ShowPrinterNameIn(Label1);
    Label6 = MakeLabel(this, "Label6", QStringLiteral("印刷位置の調整"), {208, 40});
    Label2 = MakeLabel(this, "Label2", QStringLiteral("上余白（-3で3mm狭くなる）"), {208, 59});
    Edit1 = MakeEdit(this, "Edit1", {232, 78, 41, 21});
    Label4 = MakeLabel(this, "Label4", QStringLiteral("mm"), {279, 80});
    Button1 = AddButton("Button1", QStringLiteral("概況欄フォント変更"), {16, 98, 145, 33});
    Label3 = MakeLabel(this, "Label3", QStringLiteral("左余白（3で3mm広くなる）"), {208, 107});
    Edit2 = MakeEdit(this, "Edit2", {232, 126, 41, 21});
    Label5 = MakeLabel(this, "Label5", QStringLiteral("mm"), {279, 126});
    Button2 = AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {16, 159, 145, 33});
    Label7 =
        MakeLabel(this, "Label7", QStringLiteral("罫線の太さの調整（印刷時のみ）"), {208, 168});
    Label8 = MakeLabel(this, "Label8", QStringLiteral("概況の枠"), {208, 187});
    Edit3 = MakeEdit(this, "Edit3", {264, 184, 32, 21});
    Label10 = MakeLabel(this, "Label10", QStringLiteral("2が標準"), {302, 187});
    Label9 = MakeLabel(this, "Label9", QStringLiteral("本文罫線"), {208, 216});
    Edit4 = MakeEdit(this, "Edit4", {264, 216, 32, 21});
    Label11 = MakeLabel(this, "Label11", QStringLiteral("1が標準"), {304, 216});

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    // Leaving a field (focus elsewhere, or Enter) stores its value.
    connect(Edit1, &QLineEdit::editingFinished, this, &TForm2::Edit1Exit);
    connect(Edit2, &QLineEdit::editingFinished, this, &TForm2::Edit2Exit);
    connect(Edit3, &QLineEdit::editingFinished, this, &TForm2::Edit3Exit);
    connect(Edit4, &QLineEdit::editingFinished, this, &TForm2::Edit4Exit);
}

void TForm2::FormShow() {
    ShowPrinterName();
    Edit1->setText(FormatMillimetres(settings_.offsetYMm));
    Edit2->setText(FormatMillimetres(settings_.offsetXMm));
    Edit3->setText(QString::number(settings_.lineGai));
    Edit4->setText(QString::number(settings_.lineBun));
}

void TForm2::LeaveLength(QLineEdit* edit, double& setting) {
    double value = 0;
    if (ParseMillimetres(edit->text(), &value)) {
        setting = value;
        return;
    }
    edit->setText(FormatMillimetres(setting));
    platform::ShowMessage(OffsetRefusedMessage(), platform::MessageKind::Warning);
}

void TForm2::LeavePenWidth(QLineEdit* edit, int& setting) {
    const QString text = TrimBlanks(edit->text());
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value >= 1 && value <= 99) {
        setting = value;
        return;
    }
    edit->setText(QString::number(setting));
    platform::ShowMessage(PenWidthRefusedMessage(), platform::MessageKind::Warning);
}

void TForm2::Edit1Exit() {
    LeaveLength(Edit1, settings_.offsetYMm);
}
void TForm2::Edit2Exit() {
    LeaveLength(Edit2, settings_.offsetXMm);
}
void TForm2::Edit3Exit() {
    LeavePenWidth(Edit3, settings_.lineGai);
}
void TForm2::Edit4Exit() {
    LeavePenWidth(Edit4, settings_.lineBun);
}

void TForm2::ChooseFont(QString& name, int& size) {
    // Only the face, under the system's name, and the size are taken.
    if (const std::optional<FontChoice> chosen = ChangeFont(name, size)) {
        name = chosen->name;
        size = chosen->size;
    }
}

void TForm2::Button1Click() {
    ChooseFont(settings_.gaiFontName, settings_.gaiFontSize);
}

void TForm2::Button2Click() {
    ChooseFont(settings_.bunFontName, settings_.bunFontSize);
}

void TForm2::Button3Click() {
    close();
}

void TForm2::done(int result) {
    // Closing with the close box leaves the field being typed in as well.
    if (QWidget* focused = focusWidget()) {
        if (focused == Edit1)
            Edit1Exit();
        else if (focused == Edit2)
            Edit2Exit();
        else if (focused == Edit3)
            Edit3Exit();
        else if (focused == Edit4)
            Edit4Exit();
    }
    QDialog::done(result);
}

} // namespace tokki::print::tsukikage
