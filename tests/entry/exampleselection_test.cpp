// The example selection dialog driven as the surveyor drives it: item
// buttons, choices, clicks on examples, reference mode and its settings.

#include "entry/ui/exampleselection.h"

#include "entry/examples.h"
#include "examplehost.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "testing/recordingmessages.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::RecordingMessageSink;

namespace {

// Drives the dialog against a fixed item table, manual and one user example; the tests send mouse
// clicks and read back the group editor, the beep count and the ini file. Opening an item puts its
// label in the editor, a choice then fills the example list, and a click on an example completes
// the note and closes the dialog unless reference mode is on. Later expectations count these table
// lines: 4-12 has three, 1-1 has two, and the item title stands only on an item's first line.
const QStringList kItemTable = {
    QStringLiteral("1,1,1,1-1　麻痺等の有無,ない"),
    QStringLiteral("1,1,2,,左上肢"),
    QStringLiteral("4,12,1,4-12　ひどい物忘れ,ない"),
    QStringLiteral("4,12,2,,ときどきある"),
    QStringLiteral("4,12,3,,ある"),
    QStringLiteral("7,1,自立,7-1　寝たきり度,障害等による日常生活上の制限はない"),
    QStringLiteral("7,1,J1,,障害等はあるがほぼ自立し交通機関等を使い独力で外出する"),
    QStringLiteral("7,1,A1,,屋内はおおむね自立し介助により外出し日中はほとんど離床している"),
};

// Marker and text alternate. The 基 text ends up in the criteria box and the 例 texts in the example
// list. All markers name 4-12-3, so the third choice of 4-12 is the one with content, and the
// first choice can serve as the empty case.
const QStringList kManual = {
    QStringLiteral("●基4-12-3◆"), QStringLiteral("週１回以上ある。"),
    QStringLiteral("●例4-12-3◆"), QStringLiteral("鍋を火にかけたまま忘れる。"),
    QStringLiteral("●例4-12-3◆"), QStringLiteral("約束を忘れて出かける。"),
};

// Kept without its marker, because the tests compare it with what reaches the editor. The
// constructor joins marker and text into one entry, whereas the manual holds them as separate
// entries.
const QString kUserExample = QStringLiteral("物を置いた場所を忘れる。");

class ExampleSelection : public ::testing::Test {
  protected:
    ExampleSelection() : data(kItemTable, kManual, {QStringLiteral("●例4-12-3◆") + kUserExample}) {
        host.show();
        form = std::make_unique<ExampleSelectionDialog>(data.program, host, &host);
    }

