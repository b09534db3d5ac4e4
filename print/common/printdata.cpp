#include "print/common/printdata.h"

#include "base/basehelpers.h"
#include "base/surveydata.h"
#include "platform/textfile.h"

namespace tokki::print {

QString ReadFailedMessage() {
    return QStringLiteral("印刷用データの読み込みに失敗しました。");
}

QStringList MergeRepeatedItems(const QStringList& lines) {
    if (lines.isEmpty())
        return lines;
    const QString& header = lines.first();
    const QString prefix = SurveyLinePrefix(header);
    QString previousCode = SurveyLineCode(header);
    QStringList merged{header};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A blank line carries no note. Kept, it would stand between two
        // lines of one item, take the later line's text and stop the
        // reading there, with every note after it lost.
        if (TrimBlanks(line).isEmpty())
            continue;
        // Only the prefix at the start of a line counts; the same characters
        // inside a note's text are text.
        if (prefix.size() == 18 && line.startsWith(prefix)) {
            const QString code = SurveyLineCode(line);
            if (code == previousCode && merged.size() > 1) {
                merged.last() += SurveyLineText(line);
                continue;
            }
            previousCode = code;
        }
        merged << line;
    }
    return merged;
}

PrintData ParsePrintData(const QStringList& fileLines) {
    PrintData data;
    const SurveyLines read = ReadSurveyLines(fileLines);
    data.failed = read.failed();
    if (read.headerFound) {
        data.insurerNumber = read.header.insurerNumber;
        data.insuredNumber = read.header.insuredNumber;
        // A date the reading could not take is left out, not printed half.
        if (read.header.surveyDate.isValid()) {
            data.surveyYear = read.header.surveyYear;
            data.surveyMonth = read.header.surveyMonth;
            data.surveyDay = read.header.surveyDay;
        }
    }
    QStringList lines = read.lines;
    // The text is stripped as a whole: blanks after the last line go.
    if (lines.size() > 1)
        while (!lines.last().isEmpty() && lines.last().back().unicode() <= 0x20)
            lines.last().chop(1);

    const QStringList merged = MergeRepeatedItems(lines);
    for (qsizetype i = 1; i < merged.size(); ++i) {
        SurveyItemLine item;
        if (!ReadSurveyItemLine(merged[i], &item))
            continue; // cannot happen: every line here was read once
        data.notes << QStringLiteral("(%1-%2)").arg(item.group).arg(item.item) + kLabelMark +
                          CutToCharacters(item.text, kMaxPrintedNoteChars);
    }
    return data;
}

PrintData ReadPrintData(const QString& path) {
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        PrintData data;
        data.failed = true;
        return data;
    }
    return ParsePrintData(read.lines);
}

} // namespace tokki::print
