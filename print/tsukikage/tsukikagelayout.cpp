/*
 * Cuts the lines of the survey data file at fixed columns into the header fields and one labelled
 * text per note, and reads the general-situation file that belongs to it. Failures are handed on
 * as flags, not as messages.
 */
#include "print/tsukikage/tsukikagelayout.h"

#include "base/basehelpers.h"
#include "base/surveydata.h"
#include "platform/generalsituationfile.h"
#include "platform/textfile.h"
#include "print/common/printdata.h"

#include <QDir>
#include <QFileInfo>

namespace tokki::print::tsukikage {
namespace {

// Leaves *value alone on failure. The check comes first because toInt alone gives 0 for unreadable
// text.
bool ReadNumber(const QString& text, int* value) {
    if (!IsWholeNumber(text))
        return false;
    *value = text.trimmed().toInt();
    return true;
}

} // namespace

TsukikageData ParseTsukikageData(const QStringList& fileLines) {
    TsukikageData data;
    if (fileLines.isEmpty()) {
        data.failed = true; // no header line
        return data;
    }
    // mid() past the end gives short or empty text, so a short header is not a failure here. With
    // "20240401" from column 26 the year is "2024", the month "04" and the day "01".
    const QString& header = fileLines.first();
    data.insurerNumber = header.mid(0, 6);
    data.insuredNumber = header.mid(7, 10);
    data.surveyYear = header.mid(26, 4);
    data.surveyMonth = header.mid(30, 2);
    data.surveyDay = header.mid(32, 2);

    const QString lineBreakRequest = QStringLiteral("[改行]");
    for (qsizetype i = 1; i < fileLines.size(); ++i) {
        QString line = fileLines[i];
        // A blank line is no item line; it neither stops the reading nor
        // counts as a failure.
        if (TrimBlanks(line).isEmpty())
            continue;
        // Removed before the text is cut, so that it does not use up any of the
        // kMaxPrintedNoteChars.
        line.remove(lineBreakRequest);
        int group = 0;
        int item = 0;
        // A bad line is skipped and flagged while the rest is still read. "01" and "02" give the
        // label "(1-2)".
        if (!ReadNumber(line.mid(18, 2), &group) || !ReadNumber(line.mid(20, 2), &item)) {
            data.failed = true;
            continue;
        }
        data.notes << QStringLiteral("(%1-%2)").arg(group).arg(item) + kTau +
                          line.mid(26, kMaxPrintedNoteChars);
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
