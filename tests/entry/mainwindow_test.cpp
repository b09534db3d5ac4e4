// The main window's wiring: closing, the memo field, the scroll box and the
// wheel, the captions, the caret at start, the calendar and the status line.

#include "mainwindowfixture.h"

namespace {

TEST_F(MainWindow, ClosingWhileEditingIsRefused) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    // QWidget::close() returns false when the window ignores the close event, so the refusal shows
    // in the result as well as in the message.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(sink.texts.last(),
              "「内容を保存して編集終了」または「保存せずに編集終了」が実行されていません。\r\n"
              "プログラムは終了できません。");
    EXPECT_TRUE(form->isVisible());
    Click("Button4");
    bool closing = false;
    QObject::connect(form.get(), &entry::MainWindow::closing, [&closing] { closing = true; });
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(closing);
}

TEST_F(MainWindow, MemoLongerThanWhatReadsBackIsRefusedAtInput) {
    QLineEdit* memo = Find<QLineEdit>("Edit1");
    // The character takes two bytes in CP932, so 247 of them fill the limit exactly and must pass
    // without a message.
    memo->setText(QString(247, QChar(0x3042))); // 494 bytes in CP932
    EXPECT_TRUE(sink.texts.isEmpty());
    // One single-byte letter makes 495 bytes, the smallest step over the limit. The field must go
    // back to its former text, not to a shortened new one.
    memo->setText(memo->text() + "a");
    EXPECT_EQ(memo->text(), QString(247, QChar(0x3042)));
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_EQ(sink.texts[0], "メモ欄に入力できるのは全角247文字（半角494文字）までです。");
}

TEST_F(MainWindow, WheelAnywhereScrollsTheScrollBoxAndResizeFitsIt) {
    auto* box = Find<QScrollArea>("ScrollBox1");
    form->resize(884, 700);
    EXPECT_EQ(box->height(), 700 - 101 - 5);
    form->resize(884, 500);
    EXPECT_EQ(box->height(), 500 - 101 - 5);
    // Enough room to scroll is needed first, or the step checked below could be cut short by the
    // end of the range.
    ASSERT_GT(box->verticalScrollBar()->maximum(), 100);

    // One step down over an editor: two lines of the scroll box.
    QWidget* over = Editor(1)->viewport();
    // An angle delta of 120 is one notch of a common wheel, and a negative one scrolls down. Two
    // lines giving 42 means 21 pixels a line.
    QWheelEvent down(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &down);
    EXPECT_EQ(box->verticalScrollBar()->value(), 42);
    QWheelEvent up(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // This event goes to a button instead of an editor, and one notch up must undo the 42 exactly.
    QApplication::sendEvent(Find<QPushButton>("Button3"), &up);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

TEST_F(MainWindow, CaptionsFitTheirControls) {
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        // Measured in the button's own font, with 4 pixels to spare: a button 80 wide may hold a
        // caption of up to 76.
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_LE(needed + 4, button->width()) << button->objectName().toStdString();
    }
    const QLabel* heading = Find<QLabel>("Label5");
    // QRect::right() is the last column inside the label (x + width - 1), so a label at 10 that is
    // 50 wide ends at 59 and may touch a control at 60 but not overlap it.
    EXPECT_LT(heading->geometry().right(), Find<QPushButton>("Button6")->x());
    EXPECT_LT(Find<QLabel>("Label2")->geometry().right(), Combo(1)->x());
    EXPECT_LT(Find<QLabel>("Label3")->geometry().right(), Combo(2)->x());
    EXPECT_LT(Find<QLabel>("Label13")->geometry().right(), Find<QLineEdit>("Edit1")->x());
    EXPECT_LT(Find<QLabel>("Label1")->geometry().right(), Find<QDateEdit>("DateTimePicker1")->x());
    for (int g = 1; g <= 7; ++g) {
        // The headings of groups 1 to 7 are Label6 to Label12.
        const QLabel* label = Find<QLabel>(QStringLiteral("Label%1").arg(5 + g));
        EXPECT_LE(label->geometry().right(), Panel(g)->width()) << g;
        EXPECT_LE(label->geometry().bottom(), 27) << g;
    }
}

TEST_F(SurveyorWindow, TheCaretStartsInTheFirstEditorNotInTheMemo) {
    // The stored memo is not empty, so a key that landed in the memo field after reading would
    // visibly change it.
    WriteBytes(DataFile(), ToAnsi("999995_0000000123-0000  0020240401" +
                                  MemoField("大切なメモ", MemoKey()) + "\r\n")
                               .bytes);
    for (const char* button : {"Button1", "Button3"}) {
        const bool read = QString::fromLatin1(button) == "Button1";
        // Button1 needs the number whose file was just written; Button3 gets another one, for
        // which this test has stored nothing.
        SetNumbers(kInsurer, read ? kInsured : "0000000999");
        Combo(2)->setFocus();
        Click(button);
        ASSERT_TRUE(Editing()) << button;
        EXPECT_EQ(QApplication::focusWidget(), Editor(1)) << button;
        const QString memo = Find<QLineEdit>("Edit1")->text();
        // Typed into whatever has the focus, not into Editor(1) by name, so a wrong focus cannot
        // go unnoticed.
        QTest::keyClicks(QApplication::focusWidget(), "x");
        EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), memo) << button;
        EXPECT_EQ(Editor(1)->toPlainText(), "x") << button;
        sink.answers = {true};
        Click("Button4");
    }
}

