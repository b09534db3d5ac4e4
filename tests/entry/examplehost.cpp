/*
 * Sets up the window and the program folder that the example dialogs are tested against. The host
 * hands out its seven editors by group number, counted from 1, and the program part starts with
 * the same user examples in memory and on disk.
 */
#include "examplehost.h"

#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace tokki::test {

ExampleHost::ExampleHost() {
    setObjectName(QStringLiteral("Form1"));
    resize(850, 7 * 60 + 10);
    for (int g = 1; g <= 7; ++g) {
        QTextEdit* editor = new QTextEdit(this);
        editor->setObjectName(QStringLiteral("RichEdit%1").arg(g));
        editor->setGeometry(8, 10 + 60 * (g - 1), 825, 54);
        editor->setAcceptRichText(false);
        editors[g - 1] = editor;
    }
}

QTextEdit* ExampleHost::GroupEditor(int g) {
    // Groups outside 1 to 7 give null.
    return g >= 1 && g <= 7 ? editors[g - 1] : nullptr;
}

QPoint ExampleHost::ExampleWindowPosition(int g, int) {
    return places.value(g, QPoint(10, 60 * g));
}

void ExampleHost::Delay(int) {
    // Runs pending events instead of waiting, which keeps tests fast.
    QCoreApplication::processEvents();
}

ExampleProgram::ExampleProgram(const QStringList& itemTable, const QStringList& textExamples,
                               const QStringList& userExamples) {
    EXPECT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Data")));
    program.programFolder = folder.path();
    program.itemTable = ItemTable(itemTable);
    program.textExamples = textExamples;
    program.userExamples = userExamples;
    EXPECT_TRUE(platform::WriteTextFile(ReibunPath(), userExamples).ok());
}

} // namespace tokki::test
