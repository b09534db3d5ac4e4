// Lays out, paginates and draws the standard form for a typical and a huge
// record on a recording canvas, once with the per-character measuring the
// program uses and once measuring every prefix anew, and prints the ratio.
//
//   layout_bench [benchmark options]
//   layout_bench --write-record typical|huge FILE   (a data file in CP932)
//   layout_bench --launch-token   (the token the print programs expect)

#include "base/deployment.h"
#include "platform/canvas.h"
#include "platform/textfile.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/common/printdata.h"
#include "print/standard/standardsheet.h"
#include "print/tsukikage/kinsoku.h"
#include "print/tsukikage/tsukikagesheet.h"
#include "records.h"
#include "testing/recordingcanvas.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using tokki::platform::PrefixMeasurer;
using tokki::platform::RecordingCanvas;
using tokki::platform::TextMeasurer;

constexpr double kScreenDpi = 96;
constexpr double kScreenPxPerMm = kScreenDpi / 25.4;
// Layout works at the screen's 96 / 25.4 = about 3.78 pixels a millimetre, drawing at the
// printer's 600 / 25.4 = about 23.62. The 600 given to each RecordingCanvas below has to agree
// with this.
constexpr double kPrinterPxPerMm = 600 / 25.4;

// Both records are parsed on the first call, whichever is asked for, and then kept. LayOutAndDraw
// fetches its record before the timed loop, so parsing is not in the times.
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
        tokki::print::standard::StandardSheet layout(measurer, kScreenPxPerMm);
        pages = layout.Layout(data);
        // Layout has to run first, as it returns the number of pages drawn here. Handing the call
        // count to DoNotOptimize keeps the compiler from dropping the drawing as unused.
        for (int page = 1; page <= pages; ++page) {
            RecordingCanvas canvas(600);
            layout.DrawPage(page, canvas, {kPrinterPxPerMm, kPrinterPxPerMm});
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

// ArgName makes the argument part of the run's name, as in BM_CharacterMeasuring/huge:0. main
// looks the times up by these names, so a function or argument renamed only here loses its ratio
// line without any error.
BENCHMARK(BM_CharacterMeasuring)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixMeasuring)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The box text engine of forms 0404, 0408 and 星見市 on the same record: the
// notes made into each form's box texts, laid out, and every line measured
// and drawn, as printing every page does.
struct EngineBox {
    tokki::print::RBoxAry box;
    QStringList texts; // the texts given to AddBoxText, in order
};

// Builds one form's boxes ahead of the timing. The record's first line is left out; the others are
// cut by fixed columns, counted from 0: 18 and 19 hold the group, 20 and 21 the item, and the text
// starts at 26.
std::vector<EngineBox> EngineBoxes(int variant, bool huge) {
    using tokki::print::kBreakMark;
    using tokki::print::kItemMark;
    using tokki::print::kLabelMark;
    const QStringList lines = huge ? tokki::bench::HugeRecord() : tokki::bench::TypicalRecord();
    std::vector<EngineBox> boxes;
    const auto makeBox = [](double left, double right, double tab, int size) {
        tokki::print::RBoxAry box;
        box.Left = left;
        box.Right = right;
        box.LeftMargin = 1;
        box.RightMargin = 1;
        box.TabLength = tab;
        box.FontName = QStringLiteral("ＭＳ Ｐゴシック");
        box.FontSize = size;
        return box;
    };
    if (variant == 0) {
        // Seven group boxes, each with one running text of its notes.
        for (int g = 1; g <= 7; ++g)
            boxes.push_back({makeBox(41.0, 190.0, 0, 11), {QString()}});
        for (const QString& line : lines.mid(1)) {
            // A line with group 03 and item 02 is appended to the text of boxes[2]. toInt gives 0
            // for a field that is no number, so such a line is left out here, as is a group above
            // 7. A group without notes keeps its empty text.
            const int group = line.mid(18, 2).toInt();
            if (group >= 1 && group <= 7)
                boxes[static_cast<size_t>(group - 1)].texts[0] +=
                    kItemMark + line.mid(20, 2) + line.mid(26) + kBreakMark;
        }
        return boxes;
    }
    // One notes box, one text per note with its label.
    EngineBox notes{variant == 1 ? makeBox(15.6, 194.0, 12.0, 11) : makeBox(14.0, 198.5, 14.0, 9),
                    {}};
    for (const QString& line : lines.mid(1)) {
        // Going through a number drops leading zeros: 03 and 02 give the label 3-2 in variant 1.
        // Unlike the group boxes above, this box takes a line whatever its group is.
        const QString group = QString::number(line.mid(18, 2).toInt());
        const QString item = QString::number(line.mid(20, 2).toInt());
        const QString label = variant == 1 ? group + QStringLiteral("-") + item
                                           : QStringLiteral("( ") + group + QStringLiteral(" - ") +
                                                 item + QStringLiteral(" )　");
        // Variant 1 takes at most 2000 characters of a note; a length of -1 makes mid take all the
        // rest.
        notes.texts.append(label + kLabelMark + line.mid(26, variant == 1 ? 2000 : -1));
    }
    boxes.push_back(notes);
    return boxes;
}

