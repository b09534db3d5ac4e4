#include "print/tsukikage/tsukikagedata.h"

#include "base/surveydata.h"
#include "platform/generalsituationfile.h"
#include "platform/textfile.h"
#include "print/common/printdata.h"

#include <QDir>
#include <QFileInfo>

namespace tokki::print::tsukikage {

TsukikageData ParseTsukikageData(const QStringList& fileLines) {
    TsukikageData data;
    // Blank lines and lines that cannot be read (a group outside 1-7, a
    // NUL, a second header) are left out and reported once; the rest is
    // read. A survey date that is no date is left out of the page.
    const SurveyLines read = ReadSurveyLines(fileLines);
    data.failed = read.failed();
    data.insurerNumber = read.header.insurerNumber;
    data.insuredNumber = read.header.insuredNumber;
    data.surveyYear = read.header.surveyYear;
    data.surveyMonth = read.header.surveyMonth;
    data.surveyDay = read.header.surveyDay;

    const QString lineBreakRequest = QStringLiteral("[改行]");
    for (const SurveyItemLine& item : read.items) {
        QString text = item.text;
        text.remove(lineBreakRequest);
        data.notes << QStringLiteral("(%1-%2)").arg(item.group).arg(item.item) + kLabelMark +
                          CutToCharacters(text, kMaxPrintedNoteChars);
    }
    return data;
}

TsukikageData ReadTsukikageData(const QString& path) {
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        TsukikageData data;
        data.failed = true;
        return data;
    }
    return ParseTsukikageData(read.lines);
}

QString GeneralSituationPathFor(const QString& dataPath) {
    return platform::GeneralSituationPathOf(dataPath);
}

GeneralSituation ReadGeneralSituationFor(const QString& dataPath) {
    const platform::GeneralSituationText text =
        platform::ReadGeneralSituation(GeneralSituationPathFor(dataPath));
    GeneralSituation result;
    result.exists = text.exists;
    result.failed = !text.ok();
    result.error = text.error;
    if (text.ok())
        result.lines = text.lines;
    return result;
}

} // namespace tokki::print::tsukikage
