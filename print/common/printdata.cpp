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
    const QString prefix = header.left(18);
    QString previousCode = header.mid(18, 4);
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
            const QString code = line.mid(18, 4);
            if (code == previousCode && merged.size() > 1) {
                merged.last() += line.mid(26);
                continue;
            }
            previousCode = code;
        }
        merged << line;
    }
    return merged;
}

namespace {

// The note text from character 27 on, at most kMaxPrintedNoteChars characters. A
// surrogate pair is one character and is never cut in half.
QString NoteText(const QString& line) {
    qsizetype end = 26;
    for (int n = 0; n < kMaxPrintedNoteChars && end < line.size(); ++n)
        end +=
            line[end].isHighSurrogate() && end + 1 < line.size() && line[end + 1].isLowSurrogate()
                ? 2
                : 1;
    return line.mid(26, end - 26);
}

bool ReadNumber(const QString& text, int* value) {
    if (!IsWholeNumber(text))
        return false;
    *value = text.trimmed().toInt();
    return true;
}

} // namespace

PrintData ParsePrintData(const QStringList& fileLines) {
    PrintData data;
    // The text is stripped as a whole: blank lines and blanks before the
    // header and after the last line go.
    QStringList lines = fileLines;
    while (!lines.isEmpty() && TrimBlanks(lines.first()).isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && TrimBlanks(lines.last()).isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        data.failed = true; // not even a header
        return data;
    }
    while (!lines.first().isEmpty() && lines.first()[0].unicode() <= 0x20)
        lines.first().remove(0, 1);
    while (!lines.last().isEmpty() && lines.last().back().unicode() <= 0x20)
        lines.last().chop(1);

    const QString& header = lines.first();
    data.insurerNumber = header.mid(0, 6);
    data.insuredNumber = header.mid(7, 10);
    data.surveyYear = header.mid(26, 4);
    data.surveyMonth = header.mid(30, 2);
    data.surveyDay = header.mid(32, 2);

    const QStringList merged = MergeRepeatedItems(lines);
    for (qsizetype i = 1; i < merged.size(); ++i) {
        const QString& line = merged[i];
        int group = 0;
        int item = 0;
        if (!ReadNumber(line.mid(18, 2), &group) || !ReadNumber(line.mid(20, 2), &item)) {
            data.failed = true;
            return data;
        }
        const QString text = NoteText(line);
        data.notes << QStringLiteral("(%1-%2)").arg(group).arg(item) + kTau + text;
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
