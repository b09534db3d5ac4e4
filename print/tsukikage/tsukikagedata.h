#pragma once
// The survey data file and the general-situation file as the 月影市 form
// reads them: every item line is a note of its own ("(g-i)" + the label mark + text),
// lines of one item are not joined, and "[改行]" typed in a note is dropped.

#include <QString>
#include <QStringList>

namespace tokki::print::tsukikage {

struct TsukikageData {
    QString insurerNumber; // header characters 1-6
    QString insuredNumber; // 8-17
    QString surveyYear;    // 27-30
    QString surveyMonth;   // 31-32
    QString surveyDay;     // 33-34
    QStringList notes;     // "(g-i)" + kLabelMark + text, in file order
    // Something could not be read: the file, its header, or an item line
    // whose group or item is not a number (that line is left out, the
    // following ones are read). One message tells the user, whatever failed.
    bool failed = false;
};

// The lines of the file as read, header first.
TsukikageData ParseTsukikageData(const QStringList& fileLines);
TsukikageData ReadTsukikageData(const QString& path);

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
