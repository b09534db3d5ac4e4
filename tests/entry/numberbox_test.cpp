// The two number fields: completion, the lists, Enter and refused numbers.

#include "mainwindowfixture.h"

namespace {

// Leave and Enter send focus events straight to the box, so the real focus plays no part here.
// Messages pile up in sink.texts, which is why later ones are read with last().
TEST_F(MainWindow, NumberFieldsCompleteOnExitAndListNewestFirst) {
    Combo(1)->setEditText("99999");
    Leave(Combo(1));
    EXPECT_EQ(Combo(1)->currentText(), "999995");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("保険者番号は「市区町村コード」"));
    Combo(1)->setEditText("999999");
    Leave(Combo(1));
    EXPECT_TRUE(sink.texts.last().startsWith("チェックデジットが一致しません。"));
    EXPECT_EQ(Combo(1)->currentText(), "999999");

    Combo(2)->setEditText("12-3");
    Leave(Combo(2));
    EXPECT_EQ(Combo(2)->currentText(), "1200000003");

    // Two insurers are on file now, so box 1 offers two numbers, while box 2 offers just the one
    // record of the insurer standing in box 1.
    WriteBytes(folder.path() + "NinteiData/999995_0000000001.txt", "x\r\n");
    WriteBytes(folder.path() + "NinteiData/111112_0000000002.txt", "x\r\n");
    Combo(1)->setEditText("999995");
    Enter(Combo(1));
    EXPECT_EQ(Combo(1)->count(), 2);
    EXPECT_EQ(Combo(1)->currentText(), "999995"); // what is typed stays
    Enter(Combo(2));
    ASSERT_EQ(Combo(2)->count(), 1);
    EXPECT_EQ(Combo(2)->itemText(0), "0000000001");
    EXPECT_EQ(Combo(2)->currentText(), "1200000003");
}

TEST_F(MainWindow, EnterMovesOnAndARefusedNumberGetsTheFocusBack) {
    form->activateWindow();
    Combo(1)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Combo(1));

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Combo(1), &enter);
    EXPECT_EQ(QApplication::focusWidget(), Combo(2));
    EXPECT_TRUE(sink.texts.isEmpty());

    Combo(1)->setFocus();
    Combo(1)->setEditText("1234");
    // This time a real change of focus sets off the exit rules. Events are run before the check,
    // so a focus handed back through the event loop counts too.
    Combo(2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.texts, QStringList({"保険者番号が正しくありません。桁数は５または６桁です。"}));
    EXPECT_EQ(QApplication::focusWidget(), Combo(1));
}

// The refusal must also hold at the workflow button: with a valid insurer number in place, Button3
// still does not start editing.
TEST_F(MainWindow, UnsafeInsuredNumberIsRefusedInTheField) {
    Combo(2)->setEditText("../../x");
    Leave(Combo(2));
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].startsWith("被保険者番号に"));
    Combo(1)->setEditText(kInsurer);
    Click("Button3");
    EXPECT_FALSE(Editing());
}

// Both typed texts begin a number in the list: 000001 begins 0000012345, and 1310 begins 131011. A
// combo box with inline completion would fill in the rest, and Tab would leave another person's
// number standing. Instead 000001 is padded to 0000000001 and 1310 is refused.
TEST_F(SurveyorWindow, NumberFieldsNeverCompleteToAnotherPersonsNumber) {
    WriteBytes(folder.path() + "NinteiData/131011_0000012345.txt", "x\r\n");
    const struct {
        int field;
        const char* typed;
        const char* after;
        const char* message;
    } cases[] = {
        {2, "000001", "0000000001", nullptr},
        {1, "1310", "1310", "保険者番号が正しくありません。桁数は５または６桁です。"},
    };
    for (const auto& c : cases) {
        sink.texts.clear();
        Combo(1)->setEditText("131011");
        QComboBox* combo = Combo(c.field);
        combo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_GE(combo->count(), 1) << c.typed; // the list offers the file's number
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, QString::fromUtf8(c.typed));
        QTest::keyClick(combo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.after)) << c.typed;
        if (c.message)
            EXPECT_EQ(sink.texts, QStringList{QString::fromUtf8(c.message)}) << c.typed;
        else
            EXPECT_TRUE(sink.texts.isEmpty()) << c.typed;
    }
}

TEST_F(SurveyorWindow, TheNumberListsDropDownFromTheFirstClick) {
    // Right after the login, with a record of the insurer's on file.
    WriteBytes(folder.path() + "NinteiData/131011_0000012345.txt", "x\r\n");
    // The fixture's window has been shown already, so a new one is built to get its insurer number
    // before its first FormShow.
    form = std::make_unique<entry::MainWindow>(program);
    form->FormCreate();
    form->SetInsurerNumber(QStringLiteral("131011"));
    form->show();
    form->FormShow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (int n : {1, 2}) {
        QComboBox* combo = Combo(n);
        // The point lies at the right edge, on the arrow and not in the text. The same click
        // brings the focus that fills the list, and the popup has to be open afterwards.
        QTest::mouseClick(combo, Qt::LeftButton, {},
                          QPoint(combo->width() - 8, combo->height() / 2));
        EXPECT_TRUE(combo->view()->isVisible()) << n;
        ASSERT_EQ(combo->count(), 1) << n;
        EXPECT_EQ(combo->itemText(0), n == 1 ? "131011" : "0000012345");
        combo->hidePopup();
    }
}

} // namespace
