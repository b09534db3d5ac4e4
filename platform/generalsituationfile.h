#pragma once
// The general-situation text (概況) of a record, a file of free text lines
// per insured person: "NinteiData/Gaikyo/<insurer>_<insured>.txt" under the
// program folder, which is also the folder "Gaikyo" beside a survey data
// file under the data file's own name. Written by noteentry's
// general-situation window and by the 星見市 form, read by the 月影市 form;
// the last writer wins. The lines are kept as typed, CR LF after each, in
// the encoding the file was found in (new files in CP932).

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

namespace tokki::platform {

// The folder "Gaikyo/" beside a survey data file.
QString GeneralSituationFolderOf(const QString& dataFilePath);
// The general-situation file of a survey data file: that folder and the
// data file's name.
QString GeneralSituationPathOf(const QString& dataFilePath);

struct GeneralSituationText {
    QString path;      // empty when the record has no usable numbers
    QStringList lines; // the file's lines, or none when it does not exist yet
    TextEncoding encoding = TextEncoding::Ansi;
    bool exists = false;
    QString error; // the file exists but could not be read
    bool ok() const { return error.isEmpty(); }
};

// Reads the file at path. A missing file is no error: it has no lines and
// is written in CP932.
GeneralSituationText ReadGeneralSituation(const QString& path);

// noteentry's opening of a record's text for editing: makes the folder
// "NinteiData/Gaikyo" when missing, refuses the default numbers with
// "保険者番号もしくは被保険者番号を入力してください。" and reads the file when it
// exists. False (after its message) when there is nothing to edit.
bool OpenGeneralSituation(const QString& programFolder, const QString& insurer,
                          const QString& insured, GeneralSituationText* text);

// Writes the lines, even none, in the text's encoding; shows the message
// of a failure or of characters that could not be stored. True when the
// file was written.
bool StoreGeneralSituation(const GeneralSituationText& text, const QStringList& lines);

QString GeneralSituationReadFailedMessage(const QString& error);
QString GeneralSituationWriteFailedMessage(const QString& error);

} // namespace tokki::platform
