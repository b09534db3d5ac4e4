/*
 * Shows the earlier surveys of one record, marks how their notes differ from the record being
 * edited, and can copy a note into the matching editor or remove a survey. ShowFor sets the record
 * and FillDates loads its entries; ShowEntry reads the chosen one into before_, FillNotes compares
 * that with the current notes and rebuilds the tree, and UpdateButtons follows the chosen row. The
 * list and the tree have their signals blocked while they are refilled, so each of these steps
 * calls the next itself.
 */
#include "entry/ui/previoussurveywindow.h"

#include "base/itemcatalogue.h"
#include "entry/editorhost.h"
#include "entry/labelplacement.h"
#include "entry/surveystore.h"
#include "platform/fonts.h"
#include "platform/generalsituationfile.h"
#include "platform/messages.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tokki::entry {

namespace {

const QString kWindowFont = QStringLiteral("Tahoma");
const QString kEditorFont = QStringLiteral("ＭＳ Ｐゴシック");

// What a row of the note tree holds; rows of headings hold group 0.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;
// The note alone, without its item label; InsertChosenNote puts the label in front.
constexpr int kTextRole = Qt::UserRole + 2;
// Index of the note within its item, from 0, which tells apart several notes of one item.
constexpr int kLineRole = Qt::UserRole + 3;

// The order must match the header labels set in the constructor.
enum Column { kItemColumn, kMarkColumn, kNoteColumn };

// The place of a note row, to find it again after the tree is rebuilt.
struct NoteKey {
    int group = 0;
    int item = 0;
    // Note rows count from 0, so a key left at -1 matches none of them.
    int line = -1;
};

// Headings carry no data under these roles, so toInt gives them group 0, the same group as no row
// at all.
NoteKey KeyOf(const QTreeWidgetItem* row) {
    if (!row)
        return {};
    return {row->data(kItemColumn, kGroupRole).toInt(), row->data(kItemColumn, kItemRole).toInt(),
            row->data(kItemColumn, kLineRole).toInt()};
}

} // namespace

QString PreviousSurveyWindow::MarkCaption(NoteChange change) {
    switch (change) {
    case NoteChange::Same:
        return {};
    case NoteChange::Changed:
        return QStringLiteral("今回と違う");
    case NoteChange::OnlyBefore:
        return QStringLiteral("今回は記載なし");
    case NoteChange::OnlyNow:
        return QStringLiteral("今回のみ");
    }
    return {};
}

