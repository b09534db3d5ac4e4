#include "print/standard/settingsdialog.h"

#include "platform/fonts.h"
#include "platform/inifile.h"
#include "platform/printerchoice.h"
#include "platform/widgetplacement.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"
#include "print/standard/standardform.h"
#include "print/standard/standardsettings.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>

namespace tokki::print {
namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm2::TForm2(StandardForm& form, PrintShell& shell, QWidget* parent)
    : QDialog(parent, Qt::Tool), form_(form), shell_(shell) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(platform::MakeFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(340, 178);

    Button4 = MakeButton(this, "Button4", QStringLiteral("プリンタの変更"), {8, 8, 145, 33});
    Button3 = MakeButton(this, "Button3", QStringLiteral("閉じる"), {246, 8, 75, 25});
    Label1 = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    Button2 =
        MakeButton(this, "Button2", QStringLiteral("特記事項欄フォント変更"), {8, 88, 145, 33});
    CheckBox1 = new QCheckBox(QStringLiteral("調査日を和暦で印刷"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(195, 96, 137, 17);
    Label3 = platform::PlaceLabel(this, "Label3", QString(), {16, 133});
    Label4 = platform::PlaceLabel(this, "Label4", QString(), {16, 152});
    Label5 = platform::PlaceLabel(this, "Label5", QStringLiteral("ポイント"), {53, 152});

    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm2::CheckBox1Click);

    choosePrinter = [this]() -> QString {
        return platform::ChoosePrinter(shell_.printers(), shell_.printerName(), this)
            .value_or(QString());
    };
    chooseFont = [this](const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, this);
        if (!ok)
            return std::nullopt;
        return font;
    };
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect p = parentWidget()->frameGeometry();
        move(p.center() - rect().center());
    }
}

void TForm2::FormShow() {
    Label1->setText(shell_.printerName());
    Label1->adjustSize();
    ShowFont();
    const platform::IniFile ini(shell_.iniPath());
    // Setting the state runs the click handler when it changes it.
    CheckBox1->setChecked(ReadEraSwitch(ini));
}

void TForm2::ShowFont() {
    const RBoxAry& box = form_.layout().NotesBox();
    Label3->setText(box.FontName);
    Label3->adjustSize();
    Label4->setText(QString::number(box.FontSize));
    Label4->adjustSize();
}

void TForm2::Button4Click() {
    const QString name = choosePrinter ? choosePrinter() : QString();
    if (name.isEmpty())
        return;
    shell_.SelectPrinter(name);
    Label1->setText(name);
    Label1->adjustSize();
}

void TForm2::Button2Click() {
    RBoxAry& box = form_.layout().NotesBox();
    const QFont initial = platform::MakeFont(box.FontName, box.FontSize);
    const std::optional<QFont> chosen = chooseFont ? chooseFont(initial) : std::nullopt;
    if (!chosen)
        return;
    // Only the face and the size: the notes stay regular.
    box.FontName = CutFontName(chosen->family());
    if (chosen->pointSize() > 0)
        box.FontSize = chosen->pointSize();
    ShowFont();
}

void TForm2::CheckBox1Click() {
    form_.layout().EraDate = CheckBox1->isChecked();
    if (auto* preview = qobject_cast<TForm1*>(parentWidget())) {
        preview->PaintOnPreview([this](platform::Canvas& canvas, double x, double y) {
            form_.layout().DrawSurveyDate(canvas, x, y);
        });
    }
}

void TForm2::Button3Click() {
    close();
}

void TForm2::done(int result) {
    platform::IniFile ini(shell_.iniPath());
    WriteEraSwitch(ini, CheckBox1->isChecked());
    QDialog::done(result);
}

} // namespace tokki::print
