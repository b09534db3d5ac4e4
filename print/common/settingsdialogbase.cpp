/*
 * Supplies the controls and handlers a form's settings dialog is built from. A printer choice goes
 * from the choosePrinter function to the shell, then to the preview window's label and the
 * dialog's own name display. Calibration values pass through spin boxes as whole steps, which Show
 * and Taken convert in opposite directions. A derived dialog has to register its name display with
 * ShowPrinterNameIn before ShowPrinterName or a printer change can show anything there.
 */
#include "print/common/settingsdialogbase.h"

#include "platform/fonts.h"
#include "platform/printerchoice.h"
#include "platform/widgetplacement.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace tokki::print {

SettingsDialogBase::SettingsDialogBase(PrintShell& shell, QWidget* window, Qt::WindowFlags flags)
    : QDialog(window, flags), shell_(shell) {
    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(platform::MakeFont(QStringLiteral("Tahoma"), 8));

    // The default choosers are plain function members, so they can be replaced after construction.
    // A cancelled printer dialog becomes an empty name, which ChangePrinter takes as "no change".
    choosePrinter = [this]() -> QString {
        return platform::ChoosePrinter(shell_.printers(), shell_.printerName(), this)
            .value_or(QString());
    };
    chooseFont = [this](const QFont& initial) { return RunFontDialog(this, initial); };
}

// Null when the parent is missing or is some other kind of widget, so callers must check the
// result.
PreviewWindow* SettingsDialogBase::previewWindow() const {
    return qobject_cast<PreviewWindow*>(parentWidget());
}

// An empty result means that nothing was changed, also when choosePrinter holds no function.
// Otherwise the shell has already switched to the printer, with its resolution, before the
// window's label is updated.
QString SettingsDialogBase::ChangePrinter() {
    const QString name = choosePrinter ? choosePrinter() : QString();
    if (name.isEmpty())
        return {};
    shell_.SelectPrinter(name);
    if (PreviewWindow* window = previewWindow())
        window->UpdatePrinterLabel();
    return name;
}

void SettingsDialogBase::SelectPrinter() {
    const QString name = ChangePrinter();
    if (!name.isEmpty() && showPrinterName_)
        showPrinterName_(name);
}

void SettingsDialogBase::AddPrinterButton(QRect place) {
    changePrinterButton = AddButton("Button4", QStringLiteral("プリンタの変更"), place);
    connect(changePrinterButton, &QPushButton::clicked, this, &SettingsDialogBase::SelectPrinter);
}

// The label is captured as a plain pointer and must live as long as the dialog can show a name. A
// second call to either overload replaces the first display. The label is resized to each name, as
// its place in the dialog has no layout.
void SettingsDialogBase::ShowPrinterNameIn(QLabel* label) {
    showPrinterName_ = [label](const QString& name) {
        label->setText(name);
        label->adjustSize();
    };
}

void SettingsDialogBase::ShowPrinterNameIn(QLineEdit* edit) {
    showPrinterName_ = [edit](const QString& name) { edit->setText(name); };
}

void SettingsDialogBase::ShowPrinterName() {
    if (showPrinterName_)
        showPrinterName_(shell_.printerName());
}

namespace {

// Rounds instead of truncating: 1.005 times 1000 comes out just under 1005 in binary, and a plain
// cast would give 1004, losing a step each time the dialog is opened and confirmed.
int Steps(double value, double perStep) {
    return static_cast<int>(std::lround(value * perStep));
}

} // namespace

void SettingsDialogBase::CalibrationControls::Show(const Calibration& c) const {
    const struct {
        QSpinBox* upDown;
        int value;
    } shown[] = {{xBai, Steps(c.x_Bai, 1000)},
                 {yBai, Steps(c.y_Bai, 1000)},
                 {xOffset, Steps(c.x_offset, 10)},
                 {yOffset, Steps(c.y_offset, 10)}};
    for (const auto& [upDown, value] : shown) {
        // Signals are blocked for one spin box at a time until the end of the loop body, so
        // handlers of valueChanged do not take the filling of the controls for a user's edit. The
        // spin box limits a value outside its range.
        const QSignalBlocker quiet(upDown);
        upDown->setValue(value);
    }
}