TEST_F(SurveyorWindow, TheScrollBoxFollowsTheCaret) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    // A low window leaves the scroll box too little height for all groups, so the last editor
    // comes into view only by scrolling.
    form->resize(884, 500);
    QTextEdit* editor = Editor(7);
    editor->setFocus();
    for (int k = 0; k < 12; ++k) {
        QTest::keyClicks(editor, "(7-1)J1");
        PressReturn(editor);
    }
    QScrollArea* box = Find<QScrollArea>("ScrollBox1");
    // The caret's lower edge is translated into the scroll box's viewport; from 0 to the
    // viewport's height it is on view.
    const QPoint caret =
        editor->viewport()->mapTo(box->viewport(), editor->cursorRect().bottomLeft());
    EXPECT_GE(caret.y(), 0);
    EXPECT_LE(caret.y(), box->viewport()->height());

    sink.answers = {true};
    Click("Button4");
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

TEST_F(SurveyorWindow, TheSurveyDateCalendarIsJapaneseWithSundayFirst) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    auto* field = Find<QDateEdit>("DateTimePicker1");
    field->setDate(QDate(2026, 12, 15));
    // A click on the field's arrow drops the calendar down.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 8, field->height() / 2));
    QCalendarWidget* calendar = field->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    // Qt gives the calendar's inner widgets these object names; they are not part of its public
    // interface, so each lookup is checked before use.
    const auto* days = calendar->findChild<QAbstractItemView*>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    QStringList heading;
    // Row 0 of the calendar's model holds the weekday names. The comparison with seven names also
    // rules out a column of week numbers.
    for (int column = 0; column < days->model()->columnCount(); ++column)
        heading << days->model()->index(0, column).data().toString();
    EXPECT_EQ(heading, QStringList({"日", "月", "火", "水", "木", "金", "土"}));
    // "2026年 12月": the year before the month.
    const auto* year = calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
    const auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_TRUE(year && month);
    EXPECT_EQ(year->text(), "2026年");
    EXPECT_EQ(month->text(), "12月");
    // Compared in screen coordinates, which holds whatever the parents of the two buttons are.
    EXPECT_LT(year->mapToGlobal(QPoint()).x(), month->mapToGlobal(QPoint()).x());
    // The next month keeps the year's unit.
    calendar->showNextMonth();
    // Two steps from December 2026 lead to February 2027, so the year's caption has to be written
    // anew and not merely left alone.
    calendar->showNextMonth();
    EXPECT_EQ(year->text(), "2027年");
    EXPECT_EQ(month->text(), "2月");
    calendar->window()->close();
}

TEST_F(SurveyorWindow, SavingSaysSoInTheStatusLineForAFewSeconds) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    TypeKeys(Editor(1), QStringLiteral("(1-1)麻痺がある。"));
    Click("Button2");
    ASSERT_FALSE(Editing());
    auto* status = Find<QLabel>("StatusLine");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "保存しました：0000000123");
    EXPECT_TRUE(form->rect().contains(status->geometry()));
    // qWait keeps the event loop running, so the timed hiding can take place; a plain sleep would
    // block it.
    QTest::qWait(4500);
    EXPECT_FALSE(status->isVisible());
    // Printing saves too.
    Click("Button1");
    // SaveRecord is called directly, without Button2, so the message must come from the saving
    // itself.
    ASSERT_TRUE(form->SaveRecord());
    EXPECT_TRUE(status->isVisible());
}

} // namespace
