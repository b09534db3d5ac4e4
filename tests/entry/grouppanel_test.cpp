// The group panels: their editors, labels, line pitch and wrapping, the item
// buttons and their examples, and the layout of a long record.

#include "mainwindowfixture.h"

namespace {

TEST_F(MainWindow, LeavingAnEditorNormalisesAndMarksLabelsOnce) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    Type(Editor(4), "（４－１２）物忘れ\n\n(1-1 麻痺");
    Leave(Editor(4));
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物忘れ\nERROR(4-?)(1-1 麻痺");
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_EQ(
        sink.texts[0],
        "「４ 精神・行動障害に…」欄の文章にエラーがあります。\r\n"
        "次の行の項目番号が不完全です。(○-○)のように修正してください。\r\n　2行目「(1-1 麻痺」");
    EXPECT_EQ(sink.beeps, 1);
    Leave(Editor(4));
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物忘れ\nERROR(4-?)(1-1 麻痺");
    EXPECT_EQ(sink.texts.size(), 2); // reported again, marked once
}

TEST_F(MainWindow, EditorsGrowWithTheirLinesAndPanelsFollow) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor = Editor(2);
    EXPECT_EQ(editor->height(), 28);
    const int panel3Top = Panel(3)->y();
    // Typing a note until it wraps onto a third displayed line.
    Type(editor, "(2-1)");
    for (int k = 0; k < 1000 && entry::MainWindow::DisplayedLineCount(editor) < 3; ++k)
        Type(editor, QString(QChar(0x3042)));
    ASSERT_EQ(entry::MainWindow::DisplayedLineCount(editor), 3);
    EXPECT_EQ(editor->document()->blockCount(), 1);
    EXPECT_EQ(editor->height(), 91);
    EXPECT_EQ(Panel(2)->height(), 100 + 91);
    EXPECT_EQ(Panel(3)->y(), Panel(2)->y() + Panel(2)->height() + 10);
    EXPECT_GT(Panel(3)->y(), panel3Top);
    EXPECT_EQ(Panel(7)->y(), Panel(6)->y() + Panel(6)->height() + 10);
    // A trailing empty line does not count; deleting lines shrinks again.
    Type(editor, "\n");
    EXPECT_EQ(editor->height(), 91);
    editor->clear();
    EXPECT_EQ(editor->height(), 28);
    EXPECT_EQ(Panel(2)->height(), 128);
}

// Where each displayed line of the editor starts and ends, and the same for
// its text laid out again in the editor's own (shaped) font at its width.
struct Wrapping {
    QStringList editor, shaped;
};
Wrapping WrapOf(QTextEdit* editor) {
    const auto lines = [](QTextDocument* document) {
        document->documentLayout()->documentSize();
        QStringList out;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QTextLine line = b.layout()->lineAt(i);
                out << QStringLiteral("%1:%2+%3")
                           .arg(b.blockNumber())
                           .arg(line.textStart())
                           .arg(line.textLength());
            }
        }
        return out;
    };
    std::unique_ptr<QTextDocument> shaped(editor->document()->clone());
    shaped->setDefaultFont(editor->font());
    shaped->setTextWidth(editor->document()->textWidth());
    return {lines(editor->document()), lines(shaped.get())};
}

