#pragma once
// Where the programs keep what they write: control.ini, the data folder
// NinteiData with its Gaikyo folder, the user's example file Data/Reibun.txt
// and the backups of a record being edited. This is the only place that
// decides it; every program asks WorkFolder().
//
// A program folder that can be written (the app folder of a build, a copy
// of it carried anywhere) is its own working folder, as it always was. An
// installed program folder is never written: each user then works in their
// own folder, $XDG_DATA_HOME/tokki (~/.local/share/tokki by default), made
// by noteentry at its first start. The delivered Data files are read from
// the program folder's Data/ in an app folder, and from the system's shared
// data folder (/usr/share/tokki) when the programs are installed.

#include <QString>

namespace tokki {

// The file the install rules put beside the programs. It marks an installed
// program folder, which is never written even where the user could (root,
// or an install into the user's own prefix).
inline constexpr char kInstalledMarker[] = "installed.txt";

// The folder of the delivered Data files (GunKoumoku.txt, TextReibun.txt,
// HPReibun.txt, PrintForm.txt) with a trailing "/": `programFolder`Data/
// beside the programs, or the installed data folder when the program
// folder carries the installed marker.
QString DeliveredDataFolder(const QString& programFolder);

// The print programs' own font configuration, fonts.conf among the
// delivered Data files of the program folder (with a trailing "/").
QString FontConfigurationFile(const QString& programFolder);

// The folder of the running executable with a trailing "/", read from the
// system before the application object exists (ProgramFolder() needs it):
// for what must be settled before Qt starts. Empty when it cannot be read.
QString ExecutableFolderBeforeStart();

// True when this process may write into the folder: the system's own access
// check (permissions, ACLs, a read-only mount), a folder that still carries
// some write permission (root passes the access check of a folder made
// read-only with chmod, and must honour it too), and not an installed
// program folder.
bool ProgramFolderWritable(const QString& programFolder);

// The user's own working folder, with a trailing "/": $XDG_DATA_HOME/tokki
// when that is an absolute path, otherwise `home`/.local/share/tokki.
QString UserWorkFolder(const QString& xdgDataHome, const QString& home);

// The working folder, with a trailing "/", for a program folder (with a
// trailing "/") that can or cannot be written.
QString ChooseWorkFolder(const QString& programFolder, bool programFolderWritable,
                         const QString& xdgDataHome, const QString& home);

// The working folder for a program folder (with a trailing "/") as this run
// would choose it, from the folder and the environment.
QString WorkFolderFor(const QString& programFolder);

// The working folder of this run, with a trailing "/"; decided at the first
// call from ProgramFolder() and the environment, and fixed from then on.
// It is not made here.
QString WorkFolder();

// True when this run keeps its files in the user's own folder rather than
// beside the programs.
bool WorksInUserFolder();

} // namespace tokki
