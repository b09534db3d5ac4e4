/*
 * Offers the stored sentences for one survey item and puts the picked one into the editor of the
 * item's group. OpenExampleSelection() places the item label, fills the choices and sets
 * currentItem_; ShowChoiceExamples() makes a key from that item and the selected row, and fills
 * the examples and the criteria with it. A whole example or a selected part then goes through
 * InsertIntoEditor(), which finds the group in currentItem_ and the place in labels_. FormCreate()
 * and FormClose() carry the dialog's place and the two check boxes from run to run in the control
 * ini file.
 */
#include "entry/ui/exampleselection.h"

#include "base/basehelpers.h"
#include "entry/editorhost.h"
#include "entry/entryprogram.h"
#include "entry/examples.h"
#include "entry/ui/displayedlines.h"
#include "entry/ui/windowlayout.h"
#include "platform/fonts.h"
#include "platform/inifile.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QWheelEvent>

namespace tokki::entry {
namespace {

using platform::MakeFont;
using platform::MakePixelFont;

// Marks the paragraphs of the example list that come from the manual.
constexpr int kManualExampleProperty = QTextFormat::UserProperty + 1;

const QString kClickInserts = QStringLiteral("例文をクリック→本文に挿入し閉じる。");
const QString kReferenceMode = QStringLiteral("常時表示。手動で閉じる。選択＆貼り付け可。");

// Pairs are replaced before lone carriage returns: "a\r\nb" becomes "a\nb", while the other order
// would give "a\n\nb", an extra empty line. Both kinds of caller need it, as TakeClickedExample()
// ends its text with "\r\n" and PasteSelectedExample() sends "\n".
QString ToEditorText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

// The base class runs first, because the slot reads the caret and the selection that this release
// leaves behind. The signal also follows a drag, which is how the paste button learns of a
// selection in reference mode.
void ExampleListEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    emit clicked();
}

// The keypad's Enter key carries KeypadModifier, so that one is masked out before the test. Return
// with Shift, Ctrl or Alt goes on to the base class.
void ExampleListEdit::keyPressEvent(QKeyEvent* event) {
    // Return takes the example at the caret, as a click on it does; the
    // arrow keys move the caret from example to example.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Sees the key presses of choiceList_ because the constructor installs the dialog as its event
// filter. Returning true ends the key press here; without a current row it takes its normal way.
bool ExampleSelectionDialog::eventFilter(QObject* watched, QEvent* event) {
    // Return on a choice goes on to its examples, caret on the first one,
    // instead of closing the dialog through its default button.
    if (watched == choiceList_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            choiceList_->currentRow() >= 0) {
            ShowChoiceExamples();
            exampleList_->moveCursor(QTextCursor::Start);
            exampleList_->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

ExampleSelectionDialog::ExampleSelectionDialog(EntryProgram& program, EditorHost& host,
                                               QWidget* parent)
    : QDialog(parent, Qt::Tool), program_(program), host_(host) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("例文選択"));
    setModal(false);
    setFont(MakeFont(QStringLiteral("Tahoma"), 8));
    setSizeGripEnabled(true);

    headingLabel_ = new QLabel(this);
    headingLabel_->setObjectName(QStringLiteral("Label4"));
    headingLabel_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 15));
    headingLabel_->move(25, 0);

