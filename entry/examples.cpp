/*
 * Builds the markers that tie an item's choice to its entries, looks up examples and criteria by
 * them, and turns displayed text back into whole sentences and notes. A lookup goes from ChoiceKey
 * through a marker to a search of the loaded lines. In the other direction NoteForRegistration
 * gathers a note from an editor's lines, and MakeUserExampleLine checks a note and writes it with
 * the same marker that ExamplesOf expects at the start of a user's line, so the two formats must
 * change together.
 */
#include "entry/examples.h"

#include "base/basehelpers.h"
#include "base/cp932.h"
#include "base/itemlabels.h"

namespace tokki::entry {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool BeginsWithLabelParenthesis(const QString& line) {
    return line.startsWith(u'(') || line.startsWith(u'（');
}

// The first ")" of the text, or when there is none the first "）".
qsizetype LabelEnd(const QString& text) {
    // A half-width parenthesis wins even when a full-width one stands before it.
    const qsizetype half = text.indexOf(u')');
    return half >= 0 ? half : text.indexOf(u'）');
}

} // namespace

QString ChoiceKey(const QString& item, int choice) {
    return item + u'-' + QString::number(choice);
}

QString ExampleMarker(const QString& key) {
    return QStringLiteral("●例") + key + u'◆';
}

QString CriteriaMarker(const QString& key) {
    return QStringLiteral("●基") + key + u'◆';
}

QList<Example> ExamplesOf(const QStringList& textExamples, const QStringList& userExamples,
                          const QString& key) {
    const QString marker = ExampleMarker(key);
    QList<Example> result;
    // Stops one line early because a marker on the last line has no sentence after it.
    for (qsizetype n = 0; n + 1 < textExamples.size(); ++n) {
        if (textExamples[n].contains(marker))
            result.append({textExamples[n + 1], true});
    }
    // The user's lines carry the marker at their start; other lines of the
    // file (notes the user typed in the file editor) are not examples.
    for (const QString& line : userExamples) {
        if (line.startsWith(marker))
            result.append({line.mid(marker.size()), false});
    }
    return result;
}

std::optional<QStringList> CriteriaOf(const QStringList& textExamples, const QString& key) {
    const QString marker = CriteriaMarker(key);
    for (qsizetype n = 0; n < textExamples.size(); ++n) {
        if (!textExamples[n].contains(marker))
            continue;
        QStringList criteria;
        // A marker followed directly by another "●" line gives an empty list, which differs from
        // the nullopt of a choice without any entry.
        for (qsizetype k = n + 1; k < textExamples.size() && !textExamples[k].contains(u'●'); ++k)
            criteria << textExamples[k];
        return criteria;
    }
    return std::nullopt;
}

std::optional<QString> ExampleAtLine(const QStringList& displayedLines, qsizetype l) {
    const QString spacer(kSpacer);
    if (l < 0 || l >= displayedLines.size() || displayedLines[l] == spacer)
        return std::nullopt;
    qsizetype first = l;
    // Display wrapping may have split the sentence, so go back to its first displayed line before
    // joining forward.
    while (first > 0 && displayedLines[first - 1] != spacer)
        --first;
    QString text;
    for (qsizetype k = first; k < displayedLines.size() && displayedLines[k] != spacer; ++k)
        text += displayedLines[k];
    return text;
}

std::optional<QString> NoteForRegistration(const QStringList& displayedLines, qsizetype l) {
    if (l < 0 || l >= displayedLines.size())
        return std::nullopt;
    const QString& t = displayedLines[l];
    if (!BeginsWithLabelParenthesis(t))
        return std::nullopt;
    // The label's parenthesis must close within the first six characters.
    const qsizetype a = LabelEnd(t);
    // The index counts from 0: in "(4-12)" the parenthesis closes at 5, the last place allowed.
    if (a < 0 || a >= 6)
        return std::nullopt;
    QString s = t;
    for (qsizetype k = l + 1;
         k < displayedLines.size() && !BeginsWithLabelParenthesis(displayedLines[k]); ++k)
        s += displayedLines[k];
    const qsizetype b = LabelEnd(s);
    return ToHalfWidth(s.left(b + 1)) + s.mid(b + 1);
}

UserExampleLine MakeUserExampleLine(const QString& note, int choice) {
    // Besides CR and LF this catches Qt's own separators, which text taken from a QTextDocument
    // may hold. One example must stay one line, or its second half would stand in the file without
    // a marker.
    if (note.contains(u'\n') || note.contains(u'\r') || note.contains(QChar::ParagraphSeparator) ||
        note.contains(QChar::LineSeparator)) {
        return {{},
                QStringLiteral("登録する文章の中に改行があります。") + kCrLf +
                    QStringLiteral("改行を取り除いて１行の文章にしてから登録してください。")};
    }
    QString text = note;
    // A label that the user retyped in full-width form is taken as the
    // editors take it; one that is still no label would never be offered.
    if (!NormalizeLabel(text)) {
        return {{},
                QStringLiteral("文章の先頭に項目番号(○-○)がありません。") + kCrLf +
                    QStringLiteral("項目番号を(○-○)の形に直してから登録してください。")};
    }
    // From here on the label is taken to begin at index 0 and to close with a half-width
    // parenthesis, which is why NormalizeLabel runs first.
    const qsizetype close = text.indexOf(u')');
    if (text.mid(close + 1).trimmed().isEmpty()) {
        return {{},
                QStringLiteral("登録する文章がありません。") + kCrLf +
                    QStringLiteral("項目番号の後に例文を入力してください。")};
    }
    // "(4-12)sentence" for choice 3 becomes "●例4-12-3◆sentence".
    QString line = QStringLiteral("●例") + text.mid(1);
    // The prefix holds no parenthesis, so the first one found is the label's; later ones in the
    // sentence stay untouched.
    const qsizetype end = line.indexOf(u')');
    line.replace(end, 1, u'-' + QString::number(choice) + u'◆');
    return {line, {}};
}

QStringList ExampleFileLines(const QString& editorText) {
    QString normalized = TrimBlanks(editorText);
    // Splitting an empty string would give one empty line instead of none.
    if (normalized.isEmpty())
        return {};
    // The pairs go first; otherwise the next step would turn each CRLF into two line breaks and
    // add empty lines. Blank lines inside the text are kept.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    normalized.replace(QChar::ParagraphSeparator, u'\n');
    return normalized.split(u'\n');
}

QString UnstorableCharacters(const QStringList& lines, bool ansiFile) {
    if (!ansiFile)
        return {};
    // Joined so that a single conversion reports on all the lines together.
    return ToAnsi(lines.join(u'\n')).unencodable;
}

} // namespace tokki::entry
