#include "entry/ui/grouppanel.h"

#include "base/itemcatalogue.h"
#include "base/itemlabels.h"
#include "base/surveydata.h"
#include "entry/notelayout.h"
#include "entry/ui/afterclick.h"
#include "entry/ui/noteeditor.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/widgetplacement.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tokki::entry {

namespace {

const QString kWindowFont = QStringLiteral("Tahoma");
const QString kEditorFont = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int kButtonHeight = 22;
constexpr int kDocumentMargin = 3;

} // namespace

int GroupPanel::StartHeight(int g) {
    return PanelLayoutOf(g).startHeight;
}

GroupPanel::GroupPanel(int g, QWidget* parent)
    : QFrame(parent), group_(g), tag_(Group(g).panelTag) {
    const GroupPanelLayout& layout = PanelLayoutOf(g);
    setObjectName(QStringLiteral("Panel%1").arg(g));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(kGroupPanelWidth, layout.startHeight);

    auto* heading =
        platform::PlaceLabel(this, QStringLiteral("Label%1").arg(5 + g), Group(g).heading, {8, 8});
    heading->setFont(platform::MakePixelFont(kWindowFont, 12));
    heading->adjustSize();

    for (const ItemButtonRow& row : layout.rows) {
        for (int i = row.firstItem; i <= row.lastItem; ++i) {
            auto* button = new QToolButton(this);
            button->setObjectName(ItemButtonName(g, i));
            button->setText(ItemButtonCaption(g, i));
            button->setFocusPolicy(Qt::NoFocus);
            button->setGeometry(row.lefts[i - row.firstItem], row.top, row.width, kButtonHeight);
            const QString code = ItemCode(g, i);
            connect(button, &QToolButton::clicked, this, [this, code] {
                // The label goes at the caret of a laid-out editor.
                Settle();
                emit itemButtonClicked(code);
            });
            itemButtons_.push_back(button);
        }
    }

    editor_ = new NoteEditor(this);
    editor_->setObjectName(QStringLiteral("RichEdit%1").arg(g));
    editor_->setFont(platform::MakePixelFont(kEditorFont, 13));
    advances_.SetFont(editor_->font());
    editor_->setToolTip(QStringLiteral("例文登録：登録する例文の項目番号をクリック後、右クリック"));
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBarPolicy_ = g == 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    editor_->setVerticalScrollBarPolicy(scrollBarPolicy_);
    editor_->document()->setDocumentMargin(kDocumentMargin);
    editor_->setGeometry(8, layout.editorTop, 825, layout.startHeight - layout.editorTop - 8);
    connect(editor_, &QTextEdit::textChanged, this, &GroupPanel::EditorChanged);
    connect(editor_, &QTextEdit::cursorPositionChanged, this, &GroupPanel::caretMayHaveMoved);
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    WatchShaping(editor_->document());
}

void GroupPanel::WatchShaping(QTextDocument* document) {
    connect(document, &QTextDocument::contentsChange, this,
            [this, document](int position, int, int added) {
                if (!(document->defaultFont().styleStrategy() & QFont::PreferNoShaping))
                    return;
                QTextCursor range(document);
                range.setPosition(std::min(position, document->characterCount() - 1));
                range.setPosition(std::min(position + added, document->characterCount() - 1),
                                  QTextCursor::KeepAnchor);
                if (!LaysOutAlikeUnshaped(range.selectedText()))
                    document->setDefaultFont(editor_->font());
            });
}

int GroupPanel::ItemOfCaretLine() const {
    static const QRegularExpression label(QStringLiteral("^\\((\\d{1,2})-(\\d{1,2})\\)"));
    const QRegularExpressionMatch m = label.match(editor_->textCursor().block().text());
    if (!m.hasMatch() || m.captured(1).toInt() != group_)
        return 0;
    const int i = m.captured(2).toInt();
    return IsValidItem(group_, i) ? i : 0;
}

