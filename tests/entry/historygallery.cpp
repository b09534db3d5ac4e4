// Opens a record with two earlier surveys in the main window, then the
// window of the earlier surveys beside it, and saves a picture of the
// screen and of each window into the folder given, to look at them:
//   tokki_historygallery OUTFOLDER
#include "base/deployment.h"
#include "entry/entryprogram.h"
#include "entry/surveyhistory.h"
#include "entry/surveystore.h"
#include "entry/ui/mainwindow.h"
#include "entry/ui/previoussurveywindow.h"
#include "platform/textfile.h"
#include "testing/recordingmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using namespace tokki;

namespace {

// The numbers are fixed so that the three records made in main belong to one insured person, and
// main types the same two into the combo boxes. Entry n of the array holds the notes of group n +
// 1.
SurveyRecord Survey(const QDate& date, std::array<QStringList, 7> groups, const QString& memo) {
    SurveyRecord r;
    r.insurerNumber = QStringLiteral("999995");
    r.insuredNumber = QStringLiteral("0000000123");
    r.surveyDate = date;
    r.memo = memo;
    r.groups = std::move(groups);
    return r;
}

// Gets the bytes of an earlier survey by writing it with the program's own writers and reading the
// files back, so no file format is spelled out here. Each call uses the same two file names; the
// bytes are read before the next call comes.
void Keep(const QString& folder, const SurveyRecord& record, const QString& general) {
    const QString file = folder + QStringLiteral("earlier.txt");
    entry::SaveSurveyDataTo(file, record, MemoKey());
    platform::WriteTextFile(folder + QStringLiteral("general.txt"), {general});
    const auto bytes = [](const QString& path) {
        QFile f(path);
        // Without QIODevice::Text the bytes come back as they lie on disk, line ends included.
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    entry::SurveyHistory(folder).Keep({record.insurerNumber, record.insuredNumber},
                                      record.surveyDate, bytes(file),
                                      bytes(folder + QStringLiteral("general.txt")));
}

// Handling one event can post others, such as a repaint after a layout, so one pass may not be
// enough before a picture is taken.
void Settle() {
    for (int k = 0; k < 10; ++k)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir temp;
    // File names are simply appended to the folder, hence the slash at its end.
    const QString folder = temp.path() + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("NinteiData/Gaikyo"));
    platform::RecordingMessageSink sink;

    // Only the first of the seven groups is given; the other six become empty lists.
    Keep(folder,
         Survey(QDate(2022, 10, 3), {QStringList{QStringLiteral("(1-1)両上肢に麻痺がある。")}},
                QString()),
         QStringLiteral("二年前の概況。一人暮らし。"));
    std::array<QStringList, 7> latest;
    latest[0] = {QStringLiteral("(1-1)右上肢に麻痺がある。"),
                 QStringLiteral("(1-7)屋内は杖を使用して歩いている。屋外では家族の見守りが必要。")};
    latest[3] = {QStringLiteral("(4-12)物を置いた場所を忘れ、毎日のように探し物をしている。")};
    latest[6] = {QStringLiteral("(7-2)服薬の管理は長女が行っている。")};
    Keep(folder, Survey(QDate(2024, 4, 1), latest, QStringLiteral("前回のメモ")),
         QStringLiteral("長女と二人暮らし。日中は独居。"));
    std::array<QStringList, 7> now;
    now[0] = {QStringLiteral("(1-1)右上肢に麻痺がある。"),
              QStringLiteral("(1-7)屋内外とも歩行器を使用している。")};
    now[3] = {QStringLiteral("(4-1)物を盗られたと言うことがある。")};
    // The record to be opened is saved directly, not through Keep, which makes it the current
    // survey beside those of 2022 and 2024.
    entry::SaveSurveyData(folder, Survey(QDate(2025, 4, 1), now, QString()), MemoKey());

    entry::EntryProgram program;
    program.programFolder = folder;
    program.printForms = {QStringLiteral("標準様式,stdprint")};
    entry::MainWindow form(program);
    form.FormCreate();
    form.move(10, 10);
    form.show();
    form.FormShow();
    form.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("999995"));
    form.findChild<QComboBox*>(QStringLiteral("ComboBox2"))
        ->setEditText(QStringLiteral("0000000123"));
    form.ReadExistingRecord();
    Settle();
    form.grab().save(out + QStringLiteral("/mainwindow.png"));
    form.findChild<QPushButton*>(QStringLiteral("Button7"))->click();
    Settle();
    // A loop of its own: quitting the application would ask the main
    // window, which refuses to close while a record is edited.
    QEventLoop shown;
    QTimer::singleShot(500, &shown, &QEventLoop::quit);
    shown.exec();
    form.previousSurveyWindow()->grab().save(out + QStringLiteral("/previoussurvey.png"));
    // Window 0 stands for the whole screen. It is grabbed only under X11; elsewhere just the two
    // window pictures are written.
    if (QScreen* screen = form.screen(); screen && QGuiApplication::platformName() == "xcb")
        screen->grabWindow(0).save(out + QStringLiteral("/screen.png"));
    // The answer must be in place before the call, as nobody is there to give one.
    sink.answers = {true};
    form.DiscardAndEndEditing();
    return 0;
}
