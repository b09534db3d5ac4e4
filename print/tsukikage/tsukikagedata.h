#pragma once
// The general-situation file as the 月影市 form reads it. The form reads
// the survey data file's notes by its row of the reading table
// (kReadingTsukikage): every item line is a note of its own, "(g-i)" + the label mark
// + text, and "[改行]" typed in a note is dropped.

#include <QString>
#include <QStringList>

namespace tokki::print::tsukikage {

struct GeneralSituation {
    bool exists = false;
    bool failed = false; // the file is there but could not be read
    QString error;       // why, naming the file
    QStringList lines;
};

// The general-situation file of a data file: "Gaikyo/" beside it, same name.
QString GeneralSituationPathFor(const QString& dataPath);
GeneralSituation ReadGeneralSituationFor(const QString& dataPath);

} // namespace tokki::print::tsukikage
