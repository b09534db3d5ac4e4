#pragma once
// What every form's settings dialog shares: the printer row (the
// button "プリンタの変更" and the printer's name), the calibration group of
// the forms for pre-printed paper, the font choice that keeps the system's
// font names, its place in the middle of the preview window, and controls at
// the places the forms' designs give them. A form's dialog
// derives from it and adds its own controls and handlers.

#include "print/common/calibration.h"
#include "print/common/fontchoice.h"
#include "print/common/textbox.h"

#include <QDialog>
#include <QSpinBox>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tokki::print {

class PrintShell;
class PreviewWindow;

class SettingsDialogBase : public QDialog {
    Q_OBJECT
  public:
    // `window` is the preview window the dialog belongs to and is centred
    // on. The caption is "印刷設定".
    SettingsDialogBase(PrintShell& shell, QWidget* window, Qt::WindowFlags flags = Qt::Tool);

    PrintShell& shell() { return shell_; }
    // The preview window, when the dialog has one.
    PreviewWindow* previewWindow() const;

    // The printer choice: the chosen printer's name, or empty when
    // cancelled. The font dialog. Tests put their own in their places.
    std::function<QString()> choosePrinter;
    FontChooser chooseFont;

    // Object names (tests and window lookups find the controls by them):
    //   Button4  changePrinterButton
    QPushButton* changePrinterButton = nullptr; // プリンタの変更

    // "プリンタの変更": when the user confirms a printer, it becomes the one
    // that prints (with its resolution), and the preview window's printer
    // label and the dialog's own name show it at once.
    void SelectPrinter();

  protected:
    // The printer row: the button at its place (made first, so that it
    // comes first in the tab order), then the control that shows the
    // printer's name. ShowPrinterName puts the current printer in it.
    void AddPrinterButton(QRect place);
    void ShowPrinterNameIn(QLabel* label);
    void ShowPrinterNameIn(QLineEdit* edit);
    void ShowPrinterName();

    // The calibration group: its labels and four up-down controls at the
    // places of the forms' design, relative to `origin` (the top left of the
    // heading "倍率の設定"). The edit of the x magnification is named
    // `xBaiEditName`; `offsetsTyped` lets the user type an offset as well.
    struct CalibrationControls {
        QSpinBox* xBai;    // × 1000
        QSpinBox* yBai;    // × 1000
        QSpinBox* xOffset; // × 10 (tenths of a millimetre)
        QSpinBox* yOffset; // × 10

        // Shows a calibration without signalling a change.
        void Show(const Calibration& calibration) const;
        // What the controls hold (after taking a typed value).
        Calibration Taken() const;
    };
    CalibrationControls AddCalibrationGroup(QPoint origin, const char* xBaiEditName,
                                            bool offsetsTyped);

    // The chosen printer's name, or empty when cancelled.
    QString ChangePrinter();
    // The font dialog preset with the name and size (see fontchoice.h).
    std::optional<FontChoice> ChangeFont(const QString& name, int size);
    bool ChangeBoxFont(RBoxAry& box);

    // Controls at their places (left, top, width, height), named for the
    // tests that find them.
    QPushButton* AddButton(const char* name, const QString& text, QRect place);
    QCheckBox* AddCheckBox(const char* name, const QString& text, QRect place);
    // An up-down control with its edit: the edit at editPlace, the arrows
    // beside it; each named as the system names the pair.
    QSpinBox* AddUpDown(const char* upDownName, const char* editName, QRect editPlace, int min,
                        int max, bool readOnly, bool thousands);

    void showEvent(QShowEvent* event) override;

  private:
    PrintShell& shell_;
    std::function<void(const QString&)> showPrinterName_;
};

} // namespace tokki::print