template <typename Measurer> void EngineLayOutAndDraw(benchmark::State& state) {
    // Indexed by the first benchmark argument. The order has to match the variant numbers that
    // EngineBoxes tests and the names in forms in main, or one form's boxes would be laid out by
    // another form's engine.
    const tokki::print::EngineVariant* variants[] = {
        &tokki::print::kEngine0404, &tokki::print::kEngine0408, &tokki::print::kEngineHoshimi};
    const int variant = static_cast<int>(state.range(0));
    const std::vector<EngineBox> prepared = EngineBoxes(variant, state.range(1) != 0);
    // The engine is told the way of measuring too, so that it and the measurer work in the same
    // mode.
    constexpr bool prefix = std::is_same_v<Measurer, PrefixMeasurer>;
    qsizetype lines = 0;
    for (auto _ : state) {
        Measurer measurer(kScreenDpi);
        tokki::print::BoxEngine engine(*variants[variant], measurer, kScreenPxPerMm);
        engine.MeasureEveryPrefix(prefix);
        // Set back in every iteration, so that the counter shows the lines of one pass and not a
        // sum over all iterations.
        lines = 0;
        for (const EngineBox& source : prepared) {
            // AddBoxText gets a copy, whose LineData is read below. The prepared box stays as it
            // was, so every iteration starts from the same state.
            tokki::print::RBoxAry box = source.box;
            for (const QString& text : source.texts)
                engine.AddBoxText(box, text);
            engine.UseFont(box);
            // A sheet of about 30 lines at a time, as the pages are drawn.
            auto canvas = std::make_unique<RecordingCanvas>(600);
            for (qsizetype i = 0; i < box.LineData.size(); ++i) {
                if (i % 30 == 29) {
                    benchmark::DoNotOptimize(canvas->calls.size());
                    canvas = std::make_unique<RecordingCanvas>(600);
                }
                QString line = box.LineData[i];
                if (line.startsWith(tokki::print::kItemMark))
                    line.remove(0, 3);
                const tokki::print::MeasuredLine m =
                    engine.MeasureLine(line, box.TabLength, box.AvailableWidth(), box.Kintou);
                // Adding 0.5 before the cast rounds to the nearest pixel: in variant 2 the text
                // starts at 14 + 1 = 15 mm, which is 354.33 pixels and becomes 354.
                tokki::print::DrawMeasuredLine(
                    *canvas, m, box.Left + box.LeftMargin,
                    [](double mm) { return static_cast<int>(mm * kPrinterPxPerMm + 0.5); }, 0);
            }
            lines += box.LineData.size();
        }
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_EngineCharacterMeasuring(benchmark::State& state) {
    EngineLayOutAndDraw<TextMeasurer>(state);
}
void BM_EnginePrefixMeasuring(benchmark::State& state) {
    EngineLayOutAndDraw<PrefixMeasurer>(state);
}

// Variant 0 is form 0404, 1 form 0408, 2 the form of 星見市.
BENCHMARK(BM_EngineCharacterMeasuring)
    ->ArgNames({"variant", "huge"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
// ArgsProduct pairs every variant with both records, six runs in all. The names carry the
// arguments in this order, as in BM_EnginePrefixMeasuring/variant:1/huge:0, and main builds the
// same string.
BENCHMARK(BM_EnginePrefixMeasuring)
    ->ArgNames({"variant", "huge"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The form of 月影市 with its own line breaking: the record read, broken,
// grouped and paged, and every page drawn at 600 dpi.
template <typename Measurer> void TsukikageLayOutAndDraw(benchmark::State& state) {
    // Record() cannot serve here, as this form is parsed with a reading of its own. The parsing is
    // done before the timed loop and is not part of the time.
    const tokki::print::PrintData data = tokki::print::ParsePrintData(
        state.range(0) != 0 ? tokki::bench::HugeRecord() : tokki::bench::TypicalRecord(),
        tokki::print::kReadingTsukikage);
    tokki::print::DrawTarget paper;
    paper.kind = tokki::print::DrawTarget::Kind::Printer;
    paper.pxPerMmX = paper.pxPerMmY = kPrinterPxPerMm;
    paper.screenPxPerMmX = kScreenPxPerMm;
    int pages = 0;
    for (auto _ : state) {
        Measurer measurer(kScreenDpi);
        tokki::print::tsukikage::TsukikageSheet layout(measurer);
        pages = layout.Prepare(data, {});
        for (int page = 1; page <= pages; ++page) {
            RecordingCanvas canvas(600);
            layout.DrawPage(page, canvas, paper);
            benchmark::DoNotOptimize(canvas.calls.size());
        }
    }
    state.counters["pages"] = pages;
}

void BM_TsukikageCharacterMeasuring(benchmark::State& state) {
    TsukikageLayOutAndDraw<TextMeasurer>(state);
}
void BM_TsukikagePrefixMeasuring(benchmark::State& state) {
    TsukikageLayOutAndDraw<PrefixMeasurer>(state);
}
BENCHMARK(BM_TsukikageCharacterMeasuring)
    ->ArgName("huge")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsukikagePrefixMeasuring)
    ->ArgName("huge")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// One note of 200 and of 2,000 characters broken by the Japanese rules: the
// time a character stays the same when the breaking is linear.
void BM_KinsokuBreak(benchmark::State& state) {
    // left cuts only the repeated sentence, so the label and its mark come on top of the 200 or
    // 2,000 characters. The sentence has 34 characters, which makes 3,400 the largest argument
    // that still gets its full length.
    const QString text =
        QStringLiteral("(1-1)") + tokki::print::kLabelMark +
        QStringLiteral("右上肢に麻痺があり、「杖」を使用（屋内）。夜間は1時間おきに起きる。")
            .repeated(100)
            .left(static_cast<qsizetype>(state.range(0)));
    TextMeasurer measurer(kScreenDpi);
    for (auto _ : state)
        benchmark::DoNotOptimize(tokki::print::tsukikage::KinsokuBreak(
            text, QStringLiteral("ＭＳ Ｐゴシック"), 10, 12, 173, measurer));
    // Gives the table a rate in characters a second, the label not counted. Linear breaking shows
    // about the same rate for both lengths; a quadratic step would make it fall at 2,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KinsokuBreak)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Keeps the times so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the median; otherwise the one run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // run_name has no suffix for the aggregate, so a median replaces the single
            // repetitions stored before it. The time is per iteration in the benchmark's own unit,
            // so both sides of a ratio must be registered with the same Unit.
            times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // This mode and the next end the program before benchmark::Initialize sees the arguments. Any
    // word other than huge writes the typical record.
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
    if (argc == 2 && std::string(argv[1]) == "--launch-token") {
        std::printf("%s\n", tokki::LaunchToken().toLatin1().constData());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter on the command line can leave out either run, so a ratio is printed only when both
    // times are there and the divisor is above 0. With 12 ms by character and 96 ms by prefix it
    // reads 8.0.
    for (const char* size : {"huge:0", "huge:1"}) {
        const std::string suffix = std::string("/") + size;
        const auto fast = reporter.times.find("BM_CharacterMeasuring" + suffix);
        const auto slow = reporter.times.find("BM_PrefixMeasuring" + suffix);
        if (fast != reporter.times.end() && slow != reporter.times.end() && fast->second > 0)
            std::printf("%s record: prefix measuring / character measuring = %.1f\n",
                        std::string(size) == "huge:1" ? "huge" : "typical",
                        slow->second / fast->second);
    }
    // The position in this list is the variant number in the run names.
    const char* forms[] = {"0404", "0408", "hoshimi"};
    for (int variant = 0; variant < 3; ++variant)
        for (int huge = 0; huge < 2; ++huge) {
            const std::string suffix =
                "/variant:" + std::to_string(variant) + "/huge:" + std::to_string(huge);
            const auto fast = reporter.times.find("BM_EngineCharacterMeasuring" + suffix);
            const auto slow = reporter.times.find("BM_EnginePrefixMeasuring" + suffix);
            if (fast != reporter.times.end() && slow != reporter.times.end() && fast->second > 0)
                std::printf("engine %s, %s record: prefix measuring / character measuring = %.1f\n",
                            forms[variant], huge ? "huge" : "typical", slow->second / fast->second);
        }
    for (int huge = 0; huge < 2; ++huge) {
        const std::string suffix = "/huge:" + std::to_string(huge);
        const auto fast = reporter.times.find("BM_TsukikageCharacterMeasuring" + suffix);
        const auto slow = reporter.times.find("BM_TsukikagePrefixMeasuring" + suffix);
        if (fast != reporter.times.end() && slow != reporter.times.end() && fast->second > 0)
            std::printf("tsukikage, %s record: prefix measuring / character measuring = %.1f\n",
                        huge ? "huge" : "typical", slow->second / fast->second);
    }
    benchmark::Shutdown();
    return 0;
}
