#include "platform/messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

#include <cstdio>

namespace tokki::platform {
namespace {

MessageSink*& Installed() {
    static MessageSink* sink = nullptr;
    return sink;
}

QString& Caption() {
    static QString caption;
    return caption;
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

bool AskYesNo(const QString& text, DefaultAnswer preset) {
    return Sink().AskYesNo(text, preset);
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

void SetMessageCaption(const QString& caption) {
    Caption() = caption;
}

QString MessageCaption() {
    return Caption().isEmpty() ? QApplication::applicationName() : Caption();
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, MessageKind kind,
                                            QWidget* parent) {
    const QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information
                                   : kind == MessageKind::Warning   ? QMessageBox::Warning
                                                                    : QMessageBox::Critical;
    auto box =
        std::make_unique<QMessageBox>(icon, MessageCaption(), QString(), QMessageBox::Ok, parent);
    // The box would wrap long lines at half the screen, and Japanese text
    // wraps between any two characters: each line of the text is kept whole
    // as one paragraph that does not wrap, so the box grows to the longest.
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n"))))
        lines << line.toHtmlEscaped();
    box->setTextFormat(Qt::RichText);
    box->setText(QStringLiteral("<p style=\"white-space:pre\">") +
                 lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>"));
    return box;
}

void PrepareMessageBoxes() {
    if (CurrentMessageSink())
        return;
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QStringLiteral("入力された保険者番号が５桁です。"), MessageKind::Warning);
    box->ensurePolished();
    box->adjustSize();
}

namespace {

// A box must come to the front above whatever window started the program
// (the entry program's window above all): a box that opens behind it
// leaves the program waiting on something the user cannot see. A box
// without a window of its own program to sit on, or shown while another
// program is active, is kept above the other windows and asks for focus.
int ExecInFront(QMessageBox& box) {
    if (!box.parentWidget() || QGuiApplication::applicationState() != Qt::ApplicationActive)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.show();
    box.raise();
    box.activateWindow();
    return box.exec();
}

} // namespace

void DialogMessageSink::Show(const QString& text, MessageKind kind) {
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(text, kind, QApplication::activeWindow());
    ExecInFront(*box);
}

bool DialogMessageSink::AskYesNo(const QString& text, DefaultAnswer preset) {
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(text, MessageKind::Information, QApplication::activeWindow());
    box->setIcon(QMessageBox::Question);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(preset == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return ExecInFront(*box) == QMessageBox::Yes;
}

void DialogMessageSink::Beep() {
    QApplication::beep();
}

void StderrMessageSink::Show(const QString& text, MessageKind) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool StderrMessageSink::AskYesNo(const QString& text, DefaultAnswer) {
    Show(text, MessageKind::Information);
    return false;
}

} // namespace tokki::platform
