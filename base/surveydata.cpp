#include "base/surveydata.h"

#include "base/basehelpers.h"
#include "base/cp932.h"
#include "base/itemcatalogue.h"
#include "base/itemlabels.h"
#include "base/textcipher.h"

namespace tokki {
namespace {

const QString kHeaderCode = QStringLiteral("-0000  00");

// The columns of a line of the file, the header included: characters 1-18
// (insurer number, "_", insured number, "-"), 19-22 (the item code, "0000"
// in the header), 19-20 (group), 21-22 (item) and 27 on (the note text).
QString SurveyLinePrefix(const QString& line) {
    return line.left(18);
}

QString SurveyLineCode(const QString& line) {
    return line.mid(18, 4);
}

QString SurveyLineGroupColumns(const QString& line) {
    return line.mid(18, 2);
}

QString SurveyLineItemColumns(const QString& line) {
    return line.mid(20, 2);
}

QString SurveyLineText(const QString& line) {
    return line.mid(26);
}

PathResult NumbersPath(const QString& folder, const QString& insurer, const QString& insured) {
    QString problem = FileNameNumberProblem(insurer, QStringLiteral("保険者番号"));
    if (problem.isEmpty())
        problem = FileNameNumberProblem(insured, QStringLiteral("被保険者番号"));
    if (!problem.isEmpty())
        return {QString(), problem};
    return {folder + insurer + QLatin1Char('_') + insured + QStringLiteral(".txt"), QString()};
}

} // namespace

QString FileNameNumberProblem(const QString& number, const QString& what) {
    if (number.isEmpty())
        return what + QStringLiteral("が入力されていません。");
    for (QChar c : number) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return what + QStringLiteral("に制御文字が含まれています。入力し直してください。");
        if (u == u'/' || u == u'\\')
            return what + QStringLiteral("に「%1」は使えません。入力し直してください。").arg(c);
        if (QStringLiteral("<>:\"|?*").contains(c))
            return what + QStringLiteral("に「%1」は使えません。入力し直してください。").arg(c);
    }
    if (number.contains(QStringLiteral("..")))
        return what + QStringLiteral("に「..」は使えません。入力し直してください。");
    return {};
}

QString DataFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("NinteiData/");
}

PathResult SurveyFilePath(const QString& programFolder, const QString& insurer,
                          const QString& insured) {
    return NumbersPath(DataFolder(programFolder), insurer, insured);
}

PathResult GeneralSituationFilePath(const QString& programFolder, const QString& insurer,
                                    const QString& insured) {
    return NumbersPath(DataFolder(programFolder) + QStringLiteral("Gaikyo/"), insurer, insured);
}

