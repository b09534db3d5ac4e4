/*
 * Warns, in a modal dialog, when the program runs on a system outside a short list of known ones.
 * RunOsCheck builds the dialog only when NeedsOsWarning says so for the detected name and the
 * program's switch. The dialog keeps a reference to the EntryProgram and its check box writes
 * straight into that switch, so the program object must outlive the dialog.
 */
#include "entry/ui/oscheck.h"

#include "base/basehelpers.h"
#include "entry/entryprogram.h"
#include "entry/ui/windowlayout.h"
#include "platform/fonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tokki::entry {

// The name must match an entry exactly, case included. "Win10" gives false; "Win8" or an empty
// name gives true unless osCheckOff is set.
bool NeedsOsWarning(const QString& osName, bool osCheckOff) {
    static const QStringList checked = {QStringLiteral("WinXP"), QStringLiteral("WinVista"),
                                        QStringLiteral("Win7"), QStringLiteral("Win10"),
                                        QStringLiteral("Linux")};
    return !osCheckOff && !checked.contains(osName);
}

OsCheckDialog::OsCheckDialog(EntryProgram& program, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      program_(program), osName_(GetOSName()) {
    setObjectName(QStringLiteral("OSCheck"));
    setWindowTitle(QStringLiteral("OSチェック"));
    setFont(ui::WindowFont());

    warningLabel_ =
        ui::PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("警　告！"), 16, 10);
    warningLabel_->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 17, true));
    warningLabel_->setStyleSheet(QStringLiteral("color: red;"));
    warningLabel_->adjustSize();

    QLabel* current =
        ui::PlaceLabel(this, QStringLiteral("Label3"), QStringLiteral("現在のOSは"), 16, 40);
    // Empty for now: showEvent fills it in through SetOSName. It starts 5 pixels past the right
    // edge of the label before it.
    osNameLabel_ = ui::PlaceLabel(this, QStringLiteral("Label2"), QString(),
                                  current->geometry().right() + 5, 40);
    ui::PlaceLabel(this, QStringLiteral("Label4"),
                   QStringLiteral("このOSでの本プログラムの動作チェックは行われていません。"), 16,
                   60);
    ui::PlaceLabel(this, QStringLiteral("Label5"),
                   QStringLiteral("正常に動作しない可能性があります。"), 16, 78);

    dontShowAgainBox_ = new QCheckBox(
        QStringLiteral("今後、この警告を表示したくない時はチェックしてください。"), this);
    dontShowAgainBox_->setObjectName(QStringLiteral("CheckBox1"));
    dontShowAgainBox_->move(16, 102);
    dontShowAgainBox_->adjustSize();
    // The switch takes effect at once; it is stored when the program closes.
    connect(dontShowAgainBox_, &QCheckBox::toggled, this,
            [this](bool on) { program_.osCheckOff = on; });

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("Button1"));
    closeButton_->setGeometry(276, 122, 75, 25);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);

    ui::FixClientSize(this, QSize(366, 153));
    // Placed from the final width: 366 - 90 = 276, the x given above.
    closeButton_->move(width() - 90, 122);
}

void OsCheckDialog::SetOSName(const QString& osName) {
    osName_ = osName;
    osNameLabel_->setText(osName + QStringLiteral("　です。"));
    // No layout manages this label, so it must be resized by hand or a longer name would be cut.
    osNameLabel_->adjustSize();
}

void OsCheckDialog::showEvent(QShowEvent* event) {
    SetOSName(osName_);
    // If this changes the box, toggled fires and writes the same value back to the switch.
    dontShowAgainBox_->setChecked(program_.osCheckOff);
    QDialog::showEvent(event);
    ui::CentreWindow(this, ui::WorkArea(this));
}

void RunOsCheck(EntryProgram& program, QWidget* parent) {
    if (!NeedsOsWarning(GetOSName(), program.osCheckOff))
        return;
    OsCheckDialog warning(program, parent);
    warning.exec();
}

} // namespace tokki::entry
