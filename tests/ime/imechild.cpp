// noteentry for the input-method tests: the program's own start and windows
// (EntryWindows) on a program folder, on the display and with the input
// method of the session it runs in, so that keys and clicks sent to the X
// server reach it as a surveyor's do. Message boxes are answered from a
// queue and printed; the print program is not started but reported. The
// test asks what only the program can tell over standard input, one command
// a line, each answered by one line beginning with "= ":
//   where WIDGET          global geometry "x y w h" of a shown widget, or "none"
//   focus                 "NAME CLASS IMENABLED WINDOW" of the focus object
//   text WIDGET           the widget's text (line breaks as "\n")
//   preedit WIDGET        the pre-edit text a note editor shows ("" for none)
//   set WIDGET TEXT       sets a field's text (for what a test prepares)
//   grab WIDGET FILE      the screen's pixels under the widget, as PNG
//   screencheck WIDGET FOLDER  the number of pixels where the screen under the
//                         widget differs from the widget's own drawing of what
//                         it holds (a pre-edit or candidate window left drawn);
//                         parts under another window of the program are not
//                         counted. Both pictures are saved in FOLDER.
//   example N             global point "x y" of the N-th example of 例文選択
//   itembutton G I        the object name of item G-I's button
//   answers yes,no,...    answers for the next questions
//   editing               "1" while a record is being edited, else "0"
//   active                the object name of the active window ("none")
// WIDGET is an object name, optionally after the object name of its window
// ("FormSettei/Edit1"). Other output lines: "STARTED", "REFUSED",
// "MSG text", "ASK text", "PRINT program arguments...".

#include "base/itemcatalogue.h"
#include "entry/entryprogram.h"
#include "entry/ui/entrywindows.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unistd.h>

using namespace tokki;

namespace {

QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QChar(0x2029), QStringLiteral("\\n"));
    return text;
}

void Out(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class QueueSink : public platform::MessageSink {
  public:
    std::deque<bool> answers;
    void Show(const QString& text, platform::MessageKind) override { Out("MSG " + OneLine(text)); }
    bool AskYesNo(const QString& text, platform::DefaultAnswer preset) override {
        Out("ASK " + OneLine(text));
        if (answers.empty())
            return preset == platform::DefaultAnswer::Yes;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Beep() override {}
};

// A shown widget by "NAME" or "WINDOW/NAME"; the active window's first.
QWidget* FindWidget(const QString& path) {
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const QString window = slash < 0 ? QString() : path.left(slash);
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    if (QWidget* active = QApplication::activeWindow()) {
        windows.removeAll(active);
        windows.prepend(active);
    }
    for (QWidget* top : windows) {
        if (!top->isVisible() || (!window.isEmpty() && top->objectName() != window))
            continue;
        if (top->objectName() == name)
            return top;
        for (QWidget* w : top->findChildren<QWidget*>(name)) {
            if (w->isVisible())
                return w;
        }
    }
    return nullptr;
}

QString Geometry(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}

QString TextOf(QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        return edit->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    return QString();
}

// What the editor draws as pre-edit: the pre-edit area of each block.
QString PreeditOf(QWidget* w) {
    auto* edit = qobject_cast<QTextEdit*>(w);
    if (!edit)
        return QString();
    QString preedit;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
        if (b.layout())
            preedit += b.layout()->preeditAreaText();
    }
    return preedit;
}

QString ScreenCheck(QWidget* w, const QString& folder) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    QScreen* screen = w->screen();
    const QImage shown = screen
                             ->grabWindow(0, at.x() - screen->geometry().x(),
                                          at.y() - screen->geometry().y(), w->width(), w->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QRect> covered;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != w->window() && top->isVisible())
            covered << top->frameGeometry().translated(-at);
    }
    qint64 differing = 0;
    for (int y = 0; y < std::min(shown.height(), own.height()); ++y) {
        for (int x = 0; x < std::min(shown.width(), own.width()); ++x) {
            if (shown.pixel(x, y) == own.pixel(x, y))
                continue;
            const QPoint p(x, y);
            if (std::none_of(covered.begin(), covered.end(),
                             [&](const QRect& r) { return r.contains(p); }))
                ++differing;
        }
    }
    shown.save(folder + QStringLiteral("/shown.png"));
    own.save(folder + QStringLiteral("/own.png"));
    return QString::number(differing);
}

