// What noteentry saves, every print program prints: a record typed into the
// main window and saved by it, then each print program run with --pdf on
// that file. Every note must be in the PDF's text, on the line of its label.
// A print program joins with one row of the table.

#include "base/deployment.h"
#include "entry/entryprogram.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace tokki;
using namespace tokki::entry;

namespace {

struct PrintProgramRow {
    const char* program;   // in the app folder
    const char* labelForm; // how the program prints item label g-i
};

const PrintProgramRow kPrintPrograms[] = {
    {"stdprint", "(%1-%2)"},
    // The item number is printed as digit images; each row begins "g -".
    {"formprint-0404", "%1-"},
    {"formprint-0408", "%1-%2"},
    {"formprint-hoshimi", "(%1-%2)"},
    {"formprint-tsukikage", "(%1-%2)"},
};

struct Note {
    int group;
    int item;
    QString text;
};

const Note kNotes[] = {
    {1, 1, QStringLiteral("右上肢に麻痺がある。")},
    {1, 7, QStringLiteral("杖を使用している。")},
    {2, 5, QStringLiteral("排尿は自立している。")},
    {4, 12, QStringLiteral("物を置いた場所を忘れる。")},
    {4, 1, QStringLiteral("物を盗られたと言う。")},
    {6, 13, QStringLiteral("特になし。")},
    {7, 2, QStringLiteral("Ⅱａ")},
};

// The lines of the PDF's text with every blank taken out (the programs
// spread a line's characters over the box's width).
QStringList PdfLines(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    QStringList lines;
    for (QString line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        line.remove(QRegularExpression(QStringLiteral("\\s")));
        line.remove(QChar(0x3000));
        lines << line;
    }
    return lines;
}

TEST(PrintContract, EveryNoteSavedByNoteentryIsPrintedUnderItsLabel) {
    test::TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData"));
    platform::RecordingMessageSink sink;
    EntryProgram program;
    program.programFolder = folder.path();
    program.printForms = {QStringLiteral("標準様式,stdprint")};
    MainWindow form(program);
    form.FormCreate();
    form.show();
    form.FormShow();
    form.findChild<QComboBox*>("ComboBox1")->setEditText("999995");
    form.findChild<QComboBox*>("ComboBox2")->setEditText("0000000123");
    form.findChild<QPushButton*>("Button3")->click();
    for (const Note& note : kNotes) {
        QTextEdit* editor = form.GroupEditor(note.group);
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        end.insertText((editor->document()->isEmpty() ? QString() : QStringLiteral("\n")) +
                       QStringLiteral("(%1-%2)").arg(note.group).arg(note.item) + note.text);
    }
    form.findChild<QPushButton*>("Button2")->click();
    ASSERT_FALSE(form.editing()) << sink.texts.join("|").toStdString();
    const QString data = folder.file("NinteiData/999995_0000000123.txt");

    for (const PrintProgramRow& row : kPrintPrograms) {
        const QString pdf = folder.file(QString::fromLatin1(row.program) + ".pdf");
        const test::ProcessResult run =
            test::RunProgram(QStringLiteral(TOKKI_APP_DIR "/") + row.program,
                             {data, LaunchToken(), QStringLiteral("--pdf"), pdf},
                             {"XDG_RUNTIME_DIR=" + test::PrivateRuntimeFolder(folder.path())});
        ASSERT_EQ(run.exitCode, 0) << row.program << ": " << run.standardError.toStdString();
        const QStringList lines = PdfLines(pdf);
        for (const Note& note : kNotes) {
            QString label = QString::fromLatin1(row.labelForm).arg(note.group);
            if (label.contains(QStringLiteral("%2")))
                label = label.arg(note.item);
            EXPECT_TRUE(lines.contains(label + note.text))
                << row.program << ": " << (label + note.text).toStdString();
        }
    }
}

} // namespace
