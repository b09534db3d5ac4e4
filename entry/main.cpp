// noteentry: the entry program of the special notes.

#include "base/basehelpers.h"
#include "base/commandline.h"
#include "base/cp932.h"
#include "base/workfolder.h"
#include "entry/entryprogram.h"
#include "entry/ui/entrywindows.h"
#include "platform/messages.h"
#include "platform/translations.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

namespace {

tokki::CommandLineSpec EntryCommandLine() {
    tokki::CommandLineSpec spec;
    spec.program = QStringLiteral("noteentry");
    spec.argumentCount = 0;
    spec.summaryJa =
        QStringLiteral("認定調査の特記事項を入力し、様式を選んで印刷します。インストールした場合は "
                       "tokki-noteentry で起動し、データは ~/.local/share/tokki に保存します。");
    spec.summaryEn = QStringLiteral(
        "Entry of the special notes of the care-need certification survey, and their printing "
        "on the chosen form. Installed, it is started as tokki-noteentry and keeps its data in "
        "~/.local/share/tokki.");
    return spec;
}

// The program's icon from its own resources, in the sizes a window manager
// picks from; a lookup in the icon theme would search its folders first.
QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icon/noteentry-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    // Before QApplication: --help and --version need no display.
    if (const std::optional<int> answered =
            tokki::AnswerCommandLine(EntryCommandLine(), argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("noteentry"));
    // Installed, the desktop knows the program by its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("tokki-noteentry"));
    QApplication::setWindowIcon(ProgramIcon());
    // Message boxes carry the program's title; the windows keep their own
    // titles exactly ("Login", "例文選択"), without the program's name added.
    tokki::platform::SetMessageCaption(QStringLiteral("認定調査票（特記事項入力）"));

    tokki::platform::LoadJapaneseQtTexts();

    // A scripted check of an installation runs the program with nobody to
    // answer its messages: TOKKI_MESSAGES=stderr writes them to standard
    // error (questions are answered "no"). The login is asked as always.
    tokki::platform::StderrMessageSink stderrSink;
    if (qEnvironmentVariable("TOKKI_MESSAGES") == QLatin1String("stderr"))
        tokki::platform::InstallMessageSink(&stderrSink);

    tokki::entry::EntryProgram program;
    tokki::entry::EntryWindows windows(program);
    // An installed program folder is not written: the data then live in
    // the user's own folder.
    if (!windows.Start(tokki::ProgramFolder(), QApplication::primaryScreen()->availableGeometry(),
                       tokki::WorkFolder()))
        return 0;
    return app.exec();
}