Calibration SettingsDialogBase::CalibrationControls::Taken() const {
    // Text still being typed may not have reached value() yet; interpretText makes the spin box
    // take it first.
    for (QSpinBox* upDown : {xBai, yBai, xOffset, yOffset})
        upDown->interpretText();
    Calibration c;
    // The reverse of Steps in Show: 1005 becomes a magnification of 1.005, and -15 an offset of
    // -1.5 mm.
    c.x_Bai = xBai->value() / 1000.0;
    c.y_Bai = yBai->value() / 1000.0;
    c.x_offset = xOffset->value() / 10.0;
    c.y_offset = yOffset->value() / 10.0;
    return c;
}

SettingsDialogBase::CalibrationControls
SettingsDialogBase::AddCalibrationGroup(QPoint o, const char* xBaiEditName, bool offsetsTyped) {
    // Both helpers shift the design's coordinates by the group's origin, so the whole group moves
    // with that one point.
    const auto at = [o](int x, int y) { return QPoint(o.x() + x, o.y() + y); };
    const auto place = [o](int x, int y, int w, int h) {
        return QRect(o.x() + x, o.y() + y, w, h);
    };
    CalibrationControls c{};
    platform::PlaceLabel(this, "Label6", QStringLiteral("倍率の設定 １000より大きいと伸びる"),
                         at(0, 0));
    platform::PlaceLabel(this, "Label9", QStringLiteral("0.1mmずつ全体をずらす"), at(200, 0));
    platform::PlaceLabel(this, "Label4", QStringLiteral("X軸（横）の倍率"), at(0, 32));
    // Magnifications are read-only in every form and change by the arrows alone, in steps of
    // 0.001. The limits come from the calibration ranges, scaled with the same Steps as the
    // values.
    c.xBai = AddUpDown("UpDown2", xBaiEditName, place(80, 24, 57, 22), Steps(kXBaiRange.min, 1000),
                       Steps(kXBaiRange.max, 1000), true, true);
    platform::PlaceLabel(this, "Label13", QStringLiteral("+1で横へ約0.2mm伸びる"), at(56, 48));
    platform::PlaceLabel(this, "Label5", QStringLiteral("Y軸（縦）の倍率"), at(0, 80));
    c.yBai = AddUpDown("UpDown3", "Edit3", place(80, 72, 57, 22), Steps(kYBaiRange.min, 1000),
                       Steps(kYBaiRange.max, 1000), true, true);
    platform::PlaceLabel(this, "Label14", QStringLiteral("+1で縦へ約0.3mm伸びる"), at(56, 96));
    platform::PlaceLabel(this, "Label7", QStringLiteral("X軸補正"), at(200, 32));
    // offsetsTyped is inverted here because AddUpDown expects a read-only flag. One step is 0.1
    // mm, and both offsets share one range.
    c.xOffset = AddUpDown("UpDown4", "Edit4", place(248, 24, 57, 22), Steps(kOffsetRange.min, 10),
                          Steps(kOffsetRange.max, 10), !offsetsTyped, false);
    platform::PlaceLabel(this, "Label10", QStringLiteral("+10で右へ1mm"), at(232, 48));
    platform::PlaceLabel(this, "Label8", QStringLiteral("Y軸補正"), at(200, 80));
    c.yOffset = AddUpDown("UpDown5", "Edit5", place(248, 72, 57, 22), Steps(kOffsetRange.min, 10),
                          Steps(kOffsetRange.max, 10), !offsetsTyped, false);
    platform::PlaceLabel(this, "Label11", QStringLiteral("+10で下へ1mm"), at(232, 96));
    return c;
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
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a field
    // could then trigger one of them.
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
    // The given place is that of the edit alone, so the spin box is made 16 pixels wider to hold
    // the arrows: an edit of 57 pixels gives a control of 73.
    upDown->setGeometry(editPlace.adjusted(0, 0, kUpDownWidth, 0));
    upDown->setRange(min, max);
    upDown->setGroupSeparatorShown(thousands); // "1,000"
    upDown->setFont(platform::MakeFont(QStringLiteral("Tahoma"), 9));
    // The edit is a child that QSpinBox creates itself; it is looked up here to give it its own
    // object name and the read-only state.
    if (QLineEdit* edit = upDown->findChild<QLineEdit*>()) {
        edit->setObjectName(QString::fromLatin1(editName));
        // A read-only edit still steps with its arrows.
        edit->setReadOnly(readOnly);
    }
    return upDown;
}

// Centres on the parent each time the dialog is shown; without a parent it stays where it is.
// Frame geometry is used on both sides because move() places the frame's corner, title bar
// included.
void SettingsDialogBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* window = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(window->frameGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace tokki::print
