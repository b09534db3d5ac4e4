#pragma once
// The general situation (概況) of a record as the 星見市 form keeps it: the
// file of the same name as the survey data file in the folder "Gaikyo"
// beside it, its lines as typed, in the encoding it was found in (new files
// in CP932), written whole so that a failed write leaves the old file.

#include "platform/generalsituationfile.h"
#include "platform/textfile.h"

#include <QString>
#include <QStringList>

namespace tokki::print::hoshimi {

// The data file's folder + "Gaikyo".
QString GeneralSituationFolder(const QString& dataPath);
// The data file's folder + "Gaikyo/" + the data file's name.
QString GeneralSituationPath(const QString& dataPath);

struct GeneralSituationFile {
    QString path;
    bool exists = false;
    QStringList lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    QString error; // the file exists and could not be read
};
GeneralSituationFile ReadGeneralSituation(const QString& dataPath);

// "概況データを保存するフォルダをNinteiData内に作成します。"
QString GeneralSituationFolderMessage();
// The report of a file that could not be read or written, with the reason:
// the shared texts of every program.
using platform::GeneralSituationReadFailedMessage;
using platform::GeneralSituationWriteFailedMessage;
// The typed general situation is not written over a file that could not be
// read.
QString GeneralSituationNotSavedMessage();
// Characters that the file's encoding lacks and that were written as "?".
QString GeneralSituationUnencodableMessage(const QString& characters);

} // namespace tokki::print::hoshimi
