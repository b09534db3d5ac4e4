// noteentry: the entry program of the special notes.

#include "base/basehelpers.h"
#include "base/cp932.h"
#include "entry/entryprogram.h"
#include "entry/ui/entrywindows.h"
#include "platform/messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("noteentry"));
    QApplication::setApplicationDisplayName(QStringLiteral("認定調査票（特記事項入力）"));

    // Qt's own dialogs (the print dialog, the message box buttons) in Japanese.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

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