// history and editors are kept by reference and must outlive the window. current is called again
// at each FillNotes, so it has to give the notes as they stand at that moment. Qt::Window makes
// this a window of its own although it has a parent, which still owns it and guides its placing.
PreviousSurveyWindow::PreviousSurveyWindow(SurveyHistory& history, QString memoKey,
                                           EditorHost& editors, CurrentNotes current,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), memoKey_(std::move(memoKey)),
      editors_(editors), current_(std::move(current)) {
    setObjectName(QStringLiteral("PreviousSurveyForm"));
    setWindowTitle(QStringLiteral("前回の調査"));
    setFont(platform::MakePixelFont(kWindowFont, 11));
    const QFont editorFont = platform::MakePixelFont(kEditorFont, 13);

    headingLabel_ = new QLabel(this);
    headingLabel_->setObjectName(QStringLiteral("Label1"));

    dateList_ = new QListWidget(this);
    dateList_->setObjectName(QStringLiteral("ListBox1"));
    dateList_->setFont(editorFont);
    dateList_->setMaximumWidth(170);
    // The slot takes no row number; ShowEntry asks the list for its current row.
    connect(dateList_, &QListWidget::currentRowChanged, this, &PreviousSurveyWindow::ShowEntry);

    noteTree_ = new QTreeWidget(this);
    noteTree_->setObjectName(QStringLiteral("TreeView1"));
    noteTree_->setFont(editorFont);
    noteTree_->setColumnCount(3);
    noteTree_->setHeaderLabels(
        {QStringLiteral("項目"), QStringLiteral("今回との違い"), QStringLiteral("注記")});
    noteTree_->setWordWrap(true);
    // Wrapped notes differ in height, so the rows cannot share one.
    noteTree_->setUniformRowHeights(false);
    noteTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    noteTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    noteTree_->header()->setStretchLastSection(true);
    noteTree_->setColumnWidth(kItemColumn, 200);
    noteTree_->setColumnWidth(kMarkColumn, 112);
    connect(noteTree_, &QTreeWidget::currentItemChanged, this,
            &PreviousSurveyWindow::UpdateButtons);

    // A long note is cut in its row; the chosen one stands here whole.
    noteText_ = new QPlainTextEdit(this);
    noteText_->setObjectName(QStringLiteral("Memo2"));
    noteText_->setReadOnly(true);
    noteText_->setFont(editorFont);
    noteText_->setMaximumHeight(80);
    noteText_->setPlaceholderText(QStringLiteral("注記を選ぶと、ここに全文が表示されます。"));

    auto* memoLabel = new QLabel(QStringLiteral("メモ"), this);
    memoLabel->setObjectName(QStringLiteral("Label2"));
    memoField_ = new QLineEdit(this);
    memoField_->setObjectName(QStringLiteral("Edit1"));
    memoField_->setReadOnly(true);
    memoField_->setFont(editorFont);
    memoLabel->setBuddy(memoField_);

    auto* generalLabel = new QLabel(QStringLiteral("概況"), this);
    generalLabel->setObjectName(QStringLiteral("Label3"));
    generalText_ = new QPlainTextEdit(this);
    generalText_->setObjectName(QStringLiteral("Memo1"));
    generalText_->setReadOnly(true);
    generalText_->setFont(editorFont);
    generalText_->setMaximumHeight(110);

    insertButton_ = new QPushButton(QStringLiteral("この注記を挿入"), this);
    insertButton_->setObjectName(QStringLiteral("Button1"));
    insertButton_->setToolTip(
        QStringLiteral("選んだ注記を、今回のデータのその群の入力欄に、項目番号付きの新しい行として"
                       "挿入します。"));
    connect(insertButton_, &QPushButton::clicked, this, &PreviousSurveyWindow::InsertChosenNote);
    removeButton_ = new QPushButton(QStringLiteral("この調査を削除"), this);
    removeButton_->setObjectName(QStringLiteral("Button2"));
    connect(removeButton_, &QPushButton::clicked, this, &PreviousSurveyWindow::RemoveChosenEntry);
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("Button3"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* top = new QHBoxLayout;
    top->addWidget(dateList_);
    top->addWidget(noteTree_, 1);
    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(memoLabel);
    memoRow->addWidget(memoField_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insertButton_);
    buttons->addStretch(1);
    buttons->addWidget(removeButton_);
    buttons->addWidget(closeButton_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(headingLabel_);
    // Only this row stretches: extra height goes to the dates and the tree, while the text fields
    // below keep to their maximum heights.
    column->addLayout(top, 1);
    column->addWidget(noteText_);
    column->addLayout(memoRow);
    column->addWidget(generalLabel);
    column->addWidget(generalText_);
    column->addLayout(buttons);
    resize(700, 600);
}

// The one window serves repeated calls; the entries are read anew each time, even when it is
// already open.
void PreviousSurveyWindow::ShowFor(const RecordKey& record) {
    record_ = record;
    headingLabel_->setText(QStringLiteral("保険者番号 %1　被保険者番号 %2 の、これまでの調査")
                               .arg(record.insurer, record.insured));
    FillDates();
    // A window that is already open stays where the user has moved it.
    if (!isVisible())
        PlaceBesideParent();
    show();
    raise();
    activateWindow();
}

// With a screen 1920 wide and this window 700 wide: a main window from 100 to 899 gives x = 900.
// One from 900 to 1699 leaves no room on the right, so x = 900 - 700 = 200. One from 400 to 1599
// has room on neither side, so x = 1920 - 700 = 1220 and the two overlap. QRect::right() is the
// last pixel inside, hence the + 1.
void PreviousSurveyWindow::PlaceBesideParent() {
    QWidget* main = parentWidget();
    if (!main)
        return;
    const QRect frame = main->frameGeometry();
    QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int width = frameGeometry().width();
    // Right of the main window, else left of it, else at the screen's edge.
    int x = frame.right() + 1;
    if (x + width > area.right() + 1)
        x = frame.left() - width >= area.left() ? frame.left() - width : area.right() + 1 - width;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. On a screen 600 high a window of 700 would give -100; the bound becomes the
    // screen's top instead.
    const int y = std::clamp(frame.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - frameGeometry().height()));
    move(x, y);
}

// Row n of the list is entries_[n], so the two must be refilled together.
void PreviousSurveyWindow::FillDates() {
    entries_ = history_.Entries(record_);
    // Clearing and filling would otherwise send currentRowChanged and read survey files on the
    // way; the call at the end does it once.
    const QSignalBlocker block(dateList_);
    dateList_->clear();
    for (const HistoryEntry& entry : entries_)
        dateList_->addItem(HistoryEntryCaption(entry));
    dateList_->setCurrentRow(entries_.empty() ? -1 : 0);
    // Needed for an empty list too, since it clears what the last entry left in the fields.
    ShowEntry();
}

// Points into entries_, so the result is good only until FillDates replaces them. Null when no row
// is chosen.
const HistoryEntry* PreviousSurveyWindow::ChosenEntry() const {
    const int row = dateList_->currentRow();
    return row >= 0 && row < static_cast<int>(entries_.size()) ? &entries_[row] : nullptr;
}

void PreviousSurveyWindow::ShowEntry() {
    // Emptied first, so that a failed read does not leave the notes and memo of the entry shown
    // before.
    before_ = {};
    memoField_->clear();
    generalText_->clear();
    const HistoryEntry* entry = ChosenEntry();
    if (entry) {
        const ReadResult read =
            ReadSurveyData(entry->surveyPath(), record_.insurer, record_.insured, memoKey_);
        if (read.ok()) {
            before_ = read.data.groups;
            // Deciphered here only, for reading; it is never written.
            memoField_->setText(read.data.memo);
        }
        const platform::GeneralSituationText general =
            platform::ReadGeneralSituation(entry->generalSituationPath());
        if (!general.exists)
            generalText_->setPlaceholderText(QStringLiteral("（概況は入力されていません）"));
        // The field shows either the text or the reason it could not be read.
        generalText_->setPlainText(general.ok() ? general.lines.join(QLatin1Char('\n'))
                                                : general.error);
        // A failure to read the survey itself has no field of its own and is added below the
        // general text.
        if (!read.ok())
            generalText_->appendPlainText(QStringLiteral("\n") + read.error);
    }
    FillNotes();
}

// Compares again with before_ as last read; the earlier survey's file is not opened again.
void PreviousSurveyWindow::RefreshMarks() {
    FillNotes();
}

void PreviousSurveyWindow::FillNotes() {
    // Taken before clear(), which deletes the rows; a kept row pointer would dangle. The key does
    // not name the survey, so the same place is also looked for after another date is chosen.
    const NoteKey chosen = KeyOf(noteTree_->currentItem());
    // Without a callback the current record counts as having no notes.
    const std::array<QStringList, 7> now = current_ ? current_() : std::array<QStringList, 7>{};
    const std::vector<ItemComparison> items = CompareNotes(before_, now);
    // Otherwise currentItemChanged could run UpdateButtons on a half-built tree.
    const QSignalBlocker block(noteTree_);
    noteTree_->clear();
    QTreeWidgetItem* forgotten = nullptr;
    std::array<QTreeWidgetItem*, 7> groups{};
    QTreeWidgetItem* again = nullptr;
    for (const ItemComparison& item : items) {
        // An item noted now only has nothing of the earlier survey to show.
        if (item.change == NoteChange::OnlyNow)
            continue;
        // A reference to the slot, so the heading made below is stored for the items that follow.
        // Groups count from 1: group 3 uses groups[2].
        QTreeWidgetItem*& heading = item.change == NoteChange::OnlyBefore
                                        ? forgotten
                                        : groups[static_cast<size_t>(item.group - 1)];
        if (!heading) {
            heading = new QTreeWidgetItem(noteTree_);
            heading->setText(kItemColumn, item.change == NoteChange::OnlyBefore
                                              ? QStringLiteral("今回は記載のない項目")
                                              : Group(item.group).heading);
            heading->setFirstColumnSpanned(true);
            // Enabled but not selectable, as a heading is no note to insert.
            heading->setFlags(Qt::ItemIsEnabled);
            heading->setExpanded(true);
        }
        // The comparison is made per item, so its notes share one mark: a changed item with two
        // notes gives rows 0 and 1, both marked as changed.
        for (int k = 0; k < item.before.size(); ++k) {
            auto* row = new QTreeWidgetItem(heading);
            row->setText(kItemColumn, ItemButtonCaption(item.group, item.item));
            row->setText(kMarkColumn, MarkCaption(item.change));
            row->setText(kNoteColumn, item.before.at(k));
            row->setToolTip(kNoteColumn, item.before.at(k));
            row->setData(kItemColumn, kGroupRole, item.group);
            row->setData(kItemColumn, kItemRole, item.item);
            row->setData(kItemColumn, kLineRole, k);
            row->setData(kItemColumn, kTextRole, item.before.at(k));
            // Items noted only now were skipped above, so red means missing from the current
            // record and blue means changed.
            if (item.change != NoteChange::Same) {
                QFont bold = row->font(kMarkColumn);
                bold.setBold(true);
                row->setFont(kMarkColumn, bold);
                row->setForeground(kMarkColumn, item.change == NoteChange::OnlyBefore
                                                    ? QColor(0xB0, 0x00, 0x00)
                                                    : QColor(0x00, 0x40, 0xA0));
            }
            const NoteKey key = KeyOf(row);
            if (key.group == chosen.group && key.item == chosen.item && key.line == chosen.line)
                again = row;
        }
    }
    // Headings in the order made: the forgotten items first, then the groups.
    noteTree_->expandAll();
    // Added only while a survey is chosen; with no surveys at all the tree stays empty. The row
    // has no group, so it is treated like a heading.
    if (!noteTree_->topLevelItemCount() && ChosenEntry()) {
        auto* empty = new QTreeWidgetItem(noteTree_);
        empty->setText(kItemColumn, QStringLiteral("この調査には注記がありません。"));
        empty->setFirstColumnSpanned(true);
        empty->setFlags(Qt::ItemIsEnabled);
    }
    if (again)
        noteTree_->setCurrentItem(again);
    // Signals are still blocked here, so the buttons and the full text must be updated by hand,
    // also when no row was found again.
    UpdateButtons();
}

// Group 0 stands for no row or a heading: nothing can be inserted and the full text is emptied.
// Inserting also needs the group's editor to be enabled, while removing depends only on the chosen
// date.
void PreviousSurveyWindow::UpdateButtons() {
    const QTreeWidgetItem* row = noteTree_->currentItem();
    const int g = row ? row->data(kItemColumn, kGroupRole).toInt() : 0;
    QTextEdit* editor = g > 0 ? editors_.GroupEditor(g) : nullptr;
    insertButton_->setEnabled(editor && editor->isEnabled());
    noteText_->setPlainText(g > 0 ? row->data(kItemColumn, kTextRole).toString() : QString());
    removeButton_->setEnabled(ChosenEntry() != nullptr);
}

void PreviousSurveyWindow::InsertChosenNote() {
    const QTreeWidgetItem* row = noteTree_->currentItem();
    if (!row)
        return;
    const int g = row->data(kItemColumn, kGroupRole).toInt();
    const int i = row->data(kItemColumn, kItemRole).toInt();
    // Asked again rather than relying on the button, whose state dates from the last
    // UpdateButtons; the editor may have been disabled since.
    QTextEdit* editor = g > 0 ? editors_.GroupEditor(g) : nullptr;
    if (!editor || !editor->isEnabled())
        return;
    // Where an item button would put the label, with the note behind it.
    ItemLabelPlacer placer;
    const QTextCursor caret = placer.Insert(
        editor->textCursor(), ItemLabel(g, i) + row->data(kItemColumn, kTextRole).toString());
    // textCursor() hands out a copy, so the editor's caret moves only when the new one is set.
    editor->setTextCursor(caret);
    editor->ensureCursorVisible();
    // The record has just changed, so the marks and headings are worked out again. This deletes
    // row; the chosen note is found again by its key.
    FillNotes();
}

void PreviousSurveyWindow::RemoveChosenEntry() {
    const HistoryEntry* entry = ChosenEntry();
    if (!entry)
        return;
    if (!platform::AskYesNo(RemoveHistoryQuestion(record_, *entry), platform::DefaultAnswer::No))
        return;
    // Used before FillDates, which replaces entries_ and leaves entry dangling.
    const QString error = history_.Remove(*entry);
    if (!error.isEmpty())
        platform::ShowMessage(error, platform::MessageKind::Error);
    // Runs after a failure as well, so the list shows what the history now holds.
    FillDates();
    emit entriesChanged();
    // With the last survey gone there is nothing left to show. Listeners have already been told by
    // then.
    if (entries_.empty())
        close();
}

// ActivationChange comes both on gaining and on losing activation; isActiveWindow() picks out the
// gain.
void PreviousSurveyWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Back from typing in the main window: the marks follow the record.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FillNotes();
}

} // namespace tokki::entry
