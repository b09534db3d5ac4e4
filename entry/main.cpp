// noteentry: the entry program of the special notes.

#include "base/basehelpers.h"
#include "base/itemcatalogue.h"
#include "base/itemlabels.h"
#include "entry/entryprogram.h"
#include "entry/ui/exampledialogs.h"
#include "entry/ui/mainwindow.h"
#include "platform/messages.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QDir>

namespace {

using tokki::entry::EntryProgram;

// A plain loading of the data files so that the window can run; the start
// checks and the settings come in front of this.
bool LoadDataFiles(EntryProgram& program) {
    QDir().mkpath(program.programFolder + QStringLiteral("NinteiData"));
    const auto read = [&program](const QString& name, QStringList* lines) {
        const tokki::platform::TextReadResult r =
            tokki::platform::ReadTextFile(program.DataFilePath(name));
        if (r.ok())
            *lines = r.lines;
        return r.ok();
    };
    QStringList items;
    const bool ok = read(QStringLiteral("GunKoumoku.txt"), &items) &&
                    read(QStringLiteral("TextReibun.txt"), &program.textExamples) &&
                    read(QStringLiteral("PrintForm.txt"), &program.printForms);
    program.itemTable = tokki::ItemTable(items);
    const tokki::platform::TextReadResult user =
        tokki::platform::ReadTextFile(program.DataFilePath(QStringLiteral("Reibun.txt")));
    program.userExamples = user.lines;
    program.userExamplesEncoding = user.encoding;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("noteentry"));
    QApplication::setApplicationDisplayName(QStringLiteral("認定調査票（特記事項入力）"));

    EntryProgram program;
    program.programFolder = tokki::ProgramFolder();
    if (!LoadDataFiles(program)) {
        tokki::platform::ShowMessage(QStringLiteral("必要なデータファイルが見つかりません。\r\n"
                                                    "プログラムを終了します。"),
                                     tokki::platform::MessageKind::Error);
        return 1;
    }

    tokki::entry::TForm1 form(program);
    form.FormCreate();
    // The example dialogs come after the main window, which owns them.
    auto* examples = new tokki::entry::ExampleDialogs(program, form, &form);
    for (int g = 1; g <= tokki::kGroupCount; ++g)
        examples->AttachEditor(form.GroupEditor(g));
    form.onItemButton = [examples](const QString& itemCode) {
        examples->OpenExampleSelection(itemCode);
    };
    form.show();
    form.FormShow();
    return app.exec();
}
