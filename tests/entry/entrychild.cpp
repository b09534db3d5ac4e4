// noteentry as a process for the process tests: the program's own start and
// windows (EntryWindows) on a program folder, with the message boxes
// answered from the command line and printed on standard output, and a
// script of what a surveyor does in the main window.
//   entrychild FOLDER ANSWERS STEP...
// ANSWERS: "yes,no,..." for the questions in turn ("-" for none); further
// questions take the answer offered first. Steps:
//   read:INSURER:INSURED   new:INSURER:INSURED   line:G:TEXT (a new line
//   typed at the end of editor G)   memo:TEXT   save   endnosave
//   wait (stays running until killed)   quit (closes the window)
// Output lines: "MSG text", "ASK text" (line breaks as "|"), "STARTED",
// "REFUSED", "STEP n", "WAITING", "EDITING 0|1".

#include "entry/entryprogram.h"
#include "entry/ui/entrywindows.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <deque>

using namespace tokki;

namespace {

void Out(const QString& line) {
    QString text = line;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class ScriptSink : public platform::MessageSink {
  public:
    std::deque<bool> answers;
    void Show(const QString& text, platform::MessageKind) override { Out("MSG " + text); }
    bool AskYesNo(const QString& text, platform::DefaultAnswer preset) override {
        Out("ASK " + text);
        if (answers.empty())
            return preset == platform::DefaultAnswer::Yes;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Beep() override {}
};

// ASCII as keys; Japanese as the input method gives it: each run of it
// committed at once, as after a conversion.
void TypeText(QWidget* widget, const QString& text) {
    QString run;
    const auto commit = [&] {
        if (run.isEmpty())
            return;
        QInputMethodEvent event;
        event.setCommitString(run);
        QApplication::sendEvent(widget, &event);
        run.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            commit();
            QTest::keyClick(widget, c.toLatin1());
        } else {
            run += c;
        }
    }
    commit();
}

void TypeLine(entry::MainWindow& form, int g, const QString& text) {
    QTextEdit* editor = form.GroupEditor(g);
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    if (!editor->toPlainText().isEmpty())
        QTest::keyClick(editor, Qt::Key_Return);
    TypeText(editor, text);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    ScriptSink sink;
    for (const QString& a : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','))) {
        if (a == QLatin1String("yes") || a == QLatin1String("no"))
            sink.answers.push_back(a == QLatin1String("yes"));
    }
    platform::InstallMessageSink(&sink);
    QStringList steps;
    for (int i = 3; i < argc; ++i)
        steps << QString::fromUtf8(argv[i]);

    // The login window: the initial password of a new data folder.
    QTimer::singleShot(0, [] {
        QWidget* login = QApplication::activeModalWidget();
        if (!login)
            return;
        QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("Edit1")),
                         QStringLiteral("tokki"));
        login->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    entry::EntryProgram program;
    entry::EntryWindows windows(program);
    if (!windows.Start(folder, QRect(0, 0, 1280, 1000))) {
        Out(QStringLiteral("REFUSED"));
        return 0;
    }
    Out(QStringLiteral("STARTED"));
    entry::MainWindow& form = *windows.mainWindow();
    Out(QStringLiteral("EDITING ") + (form.editing() ? "1" : "0"));
    int n = 0;
    for (const QString& step : steps) {
        const QStringList part = step.split(QLatin1Char(':'));
        const QString what = part[0];
        if ((what == QLatin1String("read") || what == QLatin1String("new")) && part.size() == 3) {
            form.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(part[1]);
            form.findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setEditText(part[2]);
            if (what == QLatin1String("read"))
                form.ReadExistingRecord();
            else
                form.CreateNewRecord();
        } else if (what == QLatin1String("line") && part.size() >= 3) {
            TypeLine(form, part[1].toInt(), part.mid(2).join(QLatin1Char(':')));
        } else if (what == QLatin1String("memo") && part.size() >= 2) {
            QLineEdit* memo = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
            memo->setFocus();
            TypeText(memo, part.mid(1).join(QLatin1Char(':')));
        } else if (what == QLatin1String("save")) {
            form.SaveAndEndEditing();
        } else if (what == QLatin1String("endnosave")) {
            form.DiscardAndEndEditing();
        } else if (what == QLatin1String("wait")) {
            Out(QStringLiteral("WAITING"));
            return app.exec();
        } else if (what == QLatin1String("quit")) {
            QApplication::processEvents();
            form.close();
            Out(QStringLiteral("STEP ") + QString::number(++n));
            return 0;
        } else {
            Out(QStringLiteral("BAD STEP ") + step);
            return 2;
        }
        QApplication::processEvents();
        Out(QStringLiteral("STEP ") + QString::number(++n));
    }
    return 0;
}
