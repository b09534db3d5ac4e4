#pragma once
// The program-wide state of noteentry: the lists loaded at start and the few
// values that every window of the program shares. One instance lives for the
// whole run; windows get it by reference.

#include "base/itemlabels.h"
#include "platform/textfile.h"

#include <QString>
#include <QStringList>

namespace tokki::entry {

struct EntryProgram {
    QString programFolder; // with a trailing "/": the programs
    // With a trailing "/": the delivered Data files (DeliveredDataFolder);
    // empty means Data/ in the program folder.
    QString deliveredDataFolder;
    // With a trailing "/": where control.ini, NinteiData, Data/Reibun.txt and
    // the backups are kept; empty means the program folder.
    QString workFolder;

    ItemTable itemTable;      // Data/GunKoumoku.txt
    QStringList textExamples; // Data/TextReibun.txt
    QStringList userExamples; // Data/Reibun.txt, kept equal to the file
    platform::TextEncoding userExamplesEncoding = platform::TextEncoding::Ansi;
    QStringList printForms; // Data/PrintForm.txt

    QString loginPassword; // [Login] Pass as stored
    // control.ini holds no password: the deployment's default one applies
    // (loginPassword is empty) until a login hashes it.
    bool loginPasswordIsDefault = false;
    bool osCheckOff = false;
    double screenPxPerMm = 96.0 / 25.4;

    QString WorkingFolder() const { return workFolder.isEmpty() ? programFolder : workFolder; }
    QString ControlIniPath() const { return WorkingFolder() + QStringLiteral("control.ini"); }
    // A delivered Data file, read only.
    QString DataFilePath(const QString& name) const {
        return (deliveredDataFolder.isEmpty() ? programFolder + QStringLiteral("Data/")
                                              : deliveredDataFolder) +
               name;
    }
    // The user's own example file, kept with the user's data.
    QString UserExamplesPath() const { return WorkingFolder() + QStringLiteral("Data/Reibun.txt"); }
};

} // namespace tokki::entry
