#pragma once
// The main window of noteentry in a folder of its own, as the window tests
// drive it: the fixture of the window's tests and of the surveyor's.
// The fixtures are named at global scope: the tests of one fixture are
// spread over several files, and gtest wants one class for them.

#include "base/cp932.h"
#include "base/deployment.h"
#include "base/itemcatalogue.h"
#include "base/surveydata.h"
#include "entry/entryprogram.h"
#include "entry/notelayout.h"
#include "entry/ui/exampledialogs.h"
#include "entry/ui/exampleselection.h"
#include "entry/ui/grouppanel.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGlyphRun>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace tokki;
// The fixture is called MainWindow, so the window class is named in full.
using tokki::entry::EditorHeight;
using tokki::entry::EntryProgram;
using tokki::entry::ExampleDialogs;
using tokki::entry::ExampleSelectionDialog;
using tokki::entry::GroupPanel;
using tokki::entry::kLinePitchMm;
using tokki::entry::PartialReadNotice;
using tokki::entry::PartialReadSaveQuestion;
using tokki::test::DataPath;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

inline const QString kInsurer = QStringLiteral("999995");
inline const QString kInsured = QStringLiteral("0000000123");

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData/Gaikyo"));
        program.programFolder = folder.path();
        program.printForms = {QStringLiteral("標準様式,stdprint")};
        form = std::make_unique<entry::MainWindow>(program);
        form->FormCreate();
        form->show();
        form->FormShow();
    }
    void TearDown() override {
        sink.answers = {true}; // whatever was typed goes
        if (form->editing())
            form->DiscardAndEndEditing();
        form.reset();
    }

    template <class T> T* Find(const QString& name) const {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QComboBox* Combo(int n) const { return Find<QComboBox>(QStringLiteral("ComboBox%1").arg(n)); }
    QTextEdit* Editor(int g) const { return Find<QTextEdit>(QStringLiteral("RichEdit%1").arg(g)); }
    QFrame* Panel(int g) const { return Find<QFrame>(QStringLiteral("Panel%1").arg(g)); }
    void Click(const QString& name) const { Find<QPushButton>(name)->click(); }
    void Leave(QWidget* widget) const {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &out);
    }
    void Enter(QWidget* widget) const {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &in);
    }
    void SetNumbers(const QString& insurer, const QString& insured) const {
        Combo(1)->setEditText(insurer);
        Combo(2)->setEditText(insured);
    }
    void Type(QTextEdit* editor, const QString& text) const {
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        editor->setTextCursor(cursor);
    }
    QString DataFile() const { return folder.path() + "NinteiData/999995_0000000123.txt"; }
    QString GeneralFile() const {
        return folder.path() + "NinteiData/Gaikyo/999995_0000000123.txt";
    }
    QString AppFile(const QString& name) const { return folder.path() + name; }
    // The backups of a record live in the data folder, beside the recovery file.
    QString BackupFile(const QString& name) const {
        return folder.path() + "NinteiData/.noteentry-backups/" + name;
    }
    bool Editing() const { return Find<QPushButton>("Button2")->isEnabled(); }

    TempFolder folder;
    EntryProgram program;
    platform::RecordingMessageSink sink;
    std::unique_ptr<entry::MainWindow> form;
};

// The main window with the example selection beside it, as noteentry wires
// them, and a few examples of items in three groups.
class SurveyorWindow : public MainWindow {
  protected:
    void SetUp() override {
        program.itemTable = ItemTable(QStringList{
            QStringLiteral("1,3,1,1-3　寝返り,つかまればできる"),
            QStringLiteral("1,4,1,1-4　起き上がり,つかまればできる"),
            QStringLiteral("2,1,1,2-1　移乗,介助されていない"),
            QStringLiteral("4,1,1,4-1　被害的,ある"),
            QStringLiteral("4,12,1,4-12　ひどい物忘れ,ある"),
            QStringLiteral("7,2,自立,7-2　認知症高齢者の日常生活自立度,自立"),
        });
        program.userExamples = {
            QStringLiteral("●例1-3-1◆ベッド柵につかまり寝返りをする。"),
            QStringLiteral("●例1-4-1◆ベッド柵につかまり起き上がる。"),
            QStringLiteral("●例2-1-1◆見守りで移乗している。"),
            QStringLiteral("●例4-1-1◆物を盗られたと言う。"),
            QStringLiteral("●例4-12-1◆物を置いた場所を忘れる。"),
            QStringLiteral("●例7-2-1◆日常生活は自立している。"),
        };
        MainWindow::SetUp();
        examples = new ExampleDialogs(program, *form, form.get());
        QObject::connect(form.get(), &entry::MainWindow::itemButtonClicked, examples,
                         &ExampleDialogs::OpenExampleSelection);
        form->activateWindow();
        QCoreApplication::processEvents();
    }

    QToolButton* ItemButton(int g, int i) const { return Find<QToolButton>(ItemButtonName(g, i)); }
    // A click of the mouse, as the window system delivers it: the focus
    // goes where a click sends it.
    void ClickItem(int g, int i) const {
        QToolButton* button = ItemButton(g, i);
        Find<QScrollArea>("ScrollBox1")->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks the first choice and then the first example of the open dialog.
    void ClickFirstExample() const {
        ExampleSelectionDialog* dialog = examples->selectionDialog();
        ASSERT_TRUE(dialog->isVisible());
        auto* list = dialog->findChild<QListWidget*>("ListBox1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        auto* examplesList = dialog->findChild<QTextEdit*>("RichEdit1");
        const QTextBlock first = examplesList->document()->begin();
        examplesList->document()->documentLayout()->blockBoundingRect(first);
        QTextCursor c(first);
        c.setPosition(first.position() + 1);
        QTest::mouseClick(examplesList->viewport(), Qt::LeftButton, {},
                          examplesList->cursorRect(c).center());
    }
    // Japanese text comes from the input method as committed strings.
    void TypeKeys(QTextEdit* editor, const QString& text) const {
        editor->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
    }
    void PressReturn(QWidget* widget) const { QTest::keyClick(widget, Qt::Key_Return); }

    ExampleDialogs* examples = nullptr;
};
