/*
 * Decides where an item label goes in an editor's line and carries that out in the document.
 * PlaceItemLabel works on plain text with offsets inside one line; Insert converts document
 * positions to such offsets and back, then records the inserted range. BehindLoneLabel checks that
 * this range and its line are still as inserted, and TakeBackLoneLabel removes the range only
 * after that check. The record covers one insertion at a time.
 */
#include "entry/labelplacement.h"

#include "base/itemlabels.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace tokki::entry {
namespace {

// A selection that an item button may replace: a label, typed in any of its
// forms, or the mark the label check put in front of a bad line.
bool IsLabelSelection(const QString& selected) {
    QString text = selected;
    text.removeIf([](QChar c) { return c.isSpace(); });
    if (text.startsWith(QStringLiteral("ERROR")))
        text.remove(0, 5);
    // The shortest form is two parentheses around one character. Blanks and the ERROR mark are
    // gone before the length is measured.
    if (text.size() < 3 || text.size() > 12)
        return false;
    const QChar first = text.front();
    const QChar last = text.back();
    const bool opens = first == QLatin1Char('(') || first == QChar(0xFF08);
    const bool closes = last == QLatin1Char(')') || last == QChar(0xFF09);
    // One label only: no closing parenthesis before the last character.
    const QString inner = text.mid(1, text.size() - 2);
    return opens && closes && !inner.contains(QLatin1Char(')')) && !inner.contains(QChar(0xFF09));
}

} // namespace

LabelInsertion PlaceItemLabel(const QString& line, int selectionStart, int selectionEnd,
                              const QString& label) {
    const int size = static_cast<int>(line.size());
    // The ends may come in either order or lie outside the line; afterwards 0 <= start <= end <=
    // size holds.
    int start = std::clamp(std::min(selectionStart, selectionEnd), 0, size);
    const int end = std::clamp(std::max(selectionStart, selectionEnd), 0, size);
    const auto blankBefore = [&line](int position) {
        return IsBlankLine(QStringView(line).left(position));
    };
    // Replacing from 0 rather than from start also removes blanks before the old label, so that
    // the new one begins the line.
    if (start < end && blankBefore(start) && IsLabelSelection(line.mid(start, end - start)))
        return {0, end, label, static_cast<int>(label.size())};
    start = end;
    if (IsBlankLine(line))
        return {0, size, label, static_cast<int>(label.size())};
    // With the caret at 0 in "(4-1)abc", the label "(4-2)" gives "(4-2)\n" at 0 and caret 5:
    // behind the label but before the break, so the note moves down whole.
    if (blankBefore(start))
        return {0, 0, label + QLatin1Char('\n'), static_cast<int>(label.size())};
    // The label goes after the whole line, not at the caret, so the note is not split. For "(4-2)"
    // the caret is 6: the line break and five characters.
    return {size, size, QLatin1Char('\n') + label, static_cast<int>(label.size()) + 1};
}

QTextCursor ItemLabelPlacer::Insert(const QTextCursor& at, const QString& label) {
    // Done before any early return, so that a failed insertion cannot leave the previous label
    // open to being taken back.
    Forget();
    QTextDocument* document = at.document();
    if (!document)
        return {};
    int selectionStart = at.selectionStart();
    const int selectionEnd = at.selectionEnd();
    const QTextBlock block = document->findBlock(selectionEnd);
    // A selection over several lines is kept whole; the caret counts as
    // standing at its end.
    if (document->findBlock(selectionStart) != block)
        selectionStart = selectionEnd;
    const LabelInsertion place = PlaceItemLabel(block.text(), selectionStart - block.position(),
                                                selectionEnd - block.position(), label);

    QTextCursor edit(at);
    edit.setPosition(block.position() + place.from);
    edit.setPosition(block.position() + place.to, QTextCursor::KeepAnchor);
    edit.beginEditBlock();
    edit.insertText(place.text);
    edit.endEditBlock();

    const int start = block.position() + place.from;
    start_ = QTextCursor(document);
    start_.setPosition(start);
    end_ = QTextCursor(document);
    end_.setPosition(start + static_cast<int>(place.text.size()));
    end_.setKeepPositionOnInsert(true);
    inserted_ = place.text;
    label_ = label;
    // 1 when a line break comes before the label (caret 6 less 5 characters), otherwise 0.
    labelOffset_ = place.caret - static_cast<int>(label.size());

    QTextCursor caret(document);
    caret.setPosition(start + place.caret);
    return caret;
}

QTextCursor ItemLabelPlacer::BehindLoneLabel() const {
    if (start_.isNull() || end_.isNull() || start_.document() != end_.document())
        return {};
    QTextCursor range(start_);
    range.setPosition(end_.position(), QTextCursor::KeepAnchor);
    QString text = range.selectedText();
    // Qt gives block breaks in a selection as paragraph separators, while inserted_ holds "\n".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (text != inserted_)
        return {};
    const int labelStart = start_.position() + labelOffset_;
    // Text typed right behind a label that ends the insertion falls outside the range, because
    // end_ stays put. Only comparing the whole line notices it.
    if (start_.document()->findBlock(labelStart).text() != label_)
        return {};
    QTextCursor caret(start_);
    caret.setPosition(labelStart + static_cast<int>(label_.size()));
    return caret;
}

QTextCursor ItemLabelPlacer::TakeBackLoneLabel() {
    if (BehindLoneLabel().isNull()) {
        Forget();
        return {};
    }
    // A cursor of its own, so it outlives Forget and can be returned; after the removal it stands
    // where the insertion began.
    QTextCursor range(start_);
    range.setPosition(end_.position(), QTextCursor::KeepAnchor);
    range.beginEditBlock();
    range.removeSelectedText();
    range.endEditBlock();
    Forget();
    return range;
}

void ItemLabelPlacer::Forget() {
    start_ = QTextCursor();
    end_ = QTextCursor();
    inserted_.clear();
    label_.clear();
    labelOffset_ = 0;
}

} // namespace tokki::entry
