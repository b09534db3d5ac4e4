#pragma once
// The general-situation text (概況) of a record:
// "NinteiData/Gaikyo/<insurer>_<insured>.txt", its lines as typed, kept in
// the encoding it was found in (new files in CP932).

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

namespace tokki::entry {

struct GeneralSituationText {
    QString path;      // empty when the record has no usable numbers
    QStringList lines; // the file's lines, or none when it does not exist yet
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
};

// The general-situation text of the record for editing: makes the folder
// "NinteiData/Gaikyo" when missing, refuses the default numbers with
// "保険者番号もしくは被保険者番号を入力してください。" and reads the file when it
// exists. False (after its message) when there is nothing to edit.
bool OpenGeneralSituation(const QString& programFolder, const QString& insurer,
                          const QString& insured, GeneralSituationText* text);

// Writes the lines, even none; reports a failure or characters that could
// not be stored. True when the file was written.
bool StoreGeneralSituation(const GeneralSituationText& text, const QStringList& lines);

} // namespace tokki::entry