TEST_F(MainWindow, ARecordReadWrapsAsTypedTextDoes) {
    // Long notes of every kind of character a record holds, each in its own
    // group: user-defined characters (drawn as boxes) among them.
    const QByteArray prefix = "999995_0000000123-";
    const QByteArray userDefined = QByteArray("\xF0\x40").repeated(150);
    QByteArray record = prefix + "0000  0020240401<@_*>000000\r\n";
    record +=
        prefix + "0101  00" +
        ToAnsi(QString("右上肢に麻痺があり、日常生活では左手を主に使用している。").repeated(4))
            .bytes +
        "\r\n";
    record += prefix + "0201  00" +
              ToAnsi(QString("Walking AV To. ｱｲｳｴｵ ﾊﾟﾋﾟ \t①Ⅱ㈱髙﨑 ").repeated(8)).bytes + "\r\n";
    record += prefix + "0301  00" + userDefined + "\r\n";
    record += prefix + "0401  00" + ToAnsi(QString("見守りが必要である。").repeated(6)).bytes +
              userDefined + "\r\n";
    WriteBytes(DataFile(), record);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    for (int g = 1; g <= 4; ++g) {
        const Wrapping wrap = WrapOf(Editor(g));
        EXPECT_GT(wrap.editor.size(), 1) << g;
        EXPECT_EQ(wrap.editor, wrap.shaped) << g;
        EXPECT_EQ(Editor(g)->height(),
                  EditorHeight(wrap.shaped.size(), kLinePitchMm, program.screenPxPerMm))
            << g;
    }
    // A user-defined character typed into an editor read without them.
    QTextEdit* editor = Editor(1);
    Type(editor, "\n(1-2)" + QString(QChar(0xE000)).repeated(150));
    const Wrapping typed = WrapOf(editor);
    EXPECT_EQ(typed.editor, typed.shaped);
    EXPECT_EQ(editor->height(),
              EditorHeight(typed.shaped.size(), kLinePitchMm, program.screenPxPerMm));
    EXPECT_FALSE(editor->verticalScrollBar()->isVisible());
}

TEST_F(SurveyorWindow, ItemButtonsAndExamplesPutEveryNoteOnItsOwnLine) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor4 = Editor(4);
    ClickItem(4, 1);
    ClickFirstExample();
    EXPECT_EQ(editor4->toPlainText(), "(4-1)物を盗られたと言う。\n");
    // The caret stands on the next line; another button of the same group.
    ClickItem(4, 12);
    EXPECT_EQ(editor4->toPlainText(), "(4-1)物を盗られたと言う。\n(4-12)");
    EXPECT_EQ(QApplication::focusWidget(), editor4);
    ClickFirstExample();
    EXPECT_EQ(editor4->toPlainText(),
              "(4-1)物を盗られたと言う。\n(4-12)物を置いた場所を忘れる。\n");
    EXPECT_EQ(editor4->textCursor().blockNumber(), 2);

    // Other groups: the check of group 4 runs as the focus leaves it, and
    // the empty line the caret stood on stays for the next note.
    ClickItem(2, 1);
    ClickFirstExample();
    EXPECT_EQ(editor4->toPlainText(),
              "(4-1)物を盗られたと言う。\n(4-12)物を置いた場所を忘れる。\n");
    ClickItem(7, 2);
    ClickFirstExample();
    ClickItem(4, 1);
    EXPECT_EQ(editor4->toPlainText(),
              "(4-1)物を盗られたと言う。\n(4-12)物を置いた場所を忘れる。\n(4-1)");
    TypeKeys(editor4, "同じことを何度も言う。");
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join("|").toStdString();

    Click("Button2");
    ASSERT_FALSE(Editing());
    const QByteArray expected =
        ToAnsi("999995_0000000123-0000  00" + QDate::currentDate().toString("yyyyMMdd") +
               MemoField(QString(), MemoKey()) +
               "\r\n"
               "999995_0000000123-0201  00見守りで移乗している。\r\n"
               "999995_0000000123-0401  00物を盗られたと言う。\r\n"
               "999995_0000000123-0412  00物を置いた場所を忘れる。\r\n"
               "999995_0000000123-0401  00同じことを何度も言う。\r\n"
               "999995_0000000123-0702  00日常生活は自立している。\r\n")
            .bytes;
    EXPECT_EQ(ReadBytes(DataFile()), expected);

    // After reading the record: Return at the end of a group and a button.
    Click("Button1");
    ASSERT_TRUE(Editing());
    QTextEdit* editor2 = Editor(2);
    editor2->setFocus();
    editor2->moveCursor(QTextCursor::End);
    PressReturn(editor2);
    ClickItem(2, 1);
    EXPECT_EQ(editor2->toPlainText(), "(2-1)見守りで移乗している。\n(2-1)");
}

