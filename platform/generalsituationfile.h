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
    // Why the text may not be written back (a file that could not be read,
    // a read-only file); empty when it may.
    QString blocked;
    bool ok() const { return error.isEmpty(); }
    bool writable() const { return blocked.isEmpty(); }
};

// Reads the file at path. A missing file is no error: it has no lines and
// is written in CP932. A file without a byte-order mark whose bytes are
// UTF-8 and no CP932 text is read as UTF-8, so that a file saved by another
// editor shows its words and not garbage.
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

// What became of the editor's lines at closing.
enum class GeneralSituationStore {
    Written,   // the file now holds them
    Unchanged, // they are the file's lines (or nothing, and no file): nothing written
    Kept,      // the user chose to keep the old file over losing characters
    Failed,    // the file could not be written (reported)
};
// Writes the lines only when they differ from what was read. Characters the
// file's encoding cannot hold are named before anything is written and the
// user chooses between storing them as "?" and keeping the old file.
// A text that may not be written back is never written.
GeneralSituationStore StoreChangedGeneralSituation(const GeneralSituationText& found,
                                                   const QStringList& lines);

QString GeneralSituationReadFailedMessage(const QString& error);
// The question before characters would be lost.
QString GeneralSituationUnencodableQuestion(const QString& characters);
// The reason given where the general situation cannot be typed.
QString GeneralSituationReadOnlyReason();
QString GeneralSituationWriteFailedMessage(const QString& error);

} // namespace tokki::platform
