#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace tokki::platform {
namespace {

MessageSink*& Installed() {
    static MessageSink* sink = nullptr;
    return sink;
}

MessageSink& Sink() {
    static DialogMessageSink dialogs;
    MessageSink* sink = Installed();
    return sink ? *sink : dialogs;
}

} // namespace

void ShowMessage(const QString& text, MessageKind kind) {
    Sink().Show(text, kind);
}

bool AskYesNo(const QString& text) {
    return Sink().AskYesNo(text);
}

void Beep() {
    Sink().Beep();
}

void InstallMessageSink(MessageSink* sink) {
    Installed() = sink;
}

MessageSink* CurrentMessageSink() {
    return Installed();
}

void DialogMessageSink::Show(const QString& text, MessageKind kind) {
    QWidget* parent = QApplication::activeWindow();
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

bool DialogMessageSink::AskYesNo(const QString& text) {
    return QMessageBox::question(QApplication::activeWindow(),
                                 QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void DialogMessageSink::Beep() {
    QApplication::beep();
}

void StderrMessageSink::Show(const QString& text, MessageKind) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool StderrMessageSink::AskYesNo(const QString& text) {
    Show(text, MessageKind::Information);
    return false;
}

RecordingMessageSink::RecordingMessageSink() : previous_(CurrentMessageSink()) {
    InstallMessageSink(this);
}

RecordingMessageSink::~RecordingMessageSink() {
    InstallMessageSink(previous_);
}

void RecordingMessageSink::Show(const QString& text, MessageKind) {
    texts << text;
}

bool RecordingMessageSink::AskYesNo(const QString& text) {
    texts << text;
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace tokki::platform