QString FocusReport() {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return QStringLiteral("none none 0 none");
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    const bool enabled = query.value(Qt::ImEnabled).toBool();
    QString window = QStringLiteral("none");
    if (auto* w = qobject_cast<QWidget*>(focus))
        window = w->window()->objectName();
    const QString name = focus->objectName().isEmpty() ? QStringLiteral("-") : focus->objectName();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(name, QString::fromLatin1(focus->metaObject()->className()),
             enabled ? QStringLiteral("1") : QStringLiteral("0"), window);
}

// The n-th example of the open 例文選択: its blocks that carry text.
QString ExamplePoint(int n) {
    auto* edit = qobject_cast<QTextEdit*>(FindWidget(QStringLiteral("Form2/RichEdit1")));
    if (!edit)
        return QStringLiteral("none");
    int seen = 0;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().size() < 2)
            continue;
        if (++seen < n)
            continue;
        QTextCursor cursor(b);
        cursor.movePosition(QTextCursor::Right);
        const QRect r = edit->cursorRect(cursor);
        const QPoint at = edit->viewport()->mapToGlobal(r.center());
        return QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
    }
    return QStringLiteral("none");
}

class Commands : public QObject {
  public:
    Commands(QueueSink& sink, entry::EntryWindows& windows)
        : sink_(sink), windows_(windows), notifier_(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { ReadInput(); });
    }

  private:
    void ReadInput() {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            notifier_.setEnabled(false);
            QApplication::exit(0);
            return;
        }
        pending_.append(chunk, n);
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            Out(QStringLiteral("= ") + Run(line));
        }
    }

    QString Run(const QString& line) {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        const QString first = rest.section(QLatin1Char(' '), 0, 0);
        const QString second = rest.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("focus"))
            return FocusReport();
        if (command == QLatin1String("example"))
            return ExamplePoint(rest.toInt());
        if (command == QLatin1String("itembutton"))
            return ItemButtonName(first.toInt(), second.toInt());
        if (command == QLatin1String("editing")) {
            entry::MainWindow* form = windows_.mainWindow();
            return form && form->editing() ? QStringLiteral("1") : QStringLiteral("0");
        }
        if (command == QLatin1String("active")) {
            QWidget* active = QApplication::activeWindow();
            return active ? active->objectName() : QStringLiteral("none");
        }
        if (command == QLatin1String("answers")) {
            sink_.answers.clear();
            for (const QString& a : rest.split(QLatin1Char(','), Qt::SkipEmptyParts))
                sink_.answers.push_back(a == QLatin1String("yes"));
            return QStringLiteral("ok");
        }
        QWidget* w =
            FindWidget(command == QLatin1String("set") || command == QLatin1String("grab") ||
                               command == QLatin1String("screencheck")
                           ? first
                           : rest);
        if (!w)
            return QStringLiteral("none");
        if (command == QLatin1String("where"))
            return Geometry(w);
        if (command == QLatin1String("text"))
            return OneLine(TextOf(w));
        if (command == QLatin1String("preedit"))
            return OneLine(PreeditOf(w));
        if (command == QLatin1String("set")) {
            if (auto* combo = qobject_cast<QComboBox*>(w))
                combo->setEditText(second);
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(second);
            else
                return QStringLiteral("not a field");
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("screencheck"))
            return ScreenCheck(w, second);
        if (command == QLatin1String("grab")) {
            const QPoint at = w->mapToGlobal(QPoint(0, 0));
            QScreen* screen = w->screen();
            const QPixmap pixels =
                screen->grabWindow(0, at.x() - screen->geometry().x(),
                                   at.y() - screen->geometry().y(), w->width(), w->height());
            return pixels.save(second, "PNG") ? QStringLiteral("ok") : QStringLiteral("not saved");
        }
        return QStringLiteral("unknown command");
    }

    QueueSink& sink_;
    entry::EntryWindows& windows_;
    QSocketNotifier notifier_;
    QByteArray pending_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("noteentry"));
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QueueSink sink;
    platform::InstallMessageSink(&sink);
    entry::EntryProgram program;
    entry::EntryWindows windows(program);
    windows.SetProcessStarter([](const QString& name, const QStringList& arguments) {
        Out(QStringLiteral("PRINT ") + name + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        platform::StartResult started;
        started.pid = 1;
        return started;
    });
    // Commands are taken from the first moment: the login is answered by
    // keys the test sends while Start waits for it.
    Commands commands(sink, windows);
    if (!windows.Start(folder, QApplication::primaryScreen()->availableGeometry())) {
        Out(QStringLiteral("REFUSED"));
        return 0;
    }
    Out(QStringLiteral("STARTED"));
    return app.exec();
}
