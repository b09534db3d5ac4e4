#include "entry/surveystore.h"

namespace tokki::entry {

SaveResult SaveSurveyData(const QString& programFolder, const SurveyRecord& record,
                          const QString& memoKey) {
    SaveResult result;
    const PathResult path =
        SurveyFilePath(programFolder, record.insurerNumber, record.insuredNumber);
    if (!path.ok()) {
        result.error = path.error;
        return result;
    }
    const ComposedSurveyFile composed = ComposeSurveyData(record, memoKey);
    if (!composed.error.isEmpty()) {
        result.error = composed.error;
        return result;
    }
    result.leftOutMessages = composed.leftOutMessages;
    result.saveHadErrors = composed.saveHadErrors;
    const platform::TextWriteResult written = platform::WriteTextFile(path.path, composed.lines);
    result.error = written.error;
    result.unencodable = written.unencodable;
    return result;
}

ReadResult ReadSurveyData(const QString& path, const QString& memoKey) {
    ReadResult result;
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    result.data = LoadSurveyData(read.lines, memoKey);
    return result;
}

} // namespace tokki::entry