bool ToStoredLine(QString& line) {
    const QString original = line;
    if (!NormalizeLabel(line))
        return false;
    const int g = line[1].unicode() - u'0';
    const bool oneDigit = line[4] == QLatin1Char(')');
    const int i = oneDigit ? line[3].unicode() - u'0'
                           : (line[3].unicode() - u'0') * 10 + (line[4].unicode() - u'0');
    const QString rest = line.mid(oneDigit ? 5 : 6);
    if (rest.isEmpty()) {
        line = original;
        return false;
    }
    line =
        QStringLiteral("%1%2  00").arg(g, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0')) +
        rest;
    return true;
}

QString LeftOutLineMessage(const QString& line) {
    return QStringLiteral("エラーがあるので「") + line +
           QStringLiteral("」は保存されません。\r\n修正後、保存し直してください。");
}

std::optional<QString> OverlongNoteMessage(const QString& line) {
    if (line.size() <= kMaxNoteChars)
        return std::nullopt;
    QString stored = line;
    const qsizetype note = ToStoredLine(stored) ? stored.size() - 8 : line.size();
    if (note <= kMaxNoteChars)
        return std::nullopt;
    return QStringLiteral("「") + line.left(15) +
           QStringLiteral("…」で始まる文章は%1文字あり、長すぎるため保存できません。\r\n"
                          "%2文字以内になるよう、いくつかの行に分けてください。")
               .arg(note)
               .arg(kMaxNoteChars);
}

QString OversizedRecordMessage() {
    return QStringLiteral("特記事項の合計が大きすぎるため保存できません（ファイルは%1MBまで）。\r\n"
                          "文章を減らしてから保存し直してください。")
        .arg(kMaxSurveyFileBytes / (1024 * 1024));
}

bool MemoFits(const QString& memo) {
    return ToAnsi(memo).bytes.size() <= kMaxMemoBytes;
}

QString MemoTooLongMessage() {
    return QStringLiteral("メモ欄に入力できるのは全角%1文字（半角%2文字）までです。")
        .arg(kMaxMemoBytes / 2)
        .arg(kMaxMemoBytes);
}

MemoEdit AcceptMemoEdit(const QString& accepted, const QString& typed) {
    // Refused at input: a longer memo would not come back from the file.
    if (MemoFits(typed))
        return {typed, false};
    return {accepted, true};
}

QString MemoField(const QString& memo, const QString& memoKey, QString* error) {
    const QByteArray bytes = ToAnsi(memo).bytes;
    if (bytes.size() > kMaxMemoBytes) {
        if (error)
            *error =
                QStringLiteral("メモ欄が長すぎます。全角%1文字（半角%2文字）以内にしてください。")
                    .arg(kMaxMemoBytes / 2)
                    .arg(kMaxMemoBytes);
        return {};
    }
    const CipherResult r = EncodeBytes(bytes, ToAnsi(memoKey).bytes);
    if (!r.ok()) {
        if (error)
            *error = CipherStatusMessage(r.status);
        return {};
    }
    return QString::fromLatin1(r.bytes);
}

ComposedSurveyFile ComposeSurveyData(const SurveyRecord& record, const QString& memoKey) {
    ComposedSurveyFile out;
    const QString prefix = record.insurerNumber + QLatin1Char('_') + record.insuredNumber;
    QString memoError;
    const QString memo = MemoField(record.memo, memoKey, &memoError);
    if (!memoError.isEmpty()) {
        out.error = memoError;
        return out;
    }
    out.lines << prefix + kHeaderCode + record.surveyDate.toString(QStringLiteral("yyyyMMdd")) +
                     memo;
    // What is written must read back whole: a note or a file beyond the
    // readers' limits would make the next reading stop there, and the save
    // after it would lose the rest. Such a record is not written at all.
    qint64 characters = 0;
    // A kept line goes back after as many lines of its group's editor as
    // came before it when it was read, so that a record saved unchanged is
    // the file it was read from; after all of them when the editor has fewer.
    const auto keep = [&](int g, auto due) {
        for (const KeptLine& kept : record.keptLines) {
            if (kept.group == g && due(kept.after)) {
                out.lines << kept.line;
                characters += kept.line.size() + 2;
            }
        }
    };
    for (int g = 1; g <= 7; ++g) {
        int seen = 0;
        keep(g, [](int after) { return after == 0; });
        for (const QString& editorLine : record.groups[g - 1]) {
            if (IsBlankLine(editorLine))
                continue; // no note: nothing to save, nothing to report
            if (auto overlong = OverlongNoteMessage(editorLine)) {
                out.error = *overlong;
                return out;
            }
            QString line = editorLine;
            if (ToStoredLine(line)) {
                out.lines << prefix + QLatin1Char('-') + line;
                characters += out.lines.last().size() + 2;
            } else {
                out.leftOutMessages << LeftOutLineMessage(line);
                out.saveHadErrors = true;
            }
            ++seen;
            keep(g, [seen](int after) { return after == seen; });
        }
        keep(g, [seen](int after) { return after > seen; });
    }
    // Two bytes a character at most in CP932: count exactly only when that
    // bound is over the limit.
    if (characters * 2 > kMaxSurveyFileBytes) {
        qint64 bytes = 0;
        for (const QString& line : out.lines)
            bytes += ToAnsi(line).bytes.size() + 2;
        if (bytes > kMaxSurveyFileBytes) {
            out.error = OversizedRecordMessage();
            out.lines.clear();
        }
    }
    return out;
}

bool ReadMemoField(const QString& field, const QString& memoKey, QString* memo, QString* error) {
    memo->clear();
    const QString taken = field.left(999);
    if (taken.size() < 12)
        return true;
    const CipherResult r = DecodeBytes(ToAnsi(taken).bytes, ToAnsi(memoKey).bytes);
    if (r.failed()) {
        *error = QStringLiteral("メモ欄を読み込めません。") + CipherStatusMessage(r.status);
        return false;
    }
    *memo = FromAnsi(r.bytes);
    return true;
}

LoadedSurveyData LoadSurveyData(const QStringList& fileLines, const QString& memoKey) {
    LoadedSurveyData out;
    qsizetype row = 0;
    auto nextLine = [&](QString* line, int* lineNumber) {
        while (row < fileLines.size()) {
            const QString& l = fileLines[row++];
            if (!l.isEmpty()) {
                *line = l;
                *lineNumber = static_cast<int>(row);
                return true;
            }
        }
        return false;
    };

    QString header;
    int lineNumber = 0;
    if (!nextLine(&header, &lineNumber)) {
        out.error = QStringLiteral("データファイルに見出し行がありません。");
        return out;
    }
    const QString dateText = header.mid(26, 8);
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyyMMdd"));
    if (dateText.size() != 8 || !date.isValid()) {
        out.error = QStringLiteral("データファイル%1行目の調査日「%2」は正しい日付ではありません。")
                        .arg(lineNumber)
                        .arg(dateText);
        return out;
    }
    out.surveyDate = date;
    if (!ReadMemoField(header.mid(34), memoKey, &out.memo, &out.error))
        return out;

    QString line;
    while (nextLine(&line, &lineNumber)) {
        int g = 0;
        int i = 0;
        if (!ReadNumber(SurveyLineGroupColumns(line), &g) ||
            !ReadNumber(SurveyLineItemColumns(line), &i)) {
            out.error = QStringLiteral("データファイル%1行目の項目番号「%2」が数字ではありません。")
                            .arg(lineNumber)
                            .arg(SurveyLineCode(line));
            return out;
        }
        if (g < 1 || g > 7) {
            out.error =
                QStringLiteral("データファイル%1行目のグループ番号「%2」は1～7ではありません。")
                    .arg(lineNumber)
                    .arg(SurveyLineGroupColumns(line));
            return out;
        }
        const QString text = SurveyLineText(line);
        if (text.size() > kMaxNoteChars) {
            // Cutting it would lose the rest at the next save; the reading
            // stops here like at any other line it cannot take.
            out.error = QStringLiteral("データファイル%1行目の文章が長すぎます（%2文字まで）。")
                            .arg(lineNumber)
                            .arg(kMaxNoteChars);
            return out;
        }
        if (!IsValidItem(g, i)) {
            // Loaded as "(1-99)…" it could never be saved again.
            out.keptLines << KeptLine{line, g, static_cast<int>(out.groups[g - 1].size())};
            continue;
        }
        out.groups[g - 1] << QStringLiteral("(%1-%2)").arg(g).arg(i) + text;
    }
    return out;
}

QStringList KeptLineCodes(const QList<KeptLine>& keptLines) {
    QStringList codes;
    for (const KeptLine& kept : keptLines) {
        const QString code = SurveyLineCode(kept.line);
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

bool ReadNumber(const QString& text, int* value) {
    if (!IsWholeNumber(text))
        return false;
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

QString CutToCharacters(const QString& text, int maxChars) {
    qsizetype end = 0;
    for (int n = 0; n < maxChars && end < text.size(); ++n)
        end +=
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                ? 2
                : 1;
    return end == text.size() ? text : text.left(end);
}

namespace {

// U+FDD0 to U+FDEF are the programs' own marks inside a text; a file that
// holds one gets U+FFFD in its place.
QString WithoutMarkCharacters(QString text) {
    for (QChar& c : text)
        if (c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF)
            c = QChar::ReplacementCharacter;
    return text;
}

// One item line; false when it cannot be read.
bool ReadSurveyItemLine(const QString& line, SurveyItemLine* out) {
    // A NUL shifts every column after it: nothing of such a line can be
    // trusted to be where it should be.
    if (line.contains(QChar(u'\0')))
        return false;
    int group = 0;
    int item = 0;
    if (!ReadNumber(SurveyLineGroupColumns(line), &group) ||
        !ReadNumber(SurveyLineItemColumns(line), &item))
        return false;
    if (group < 1 || group > 7 || item < 1 || item > 99)
        return false;
    out->group = group;
    out->item = item;
    out->code = SurveyLineCode(line);
    out->text = WithoutMarkCharacters(SurveyLineText(line));
    return true;
}

SurveyHeader ReadHeader(const QString& line) {
    SurveyHeader h;
    h.insurerNumber = line.mid(0, 6);
    h.municipalCode = line.mid(0, 5);
    h.insuredNumber = line.mid(7, 10);
    const QString year = line.mid(26, 4);
    const QString month = line.mid(30, 2);
    const QString day = line.mid(32, 2);
    h.surveyYear = year;
    h.surveyMonth = month;
    h.surveyDay = day;
    int y = 0, m = 0, d = 0;
    if (year.size() == 4 && month.size() == 2 && day.size() == 2 && ReadNumber(year, &y) &&
        ReadNumber(month, &m) && ReadNumber(day, &d) && y >= 1 && y <= 9999)
        h.surveyDate = QDate(y, m, d); // invalid when the numbers make no date
    return h;
}

bool IsHeaderLine(const QString& line) {
    int group = -1;
    return !line.contains(QChar(u'\0')) && ReadNumber(SurveyLineGroupColumns(line), &group) &&
           group == 0;
}

} // namespace

ParsedSurveyFile ParseSurveyFile(const QStringList& fileLines) {
    ParsedSurveyFile out;
    QString prefix; // the header's first 18 characters, when it has them
    bool first = true;
    for (const QString& raw : fileLines) {
        if (TrimBlanks(raw).isEmpty())
            continue;
        if (first) {
            first = false;
            // Blanks in front of the header are no part of it.
            qsizetype start = 0;
            while (start < raw.size() && raw[start].unicode() <= u' ')
                ++start;
            const QString header = raw.mid(start);
            if (IsHeaderLine(header)) {
                out.headerFound = true;
                out.header = ReadHeader(header);
                if (header.size() >= 18)
                    prefix = SurveyLinePrefix(header);
                continue;
            }
        }
        SurveyItemLine item;
        if (ReadSurveyItemLine(raw, &item)) {
            item.underHeader = !prefix.isEmpty() && raw.startsWith(prefix);
            out.items.push_back(std::move(item));
        } else {
            ++out.leftOutLines;
        }
    }
    return out;
}

} // namespace tokki
