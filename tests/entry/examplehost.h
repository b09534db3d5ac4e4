#pragma once
// A stand-in for the main window of the entry program: seven group editors
// in one window, the places it gives the example selection, and a program
// folder with the Data files the dialogs read and write.

#include "entry/editorhost.h"
#include "entry/entryprogram.h"
#include "testsupport.h"

#include <QHash>
#include <QTextEdit>
#include <QWidget>

namespace tokki::test {

class ExampleHost : public QWidget, public entry::EditorHost {
  public:
    ExampleHost();

    QTextEdit* GroupEditor(int g) override;
    QPoint ExampleWindowPosition(int g, int h) override;
    void Delay(int milliseconds) override;

    // The place ExampleWindowPosition gives for a group; (10, 60 g) unless set.
    QHash<int, QPoint> places;
    QTextEdit* editors[7];
};

// A program folder with Data/Reibun.txt in CP932 and the lists loaded.
struct ExampleProgram {
    ExampleProgram(const QStringList& itemTable, const QStringList& textExamples,
                   const QStringList& userExamples);
    QString ReibunPath() const { return folder.file(QStringLiteral("Data/Reibun.txt")); }

    TempFolder folder;
    entry::EntryProgram program;
};

} // namespace tokki::test
