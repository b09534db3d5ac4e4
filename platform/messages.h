#pragma once
// Every message box of the system goes through here. Tests install a sink
// that records the texts and answers the questions, so that whole flows run
// unattended and the exact Japanese texts can be checked.

#include <QString>
#include <QStringList>

#include <deque>

class QWidget;

namespace tokki::platform {

enum class MessageKind { Information, Warning, Error };

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text, MessageKind kind) = 0;
    virtual bool AskYesNo(const QString& text) = 0;
    virtual void Beep() = 0;
};

void ShowMessage(const QString& text, MessageKind kind = MessageKind::Information);
bool AskYesNo(const QString& text);
void Beep();

// Replaces the sink; nullptr puts the message-box sink back.
void InstallMessageSink(MessageSink* sink);
MessageSink* CurrentMessageSink();

// Shows message boxes over the active window, captioned with the
// application's name.
class DialogMessageSink : public MessageSink {
  public:
    void Show(const QString& text, MessageKind kind) override;
    bool AskYesNo(const QString& text) override;
    void Beep() override;
};

// Writes messages to standard error and answers every question with "no":
// for programs that run without a window.
class StderrMessageSink : public MessageSink {
  public:
    void Show(const QString& text, MessageKind kind) override;
    bool AskYesNo(const QString& text) override;
    void Beep() override {}
};

// Keeps what was shown; questions take the queued answers in turn, and
// "no" when none is queued.
class RecordingMessageSink : public MessageSink {
  public:
    RecordingMessageSink();
    ~RecordingMessageSink() override;

    void Show(const QString& text, MessageKind kind) override;
    bool AskYesNo(const QString& text) override;
    void Beep() override { ++beeps; }

    QStringList texts; // every message and question, in order
    std::deque<bool> answers;
    int beeps = 0;

  private:
    MessageSink* previous_;
};

} // namespace tokki::platform
