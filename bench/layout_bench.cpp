// Lays out, paginates and draws the standard form for a typical and a huge
// record on a recording canvas, once with the per-character measuring the
// program uses and once measuring every prefix anew, and prints the ratio.
//
//   layout_bench [benchmark options]
//   layout_bench --write-record typical|huge FILE   (a data file in CP932)

#include "platform/canvas.h"
#include "platform/textfile.h"
#include "platform/textmeasurer.h"
#include "print/common/printdata.h"
#include "print/standard/standardpage.h"
#include "records.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using tokki::platform::PrefixMeasurer;
using tokki::platform::RecordingCanvas;
using tokki::platform::TextMeasurer;

constexpr double kScreenDpi = 96;
constexpr double kScreenPxPerMm = kScreenDpi / 25.4;
constexpr double kPrinterPxPerMm = 600 / 25.4;

const tokki::print::PrintData& Record(bool huge) {
    static const tokki::print::PrintData typical =
        tokki::print::ParsePrintData(tokki::bench::TypicalRecord());
    static const tokki::print::PrintData big =
        tokki::print::ParsePrintData(tokki::bench::HugeRecord());
    return huge ? big : typical;
}

template <typename Measurer> void LayOutAndDraw(benchmark::State& state) {
    const tokki::print::PrintData& data = Record(state.range(0) != 0);
    qsizetype characters = 0;
    for (const QString& note : data.notes)
        characters += note.size();
    int pages = 0;
    for (auto _ : state) {
        // A fresh measurer each time: nothing is kept from an earlier run.
        Measurer measurer(kScreenDpi);
        tokki::print::StandardLayout layout(measurer, kScreenPxPerMm);
        pages = layout.Layout(data);
        for (int page = 1; page <= pages; ++page) {
            RecordingCanvas canvas(600);
            layout.DrawPage(page, canvas, kPrinterPxPerMm, kPrinterPxPerMm);
            benchmark::DoNotOptimize(canvas.calls.size());
        }
    }
    state.counters["pages"] = pages;
    state.counters["characters"] = static_cast<double>(characters);
}

void BM_CharacterMeasuring(benchmark::State& state) {
    LayOutAndDraw<TextMeasurer>(state);
}
void BM_PrefixMeasuring(benchmark::State& state) {
    LayOutAndDraw<PrefixMeasurer>(state);
}

BENCHMARK(BM_CharacterMeasuring)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixMeasuring)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps the times so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the median; otherwise the one run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--write-record") {
        const bool huge = std::string(argv[2]) == "huge";
        const auto result = tokki::platform::WriteTextFile(QString::fromLocal8Bit(argv[3]),
                                                           huge ? tokki::bench::HugeRecord()
                                                                : tokki::bench::TypicalRecord());
        if (!result.ok()) {
            std::fprintf(stderr, "%s\n", result.error.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"huge:0", "huge:1"}) {
        const std::string suffix = std::string("/") + size;
        const auto fast = reporter.times.find("BM_CharacterMeasuring" + suffix);
        const auto slow = reporter.times.find("BM_PrefixMeasuring" + suffix);
        if (fast != reporter.times.end() && slow != reporter.times.end() && fast->second > 0)
            std::printf("%s record: prefix measuring / character measuring = %.1f\n",
                        std::string(size) == "huge:1" ? "huge" : "typical",
                        slow->second / fast->second);
    }
    benchmark::Shutdown();
    return 0;
}
