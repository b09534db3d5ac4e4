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

QString ToEditorText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

void ExampleListEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    emit clicked();
}

TForm2::TForm2(EntryProgram& program, EditorHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool), program_(program), host_(host) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("例文選択"));
    setModal(false);
    setFont(MakeFont(QStringLiteral("Tahoma"), 8));
    setSizeGripEnabled(true);

    label4_ = new QLabel(this);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 15));
    label4_->move(25, 0);

    label1_ = new QLabel(QStringLiteral("調査結果の選択"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 12));
    label1_->move(25, 20);

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    listBox1_->setGeometry(8, 40, 529, 70);
    listBox1_->setFlow(QListView::TopToBottom);
    listBox1_->setResizeMode(QListView::Adjust);
    listBox1_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    checkBox1_ = new QCheckBox(QStringLiteral("選択肢の基準を表示"), this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setGeometry(543, 16, 145, 17);
    checkBox1_->setChecked(true);

    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    memo1_->setGeometry(543, 39, 290, 70);
    memo1_->setReadOnly(true);
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = memo1_->palette();
    grey.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    memo1_->setPalette(grey);

    button1_ = new QPushButton(QStringLiteral("閉じる"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(758, 8, 75, 25);
    button1_->setAutoDefault(false);

    label2_ = new QLabel(QStringLiteral("例文一覧"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    label2_->move(25, 124);

    label3_ = new QLabel(kClickInserts, this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->move(103, 127);

    checkBox2_ = new QCheckBox(QStringLiteral("常時参照を有効"), this);
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    checkBox2_->setGeometry(379, 121, 110, 17);

    speedButton1_ = new QToolButton(this);
    speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1_->setText(QStringLiteral("選択部分を貼り付ける"));
    speedButton1_->setGeometry(543, 117, 161, 25);
    // Clicking it must not take the focus, nor the selection, from the list.
    speedButton1_->setFocusPolicy(Qt::NoFocus);

    richEdit1_ = new ExampleListEdit(this);
    richEdit1_->setObjectName(QStringLiteral("RichEdit1"));
    richEdit1_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    richEdit1_->setGeometry(8, 144, 825, 153);
    richEdit1_->setReadOnly(true);
    richEdit1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    richEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setLineWrapMode(QTextEdit::WidgetWidth);
    richEdit1_->setWhatsThis(QStringLiteral("Tから始まる文章は調査員テキストの例文です。"));

    for (QLabel* label : {label4_, label1_, label2_, label3_})
        label->adjustSize();

    connect(listBox1_, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(listBox1_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListBox1Click();
    });
    connect(richEdit1_, &ExampleListEdit::clicked, this, &TForm2::RichEdit1Click);
    connect(speedButton1_, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connect(checkBox2_, &QCheckBox::clicked, this, &TForm2::CheckBox2Click);
    connect(button1_, &QPushButton::clicked, this, &TForm2::Button1Click);

    FormCreate();
}

TForm2::~TForm2() {
    // The program ends with the dialog open: keep its place for the next run.
    if (isVisible())
        FormClose();
}

void TForm2::FormCreate() {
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

    checkBox1_->setChecked(ini.ReadBool(QStringLiteral("HelpText"), QStringLiteral("SW"), true));
    checkBox2_->setChecked(ini.ReadBool(QStringLiteral("Reference"), QStringLiteral("SW"), false));
    CheckBox2Click();
}

void TForm2::FormClose() {
    platform::IniFile ini(program_.ControlIniPath());
    const StoredDialogPlace stored = StoredExampleDialogPlace(QRect(pos(), size()));
    const QString section = QStringLiteral("ReibunForm");
    ini.WriteInteger(section, QStringLiteral("Top"), stored.top);
    ini.WriteInteger(section, QStringLiteral("Left"), stored.left);
    ini.WriteInteger(section, QStringLiteral("Height"), stored.height);
    ini.WriteInteger(section, QStringLiteral("Width"), stored.width);
    ini.WriteBool(QStringLiteral("HelpText"), QStringLiteral("SW"), checkBox1_->isChecked());
    ini.WriteBool(QStringLiteral("Reference"), QStringLiteral("SW"), checkBox2_->isChecked());
}

void TForm2::OpenExampleSelection(const QString& itemCode) {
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
                if (!back.isNull() && back.document() == editor->document())
                    caret = back;
            }
            editor->setVisible(true);
            editor->setFocus();
            if (caret.document() != editor->document())
                caret = editor->textCursor();
            editor->setTextCursor(labels_.Insert(caret, QStringLiteral("(%1-%2)").arg(g).arg(i)));
            editor->ensureCursorVisible();
        }
    }
    host_.Delay(100);

    listBox1_->clear();
    richEdit1_->clear();
    const ItemChoices item = program_.itemTable.ChoicesOf(g, i);
    int widest = 0;
    for (const QString& choice : item.choices) {
        auto* row = new QListWidgetItem(choice, listBox1_);
        row->setToolTip(choice);
        widest = std::max(widest, listBox1_->fontMetrics().horizontalAdvance(choice));
    }
    // Two columns of half the list each; choices too long for that (the
    // independence ranks of group 7) stand in one column that scrolls down,
    // so that none is cut.
    const int inner = listBox1_->width() - 2 * listBox1_->frameWidth();
    const bool twoColumns = widest + 16 <= inner / 2 - 1;
    listBox1_->setWrapping(twoColumns);
    listBox1_->setGridSize(twoColumns ? QSize(inner / 2 - 1, listBox1_->fontMetrics().height() + 2)
                                      : QSize());
    if (!item.heading.isEmpty()) {
        label4_->setText(item.heading);
        label4_->adjustSize();
    }
    currentItem_ = QStringLiteral("%1-%2").arg(g).arg(i);

    const int outerHeight = frameGeometry().height() > height()
                                ? frameGeometry().height()
                                : StoredExampleDialogPlace(geometry()).height;
    const QPoint place = host_.ExampleWindowPosition(g, outerHeight);
    move(place.x(), ExampleDialogTop(place.y(), ui::WorkArea(this)));

    if (!isVisible())
        show();
}

void TForm2::showEvent(QShowEvent* event) {
    richEdit1_->clear();
    memo1_->clear();
    QDialog::showEvent(event);
}

void TForm2::ListBox1Click() {
    richEdit1_->clear();
    speedButton1_->setEnabled(false);
    const QList<QListWidgetItem*> selected = listBox1_->selectedItems();
    if (selected.isEmpty())
        return;
    const QString key = ChoiceKey(currentItem_, listBox1_->row(selected.first()) + 1);
    ShowExamples(key);
    ShowCriteria(key);
    memo1_->verticalScrollBar()->setValue(0);
    memo1_->moveCursor(QTextCursor::Start);
}

void TForm2::ShowExamples(const QString& key) {
    richEdit1_->clear();
    QTextCharFormat text;
    text.setFont(richEdit1_->font());
    // The spacer between two examples: one full-width space in a tiny size,
    // so that the examples stand apart by a very low blank line.
    QTextCharFormat spacer = text;
    spacer.setFontPointSize(3);

    QTextCursor cursor(richEdit1_->document());
    bool first = true;
    for (const Example& example : ExamplesOf(program_.textExamples, program_.userExamples, key)) {
        QTextBlockFormat block;
        block.setProperty(kManualExampleProperty, example.fromManual);
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, text);
        first = false;
        cursor.insertText(example.fromManual ? u'T' + example.text : example.text, text);
        cursor.insertBlock(QTextBlockFormat(), spacer);
        cursor.insertText(QString(kSpacer), spacer);
    }
    richEdit1_->moveCursor(QTextCursor::Start);
}

void TForm2::ShowCriteria(const QString& key) {
    const std::optional<QStringList> criteria = CriteriaOf(program_.textExamples, key);
    memo1_->clear();
    if (!criteria) {
        memo1_->hide();
        return;
    }
    memo1_->show();
    memo1_->setPlainText(criteria->join(u'\n'));
}

QString TForm2::GetClickedExample() {
    const QStringList lines = DisplayedLines(richEdit1_);
    const std::optional<QString> example = ExampleAtLine(lines, DisplayedLineOfCaret(richEdit1_));
    if (!example) {
        platform::Beep();
        return {};
    }
    QString text = *example;
    // Only the manual's examples carry the "T"; a user's sentence may begin
    // with one of its own ("TVを見て…").
    const bool manual =
        richEdit1_->textCursor().block().blockFormat().property(kManualExampleProperty).toBool();
    if (manual && text.startsWith(u'T'))
        text.remove(0, 1);
    return text;
}

void TForm2::InsertIntoEditor(const QString& text) {
    if (text.size() <= 1)
        return;
    const int g = currentItem_.left(1).toInt();
    if (g < 1 || g > 7)
        return;
    QTextEdit* editor = host_.GroupEditor(g);
    if (!editor)
        return;
    editor->activateWindow();
    editor->setFocus();
    // The example belongs behind the label its item button put, even when
    // the caret was moved meanwhile.
    const QTextCursor behind = labels_.BehindLoneLabel();
    if (!behind.isNull() && behind.document() == editor->document())
        editor->setTextCursor(behind);
    labels_.Forget();
    editor->insertPlainText(ToEditorText(text));
    host_.Delay(50);
}

void TForm2::RichEdit1Click() {
    if (checkBox2_->isChecked()) {
        speedButton1_->setEnabled(richEdit1_->textCursor().hasSelection());
        return;
    }
    const QString text = TrimBlanks(GetClickedExample());
    if (!text.isEmpty())
        InsertIntoEditor(text + QStringLiteral("\r\n"));
    close();
}

void TForm2::SpeedButton1Click() {
    QTextCursor cursor = richEdit1_->textCursor();
    QString selected = cursor.selectedText();
    selected.replace(QChar::ParagraphSeparator, u'\n');
    if (selected.size() > 1) {
        InsertIntoEditor(selected);
        activateWindow();
        richEdit1_->setFocus();
        cursor.setPosition(cursor.selectionEnd());
        richEdit1_->setTextCursor(cursor);
    }
    speedButton1_->setEnabled(false);
}

void TForm2::CheckBox2Click() {
    if (checkBox2_->isChecked()) {
        label3_->setText(kReferenceMode);
    } else {
        label3_->setText(kClickInserts);
        speedButton1_->setEnabled(false);
    }
    label3_->adjustSize();
}

void TForm2::Button1Click() {
    close();
}

void TForm2::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    richEdit1_->resize(std::max(50, w - 5 - richEdit1_->x()),
                       std::max(30, h - 5 - richEdit1_->y()));
    memo1_->resize(std::max(50, w - 5 - memo1_->x()), memo1_->height());
    button1_->move(w - 5 - button1_->width(), button1_->y());
}

void TForm2::wheelEvent(QWheelEvent* event) {
    // A wheel step anywhere over the dialog scrolls the examples by two lines.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        QScrollBar* bar = richEdit1_->verticalScrollBar();
        bar->setValue(bar->value() - steps * 2 * richEdit1_->fontMetrics().lineSpacing());
    }
    event->accept();
}

} // namespace tokki::entry
