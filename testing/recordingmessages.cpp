/*
 * Constructing the sink installs it in place of the current one and destroying it puts that one
 * back, so nested sinks must go in the reverse order of their creation.
 */
#include "testing/recordingmessages.h"

namespace tokki::platform {

RecordingMessageSink::RecordingMessageSink() : previous_(CurrentMessageSink()) {
    InstallMessageSink(this);
}

RecordingMessageSink::~RecordingMessageSink() {
    InstallMessageSink(previous_);
}

void RecordingMessageSink::Show(const QString& text, MessageKind) {
    texts << text;
}

bool RecordingMessageSink::AskYesNo(const QString& text, DefaultAnswer preset) {
    texts << text;
    if (preset == DefaultAnswer::No)
        ++questionsPresetNo;
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace tokki::platform
