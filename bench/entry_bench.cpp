// The entry program's main window at scale, offscreen: the focus moving into
// the insurer and insured number fields with 10,000 and 100,000 records in
// the data folder, and reading a record of nearly 4 MB into the editors.
// Each case reports the memory the process holds afterwards (rss_MB); the
// CPU column is the busy time of the program, the machine may be shared.
//
//   entry_bench [benchmark options]
//
// The data folders are made once under $TOKKI_BENCH_DIR (default: a folder
// "tokki-entry-bench" in the temporary folder) and kept for later runs. A
// fifth of the records have an earlier survey in the history, as a folder
// of long use has.

#include "base/cp932.h"
#include "entry/entryprogram.h"
#include "entry/notelayout.h"
#include "entry/numbers.h"
#include "entry/surveyhistory.h"
#include "entry/ui/grouppanel.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"
#include "records.h"
#include "testing/recordingmessages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFocusEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <time.h>
#include <utime.h>

namespace {

using tokki::entry::EntryProgram;
using tokki::entry::MainWindow;

// A surveyor works for a few insurers: the records are spread over five.
constexpr int kInsurers = 5;

QString Insurer(int k) {
    return tokki::entry::AppendCheckDigit(
        QStringLiteral("%1").arg(13101 + k * 7, 5, 10, QLatin1Char('0')));
}

QString BenchRoot() {
    const QByteArray dir = qgetenv("TOKKI_BENCH_DIR");
    return dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/tokki-entry-bench") : QString(dir);
}

QByteArray RecordBytes(const QString& insurer, const QString& insured, int notes, int chars) {
    QStringList lines = tokki::bench::MakeRecord(notes, chars);
    const QString prefix = insurer + QLatin1Char('_') + insured;
    for (QString& line : lines)
        line.replace(0, prefix.size(), prefix);
    return tokki::ToAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// A program folder whose NinteiData holds `count` small valid records with
// modification times spread over two years, an earlier survey of every
// fifth record in the history, and one record of nearly 4 MB.
QString ProgramFolder(int count) {
    const QString folder = BenchRoot() + QStringLiteral("/%1/").arg(count);
    const QString data = folder + QStringLiteral("NinteiData");
    const QString done = folder + QStringLiteral("complete-with-history");
    if (QFile::exists(done))
        return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(data + QStringLiteral("/Gaikyo"));
    for (int n = 0; n < count; ++n) {
        const QString insurer = Insurer(n % kInsurers);
        const QString insured = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
        const QString path =
            data + QLatin1Char('/') + insurer + QLatin1Char('_') + insured + QStringLiteral(".txt");
        WriteFile(path, RecordBytes(insurer, insured, 3, 40));
        if (n % 5 == 0) {
            const QString key = insurer + QLatin1Char('_') + insured;
            const QString entry =
                tokki::entry::HistoryFolder(folder) + key + QStringLiteral("/20230401/");
            QDir().mkpath(entry);
            WriteFile(entry + key + QStringLiteral(".txt"), RecordBytes(insurer, insured, 3, 40));
        }
        // Changed at some moment of the last two years, none at the same second.
        const time_t when = 1700000000 + static_cast<time_t>(n) * 631;
        const utimbuf times{when, when};
        utime(QFile::encodeName(path).constData(), &times);
    }
    // The big record: 16,000 notes of 100 characters.
    WriteFile(data + QStringLiteral("/999995_9999999999.txt"),
              RecordBytes(QStringLiteral("999995"), QStringLiteral("9999999999"), 16000, 100));
    WriteFile(done, {});
    return folder;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double RssMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

struct Window {
    // `loginMs`: how long the login takes between the window's making and
    // its showing.
    explicit Window(int count, int loginMs = 0) {
        program.programFolder = ProgramFolder(count);
        program.printForms = {QStringLiteral("標準様式,stdprint")};
        form = std::make_unique<MainWindow>(program);
        // As the program does: the folder is read in a thread of its own
        // from here on, while the surveyor logs in.
        form->workflow().numberLists().Prefetch();
        form->FormCreate();
        if (loginMs > 0) {
            QEventLoop login;
            QTimer::singleShot(loginMs, &login, &QEventLoop::quit);
            login.exec();
        }
        form->show();
        form->FormShow();
        QCoreApplication::processEvents();
        // The first time the focus comes into a number field after the start,
        // right away: the busy time of this thread (the machine may be
        // shared) and the time it waited.
        QElapsedTimer wall;
        wall.start();
        const double before = ThreadCpuMs();
        EnterAndLeave(Combo(1));
        firstFocusMs = ThreadCpuMs() - before;
        firstFocusWallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    }
    QComboBox* Combo(int n) const {
        return form->findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(n));
    }
    // The focus coming into the field and leaving it again, as a Tab does.
    void EnterAndLeave(QComboBox* combo) const {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(combo, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(combo, &out);
    }

    EntryProgram program;
    tokki::platform::RecordingMessageSink sink;
    double firstFocusMs = 0;
    double firstFocusWallMs = 0;
    std::unique_ptr<MainWindow> form;
};

// One window per folder size, made on first use and closed before the
// application ends.
std::map<int, std::unique_ptr<Window>> windows;

Window& WindowFor(int count) {
    auto& window = windows[count];
    if (!window)
        window = std::make_unique<Window>(count);
    return *window;
}

void InsurerFieldFocus(benchmark::State& state) {
    Window& w = WindowFor(static_cast<int>(state.range(0)));
    QComboBox* insurer = w.Combo(1);
    insurer->setEditText(Insurer(0));
    for (auto _ : state)
        w.EnterAndLeave(insurer);
    state.counters["choices"] = insurer->count();
    state.counters["first_ms"] = w.firstFocusMs;
    state.counters["first_wall_ms"] = w.firstFocusWallMs;
    state.counters["rss_MB"] = RssMegabytes();
}
BENCHMARK(InsurerFieldFocus)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first focus change after a start whose login took a second (the time
// column holds the whole start).
void FirstFocusAfterLogin(benchmark::State& state) {
    for (auto _ : state) {
        const Window w(static_cast<int>(state.range(0)), 1000);
        state.counters["first_ms"] = w.firstFocusMs;
        state.counters["first_wall_ms"] = w.firstFocusWallMs;
    }
}
BENCHMARK(FirstFocusAfterLogin)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void InsuredFieldFocus(benchmark::State& state) {
    Window& w = WindowFor(static_cast<int>(state.range(0)));
    w.Combo(1)->setEditText(Insurer(0));
    QComboBox* insured = w.Combo(2);
    insured->setEditText(QStringLiteral("0000000000"));
    // The first time: the insurer's list of insured numbers is built.
    const double before = ThreadCpuMs();
    w.EnterAndLeave(insured);
    state.counters["first_ms"] = ThreadCpuMs() - before;
    for (auto _ : state)
        w.EnterAndLeave(insured);
    state.counters["choices"] = insured->count();
    state.counters["rss_MB"] = RssMegabytes();
}
BENCHMARK(InsuredFieldFocus)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The insured field's drop-down list opened and closed, with the insured
// numbers of one insurer (a fifth of the folder).
void InsuredListDropDown(benchmark::State& state) {
    Window& w = WindowFor(static_cast<int>(state.range(0)));
    w.Combo(1)->setEditText(Insurer(0));
    QComboBox* insured = w.Combo(2);
    for (auto _ : state) {
        insured->showPopup();
        QCoreApplication::processEvents();
        insured->hidePopup();
        QCoreApplication::processEvents();
    }
    state.counters["choices"] = insured->count();
}
BENCHMARK(InsuredListDropDown)->Arg(100000)->Unit(benchmark::kMillisecond);

// The displayed lines of the seven editors, and how many of them start or
// end elsewhere than when the same text is laid out in the editor's own
// shaped font at the same width (none, as long as the editors wrap alike).
void CountWrapping(const Window& w, benchmark::State& state) {
    const auto lines = [](QTextDocument* document) {
        document->documentLayout()->documentSize();
        std::vector<std::pair<int, int>> out;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            for (int i = 0; i < b.layout()->lineCount(); ++i)
                out.emplace_back(b.position() + b.layout()->lineAt(i).textStart(),
                                 b.layout()->lineAt(i).textLength());
        }
        return out;
    };
    double total = 0;
    double unlike = 0;
    for (int g = 1; g <= 7; ++g) {
        auto* editor = w.form->findChild<QTextEdit*>(QStringLiteral("RichEdit%1").arg(g));
        const auto shown = lines(editor->document());
        std::unique_ptr<QTextDocument> shaped(editor->document()->clone());
        shaped->setDefaultFont(editor->font());
        shaped->setTextWidth(editor->document()->textWidth());
        const auto reference = lines(shaped.get());
        total += static_cast<double>(shown.size());
        for (size_t k = 0; k < std::max(shown.size(), reference.size()); ++k) {
            if (k >= shown.size() || k >= reference.size() || shown[k] != reference[k])
                ++unlike;
        }
    }
    state.counters["lines"] = total;
    state.counters["unlike_lines"] = unlike;
}

// "既存のデータを読み出す" on the big record until the window has shown it
// (timed); then the surveyor scrolls through it, each group laid out as it
// comes into sight; "保存せずに編集終了" after it (not timed). The counters:
// idle_500ms_busy_ms, the busy time of the half second after the window
// showed the record, the surveyor doing nothing; held_groups, the groups
// not laid out by then;
// settled_ms, the busy time from the click until the last group was laid out
// by the scrolling; longest_turn_ms, the longest turn of the event loop of
// that scrolling.
void ReadBigRecord(benchmark::State& state) {
    Window& w = WindowFor(10000);
    w.Combo(1)->setEditText(QStringLiteral("999995"));
    w.Combo(2)->setEditText(QStringLiteral("9999999999"));
    auto* read = w.form->findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* end = w.form->findChild<QPushButton*>(QStringLiteral("Button4"));
    auto* scroll = w.form->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    auto panels = w.form->findChildren<tokki::entry::GroupPanel*>();
    std::sort(panels.begin(), panels.end(),
              [](const auto* a, const auto* b) { return a->group() < b->group(); });
    double settledMs = 0;
    double longestTurnMs = 0;
    double held = 0;
    double afterMs = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        read->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Left alone for half a second: the busy time of the window meanwhile.
        const double shown = ThreadCpuMs();
        QEventLoop halfSecond;
        QTimer::singleShot(500, &halfSecond, &QEventLoop::quit);
        halfSecond.exec();
        afterMs = std::max(afterMs, ThreadCpuMs() - shown);
        held = static_cast<double>(std::count_if(panels.begin(), panels.end(),
                                                 [](const auto* p) { return p->settling(); }));
        std::vector<int> estimated;
        for (const auto* panel : panels)
            estimated.push_back(panel->editor()->height());
        for (tokki::entry::GroupPanel* panel : panels) {
            scroll->ensureWidgetVisible(panel->editor());
            for (int turn = 0; turn < 10 && (turn < 2 || panel->settling()); ++turn) {
                const double before = ThreadCpuMs();
                QCoreApplication::processEvents();
                longestTurnMs = std::max(longestTurnMs, ThreadCpuMs() - before);
            }
        }
        settledMs = std::max(settledMs, ThreadCpuMs() - start);
        if (std::any_of(panels.begin(), panels.end(),
                        [](const auto* p) { return p->settling(); })) {
            state.SkipWithError("a group came into sight and was not laid out");
            break;
        }
        if (!w.sink.texts.isEmpty()) {
            state.SkipWithError(qPrintable(w.sink.texts.join(QLatin1Char('|'))));
            break;
        }
        // How far the heights the held groups were given before they were
        // laid out stood from their true ones, in lines.
        double off = 0;
        for (qsizetype k = 0; k < panels.size(); ++k)
            off += std::abs(panels[k]->editor()->height() - estimated[static_cast<size_t>(k)]);
        state.counters["estimate_off_lines"] =
            off / (std::floor(tokki::entry::kLinePitchMm * w.program.screenPxPerMm) + 1);
        CountWrapping(w, state);
        end->click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["held_groups"] = held;
    state.counters["idle_500ms_busy_ms"] = afterMs;
    state.counters["settled_ms"] = settledMs;
    state.counters["longest_turn_ms"] = longestTurnMs;
    state.counters["rss_MB"] = RssMegabytes();
}
BENCHMARK(ReadBigRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows.clear();
    return 0;
}