TEST_F(SurveyorWindow, ItemButtonBesideAMarkedLineOpensTheSelection) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor4 = Editor(4);
    TypeKeys(editor4, "被害的な発言がある。");
    Find<QLineEdit>("Edit1")->setFocus(); // leaving marks the line
    ASSERT_EQ(sink.texts.size(), 1);
    ASSERT_TRUE(editor4->toPlainText().startsWith("ERROR(4-?)"));
    editor4->setFocus();
    editor4->moveCursor(QTextCursor::End);
    PressReturn(editor4);
    ClickItem(4, 12);
    EXPECT_EQ(sink.texts.size(), 1); // no repeated error
    EXPECT_TRUE(examples->selectionDialog()->isVisible());
    EXPECT_EQ(editor4->toPlainText(), "ERROR(4-?)被害的な発言がある。\n(4-12)");
}

TEST_F(SurveyorWindow, PastedLinesKeepTheEditorsLinePitch) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QStringList lines;
    for (int k = 1; k <= 13; ++k)
        lines << QStringLiteral("(6-%1)処置あり").arg(k);
    QApplication::clipboard()->setText(lines.join("\r\n"));
    QTextEdit* editor = Editor(6);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(editor->toPlainText(), lines.join("\n"));
    // 300 twips a line: 20 pixels at 96 per inch, every line alike.
    QAbstractTextDocumentLayout* layout = editor->document()->documentLayout();
    for (QTextBlock b = editor->document()->begin(); b.next().isValid(); b = b.next())
        EXPECT_EQ(layout->blockBoundingRect(b.next()).top() - layout->blockBoundingRect(b).top(),
                  20)
            << b.text().toStdString();
    EXPECT_EQ(editor->height(), 21 * 14 + 7);
}

TEST_F(SurveyorWindow, LabelsTypedWithJisDashesAreAccepted) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    TypeKeys(Editor(4), QStringLiteral("(4\u221212)物忘れ"));
    PressReturn(Editor(4));
    TypeKeys(Editor(4), QStringLiteral("(4\u20101)被害的"));
    Find<QLineEdit>("Edit1")->setFocus();
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join("|").toStdString();
    EXPECT_EQ(Editor(4)->toPlainText(), "(4-12)物忘れ\n(4-1)被害的");
}

// Notes whether a mouse button was down when a message came up: a message
// box opened then takes the click from the button it was meant for.
class ClickWatchingSink : public platform::RecordingMessageSink {
  public:
    void Show(const QString& text, platform::MessageKind kind) override {
        RecordingMessageSink::Show(text, kind);
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            ++shownDuringClick;
    }
    int shownDuringClick = 0;
};

