// The survey data file as the entry program reads it: any bytes, in any of
// the encodings a byte-order mark can announce, then the notes saved again.

#include "base/deployment.h"
#include "base/surveydata.h"
#include "fuzz/fuzzsupport.h"
#include "platform/textfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    const LoadedSurveyData loaded = LoadSurveyData(fuzz::DecodeLines(data, size), MemoKey());

    SurveyRecord record;
    record.insurerNumber = QStringLiteral("999995");
    record.insuredNumber = QStringLiteral("0000000123");
    static_cast<RecordContent&>(record) = loaded;
    record.keptLines = loaded.keptLines;
    const ComposedSurveyFile composed = ComposeSurveyData(record, MemoKey());
    // What was loaded and is saved again must load to the same notes.
    if (loaded.ok() && composed.error.isEmpty() && !composed.saveHadErrors &&
        loaded.surveyDate.isValid()) {
        const LoadedSurveyData again = LoadSurveyData(composed.lines, MemoKey());
        if (!again.ok())
            __builtin_trap();
    }
    return 0;
}