void GroupPanel::ChooseItemByKeyboard() {
    QStringList captions;
    for (int i = 1; i <= HighestItemNumber(group_); ++i)
        captions << ItemButtonCaption(group_, i);
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ItemChoice"));
    dialog.setWindowTitle(QStringLiteral("項目の選択"));
    dialog.setLabelText(QStringLiteral("例文を選ぶ項目を↑↓で選び、Enterキーで決めてください。"));
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(captions);
    dialog.setComboBoxEditable(false);
    // The item of the line the caret is on comes first.
    dialog.setTextValue(captions.value(std::max(ItemOfCaretLine(), 1) - 1));
    dialog.setOkButtonText(QStringLiteral("選択"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int i = static_cast<int>(captions.indexOf(dialog.textValue())) + 1;
    if (i <= 0)
        return;
    editor_->setFocus(Qt::OtherFocusReason);
    // Exactly what the item's button does.
    Settle();
    emit itemButtonClicked(ItemCode(group_, i));
}

bool GroupPanel::eventFilter(QObject* watched, QEvent* event) {
    // F2 in the editor chooses an item from the keyboard: the item buttons
    // take no focus, so that Tab goes from editor to editor.
    if (watched == editor_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && !editor_->isReadOnly() &&
        editor_->isEnabled()) {
        ChooseItemByKeyboard();
        return true;
    }
    // Coming into the editor settles it first; a click then puts the caret
    // where it points, other ways in find it behind the last note.
    if (watched == editor_ && event->type() == QEvent::FocusIn) {
        Settle(static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason);
        if (held_) // the editors are held still: as soon as they are free
            SettleSoon();
    }
    // A held editor comes into sight: laid out and fitted right after this
    // paint, which shows its background.
    if (watched == editor_->viewport() && event->type() == QEvent::Paint && held_)
        SettleSoon();
    if (watched == editor_ && event->type() == QEvent::FocusOut) {
        // Leaving for a popup or another window is no exit from the editor.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            EditorLeft();
    }
    return QFrame::eventFilter(watched, event);
}

void GroupPanel::SettleSoon() {
    if (settleQueued_)
        return;
    settleQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        settleQueued_ = false;
        // Seen while a save or a fill holds the editors still: laid out
        // as soon as they are free again.
        if (suppressed_)
            seenSuppressed_ = true;
        else
            Settle();
    });
}

void GroupPanel::SetChangeSuppressed(bool suppressed) {
    suppressed_ = suppressed;
    if (!suppressed_ && seenSuppressed_) {
        seenSuppressed_ = false;
        if (held_)
            SettleSoon();
    }
}

QTextEdit* GroupPanel::editor() const {
    return editor_;
}

void GroupPanel::SetEditingEnabled(bool enabled) {
    editor_->setEnabled(enabled);
    for (QToolButton* button : itemButtons_)
        button->setEnabled(enabled);
}

void GroupPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    emit heightChanged();
}

void GroupPanel::Clear() {
    editor_->clear();
}

QStringList GroupPanel::Lines() const {
    QString text = editor_->document()->toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

int GroupPanel::DisplayedLineCount(QTextEdit* editor) {
    QTextDocument* document = editor->document();
    document->documentLayout()->documentSize(); // lays out what is pending
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.next().isValid() && block.length() <= 1)
            break; // a trailing empty line does not count
        const QTextLayout* layout = block.layout();
        count += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return count;
}

QTextBlockFormat GroupPanel::SpacingFormat() const {
    // Exact spacing in twips as the paragraph format takes it, then in
    // pixels of this screen.
    QTextBlockFormat format;
    format.setLineHeight(LineSpacingPixels(kLinePitchMm, editor_->logicalDpiY()),
                         QTextBlockFormat::FixedHeight);
    return format;
}

void GroupPanel::ApplyLineSpacing() {
    QTextCursor cursor(editor_->document());
    const int position = editor_->textCursor().position();
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(SpacingFormat());
    QTextCursor caret = editor_->textCursor();
    caret.setPosition(std::min(position, editor_->document()->characterCount() - 1));
    editor_->setTextCursor(caret);
}

void GroupPanel::FitEditorHeight() {
    const int n = DisplayedLineCount(editor_);
    editor_->resize(editor_->width(), EditorHeight(n, kLinePitchMm, pxPerMm_));
    editor_->update();
}

void GroupPanel::Fill(const QStringList& lines, bool later) {
    // One new document, in the editors' spacing from its first paragraph on:
    // the text goes in at once, without an undo step or a layout, and the
    // editor lays it out once when it counts its lines.
    const QString text = lines.join(QLatin1Char('\n'));
    auto* document = new QTextDocument(editor_);
    // Shaping takes half the time of laying out a long record, and changes
    // nothing for the characters of a record as a rule.
    QFont font = editor_->font();
    if (LaysOutAlikeUnshaped(text))
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    document->setDefaultFont(font);
    document->setDocumentMargin(kDocumentMargin);
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.setBlockFormat(SpacingFormat());
    // A scroll bar that comes while the editor is still low and goes once it
    // has grown would have the whole text laid out twice more: none until
    // the height fits.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    held_ = later && !lines.isEmpty();
    if (held_) {
        // The editor takes the document while it is empty, which it lays
        // out at once; without a page width the text that then goes in is
        // not laid out at all, neither now nor bit by bit in the background,
        // until Settle() gives the width back. The caret follows the text in,
        // behind the last note.
        editor_->setDocument(document);
        document->setPageSize(QSizeF(0, 0));
        cursor.insertText(text);
        FitEstimatedHeight(lines);
    } else {
        if (!lines.isEmpty())
            cursor.insertText(text);
        // The editor drops the document it held before when that one is its
        // own. It lays out only what it shows; placing the caret behind the
        // text lays out the whole text.
        editor_->setDocument(document);
        PutCaretAtEnd();
    }
    document->setUndoRedoEnabled(true);
    WatchShaping(document);
}

