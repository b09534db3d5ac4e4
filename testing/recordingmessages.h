#pragma once
// A message sink for tests: it keeps the messages instead of showing them
// and answers the questions from a queue, while it lives.

#include "platform/messages.h"

#include <QString>
#include <QStringList>

#include <deque>

namespace tokki::platform {

// Keeps what was shown; questions take the queued answers in turn, and
// "no" when none is queued.
class RecordingMessageSink : public MessageSink {
  public:
    RecordingMessageSink();
    ~RecordingMessageSink() override;

    void Show(const QString& text, MessageKind kind) override;
    bool AskYesNo(const QString& text, DefaultAnswer preset) override;
    void Beep() override { ++beeps; }

    QStringList texts; // every message and question, in order
    std::deque<bool> answers;
    int beeps = 0;
    int questionsPresetNo = 0; // questions whose first offered answer was "no"

  private:
    MessageSink* previous_;
};

} // namespace tokki::platform