    choicesLabel_ = new QLabel(QStringLiteral("調査結果の選択"), this);
    choicesLabel_->setObjectName(QStringLiteral("Label1"));
    choicesLabel_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 12));
    choicesLabel_->move(25, 20);

    choiceList_ = new QListWidget(this);
    choiceList_->setObjectName(QStringLiteral("ListBox1"));
    choiceList_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    choiceList_->setGeometry(8, 40, 529, 70);
    choiceList_->setFlow(QListView::TopToBottom);
    choiceList_->setResizeMode(QListView::Adjust);
    choiceList_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    showCriteriaBox_ = new QCheckBox(QStringLiteral("選択肢の基準を表示"), this);
    showCriteriaBox_->setObjectName(QStringLiteral("CheckBox1"));
    showCriteriaBox_->setGeometry(543, 16, 145, 17);
    showCriteriaBox_->setChecked(true);

    criteriaView_ = new QPlainTextEdit(this);
    criteriaView_->setObjectName(QStringLiteral("Memo1"));
    criteriaView_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    criteriaView_->setGeometry(543, 39, 290, 70);
    criteriaView_->setReadOnly(true);
    criteriaView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = criteriaView_->palette();
    grey.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    criteriaView_->setPalette(grey);

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("Button1"));
    closeButton_->setGeometry(758, 8, 75, 25);
    // Push buttons in a dialog are auto-default unless told otherwise, which would let Return
    // press this one and close the dialog.
    closeButton_->setAutoDefault(false);

    examplesLabel_ = new QLabel(QStringLiteral("例文一覧"), this);
    examplesLabel_->setObjectName(QStringLiteral("Label2"));
    examplesLabel_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    examplesLabel_->move(25, 124);

    modeLabel_ = new QLabel(kClickInserts, this);
    modeLabel_->setObjectName(QStringLiteral("Label3"));
    modeLabel_->move(103, 127);

    referenceModeBox_ = new QCheckBox(QStringLiteral("常時参照を有効"), this);
    referenceModeBox_->setObjectName(QStringLiteral("CheckBox2"));
    referenceModeBox_->setGeometry(379, 121, 110, 17);

    pasteButton_ = new QToolButton(this);
    pasteButton_->setObjectName(QStringLiteral("SpeedButton1"));
    pasteButton_->setText(QStringLiteral("選択部分を貼り付ける"));
    pasteButton_->setGeometry(543, 117, 161, 25);
    // Clicking it must not take the focus, nor the selection, from the list.
    pasteButton_->setFocusPolicy(Qt::NoFocus);

    exampleList_ = new ExampleListEdit(this);
    exampleList_->setObjectName(QStringLiteral("RichEdit1"));
    exampleList_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    exampleList_->setGeometry(8, 144, 825, 153);
    exampleList_->setReadOnly(true);
    // Has to follow setReadOnly(), which resets the interaction flags to its own choice. The
    // keyboard flag lets the arrow keys move the caret, and Return takes the example at that
    // caret.
    exampleList_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    exampleList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    exampleList_->setLineWrapMode(QTextEdit::WidgetWidth);
    exampleList_->setWhatsThis(QStringLiteral("Tから始まる文章は調査員テキストの例文です。"));

    for (QLabel* label : {headingLabel_, choicesLabel_, examplesLabel_, modeLabel_})
        label->adjustSize();

    // Both signals are needed: a click on the row that is already current changes no row, and the
    // arrow keys change the row without a click. A click on another row runs ShowChoiceExamples()
    // twice, which does no harm as it refills from scratch.
    connect(choiceList_, &QListWidget::itemClicked, this, [this] { ShowChoiceExamples(); });
    choiceList_->installEventFilter(this);
    connect(choiceList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when there is no current one, as after the list is cleared for another
        // item.
        if (row >= 0)
            ShowChoiceExamples();
    });
    connect(exampleList_, &ExampleListEdit::clicked, this,
            &ExampleSelectionDialog::TakeClickedExample);
    connect(pasteButton_, &QToolButton::clicked, this,
            &ExampleSelectionDialog::PasteSelectedExample);
    connect(referenceModeBox_, &QCheckBox::clicked, this,
            &ExampleSelectionDialog::SwitchReferenceMode);
    connect(closeButton_, &QPushButton::clicked, this, &ExampleSelectionDialog::CloseSelection);

    // Comes last because it sets the check boxes and the mode label, which must exist by then.
    FormCreate();
}

// A dialog that was closed before has already been stored by done(), so a hidden one is skipped.
ExampleSelectionDialog::~ExampleSelectionDialog() {
    // The program ends with the dialog open: keep its place for the next run.
    if (isVisible())
        FormClose();
}

// Each stored number has its own fallback, so a missing key takes that one value from the default
// place and leaves the others as stored. The work area is passed along when the numbers are turned
// into the dialog's position and size.
void ExampleSelectionDialog::FormCreate() {
    const QRect area = ui::WorkArea(this);
    const StoredDialogPlace fallback = DefaultExampleDialogPlace(area);
    const platform::IniFile ini(program_.ControlIniPath());
    const QString section = QStringLiteral("ReibunForm");
    const QRect client = ExampleDialogClientArea(
        {ini.ReadInteger(section, QStringLiteral("Top"), fallback.top),
         ini.ReadInteger(section, QStringLiteral("Left"), fallback.left),
         ini.ReadInteger(section, QStringLiteral("Height"), fallback.height),
         ini.ReadInteger(section, QStringLiteral("Width"), fallback.width)},
        area);
    resize(client.size());
    move(client.topLeft());

    showCriteriaBox_->setChecked(
        ini.ReadBool(QStringLiteral("HelpText"), QStringLiteral("SW"), true));
    referenceModeBox_->setChecked(
        ini.ReadBool(QStringLiteral("Reference"), QStringLiteral("SW"), false));
    // setChecked() does not emit clicked(), the signal this slot is connected to, so the label and
    // the paste button are brought into line by hand.
    SwitchReferenceMode();
}

