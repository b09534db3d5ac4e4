#pragma once
// The windows of noteentry around its main window, created in the program's
// order and connected: the example dialogs, the settings dialog, the
// general-situation window, the login and the OS warning.

#include "entry/printlaunch.h"
#include "platform/singleinstance.h"

#include <QRect>
#include <QString>

#include <memory>

namespace tokki::entry {

struct EntryProgram;
class MainWindow;
class GeneralSituationDialog;
class SettingsDialog;
class ExampleDialogs;
class DataFolderLock;
class EditingRecovery;

// The size the stored [MainForm] Width and Height give to the main window's
// frame beyond its client area, as control.ini has always counted it.
constexpr int kMainFrameWidth = 16;
constexpr int kMainFrameHeight = 38;

class EntryWindows {
  public:
    explicit EntryWindows(EntryProgram& program);
    ~EntryWindows();

    // The start of the program: the creation checks, the main window with its
    // settings, the login, the OS warning and the first showing. False when
    // the program must end; its message was shown and nothing was written.
    // What the program writes is kept in `workFolder` (empty: the program
    // folder).
    bool Start(const QString& programFolder, const QRect& workArea,
               const QString& workFolder = QString());

    MainWindow* mainWindow() const { return mainWindow_.get(); }
    SettingsDialog* settingsDialog() const { return settings_; }
    GeneralSituationDialog* generalSituationWindow() const { return generalSituation_; }

    // "印刷": saves the record, then starts the print program of the chosen
    // form. Tests may start something else instead of the program.
    void Print();
    void SetProcessStarter(ProcessStarter starter) { starter_ = std::move(starter); }

  private:
    void Connect();
    void WriteSettingsAtClose();

    EntryProgram& program_;
    std::unique_ptr<DataFolderLock> folderLock_; // held until the program ends
    // A second start on the same data folder calls this program's window forward.
    std::unique_ptr<platform::FrontCalls> frontCalls_;
    std::unique_ptr<MainWindow> mainWindow_;
    ExampleDialogs* examples_ = nullptr;
    SettingsDialog* settings_ = nullptr;
    GeneralSituationDialog* generalSituation_ = nullptr;
    EditingRecovery* recovery_ = nullptr;
    ProcessStarter starter_ = platform::StartDetached;
};

} // namespace tokki::entry
