// What a print tells the surveyor, on real CUPS queues: one that refuses
// jobs, one that is paused, one that was removed after the program chose
// it, and one that prints; through --print (the message on standard error
// and the exit code) and through the preview's two print buttons (the
// message box).
#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "platform/printers.h"
#include "print/common/previewwindow.h"
#include "print/standard/standardform.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace tokki::test {
namespace {

enum class Queue { Rejecting, Paused, Removed, Accepting };

struct Row {
    const char* what;
    Queue queue;
    // The one message, as a pattern: %1 is the queue's name, CUPS's own
    // words for the reason may stand in the brackets.
    QString message;
    int exitCode; // of --print
};

const Row kRows[] = {
    {"rejecting", Queue::Rejecting,
     QStringLiteral("プリンタ「%1」は印刷を受け付けていません（.+）。印刷されませんでした。"), 1},
    {"paused", Queue::Paused,
     QStringLiteral("プリンタ「%1」は一時停止しているため、印刷は待っています。"
                    "プリンタが再開すると印刷されます。"),
     4},
    {"removed", Queue::Removed,
     QStringLiteral("プリンタ「%1」が見つかりません（.+）。印刷されませんでした。"), 1},
    {"accepting", Queue::Accepting, QStringLiteral("認定調査票（特記事項）が印刷されました。"), 0},
};

// A queue of the test's own that it can remove while a program holds it as
// its printer. Null when CUPS does not let this user add queues.
class ThrowawayQueue {
  public:
    ThrowawayQueue() : name_(QStringLiteral("tokki-test-gone-%1").arg(getpid())) {
        made_ = Lpadmin({"-p", name_, "-v", "file:/dev/null", "-m", "drv:///sample.drv/generic.ppd",
                         "-E"}) &&
                QueueProblem(name_).isEmpty();
    }
    ~ThrowawayQueue() { Remove(); }
    bool made() const { return made_; }
    const QString& name() const { return name_; }
    void Remove() {
        if (made_)
            Lpadmin({"-x", name_});
        made_ = false;
    }

  private:
    // Quietly: lpadmin warns on every queue made with a driver.
    static bool Lpadmin(const QStringList& arguments) {
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"), arguments);
        return lpadmin.waitForFinished(30000) && lpadmin.exitStatus() == QProcess::NormalExit &&
               lpadmin.exitCode() == 0;
    }

    QString name_;
    bool made_ = false;
};

// The name of the row's queue; for the removed row a queue made now.
QString QueueName(Queue queue, const ThrowawayQueue& throwaway) {
    switch (queue) {
    case Queue::Rejecting:
        return kRejectingPrinter;
    case Queue::Paused:
        return kPausedPrinter;
    case Queue::Removed:
        return throwaway.name();
    case Queue::Accepting:
        return kTestPrinter;
    }
    return {};
}

// After the print: the job CUPS should have (none on a queue that refused
// or is gone, one on the others), taken off the paused queue and the
// accepting queue's file removed, so that no sheet waits for ever.
void CheckAndClearJobs(Queue queue, const QString& name, const QList<int>& before) {
    QString problem;
    const int job = NewJobOn(name, before, &problem);
    switch (queue) {
    case Queue::Rejecting:
    case Queue::Removed:
        EXPECT_EQ(job, 0) << "a job exists on " << name.toStdString();
        break;
    case Queue::Paused:
        ASSERT_GT(job, 0) << problem.toStdString();
        CancelJob(name, job);
        break;
    case Queue::Accepting: {
        ASSERT_GT(job, 0) << problem.toStdString();
        const QString sheet = WaitForJobOutput(name, job, 60000);
        EXPECT_FALSE(sheet.isEmpty()) << "no sheet from job " << job;
        QFile::remove(sheet);
        break;
    }
    }
}

// The environment variables CUPS takes the default printer from, set while
// this lives.
class DefaultPrinterSetting {
  public:
    explicit DefaultPrinterSetting(const QString& queue) {
        for (const QString& setting : PrinterEnvironment(queue)) {
            const QByteArray name = setting.section(u'=', 0, 0).toLatin1();
            saved_.emplace_back(name, qgetenv(name.constData()));
            qputenv(name.constData(), setting.section(u'=', 1).toLocal8Bit());
        }
    }
    ~DefaultPrinterSetting() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

