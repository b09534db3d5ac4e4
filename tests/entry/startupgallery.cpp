// Shows the start-up and settings windows of noteentry one after another and
// saves a picture of each into the folder given, to look at their layout:
//   tokki_startupgallery OUTFOLDER
#include "entry/entryprogram.h"
#include "entry/password.h"
#include "entry/ui/generalsituation.h"
#include "entry/ui/login.h"
#include "entry/ui/oscheck.h"
#include "entry/ui/settingsdialog.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace tokki::entry;

namespace {

void Save(QWidget* w, const QString& folder, const QString& name) {
    w->show();
    QApplication::processEvents();
    QApplication::processEvents();
    w->grab().save(folder + "/" + name + ".png");
    // The frame as the window system draws it, where there is one.
    if (QScreen* screen = w->screen(); screen && QGuiApplication::platformName() == "xcb")
        screen->grabWindow(0).save(folder + "/" + name + "-screen.png");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir temp;
    EntryProgram program;
    program.programFolder = temp.path() + "/";

    LoginDialog login(program);
    Save(&login, out, "login");
    login.close();

    OsCheckDialog warning(program);
    warning.SetOSName("Win8.1");
    Save(&warning, out, "oscheck");
    warning.close();

    SettingsDialog settings(program);
    Save(&settings, out, "settings");
    // The printer set-up dialog, cancelled once its picture is taken.
    QTimer::singleShot(500, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->grab().save(out + "/printersetup.png");
            dialog->close();
        }
    });
    settings.ChoosePrinter();
    settings.close();

    GeneralSituationDialog general;
    general.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
        ->setPlainText(QStringLiteral("独居。日中は長男夫婦が訪問している。\n屋内は伝い歩き。"));
    Save(&general, out, "generalsituation");
    general.close();
    std::printf("pictures in %s\n", qPrintable(out));
    return 0;
}
