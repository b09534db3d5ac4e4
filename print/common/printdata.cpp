/*
 * Turns the lines of a parsed survey file into the labelled notes a print form lays out. ReadNotes
 * cleans the text of each line, cuts it to length and joins lines into notes; LabelledNotes then
 * puts the label in front and can append a group border mark, which BoxText later swaps for the
 * border text. The same NotesReading row has to go through all these steps, as each takes its
 * choices from it. PrintDataOf chains the first two and adds the header values. Nothing is
 * remembered between calls.
 */
#include "print/common/printdata.h"

#include "platform/textfile.h"

#include <unordered_map>

namespace tokki::print {

// clang-format off
//                                   name        joining                  cutting            "[改行]" typed            label                     group border   strip end
const NotesReading kReadingStandard {"standard", Joining::FollowingLines, Cutting::Joined,   TypedBreaks::Keep,      LabelForm::Parenthesised, u"",           true};
const NotesReading kReading0404     {"form0404",     Joining::WithinGroup,    Cutting::None,     TypedBreaks::BreakMark, LabelForm::ItemMark,      u"",           false};
// Cutting each line and then joining lets a note exceed the limit: two lines of 1500 characters
// print as 3000.
const NotesReading kReading0408     {"form0408",     Joining::FollowingLines, Cutting::EachLine, TypedBreaks::Keep,      LabelForm::Dashed,        u"[改行] ",    false};
const NotesReading kReadingHoshimi  {"hoshimi",  Joining::FollowingLines, Cutting::None,     TypedBreaks::Keep,      LabelForm::Spaced,        u"[改行]　",   false};
const NotesReading kReadingTsukikage{"tsukikage", Joining::None,          Cutting::EachLine, TypedBreaks::Drop,      LabelForm::Parenthesised, u"",           false};
// clang-format on

namespace {

const QString kTypedBreak = QStringLiteral("[改行]");

// The text of one line before it is joined to others.
QString LineText(const NotesReading& reading, QString text) {
    // Typed breaks are settled before the cut, so a dropped "[改行]" uses up none of the limit,
    // while a kept one counts as four characters.
    switch (reading.typedBreaks) {
    case TypedBreaks::Keep:
        break;
    case TypedBreaks::Drop:
        text.remove(kTypedBreak);
        break;
    case TypedBreaks::BreakMark:
        text.replace(kTypedBreak, QString(kBreakMark));
        break;
    }
    if (reading.cutting == Cutting::EachLine)
        return CutToCharacters(text, kMaxPrintedNoteChars);
    return text;
}

} // namespace

QString ReadFailedMessage() {
    return QStringLiteral("印刷用データの読み込みに失敗しました。");
}

ParsedSurveyFile ReadSurveyFile(const QString& path) {
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        ParsedSurveyFile file;
        file.fileRead = false;
        return file;
    }
    return ParseSurveyFile(read.lines);
}

std::vector<PrintNote> ReadNotes(const NotesReading& reading, const ParsedSurveyFile& file) {
    std::vector<PrintNote> notes;
    notes.reserve(file.items.size());
    // Of FollowingLines: the code of the last line of the header's numbers.
    QString previousCode;
    // Of WithinGroup: each group's last note.
    std::unordered_map<int, size_t> lastOfGroup;
    for (size_t n = 0; n < file.items.size(); ++n) {
        const SurveyItemLine& line = file.items[n];
        // A copy, since the record is const. The strip below takes codes up to 0x20, so an
        // ideographic space at the end stays.
        QString text = line.text;
        // The text is stripped as a whole: blanks after the last line go.
        if (reading.stripAfterLastNote && n + 1 == file.items.size())
            while (!text.isEmpty() && text.back().unicode() <= 0x20)
                text.chop(1);
        text = LineText(reading, std::move(text));
        switch (reading.joining) {
        case Joining::None:
            break;
        case Joining::FollowingLines:
            // A line of another record's numbers is a note of its own and
            // leaves the item to continue as it was.
            if (line.underHeader) {
                // previousCode starts out empty and would equal an empty code on the first line;
                // the check on notes keeps back() from running on an empty vector.
                if (line.code == previousCode && !notes.empty()) {
                    notes.back().text += text;
                    continue;
                }
                previousCode = line.code;
            }
            break;
        case Joining::WithinGroup:
            // Items 1-2, 2-1, 1-2 give two notes, the third line joining the first. Items 1-2,
            // 1-3, 1-2 give three, because the last note of group 1 is then 1-3.
            if (const auto last = lastOfGroup.find(line.group);
                last != lastOfGroup.end() && notes[last->second].item == line.item) {
                notes[last->second].text += text;
                continue;
            }
            // The index the push_back below will fill, so it must be taken before the push.
            lastOfGroup[line.group] = notes.size();
            break;
        }
        notes.push_back({line.code, line.group, line.item, std::move(text)});
    }
    // Only after the loop is a note complete: two lines of 1500 characters end as one note of
    // 2000.
    if (reading.cutting == Cutting::Joined)
        for (PrintNote& note : notes)
            note.text = CutToCharacters(note.text, kMaxPrintedNoteChars);
    return notes;
}

