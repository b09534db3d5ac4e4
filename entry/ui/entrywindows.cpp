#include "entry/ui/entrywindows.h"

#include "base/itemcatalogue.h"
#include "base/surveydata.h"
#include "entry/backups.h"
#include "entry/datafolderlock.h"
#include "entry/entryprogram.h"
#include "entry/numberlists.h"
#include "entry/printlaunch.h"
#include "entry/startup.h"
#include "entry/ui/editingrecovery.h"
#include "entry/ui/exampledialogs.h"
#include "entry/ui/generalsituation.h"
#include "entry/ui/login.h"
#include "entry/ui/mainwindow.h"
#include "entry/ui/oscheck.h"
#include "entry/ui/settingsdialog.h"
#include "platform/messages.h"
#include "platform/textfile.h"

namespace tokki::entry {

EntryWindows::EntryWindows(EntryProgram& program) : program_(program) {}

EntryWindows::~EntryWindows() = default;

bool EntryWindows::Start(const QString& programFolder, const QRect& workArea,
                         const QString& workFolder) {
    const StartupResult started = RunFormCreate(program_, programFolder, workArea.size(),
                                                platform::DriveOfFolder, workFolder);
    if (!started.goOn)
        return false;

    // A second noteentry on the same data folder is refused before the
    // login, so that it writes nothing and asks nothing.
    const QString dataFolder = DataFolder(program_.WorkingFolder());
    folderLock_ = std::make_unique<DataFolderLock>(dataFolder);
    switch (folderLock_->TryLock()) {
    case DataFolderLock::Result::Locked:
        break;
    case DataFolderLock::Result::HeldElsewhere:
        platform::ShowMessage(EntryAlreadyRunningMessage());
        // The running one comes forward, whether it shows its login or its
        // main window.
        platform::FrontCalls::Call(folderLock_->path());
        return false;
    case DataFolderLock::Result::Failed:
        platform::ShowMessage(DataFolderLockFailedMessage(dataFolder),
                              platform::MessageKind::Error);
        return false;
    }

    // The login comes first: the main window and its dialogs are made once
    // it went through, so that the login window shows without waiting for them.
    frontCalls_ = std::make_unique<platform::FrontCalls>(folderLock_->path());
    // Before the main window exists, the login window comes forward.
    QObject::connect(frontCalls_.get(), &platform::FrontCalls::called, frontCalls_.get(),
                     [this] { platform::BringToFront(mainWindow_.get()); });
    frontCalls_->Listen();
    // The number lists read a folder of many records while the surveyor
    // logs in, not when the number field is first entered.
    NumberLists earlyLists(dataFolder);
    earlyLists.Prefetch();
    if (!RunLogin(program_)) {
        // A start that ends here leaves no lock behind, not even while the
        // process is still ending.
        frontCalls_.reset();
        folderLock_.reset();
        return false;
    }

    // What a program killed while writing left behind. The lock keeps any
    // other noteentry off this folder; a print program that writes
    // control.ini or a general-situation file now is spared by the age. It
    // is looked for after the login, so that a folder of many records does
    // not keep the login window waiting.
    const QString work = program_.WorkingFolder();
    for (const QString& folder : {work, work + QStringLiteral("Data/"), dataFolder,
                                  dataFolder + QStringLiteral("Gaikyo/"), BackupFolder(work)})
        platform::RemoveStaleTemporaryFiles(folder);

    mainWindow_ = std::make_unique<MainWindow>(program_);
    NumberLists& lists = mainWindow_->workflow().numberLists();
    lists.TakePrefetch(earlyLists);
    lists.Prefetch();
    mainWindow_->FormCreate();
    const MainWindowSettings& s = started.settings;
    mainWindow_->move(s.left, s.top);
    mainWindow_->resize(s.width - kMainFrameWidth, s.height - kMainFrameHeight);
    mainWindow_->SetInsurerNumber(s.city);
    mainWindow_->SetPrintForm(s.printForm);

    // The other windows exist before the main window is first shown.
    examples_ = new ExampleDialogs(program_, *mainWindow_, mainWindow_.get());
    for (int g = 1; g <= kGroupCount; ++g)
        examples_->AttachEditor(mainWindow_->GroupEditor(g));
    settings_ = new SettingsDialog(program_, mainWindow_.get());
    generalSituation_ = new GeneralSituationDialog(mainWindow_.get());
    recovery_ = new EditingRecovery(program_, *mainWindow_, *generalSituation_);
    Connect();

    // Then the OS warning and the first showing.
    RunOsCheck(program_);
    mainWindow_->show();
    mainWindow_->FormShow();
    return true;
}

void EntryWindows::Connect() {
    MainWindow* form = mainWindow_.get();
    QObject::connect(form, &MainWindow::itemButtonClicked, examples_,
                     &ExampleDialogs::OpenExampleSelection);
    QObject::connect(form, &MainWindow::printRequested, form, [this] { Print(); });
    QObject::connect(form, &MainWindow::generalSituationRequested, form, [this, form] {
        generalSituation_->EditRecord(program_.WorkingFolder(), form->InsurerNumber(),
                                      form->InsuredNumber());
        recovery_->GeneralSituationClosed();
    });
    QObject::connect(form, &MainWindow::settingsRequested, form, [this] {
        settings_->show();
        settings_->raise();
        settings_->activateWindow();
    });
    QObject::connect(form, &MainWindow::firstShowing, recovery_, &EditingRecovery::OfferAtStart);
    QObject::connect(form, &MainWindow::closing, form, [this] {
        recovery_->ProgramEnds();
        WriteSettingsAtClose();
    });
}

void EntryWindows::Print() {
    // A form without a program does nothing, not even save; otherwise the
    // record is saved as it stands (its questions and reports included)
    // and the print program gets the file that was written.
    MainWindow* form = mainWindow_.get();
    if (PrintProgramName(program_.printForms, form->PrintForm()).isEmpty())
        return;
    if (!form->SaveRecord())
        return;
    LaunchPrintProgram(program_, form->PrintForm(), form->InsurerNumber(), form->InsuredNumber(),
                       starter_);
}

void EntryWindows::WriteSettingsAtClose() {
    MainWindow* form = mainWindow_.get();
    MainWindowSettings s;
    s.left = form->frameGeometry().left();
    s.top = form->frameGeometry().top();
    s.width = form->width() + kMainFrameWidth;
    s.height = form->height() + kMainFrameHeight;
    s.osCheckOff = program_.osCheckOff;
    s.loginPassword = program_.loginPassword;
    s.loginPasswordIsDefault = program_.loginPasswordIsDefault;
    s.city = form->InsurerNumber();
    s.printForm = form->PrintForm();
    const QString error = WriteSettings(program_.ControlIniPath(), s);
    if (!error.isEmpty())
        platform::ShowMessage(QStringLiteral("設定を保存できませんでした。\r\n") + error,
                              platform::MessageKind::Warning);
}

} // namespace tokki::entry
