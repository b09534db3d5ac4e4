#include "entry/ui/oscheck.h"

#include "base/basehelpers.h"
#include "entry/entryprogram.h"
#include "entry/ui/windowlayout.h"
#include "platform/fonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tokki::entry {

bool NeedsOsWarning(const QString& osName, bool osCheckOff) {
    static const QStringList checked = {QStringLiteral("WinXP"), QStringLiteral("WinVista"),
                                        QStringLiteral("Win7"), QStringLiteral("Win10"),
                                        QStringLiteral("Linux")};
    return !osCheckOff && !checked.contains(osName);
}

TOSCheck::TOSCheck(EntryProgram& program, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      program_(program), osName_(GetOSName()) {
    setObjectName(QStringLiteral("OSCheck"));
    setWindowTitle(QStringLiteral("OSチェック"));
    setFont(ui::WindowFont());

    Label1 = ui::PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("警　告！"), 16, 10);
    Label1->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 17, true));
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    Label1->adjustSize();

    QLabel* current =
        ui::PlaceLabel(this, QStringLiteral("Label3"), QStringLiteral("現在のOSは"), 16, 40);
    Label2 = ui::PlaceLabel(this, QStringLiteral("Label2"), QString(),
                            current->geometry().right() + 5, 40);
    ui::PlaceLabel(this, QStringLiteral("Label4"),
                   QStringLiteral("このOSでの本プログラムの動作チェックは行われていません。"), 16,
                   60);
    ui::PlaceLabel(this, QStringLiteral("Label5"),
                   QStringLiteral("正常に動作しない可能性があります。"), 16, 78);

    CheckBox1 = new QCheckBox(
        QStringLiteral("今後、この警告を表示したくない時はチェックしてください。"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->move(16, 102);
    CheckBox1->adjustSize();
    // The switch takes effect at once; it is stored when the program closes.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { program_.osCheckOff = on; });

    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(276, 122, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);

    ui::FixClientSize(this, QSize(366, 153));
    Button1->move(width() - 90, 122);
}

void TOSCheck::SetOSName(const QString& osName) {
    osName_ = osName;
    Label2->setText(osName + QStringLiteral("　です。"));
    Label2->adjustSize();
}

void TOSCheck::showEvent(QShowEvent* event) {
    SetOSName(osName_);
    CheckBox1->setChecked(program_.osCheckOff);
    QDialog::showEvent(event);
    ui::CentreWindow(this, ui::WorkArea(this));
}

void RunOsCheck(EntryProgram& program, QWidget* parent) {
    if (!NeedsOsWarning(GetOSName(), program.osCheckOff))
        return;
    TOSCheck warning(program, parent);
    warning.exec();
}

} // namespace tokki::entry