  private:
    std::vector<std::pair<QByteArray, QByteArray>> saved_;
};

// The whole text against the row's pattern with the queue's name in it.
bool Matches(const QString& text, const Row& row, const QString& queue) {
    const QString pattern =
        QString(row.message).replace(QLatin1String("%1"), QRegularExpression::escape(queue));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

QString Problems() {
    for (const QString& queue : {kTestPrinter, kRejectingPrinter, kPausedPrinter})
        if (const QString problem = QueueProblem(queue); !problem.isEmpty())
            return problem;
    return {};
}

// --print of every print program on each queue: the message and the exit
// code. The removed queue was there when the program's settings named it
// and is gone when the program starts printing.
TEST(PrintOutcomeTest, PrintOptionTellsWhatCupsDidWithTheJob) {
    if (const QString problem = Problems(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    const TestQueuesLock lock;
    ASSERT_TRUE(lock.held()) << "another run held the test queues too long";
    for (const char* program : {"stdprint", "formprint-0404", "formprint-0408", "formprint-hoshimi",
                                "formprint-tsukikage"}) {
        const PdfRun run(QString::fromLatin1(program), RecordLines(4, "所見"));
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(program) + ", queue " + row.what);
            ThrowawayQueue throwaway;
            if (row.queue == Queue::Removed) {
                if (!throwaway.made()) {
                    std::printf("%s: no queue of the test's own could be made; row skipped\n",
                                row.what);
                    continue;
                }
                // The queue named as the default must be there when the
                // test makes sure the environment chooses it.
                ASSERT_EQ(DefaultPrinterUnderEnvironmentOf(throwaway.name()), throwaway.name());
                throwaway.Remove();
            }
            const QString queue = QueueName(row.queue, throwaway);
            if (row.queue != Queue::Removed) {
                ASSERT_EQ(DefaultPrinterUnderEnvironmentOf(queue), queue)
                    << "the environment does not choose the queue; nothing printed";
            }
            const QList<int> before = JobIdsOn(queue);
            const ProcessResult printed = RunProgram(
                run.program, {run.data, LaunchToken(), QStringLiteral("--print")},
                QStringList{"XDG_RUNTIME_DIR=" + run.runtime} + PrinterEnvironment(queue), 120000);
            // The message is the first line; a sanitizer build may add its
            // report after it.
            const QString message = printed.standardError.section(u'\n', 0, 0).trimmed();
            std::printf("%s, %s: exit %d, %s\n", program, row.what, printed.exitCode,
                        message.toUtf8().constData());
            EXPECT_EQ(printed.exitCode, row.exitCode);
            EXPECT_TRUE(Matches(message, row, queue)) << message.toStdString();
            CheckAndClearJobs(row.queue, queue, before);
        }
    }
}

// The preview's 全ページ印刷 and 現ページ印刷 on each queue: the one message
// box. The removed queue is removed while the preview shows it.
TEST(PrintOutcomeTest, PrintButtonsTellWhatCupsDidWithTheJob) {
    if (const QString problem = Problems(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    const TestQueuesLock lock;
    ASSERT_TRUE(lock.held()) << "another run held the test queues too long";
    for (const Row& row : kRows) {
        for (const bool allPages : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (allPages ? ", 全ページ印刷" : ", 現ページ印刷"));
            ThrowawayQueue throwaway;
            if (row.queue == Queue::Removed && !throwaway.made()) {
                std::printf("%s: no queue of the test's own could be made; row skipped\n",
                            row.what);
                continue;
            }
            const QString queue = QueueName(row.queue, throwaway);
            TempFolder folder;
            const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(4, "所見"));
            platform::SystemPrinters printers;
            print::standard::StandardForm form;
            print::PrintShell shell(form, printers, folder.path());
            platform::RecordingMessageSink sink;
            ASSERT_TRUE(shell.Create(data, LaunchToken(), {874, 630}, {1280, 1024}));
            std::optional<DefaultPrinterSetting> setting(queue);
            print::PreviewWindow window(shell);
            // The preview asks for the default printer once its first page is on
            // the window, while the queue is still the default.
            ASSERT_TRUE(test::ShowPreviewWithPrinter(window));
            ASSERT_EQ(shell.printerName(), queue) << "the preview chose another printer";
            setting.reset();
            if (row.queue == Queue::Removed)
                throwaway.Remove();
            const QList<int> before = JobIdsOn(queue);
            (allPages ? window.printAllButton : window.printPageButton)->click();
            std::printf("%s, %s: %s\n", row.what, allPages ? "全ページ印刷" : "現ページ印刷",
                        sink.texts.join(" | ").toUtf8().constData());
            ASSERT_EQ(sink.texts.size(), 1) << sink.texts.join(" | ").toStdString();
            EXPECT_TRUE(Matches(sink.texts[0], row, queue)) << sink.texts[0].toStdString();
            CheckAndClearJobs(row.queue, queue, before);
            window.hide();
        }
    }
}

} // namespace
} // namespace tokki::test
