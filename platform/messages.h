#pragma once
// Every message box of the system goes through here. Tests install a sink
// that records the texts and answers the questions, so that whole flows run
// unattended and the exact Japanese texts can be checked.

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace tokki::platform {

enum class MessageKind { Information, Warning, Error };

// The button a question offers first (Enter answers with it).
enum class DefaultAnswer { Yes, No };

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text, MessageKind kind) = 0;
    virtual bool AskYesNo(const QString& text, DefaultAnswer preset) = 0;
    virtual void Beep() = 0;
};

void ShowMessage(const QString& text, MessageKind kind = MessageKind::Information);
bool AskYesNo(const QString& text, DefaultAnswer preset = DefaultAnswer::Yes);
void Beep();

// The caption of every message box of the program. Set once at start; the
// windows' own titles stay exactly as each window gives them.
void SetMessageCaption(const QString& caption);
QString MessageCaption();

// The message box that shows a text: every line of the text on one line of
// the box, never broken inside a word, as wide as the longest line needs.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, MessageKind kind,
                                            QWidget* parent = nullptr);
// Builds one message box without showing it, so that the fonts and icons
// it needs are loaded before the first real message has to appear at once.
void PrepareMessageBoxes();

// Replaces the sink; nullptr puts the message-box sink back.
void InstallMessageSink(MessageSink* sink);
MessageSink* CurrentMessageSink();

// Shows message boxes over the active window, captioned with
// MessageCaption().
class DialogMessageSink : public MessageSink {
  public:
    void Show(const QString& text, MessageKind kind) override;
    bool AskYesNo(const QString& text, DefaultAnswer preset) override;
    void Beep() override;
};

// Writes messages to standard error and answers every question with "no":
// for programs that run without a window.
class StderrMessageSink : public MessageSink {
  public:
    void Show(const QString& text, MessageKind kind) override;
    bool AskYesNo(const QString& text, DefaultAnswer preset) override;
    void Beep() override {}
};

} // namespace tokki::platform