void GroupPanel::FitEstimatedHeight(const QStringList& lines) {
    // Each paragraph as wide as the advances of its characters, cut where the
    // editor's line is full; the lines the editor breaks earlier (a word or a
    // closing bracket kept together) are few, and the true count replaces
    // this one as soon as the group is laid out.
    const qreal room = std::max(1, editor_->viewport()->width() - 2 * kDocumentMargin);
    int count = 0;
    for (const QString& line : lines)
        count += std::max(1, static_cast<int>(std::ceil(advances_.Width(line) / room)));
    if (lines.size() > 1 && lines.last().isEmpty())
        --count;          // a trailing empty line does not count
    displayedLines_ = -1; // not known until laid out
    editor_->resize(editor_->width(), EditorHeight(count, kLinePitchMm, pxPerMm_));
    resize(width(), tag_ + editor_->height());
}

void GroupPanel::PutCaretAtEnd() {
    // The caret stands behind the last note, where the next item goes.
    QTextCursor caret = editor_->textCursor();
    caret.movePosition(QTextCursor::End);
    editor_->setTextCursor(caret);
}

void GroupPanel::Settle(bool placeCaret) {
    if (!held_ || suppressed_)
        return;
    held_ = false;
    // The page width the editor gives its document: from here on the text
    // is laid out as in any other editor.
    editor_->document()->setPageSize(QSizeF(editor_->viewport()->width(), -1));
    // The caret came in behind the last note; placed again once the lines
    // are known, the keys that move it up and down find their column.
    const QTextCursor caret = editor_->textCursor();
    if (!caret.hasSelection() && (caret.atEnd() || (placeCaret && caret.position() == 0)))
        PutCaretAtEnd();
    const int estimated = height();
    EditorChanged();
    emit laidOutLate(estimated);
}

void GroupPanel::ReplaceLines(const QStringList& lines) {
    QTextCursor cursor(editor_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(lines.join(QLatin1Char('\n')));
}

void GroupPanel::EditorChanged() {
    if (suppressed_)
        return;
    // The program changed a held document (a clear, as a rule, which leaves
    // nothing to lay out): it is laid out from now on.
    if (held_) {
        Settle(false);
        return;
    }
    const int n = DisplayedLineCount(editor_);
    if (n != displayedLines_) {
        displayedLines_ = n;
        FitEditorHeight();
        resize(width(), tag_ + editor_->height());
        editor_->verticalScrollBar()->setValue(0);
        emit caretMayHaveMoved();
    }
    if (editor_->verticalScrollBarPolicy() != scrollBarPolicy_)
        editor_->setVerticalScrollBarPolicy(scrollBarPolicy_);
}

void GroupPanel::EditorLeft() {
    QStringList lines = Lines();
    if (lines.isEmpty())
        return;
    const QStringList before = lines;
    const QTextCursor caret = editor_->textCursor();
    const int caretLine = caret.blockNumber();
    const int caretFromEnd = caret.block().length() - 1 - caret.positionInBlock();
    // The empty line that Return opened stays: the next item button or
    // example goes there, not behind the last note.
    const bool openLastLine = lines.size() > 1 && lines.last().isEmpty();

    const bool wasSuppressed = suppressed_;
    suppressed_ = true;
    const QList<BadEditorLine> bad = ScanEditorLines(group_, lines);
    if (openLastLine)
        lines << QString();
    if (lines != before) {
        ReplaceLines(lines);
        // The caret stays on its line, at the same place from the line's
        // end (a label rewritten or marked changes only the line's start).
        QTextDocument* document = editor_->document();
        const QTextBlock block = document->findBlockByNumber(
            std::min(LineAfterDroppingEmpty(before, caretLine), document->blockCount() - 1));
        QTextCursor back(block);
        back.setPosition(block.position() + std::max(0, block.length() - 1 - caretFromEnd));
        editor_->setTextCursor(back);
    }
    suppressed_ = wasSuppressed;
    QStringList messages;
    if (!bad.isEmpty())
        messages << BadLinesMessage(group_, bad);
    for (const QString& line : lines) {
        if (const auto message = OverlongNoteMessage(line))
            messages << *message;
    }
    if (messages.isEmpty())
        return;
    // A message box opened while the mouse button is down takes the click
    // from the button it was meant for: the messages wait for it, and are
    // dropped when that click ended the editing or saved.
    const int round = messageRound_;
    RunAfterClick(this, [this, messages, round] {
        if (!editor_->isEnabled() || messageRound_ != round)
            return;
        for (const QString& message : messages) {
            platform::Beep();
            platform::ShowMessage(message, platform::MessageKind::Warning);
        }
    });
}

} // namespace tokki::entry