void ExampleSelectionDialog::FormClose() {
    platform::IniFile ini(program_.ControlIniPath());
    // pos() is the corner of the window frame and size() the area inside it, the same pair that
    // FormCreate() hands to move() and resize(). With the corner of geometry() instead, the dialog
    // would come back lower by its title bar.
    const StoredDialogPlace stored = StoredExampleDialogPlace(QRect(pos(), size()));
    const QString section = QStringLiteral("ReibunForm");
    ini.WriteInteger(section, QStringLiteral("Top"), stored.top);
    ini.WriteInteger(section, QStringLiteral("Left"), stored.left);
    ini.WriteInteger(section, QStringLiteral("Height"), stored.height);
    ini.WriteInteger(section, QStringLiteral("Width"), stored.width);
    ini.WriteBool(QStringLiteral("HelpText"), QStringLiteral("SW"), showCriteriaBox_->isChecked());
    ini.WriteBool(QStringLiteral("Reference"), QStringLiteral("SW"),
                  referenceModeBox_->isChecked());
}

// The code is two digits of group and two of item: "0412" gives g = 4 and i = 12, hence the label
// "(4-12)" and the item "4-12", both without leading zeros. A group outside 1 to 7 gets no label,
// but the lists are still filled.
void ExampleSelectionDialog::OpenExampleSelection(const QString& itemCode) {
    const int g = itemCode.left(2).toInt();
    const int i = itemCode.mid(2, 2).toInt();
    if (g >= 1 && g <= 7) {
        if (QTextEdit* editor = host_.GroupEditor(g)) {
            // A button pressed again before any choice (the user changed
            // their mind) takes back the label the previous one put, while
            // it still stands alone; it is taken back before the focus
            // moves, so that the label check of its editor never sees it.
            QTextCursor caret = editor->textCursor();
            if (isVisible()) {
                const QTextCursor back = labels_.TakeBackLoneLabel();
                // The label taken back may have stood in another group's editor. Its cursor is of
                // no use here then, and the caret of this editor is kept.
                if (!back.isNull() && back.document() == editor->document())
                    caret = back;
            }
            editor->setVisible(true);
            editor->setFocus();
            // A cursor works only on the document it was made for. Should showing or focusing the
            // editor have given it another document, the caret is taken afresh.
            if (caret.document() != editor->document())
                caret = editor->textCursor();
            editor->setTextCursor(labels_.Insert(caret, QStringLiteral("(%1-%2)").arg(g).arg(i)));
            editor->ensureCursorVisible();
        }
    }
    host_.Delay(100);

    choiceList_->clear();
    exampleList_->clear();
    const ItemChoices item = program_.itemTable.ChoicesOf(g, i);
    int widest = 0;
    for (const QString& choice : item.choices) {
        auto* row = new QListWidgetItem(choice, choiceList_);
        row->setToolTip(choice);
        widest = std::max(widest, choiceList_->fontMetrics().horizontalAdvance(choice));
    }
    // Two columns of half the list each; choices too long for that (the
    // independence ranks of group 7) stand in one column that scrolls down,
    // so that none is cut.
    const int inner = choiceList_->width() - 2 * choiceList_->frameWidth();
    // With a list 529 wide and a frame of 1, inner is 527 and a column 527 / 2 - 1 = 262, so two
    // columns are used while the widest choice takes at most 246 pixels.
    const bool twoColumns = widest + 16 <= inner / 2 - 1;
    choiceList_->setWrapping(twoColumns);
    // The empty QSize() switches the grid off again after an item that used two columns.
    choiceList_->setGridSize(
        twoColumns ? QSize(inner / 2 - 1, choiceList_->fontMetrics().height() + 2) : QSize());
    if (!item.heading.isEmpty()) {
        headingLabel_->setText(item.heading);
        headingLabel_->adjustSize();
    }
    // ShowChoiceExamples() builds its key from this text and InsertIntoEditor() reads the group
    // from its first character, so the group has to stay a single digit in front.
    currentItem_ = QStringLiteral("%1-%2").arg(g).arg(i);

    // Until the window has been shown, frameGeometry() has no frame to measure and equals
    // geometry(). The height in its stored form stands in for the outer height then.
    const int outerHeight = frameGeometry().height() > height()
                                ? frameGeometry().height()
                                : StoredExampleDialogPlace(geometry()).height;
    const QPoint place = host_.ExampleWindowPosition(g, outerHeight);
    move(place.x(), ExampleDialogTop(place.y(), ui::WorkArea(this)));

    if (!isVisible())
        show();
}

