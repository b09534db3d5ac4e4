#pragma once
// What a print form gives the shell: its boxes and settings, how it reads
// and lays out the survey data file, its pages, and its settings dialog. The
// shell runs the program around it (start, preview, navigation, printing,
// closing); a form replaces a piece of the shell by overriding its hook.

#include "platform/canvas.h"
#include "platform/inifile.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace tokki::print {

class PrintShell;
class TForm1;

// What the shell does after the settings dialog has closed.
struct SettingsOutcome {
    // Read the data file and lay it out again (the preparation of the
    // preview). When false, the form has laid itself out and pageCount holds
    // its new page count.
    bool prepareAgain = true;
    int pageCount = 1;
};

class PrintForm {
  public:
    virtual ~PrintForm() = default;

    // Creation: InitBoxes and the form's own box set-up.
    virtual void SetupBoxes() = 0;
    // windowPos comes in centred on the screen and goes out as control.ini says.
    virtual void LoadSettings(const platform::IniFile& ini, QPoint& windowPos) = 0;
    virtual void SaveSettings(platform::IniFile& ini, QPoint windowPos) = 0;
    virtual QString TokenRefusalMessage() const {
        return QStringLiteral("不正なプログラムからコールされました。終了します。");
    }

    // The preview window.
    virtual QString Caption() const = 0;
    virtual bool ShowsPrinterLabel() const { return true; }
    // Moves, adds or hides controls of the preview window; called once,
    // after the window has its standard controls.
    virtual void CustomizeWindow(TForm1& window) { (void)window; }

    // Preparation: read the data file (shell.dataPath()), lay the notes out
    // with shell.measurer() and return the page count (at least 1).
    virtual int PrepareContents(PrintShell& shell) = 0;
    // Draws page `page` (from 1) with the device's pixels per millimetre.
    // A page the layout does not have is drawn as an empty sheet of the form.
    virtual void DrawPage(int page, platform::Canvas& canvas, double pxPerMmX, double pxPerMmY) = 0;

    // Printing: the title of the job, empty for none.
    virtual QString PrintJobTitle() const { return QStringLiteral("Tokki"); }

    // The settings button: shows the dialog modally over the window.
    virtual SettingsOutcome ShowSettings(QWidget* parent, PrintShell& shell) = 0;
};

} // namespace tokki::print
