#pragma once
// How noteentry starts: the checks made when the main window is created, in
// their order (drive, data folder, settings, the user's example file, the
// data files), and the main window's keys of control.ini. A check that fails
// shows its message and ends the start; it leaves nothing written behind,
// not even control.ini.

#include "entry/entryprogram.h"
#include "platform/drivetype.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace tokki::entry {

// The main window's design size, from which its centred default position is
// computed, and its default size.
constexpr int kDesignWidth = 904;
constexpr int kDesignHeight = 694;
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 668;

// The main window's values kept in control.ini. The window copies its values
// in before WriteSettings and out after ReadSettings.
struct MainWindowSettings {
    int top = 0;                                    // [MainForm] Top: the window's outer top
    int left = 0;                                   // [MainForm] Left
    int width = kDefaultWidth;                      // [MainForm] Width
    int height = kDefaultHeight;                    // [MainForm] Height
    bool osCheckOff = false;                        // [OSCheck] off
    QString loginPassword;                          // [Login] Pass, as stored (a hash)
    bool loginPasswordIsDefault = false;            // none stored: the default applies
    QString city = QStringLiteral("000000");        // [Data] City: the insurer number last used
    QString printForm = QStringLiteral("標準様式"); // [Print] Form: the print form last chosen
};

// The defaults: a window centred in a work area of that size.
MainWindowSettings DefaultSettings(const QSize& workArea);

// Reads the keys; what is absent or unreadable takes its default, and
// [Login] Pass takes `currentLoginPassword`.
MainWindowSettings ReadSettings(const QString& controlIniPath, const QSize& workArea,
                                const QString& currentLoginPassword);
// Writes every key, keeping all other lines of the file. The result is an
// error text, empty on success.
QString WriteSettings(const QString& controlIniPath, const MainWindowSettings& settings);

// The names offered in the print form list: each line's text before its first
// ",". Lines without a form name are not offered.
QStringList PrintFormNames(const QStringList& printForms);

using DriveProbe = std::function<platform::DriveInfo(const QString& folder)>;

struct StartupResult {
    bool goOn = false;           // false: the program ends; its message was shown
    MainWindowSettings settings; // the settings read, for the main window to apply
    QStringList printFormNames;  // the items of the print form list
};

// The checks of the main window's creation, in order: drive, data folder
// (its creation resets the login password), settings, "Data/Reibun.txt" from
// its template, the data files present and loaded. The data folder, control.ini
// and "Data/Reibun.txt" are kept in `workFolder` (empty: the program folder);
// the delivered Data files are read from the program folder. On success
// `program` holds the two folders, the loaded lists, the login password and
// the OS check switch.
StartupResult RunFormCreate(EntryProgram& program, const QString& programFolder,
                            const QSize& workArea,
                            const DriveProbe& driveOf = platform::DriveOfFolder,
                            const QString& workFolder = QString());

} // namespace tokki::entry