    // Looks a control up by its object name. ASSERT macros need a void function, so a missing
    // control is reported by name with EXPECT and null is still returned.
    template <typename T> T* Control(const char* name) {
        T* control = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QTextEdit* Examples() { return Control<QTextEdit>("RichEdit1"); }

    // Rows count from 0, so row 2 is the choice numbered 3. The click goes to the viewport, whose
    // coordinates visualItemRect uses. The row must exist.
    void ClickChoice(int row) {
        QListWidget* list = Control<QListWidget>("ListBox1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // Clicks on the displayed line `line` of the paragraph `block` of the list.
    void ClickExampleLine(int block, int line = 0) {
        QTextEdit* list = Examples();
        const QTextBlock b = list->document()->findBlockByNumber(block);
        // Called for its side effect: the document is laid out lazily, and asking for the
        // rectangle makes sure the block has its lines before lineAt reads them.
        list->document()->documentLayout()->blockBoundingRect(b);
        const QTextLine l = b.layout()->lineAt(line);
        QTextCursor c(b);
        // One character into the line, not at its start: on a wrapped paragraph the start position
        // is also the end of the line above.
        c.setPosition(b.position() + l.textStart() + 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cursorRect(c).center());
    }

    // Each example and each spacer is a paragraph of its own, so examples have the even numbers
    // and spacers the odd ones.
    QStringList Paragraphs() {
        QStringList result;
        for (QTextBlock b = Examples()->document()->begin(); b.isValid(); b = b.next())
            result << b.text();
        return result;
    }

    test::ExampleProgram data;
    test::ExampleHost host;
    // Declared after data and host, so it is destroyed before the objects it was built on.
    std::unique_ptr<ExampleSelectionDialog> form;
    // Beeps add up over a whole test; each test gets a new fixture and starts again at 0.
    RecordingMessageSink messages;
};

} // namespace

TEST_F(ExampleSelection, ItemButtonThenUserExampleMakesTheNoteLine) {
    QTextEdit* editor = host.GroupEditor(4);
    // Two digits of group, then two of item: 0412 writes the label (4-12) into the editor of group
    // 4.
    form->OpenExampleSelection(QStringLiteral("0412"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("(4-12)"));
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("例文選択"));
    EXPECT_EQ(Control<QLabel>("Label4")->text(), QStringLiteral("4-12　ひどい物忘れ"));
    EXPECT_EQ(Control<QListWidget>("ListBox1")->count(), 3);
    EXPECT_EQ(form->CurrentItem(), QStringLiteral("4-12"));

    ClickChoice(2);
    // Two manual examples and one user example, each followed by a spacer, make 6 paragraphs; the
    // user's is number 4.
    ASSERT_EQ(Paragraphs().size(), 6);
    ClickExampleLine(4);

    EXPECT_EQ(editor->toPlainText(), QStringLiteral("(4-12)") + kUserExample + u'\n');
    // The inserted newline leaves the caret at the start of an empty second line, ready for the
    // next note.
    EXPECT_EQ(editor->textCursor().blockNumber(), 1);
    EXPECT_EQ(editor->textCursor().positionInBlock(), 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages.beeps, 0);
}

TEST_F(ExampleSelection, ManualExamplesFirstWithTAndLowSpacers) {
    form->OpenExampleSelection(QStringLiteral("0412"));
    ClickChoice(2);
    const QString s(kSpacer);
    EXPECT_EQ(Paragraphs(),
              (QStringList{QStringLiteral("T鍋を火にかけたまま忘れる。"), s,
                           QStringLiteral("T約束を忘れて出かける。"), s, kUserExample, s}));
    // A spacer is far lower than an example line.
    QTextEdit* list = Examples();
    const auto height = [list](int n) {
        return list->document()
            ->documentLayout()
            ->blockBoundingRect(list->document()->findBlockByNumber(n))
            .height();
    };
    EXPECT_LT(height(1) * 2, height(0));
    EXPECT_EQ(Control<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("週１回以上ある。"));
    EXPECT_TRUE(Control<QPlainTextEdit>("Memo1")->isVisible());

    // Paragraph 2 is the second manual example. Its leading T belongs to the list only and must
    // not reach the note.
    ClickExampleLine(2);
    EXPECT_EQ(host.GroupEditor(4)->toPlainText(), QStringLiteral("(4-12)約束を忘れて出かける。\n"));
}

TEST_F(ExampleSelection, WrappedExampleIsInsertedWholeFromAnyOfItsLines) {
    // Opened once before measuring, so that the list has the width it is shown with.
    form->OpenExampleSelection(QStringLiteral("0412"));
    QTextEdit* list = Examples();
    const int perLine = list->viewport()->width() / list->fontMetrics().horizontalAdvance(u'あ');
    QString longExample;
    // Aims at three displayed lines. At 50 characters a line the loop stops at the first multiple
    // of 11 not below 125, which is 132; the closing 12 characters make 144, still under 150. The
    // line count asserted below catches a width for which this does not work out.
    while (longExample.size() < perLine * 5 / 2)
        longExample += QStringLiteral("置き忘れた物を探して、");
    longExample += QStringLiteral("一日に何度も家族を呼ぶ。");
    // Changed after the dialog was built, so the dialog has to read the program's current
    // examples. The manual has nothing for 4-12-1, which makes this example paragraph 0.
    data.program.userExamples = {QStringLiteral("●例4-12-1◆") + longExample};

    for (int line = 0; line < 3; ++line) {
        // Without this the label of the next turn would follow the note of the last one.
        host.GroupEditor(4)->clear();
        form->OpenExampleSelection(QStringLiteral("0412"));
        ClickChoice(0);
        const QTextBlock b = list->document()->findBlockByNumber(0);
        list->document()->documentLayout()->blockBoundingRect(b);
        ASSERT_EQ(b.layout()->lineCount(), 3);
        ClickExampleLine(0, line);
        EXPECT_EQ(host.GroupEditor(4)->toPlainText(),
                  QStringLiteral("(4-12)") + longExample + u'\n')
            << line;
    }
}

TEST_F(ExampleSelection, SpacerOrBelowTheLastExampleBeepsAndInsertsNothing) {
    form->OpenExampleSelection(QStringLiteral("0412"));
    ClickChoice(2);
    ClickExampleLine(1);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(host.GroupEditor(4)->toPlainText(), QStringLiteral("(4-12)"));
    // A click that hits no example still closes the dialog; only the label remains in the editor.
    EXPECT_FALSE(form->isVisible());

    form->OpenExampleSelection(QStringLiteral("0412"));
    ClickChoice(2);
    // Three pixels above the bottom edge of the list, below its six short paragraphs.
    QTest::mouseClick(Examples()->viewport(), Qt::LeftButton, {},
                      QPoint(20, Examples()->viewport()->height() - 3));
    EXPECT_EQ(messages.beeps, 2);
    // The first label stays (the dialog closed with it) and the second one
    // begins a line of its own.
    EXPECT_EQ(host.GroupEditor(4)->toPlainText(), QStringLiteral("(4-12)\n(4-12)"));
}

TEST_F(ExampleSelection, ChoiceWithoutExamplesOrCriteria) {
    form->OpenExampleSelection(QStringLiteral("0412"));
    ClickChoice(2);
    // The third choice has just filled the list and the criteria box, so the first one, which has
    // neither, must clear both.
    ClickChoice(0);
    EXPECT_EQ(Examples()->toPlainText(), QString());
    EXPECT_FALSE(Control<QPlainTextEdit>("Memo1")->isVisible());

    // An item without lines in the table lists nothing; a group outside 1 to 7
    // inserts no label.
    form->OpenExampleSelection(QStringLiteral("0302"));
    EXPECT_EQ(Control<QListWidget>("ListBox1")->count(), 0);
    form->OpenExampleSelection(QStringLiteral("0801"));
    for (int g = 1; g <= 7; ++g)
        EXPECT_FALSE(host.GroupEditor(g)->toPlainText().contains(QStringLiteral("(8-1)")));
}

TEST_F(ExampleSelection, ReferenceModePastesTheSelectionExactly) {
    QCheckBox* reference = Control<QCheckBox>("CheckBox2");
    QToolButton* paste = Control<QToolButton>("SpeedButton1");
    QLabel* help = Control<QLabel>("Label3");
    EXPECT_EQ(help->text(), QStringLiteral("例文をクリック→本文に挿入し閉じる。"));
    reference->click();
    EXPECT_EQ(help->text(), QStringLiteral("常時表示。手動で閉じる。選択＆貼り付け可。"));

    form->OpenExampleSelection(QStringLiteral("0412"));
    ClickChoice(2);
    // In reference mode a plain click neither inserts nor closes, and with nothing selected there
    // is nothing to paste.
    ClickExampleLine(0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(paste->isEnabled());

    QTextEdit* list = Examples();
    const int start = list->document()->findBlockByNumber(4).position();
    QTextCursor c(list->document());
    c.setPosition(start + 3);
    c.setPosition(start + 7, QTextCursor::KeepAnchor);
    list->setTextCursor(c);
    // The selection was set in code without a mouse event, so the dialog is told of it by a direct
    // call.
    form->TakeClickedExample();
    ASSERT_TRUE(paste->isEnabled());
    QTest::mouseClick(paste, Qt::LeftButton);
    // Characters 3 to 6 of the user example, いた場所, go in behind the label. Unlike a clicked
    // example they bring no newline.
    EXPECT_EQ(host.GroupEditor(4)->toPlainText(),
              QStringLiteral("(4-12)") + kUserExample.mid(3, 4));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(list->textCursor().hasSelection());
    // Pasting drops the selection and leaves the caret at its end, which is also why the button is
    // disabled again.
    EXPECT_EQ(list->textCursor().position(), start + 7);

    // A selection of a single character is not pasted: the editor must keep the text it had.
    c.setPosition(start);
    c.setPosition(start + 1, QTextCursor::KeepAnchor);
    list->setTextCursor(c);
    form->TakeClickedExample();
    form->PasteSelectedExample();
    EXPECT_EQ(host.GroupEditor(4)->toPlainText(),
              QStringLiteral("(4-12)") + kUserExample.mid(3, 4));

    reference->click();
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(help->text(), QStringLiteral("例文をクリック→本文に挿入し閉じる。"));
}

TEST_F(ExampleSelection, AnotherItemReplacesTheChoicesAndMovesTheDialog) {
    host.places[4] = QPoint(30, 400);
    host.places[1] = QPoint(40, 120);
    form->OpenExampleSelection(QStringLiteral("0412"));
    ClickChoice(2);
    EXPECT_EQ(form->pos(), QPoint(30, 400));
    // Opened again without closing first. The choices, examples and position of 4-12 must all give
    // way, and the example list stays empty until a choice of 1-1 is clicked.
    form->OpenExampleSelection(QStringLiteral("0101"));
    EXPECT_EQ(form->pos(), QPoint(40, 120));
    EXPECT_EQ(Control<QListWidget>("ListBox1")->count(), 2);
    EXPECT_EQ(Control<QListWidget>("ListBox1")->item(1)->text(), QStringLiteral("左上肢"));
    EXPECT_EQ(Examples()->toPlainText(), QString());
    EXPECT_EQ(form->CurrentItem(), QStringLiteral("1-1"));
    EXPECT_EQ(host.GroupEditor(1)->toPlainText(), QStringLiteral("(1-1)"));
}

TEST_F(ExampleSelection, NoChoiceIsCutInTheList) {
    QListWidget* list = Control<QListWidget>("ListBox1");
    for (const char* code : {"0101", "0412", "0701"}) {
        form->OpenExampleSelection(QString::fromLatin1(code));
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // The item's rectangle must be at least as wide as its text in the list's font.
            EXPECT_GE(list->visualItemRect(item).width(),
                      list->fontMetrics().horizontalAdvance(item->text()))
                << code << " " << row;
        }
    }
}

TEST(ExampleDialogTop, StaysOnTheWorkAreaWithItsCaption) {
    // A 1024 x 768 screen with a 30-pixel panel at the top, one with a panel
    // at the bottom, and a second screen below the first.
    const QRect panelAtTop(0, 30, 1024, 738);
    const QRect panelAtBottom(0, 0, 1024, 740);
    const QRect lowerScreen(0, 768, 1280, 1024);
    // The wanted top is held between the top of the area and 40 pixels above its lower end: 30 +
    // 738 - 40 = 728, 740 - 40 = 700 and 768 + 1024 - 40 = 1752. In the last case that limit, 30 +
    // 20 - 40 = 10, lies above the area, and the area's top wins.
    const struct {
        QRect area;
        int wanted;
        int top;
    } cases[] = {
        {panelAtTop, -250, 30},
        {panelAtTop, 0, 30},
        {panelAtTop, 29, 30},
        {panelAtTop, 30, 30},
        {panelAtTop, 200, 200},
        {panelAtTop, 728, 728},
        {panelAtTop, 729, 728},
        {panelAtTop, 2000, 728},
        {panelAtBottom, -1, 0},
        {panelAtBottom, 700, 700},
        {panelAtBottom, 701, 700},
        {lowerScreen, 100, 768},
        {lowerScreen, 1000, 1000},
        {lowerScreen, 1752, 1752},
        {lowerScreen, 1753, 1752},
        {QRect(0, 30, 800, 20), 500, 30}, // an area lower than the caption
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExampleDialogTop(c.wanted, c.area), c.top)
            << c.wanted << " on " << c.area.y() << "+" << c.area.height();
    }
}

TEST_F(ExampleSelection, TopStaysOnTheWorkArea) {
    // The offscreen screen's work area begins at its top: the dialog goes
    // where the main window asks, within it.
    const QRect area = form->screen()->availableGeometry();
    // Keeps the middle case, 200 below the top, clear of the lower limit.
    ASSERT_GT(area.height(), 300);
    // QRect::bottom() is top + height - 1, hence the + 1: an area 800 high from 0 gives 799 + 1 -
    // 40 = 760.
    const struct {
        int y;
        int top;
    } cases[] = {{area.top() - 250, area.top()},
                 {area.top() + 200, area.top() + 200},
                 {area.bottom() + 500, area.bottom() + 1 - 40}};
    for (const auto& c : cases) {
        host.places[2] = QPoint(10, c.y);
        form->OpenExampleSelection(QStringLiteral("0205"));
        EXPECT_EQ(form->y(), c.top) << c.y;
    }
}

TEST_F(ExampleSelection, SettingsAreKeptInControlIni) {
    // Defaults: the design size as far as the work area allows, criteria box
    // on, reference mode off.
    const QRect area = form->screen()->availableGeometry();
    // The design size of 858 x 342 includes the window frame, while size() does not; 16 and 37 are
    // taken off, giving 842 x 305 on a large enough screen.
    EXPECT_EQ(form->size(),
              QSize(std::min(858, area.width()) - 16, std::min(342, area.height()) - 37));
    EXPECT_TRUE(Control<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("CheckBox2")->isChecked());

    host.places[3] = QPoint(50, 70);
    form->OpenExampleSelection(QStringLiteral("0301"));
    form->resize(700, 400);
    Control<QCheckBox>("CheckBox1")->click();
    Control<QCheckBox>("CheckBox2")->click();
    form->CloseSelection();
    EXPECT_FALSE(form->isVisible());

    const platform::IniFile ini(data.program.ControlIniPath());
    // The default of -1 differs from each expected value, so a key that was not written fails the
    // test.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ReibunForm"), QStringLiteral("Top"), -1), 70);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ReibunForm"), QStringLiteral("Left"), -1), 50);
    // Stored with the frame: 700 + 16 = 716, and 400 + 37 = 437 for the height.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ReibunForm"), QStringLiteral("Width"), -1), 716);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ReibunForm"), QStringLiteral("Height"), -1), 437);
    EXPECT_EQ(ini.ReadString(QStringLiteral("HelpText"), QStringLiteral("SW"), {}),
              QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Reference"), QStringLiteral("SW"), {}),
              QStringLiteral("1"));

    // A second dialog on the same program, shown without opening an item, so its size, position
    // and modes come from the saved settings and not from the host's places.
    ExampleSelectionDialog again(data.program, host, &host);
    again.show();
    EXPECT_EQ(again.size(), QSize(700, 400));
    EXPECT_EQ(again.pos(), QPoint(50, 70));
    EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->isChecked());
    EXPECT_EQ(again.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("常時表示。手動で閉じる。選択＆貼り付け可。"));

    // The examples follow the dialog's edges.
    EXPECT_EQ(again.findChild<QTextEdit*>(QStringLiteral("RichEdit1"))->geometry(),
              QRect(8, 144, 700 - 13, 400 - 149));
}