TEST_F(SurveyorWindow, TheLabelCheckNamesEveryBadLineInOneMessageAfterTheClick) {
    ClickWatchingSink watching;
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    // Example lines pasted without their labels, with lines of blanks.
    QApplication::clipboard()->setText(QStringLiteral("(1-1)麻痺がある。\r\n"
                                                      "ベッド柵につかまり寝返りをする。\r\n"
                                                      "　　\r\n"
                                                      "　\r\n"
                                                      "  　杖を使えば歩ける。\r\n"
                                                      "　　　"));
    QTextEdit* editor = Editor(1);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    // A click into the memo field: one message once the click is done.
    QLineEdit* memo = Find<QLineEdit>("Edit1");
    QTest::mouseClick(memo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(watching.shownDuringClick, 0);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    ASSERT_EQ(watching.texts.size(), 1) << watching.texts.join("|").toStdString();
    EXPECT_EQ(watching.texts[0], "「１ 身体機能・起居動作…」欄の文章にエラーがあります。\r\n"
                                 "次の行の項目番号が不完全です。(○-○)のように修正してください。\r\n"
                                 "　2行目「ベッド柵につかまり寝返りをする…」\r\n"
                                 "　3行目「杖を使えば歩ける。」");
    EXPECT_EQ(editor->toPlainText(), "(1-1)麻痺がある。\n"
                                     "ERROR(1-?)ベッド柵につかまり寝返りをする。\n"
                                     "ERROR(1-?)  　杖を使えば歩ける。");

    // A click on "保存せずに編集終了" from the editor is not lost to the
    // check: its own question comes, and nothing else.
    editor->setFocus();
    watching.texts.clear();
    watching.answers = {true};
    QPushButton* button4 = Find<QPushButton>("Button4");
    QTest::mouseClick(button4, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(watching.texts,
              QStringList{QStringLiteral("入力した内容を保存せずに編集を終了しますか？")});
    EXPECT_EQ(watching.shownDuringClick, 0);
    EXPECT_FALSE(Editing());
}

TEST_F(SurveyorWindow, EveryParagraphKeepsTheEditorsLinePitch) {
    SetNumbers(kInsurer, kInsured);
    Click("Button3");
    QTextEdit* editor = Editor(1);
    TypeKeys(editor, QStringLiteral("(1-1)右上肢に麻痺がある。"));
    PressReturn(editor);
    PressReturn(editor); // a blank line between two notes
    TypeKeys(editor, QStringLiteral("(1-2)拘縮"));
    ClickItem(1, 3); // a new line of its own
    ClickFirstExample();
    TypeKeys(editor, QStringLiteral("(1-4)起き上がり"));
    ASSERT_EQ(editor->toPlainText(), "(1-1)右上肢に麻痺がある。\n\n(1-2)拘縮\n"
                                     "(1-3)ベッド柵につかまり寝返りをする。\n(1-4)起き上がり");
    const auto pitches = [editor] {
        QList<qreal> out;
        QAbstractTextDocumentLayout* layout = editor->document()->documentLayout();
        for (QTextBlock b = editor->document()->begin(); b.next().isValid(); b = b.next())
            out << layout->blockBoundingRect(b.next()).top() - layout->blockBoundingRect(b).top();
        return out;
    };
    EXPECT_EQ(pitches(), QList<qreal>({20, 20, 20, 20}));
    EXPECT_EQ(editor->height(), 21 * 6 + 7);
    // The check as the editor is left puts the lines back in the same pitch.
    Find<QLineEdit>("Edit1")->setFocus();
    ASSERT_EQ(editor->document()->blockCount(), 4);
    EXPECT_EQ(pitches(), QList<qreal>({20, 20, 20}));
}

// A record of 12 notes in each group, `text(g)` each: items 1 and 2 in turn,
// so that no two lines join.
QString LongRecord(const std::function<QString(int)>& text) {
    QString record = "999995_0000000123-0000  0020240401<@_*>000000\r\n";
    for (int g = 1; g <= 7; ++g) {
        for (int n = 1; n <= 12; ++n) {
            record += QStringLiteral("999995_0000000123-%1%2  00")
                          .arg(g, 2, 10, QLatin1Char('0'))
                          .arg(2 - n % 2, 2, 10, QLatin1Char('0')) +
                      text(g) + "\r\n";
        }
    }
    return record;
}

// A long record lays out its first group at once; each other group is laid
// out and fitted when it comes into sight, and meanwhile stands as high as
// its text is estimated to be. An item button, a Tab or a click into a group
// not laid out yet finds it as a short record's would be.

TEST_F(SurveyorWindow, ALongRecordLaysOutAGroupWhenTheSurveyorComesToIt) {
    const QString text =
        QString("右上肢に麻痺があり、日常生活では左手を主に使用している。").repeated(50);
    WriteBytes(DataFile(), ToAnsi(LongRecord([&](int) { return text; })).bytes);
    const auto held = [this](int g) { return qobject_cast<GroupPanel*>(Panel(g))->settling(); };
    const auto settled = [&](int g) {
        return !held(g) &&
               Editor(g)->height() == EditorHeight(entry::MainWindow::DisplayedLineCount(Editor(g)),
                                                   kLinePitchMm, program.screenPxPerMm);
    };
    const auto stacked = [this] {
        for (int g = 2; g <= 7; ++g) {
            if (Panel(g)->y() != Panel(g - 1)->y() + Panel(g - 1)->height() + 10)
                return false;
        }
        return true;
    };
    const auto lastLine = [this](int g) {
        const QStringList lines = Editor(g)->toPlainText().split('\n');
        return lines.last();
    };
    auto* box = Find<QScrollArea>("ScrollBox1");
    const auto comeTo = [&](int g) {
        box->ensureWidgetVisible(Editor(g));
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    };
    // Dark pixels of the part of a group's editor that the scroll box shows.
    const auto inkInSight = [&](int g) {
        const QRect sight(Editor(g)->viewport()->mapFrom(box->viewport(), QPoint(0, 0)),
                          box->viewport()->size());
        const QImage seen = Editor(g)->viewport()->grab(sight).toImage();
        int dark = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                dark += qGray(seen.pixel(x, y)) < 128;
        return dark;
    };

    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    EXPECT_TRUE(settled(1));
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    // Out of sight, the other groups wait, as high as their text will be.
    std::array<int, 8> estimated{};
    for (int g = 2; g <= 7; ++g) {
        EXPECT_TRUE(held(g)) << g;
        estimated[g] = Editor(g)->height();
        EXPECT_GT(estimated[g], 200 * 20) << g;
    }
    EXPECT_TRUE(stacked());
    // A click into a group still to come puts the caret where it points.
    box->ensureWidgetVisible(Editor(5));
    QTest::mouseClick(Editor(5)->viewport(), Qt::LeftButton, {}, QPoint(60, 8));
    const int clicked = Editor(5)->textCursor().position();
    EXPECT_GT(clicked, 0);
    EXPECT_LT(clicked, 20);
    EXPECT_TRUE(settled(5));
    // Keys typed into a group still to come go behind its last note.
    ASSERT_TRUE(held(6));
    Editor(6)->setFocus();
    TypeKeys(Editor(6), "追記");
    EXPECT_TRUE(lastLine(6).endsWith("追記"));
    // So does the label of an item button of the last group.
    ASSERT_TRUE(held(7));
    ClickItem(7, 2);
    ASSERT_TRUE(examples->selectionDialog()->isVisible());
    EXPECT_EQ(lastLine(7), "(7-2)");
    EXPECT_TRUE(Editor(7)->toPlainText().startsWith("(7-1)右上肢"));
    examples->selectionDialog()->close();
    QTextCursor label(Editor(7)->document());
    label.movePosition(QTextCursor::End);
    label.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    label.removeSelectedText();
    label.deletePreviousChar();
    EXPECT_TRUE(held(3)) << "a group nobody came to";
    // Come to while a save holds the editors still: laid out once it is done.
    auto* panel4 = qobject_cast<GroupPanel*>(Panel(4));
    panel4->SetChangeSuppressed(true);
    comeTo(4);
    EXPECT_TRUE(held(4));
    panel4->SetChangeSuppressed(false);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(settled(4));
    // So is one that takes the focus meanwhile.
    auto* panel2 = qobject_cast<GroupPanel*>(Panel(2));
    panel2->SetChangeSuppressed(true);
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Editor(2), &tabIn);
    EXPECT_TRUE(held(2));
    panel2->SetChangeSuppressed(false);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(settled(2));

    // Scrolled through, every group is laid out where the estimate put it,
    // and shows its notes.
    for (int g = 1; g <= 7; ++g) {
        comeTo(g);
        EXPECT_TRUE(settled(g)) << g;
        EXPECT_GT(inkInSight(g), 1000) << g;
        // Its last note in sight.
        QTextDocument* notes = Editor(g)->document();
        const int end = static_cast<int>(
            notes->documentLayout()->blockBoundingRect(notes->lastBlock()).bottom());
        box->ensureVisible(0, Editor(g)->viewport()->mapTo(box->widget(), QPoint(0, end)).y(), 0,
                           20);
        QCoreApplication::processEvents();
        EXPECT_GT(inkInSight(g), 1000) << g << " at its end";
        if (g >= 2 && g <= 5) { // the groups whose text stayed as read
            EXPECT_EQ(Editor(g)->height(), estimated[g]) << g;
        }
    }
    EXPECT_TRUE(stacked());
    EXPECT_EQ(Editor(5)->textCursor().position(), clicked);
    EXPECT_EQ(Editor(3)->textCursor().position(), Editor(3)->document()->characterCount() - 1);
    // Saved, the record holds every note and the addition.
    sink.answers = {true};
    Click("Button2");
    const QString saved = FromAnsi(ReadBytes(DataFile()));
    EXPECT_EQ(saved.count(text), 7 * 12);
    EXPECT_TRUE(saved.contains("右上肢に麻痺があり、日常生活では左手を主に使用している。追記"));

    // Read again and ended unseen: the groups that waited take a new
    // record's typing as any other editor does.
    Click("Button1");
    ASSERT_TRUE(held(3));
    Click("Button4");
    ASSERT_FALSE(Editing());
    SetNumbers(kInsurer, "0000000456");
    Click("Button3");
    ASSERT_TRUE(Editing());
    EXPECT_FALSE(held(3));
    EXPECT_EQ(Editor(3)->height(), 28);
    Editor(3)->setFocus();
    TypeKeys(Editor(3), "(3-1)一行目");
    QTest::keyClick(Editor(3), Qt::Key_Return);
    TypeKeys(Editor(3), "二行目");
    EXPECT_EQ(Editor(3)->toPlainText(), "(3-1)一行目\n二行目");
    EXPECT_EQ(entry::MainWindow::DisplayedLineCount(Editor(3)), 2);
    EXPECT_TRUE(settled(3));
}

// A long record whose first group is short shows the second one at once:
// it is laid out as soon as the window has painted it; the groups below the
// view wait.

TEST_F(SurveyorWindow, ALongRecordLaysOutTheGroupsInSightAtOnce) {
    WriteBytes(DataFile(), ToAnsi(LongRecord([](int g) {
                               return g == 1 ? QString("見守りが必要。")
                                             : QString("見守りが必要である。").repeated(200);
                           })).bytes);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    auto* box = Find<QScrollArea>("ScrollBox1");
    ASSERT_LT(Panel(2)->y(), box->viewport()->height()) << "the second group should be in sight";
    EXPECT_FALSE(qobject_cast<GroupPanel*>(Panel(2))->settling());
    EXPECT_EQ(Editor(2)->height(), EditorHeight(entry::MainWindow::DisplayedLineCount(Editor(2)),
                                                kLinePitchMm, program.screenPxPerMm));
    for (int g = 3; g <= 7; ++g)
        EXPECT_TRUE(qobject_cast<GroupPanel*>(Panel(g))->settling()) << g;
}

// Scrolling up into a group not laid out yet keeps its end, and the next
// group, in place when the group's true height differs from the estimate
// (words that wrap whole take more lines than their characters' width).

TEST_F(SurveyorWindow, AGroupLaidOutFromBelowKeepsItsEndInPlace) {
    WriteBytes(DataFile(), ToAnsi(LongRecord([](int g) {
                               return g == 6 ? QString("independently supervised ").repeated(60)
                                             : QString("見守りが必要である。").repeated(120);
                           })).bytes);
    SetNumbers(kInsurer, kInsured);
    Click("Button1");
    ASSERT_TRUE(Editing());
    auto* panel6 = qobject_cast<GroupPanel*>(Panel(6));
    QScrollBar* bar = Find<QScrollArea>("ScrollBox1")->verticalScrollBar();
    bar->setValue(Panel(7)->y());
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(qobject_cast<GroupPanel*>(Panel(7))->settling());
    ASSERT_TRUE(panel6->settling());
    const int estimated = Panel(6)->height();

    bar->setValue(bar->value() - 100);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(panel6->settling());
    EXPECT_GT(Panel(6)->height(), estimated) << "the words should have missed the estimate";
    EXPECT_EQ(Panel(7)->y() - bar->value(), 100);
}

} // namespace