// The choices are left alone, because OpenExampleSelection() fills them before it calls show().
// The examples and criteria of an earlier visit go, as no choice has been made yet.
void ExampleSelectionDialog::showEvent(QShowEvent* event) {
    exampleList_->clear();
    criteriaView_->clear();
    QDialog::showEvent(event);
}

void ExampleSelectionDialog::ShowChoiceExamples() {
    exampleList_->clear();
    pasteButton_->setEnabled(false);
    const QList<QListWidgetItem*> selected = choiceList_->selectedItems();
    if (selected.isEmpty())
        return;
    // Choices count from 1 in the key and rows from 0: the third choice of item "4-12" is row 2
    // and is looked up as number 3.
    const QString key = ChoiceKey(currentItem_, choiceList_->row(selected.first()) + 1);
    ShowExamples(key);
    ShowCriteria(key);
    criteriaView_->verticalScrollBar()->setValue(0);
    criteriaView_->moveCursor(QTextCursor::Start);
}

// Writes two paragraphs for each example, the sentence and a spacer, and marks on the sentence's
// paragraph whether it comes from the manual. GetClickedExample() relies on that mark and on this
// layout.
void ExampleSelectionDialog::ShowExamples(const QString& key) {
    exampleList_->clear();
    QTextCharFormat text;
    text.setFont(exampleList_->font());
    // The spacer between two examples: one full-width space in a tiny size,
    // so that the examples stand apart by a very low blank line.
    QTextCharFormat spacer = text;
    spacer.setFontPointSize(3);

    QTextCursor cursor(exampleList_->document());
    bool first = true;
    for (const Example& example : ExamplesOf(program_.textExamples, program_.userExamples, key)) {
        QTextBlockFormat block;
        block.setProperty(kManualExampleProperty, example.fromManual);
        // An emptied document still has one paragraph, which the first example takes over.
        // Inserting a block there would leave an empty line on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, text);
        first = false;
        cursor.insertText(example.fromManual ? u'T' + example.text : example.text, text);
        // The fresh block format keeps the manual mark from passing on to the spacer.
        cursor.insertBlock(QTextBlockFormat(), spacer);
        cursor.insertText(QString(kSpacer), spacer);
    }
    // The inserted text pushes the list's own caret along to the end, so it is put back on the
    // first example.
    exampleList_->moveCursor(QTextCursor::Start);
}

// A key without criteria hides the view, while an empty list of criteria shows it empty. The next
// choice that has criteria brings it back.
void ExampleSelectionDialog::ShowCriteria(const QString& key) {
    const std::optional<QStringList> criteria = CriteriaOf(program_.textExamples, key);
    criteriaView_->clear();
    if (!criteria) {
        criteriaView_->hide();
        return;
    }
    criteriaView_->show();
    criteriaView_->setPlainText(criteria->join(u'\n'));
}

// Works on the lines as displayed, after wrapping, so both the list of lines and the caret's
// number have to come from the same layout.
QString ExampleSelectionDialog::GetClickedExample() {
    const QStringList lines = DisplayedLines(exampleList_);
    const std::optional<QString> example = ExampleAtLine(lines, DisplayedLineOfCaret(exampleList_));
    if (!example) {
        platform::Beep();
        return {};
    }
    QString text = *example;
    // Only the manual's examples carry the "T"; a user's sentence may begin
    // with one of its own ("TVを見て…").
    const bool manual =
        exampleList_->textCursor().block().blockFormat().property(kManualExampleProperty).toBool();
    // The mark is read from the caret's paragraph because the text put together from lines no
    // longer carries it. A paragraph without the property reads as false.
    if (manual && text.startsWith(u'T'))
        text.remove(0, 1);
    return text;
}