QStringList LabelledNotes(const NotesReading& reading, const std::vector<PrintNote>& notes,
                          bool markGroupBorders) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(notes.size()));
    const bool borders = markGroupBorders && reading.groupBorder[0] != u'\0';
    for (size_t n = 0; n < notes.size(); ++n) {
        const PrintNote& note = notes[n];
        QString labelled;
        switch (reading.label) {
        case LabelForm::Parenthesised:
            // The note's text is added after arg() has run, so a "%1" typed in a note is not taken
            // for a placeholder.
            labelled =
                QStringLiteral("(%1-%2)").arg(note.group).arg(note.item) + kLabelMark + note.text;
            break;
        case LabelForm::Dashed:
            labelled = QString::number(note.group) + u'-' + QString::number(note.item) +
                       kLabelMark + note.text;
            break;
        case LabelForm::Spaced:
            labelled = QStringLiteral("( %1 - %2 )　").arg(note.group).arg(note.item) + kLabelMark +
                       note.text;
            break;
        case LabelForm::ItemMark:
            // The item is padded to two digits, 3 becoming "03"; the group does not appear in this
            // label.
            labelled = kItemMark + QStringLiteral("%1").arg(note.item, 2, 10, QLatin1Char('0')) +
                       note.text + kBreakMark;
            break;
        }
        // Codes starting "01" and then "02" put the mark on the earlier note. The last note has no
        // successor and gets none.
        if (borders && n + 1 < notes.size() && note.code.left(2) != notes[n + 1].code.left(2))
            labelled += kGroupBorderMark;
        out << labelled;
    }
    return out;
}

QString BoxText(const NotesReading& reading, const QString& labelledNote) {
    if (!labelledNote.contains(kGroupBorderMark))
        return labelledNote;
    QString text = labelledNote;
    text.replace(kGroupBorderMark, QString::fromUtf16(reading.groupBorder));
    return text;
}

PrintData PrintDataOf(const NotesReading& reading, const ParsedSurveyFile& file) {
    PrintData data;
    data.failed = file.failed();
    // Without a header the numbers and the date stay empty, but the notes are still read.
    if (file.headerFound) {
        data.insurerNumber = file.header.insurerNumber;
        data.insuredNumber = file.header.insuredNumber;
        // A date the reading could not take is left out, not printed half.
        if (file.header.surveyDate.isValid()) {
            data.surveyYear = file.header.surveyYear;
            data.surveyMonth = file.header.surveyMonth;
            data.surveyDay = file.header.surveyDay;
        }
    }
    // Group borders are not asked for here, so LabelledNotes adds no border mark whatever the row
    // says.
    data.notes = LabelledNotes(reading, ReadNotes(reading, file));
    return data;
}

PrintData ParsePrintData(const QStringList& fileLines, const NotesReading& reading) {
    return PrintDataOf(reading, ParseSurveyFile(fileLines));
}

} // namespace tokki::print
