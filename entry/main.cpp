// noteentry: the entry program of the special notes.

#include "base/basehelpers.h"
#include "base/cp932.h"
#include "entry/entryprogram.h"
#include "entry/ui/entrywindows.h"
#include "platform/messages.h"
#include "platform/translations.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("noteentry"));
    // Message boxes carry the program's title; the windows keep their own
    // titles exactly ("Login", "例文選択"), without the program's name added.
    tokki::platform::SetMessageCaption(QStringLiteral("認定調査票（特記事項入力）"));

    tokki::platform::LoadJapaneseQtTexts();

    // Every file of the system is CP932: without the C library's converter
    // nothing would be read or written right.
    if (const QString missing = tokki::MissingCp932Converter(); !missing.isEmpty()) {
        tokki::platform::ShowMessage(missing, tokki::platform::MessageKind::Error);
        return 1;
    }

    tokki::entry::EntryProgram program;
    tokki::entry::EntryWindows windows(program);
    if (!windows.Start(tokki::ProgramFolder(), QApplication::primaryScreen()->availableGeometry()))
        return 0;
    return app.exec();
}
