#pragma once
// What a print form gives the shell: its boxes and settings, how it lays
// out the survey data file the shell has read, its pages, its preview window's
// particulars and its settings dialog. The shell runs the program around it
// (start, preview, navigation, printing, closing, the window position); a
// form never edits the shell: where forms differ, this interface says so.

#include "base/surveydata.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "print/common/drawtarget.h"

#include <QSize>
#include <QString>

class QWidget;

namespace tokki::print {

class PrintShell;
class PreviewWindow;

// What the shell does after the settings dialog has closed.
enum class AfterSettings {
    PrepareAgain, // read the data file and prepare the preview again
    LayOutAgain,  // the form has laid its texts out again (see RelayOut)
    Keep,         // nothing changed that the pages depend on; draw again
};

class PrintForm {
  public:
    virtual ~PrintForm() = default;

    // Creation: InitBoxes and the form's own box set-up.
    virtual void SetupBoxes() = 0;
    // The form's own settings; the window position in [PrintForm] Top and
    // Left belongs to the shell and is read and written by it for every form.
    virtual void LoadSettings(const platform::IniFile& ini) = 0;
    virtual void SaveSettings(platform::IniFile& ini) = 0;
    virtual QString TokenRefusalMessage() const {
        return QStringLiteral("不正なプログラムからコールされました。終了します。");
    }

    // The preview window: its client area, its caption once prepared (the
    // caption before that is CreationCaption), whether it shows the printer
    // label, and any place of a control that differs from the shell's.
    virtual QSize ClientSize() const { return QSize(874, 630); }
    virtual QString CreationCaption() const { return QString(); }
    virtual QString Caption() const = 0;
    virtual bool ShowsPrinterLabel() const { return true; }
    // The form's name as the entry program lists it ("標準様式"); part of the
    // name offered when the pages are saved as a PDF file.
    virtual QString FormName() const { return QString(); }
    // Moves, adds or hides controls of the preview window; called once,
    // after the window has its standard controls.
    virtual void CustomizeWindow(PreviewWindow& window) { (void)window; }

    // Preparation: lay the notes of the survey data file out with
    // shell.measurer() and return the page count (at least 1). The shell has
    // read the file (shell.dataPath()) into `record`, and has said so when
    // something of it could not be read; what could be read is laid out.
    virtual int PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) = 0;
    // After the settings dialog, when ShowSettings answered LayOutAgain:
    // lay out the texts already read with the settings now in force and
    // return the new page count.
    virtual int RelayOut(PrintShell& shell) {
        (void)shell;
        return 1;
    }
    // The page count changed (preparation, settings); the default does
    // nothing. A form that shows the count in its window updates it here.
    virtual void PageCountChanged(PreviewWindow& window, int pageCount) {
        (void)window;
        (void)pageCount;
    }

    // The preview has been prepared and its first page drawn (the form may
    // enable or disable buttons, place its own controls over the page).
    virtual void WindowPrepared(PreviewWindow& window) { (void)window; }
    // The preview window is closing, before the settings are written (a
    // form that edits a file in its window writes it here).
    virtual void WindowClosing(PreviewWindow& window) { (void)window; }

    // Draws page `page` (from 1) on the canvas of the target. A page the
    // layout does not have is drawn as an empty sheet of the form.
    virtual void DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) = 0;

    // Printing: the title of the job, empty for none.
    virtual QString PrintJobTitle() const { return QStringLiteral("Tokki"); }

    // The settings button: shows the dialog modally over the window and
    // says what the shell does next.
    virtual AfterSettings ShowSettings(PreviewWindow& window, PrintShell& shell) = 0;
};

} // namespace tokki::print