void ExampleSelectionDialog::InsertIntoEditor(const QString& text) {
    // A single character, such as a lone spacer or line break, is not worth inserting.
    if (text.size() <= 1)
        return;
    // Before the first item is opened currentItem_ is empty, which converts to 0 and ends here.
    const int g = currentItem_.left(1).toInt();
    if (g < 1 || g > 7)
        return;
    QTextEdit* editor = host_.GroupEditor(g);
    if (!editor)
        return;
    // The editor belongs to another window than this dialog, and the focus takes effect once that
    // window is active.
    editor->activateWindow();
    editor->setFocus();
    // The example belongs behind the label its item button put, even when
    // the caret was moved meanwhile.
    const QTextCursor behind = labels_.BehindLoneLabel();
    if (!behind.isNull() && behind.document() == editor->document())
        editor->setTextCursor(behind);
    // The label has its text now. If it were still remembered, a second paste in reference mode
    // would go in front of the first one instead of behind it.
    labels_.Forget();
    editor->insertPlainText(ToEditorText(text));
    host_.Delay(50);
}

void ExampleSelectionDialog::TakeClickedExample() {
    if (referenceModeBox_->isChecked()) {
        pasteButton_->setEnabled(exampleList_->textCursor().hasSelection());
        return;
    }
    const QString text = TrimBlanks(GetClickedExample());
    // The line end opens a new line behind the example for the next note. It is added after the
    // test for an empty text, which it would otherwise defeat.
    if (!text.isEmpty())
        InsertIntoEditor(text + QStringLiteral("\r\n"));
    // Runs also when no example was found, so a click on a spacer beeps and closes the dialog.
    close();
}

void ExampleSelectionDialog::PasteSelectedExample() {
    QTextCursor cursor = exampleList_->textCursor();
    QString selected = cursor.selectedText();
    // selectedText() separates paragraphs by U+2029 instead of a line feed.
    selected.replace(QChar::ParagraphSeparator, u'\n');
    if (selected.size() > 1) {
        InsertIntoEditor(selected);
        // InsertIntoEditor() has moved the focus to the main window; it comes back here so that
        // the user can go on selecting.
        activateWindow();
        exampleList_->setFocus();
        // Moving the position without keeping the anchor drops the selection, in step with the
        // paste button, which is disabled below until the next click finds a selection.
        cursor.setPosition(cursor.selectionEnd());
        exampleList_->setTextCursor(cursor);
    }
    pasteButton_->setEnabled(false);
}

void ExampleSelectionDialog::SwitchReferenceMode() {
    if (referenceModeBox_->isChecked()) {
        modeLabel_->setText(kReferenceMode);
    } else {
        modeLabel_->setText(kClickInserts);
        pasteButton_->setEnabled(false);
    }
    modeLabel_->adjustSize();
}

void ExampleSelectionDialog::CloseSelection() {
    close();
}

// The place is stored before the base class hides the dialog. The close button, Esc and the title
// bar all arrive here, since QDialog turns them into reject().
void ExampleSelectionDialog::done(int result) {
    FormClose();
    QDialog::done(result);
}

// Keeps 5 pixels free at the right and the bottom. At 838 by 302 this gives the constructor's own
// geometry: 838 - 5 - 8 = 825 and 302 - 5 - 144 = 153 for the examples, 290 for the criteria and x
// = 758 for the button. The lower limits keep the sizes from going to zero or below in a small
// window.
void ExampleSelectionDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    exampleList_->resize(std::max(50, w - 5 - exampleList_->x()),
                         std::max(30, h - 5 - exampleList_->y()));
    criteriaView_->resize(std::max(50, w - 5 - criteriaView_->x()), criteriaView_->height());
    closeButton_->move(w - 5 - closeButton_->width(), closeButton_->y());
}

void ExampleSelectionDialog::wheelEvent(QWheelEvent* event) {
    // A wheel step anywhere over the dialog scrolls the examples by two lines.
    const int steps = event->angleDelta().y() / 120;
    // One notch is 120 units, so -240 gives -2 steps and moves the bar down by four line heights.
    // Smaller turns divide to 0 and leave it where it is; setValue() keeps the result within the
    // bar's range.
    if (steps != 0) {
        QScrollBar* bar = exampleList_->verticalScrollBar();
        bar->setValue(bar->value() - steps * 2 * exampleList_->fontMetrics().lineSpacing());
    }
    event->accept();
}

} // namespace tokki::entry
