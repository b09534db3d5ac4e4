#include "print/common/printprogram.h"

#include "base/basehelpers.h"
#include "base/cp932.h"
#include "base/workfolder.h"
#include "platform/fonts.h"
#include "platform/inputmethod.h"
#include "platform/messages.h"
#include "platform/singleinstance.h"
#include "platform/translations.h"
#include "print/common/previewtiming.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

namespace tokki::print {

PrintProgramArgs ParsePrintArguments(const QStringList& arguments) {
    PrintProgramArgs args;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--pdf")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                args.error = QStringLiteral("--pdf にはファイル名が必要です。");
                continue;
            }
            args.pdfPath = arguments[++i];
        } else if (a == QLatin1String("--print")) {
            args.print = true;
        } else if (a == QLatin1String("--preview-timing")) {
            args.previewTiming = true;
        } else {
            positional << a;
        }
    }
    args.dataPath = positional.value(0);
    args.token = positional.value(1);
    return args;
}

void SetUpPrintApplication() {
    // The application's name, not its display name: Qt appends a display
    // name to every window title, and the captions must read exactly as the
    // forms give them. Message boxes take the name as their title.
    QCoreApplication::setApplicationName(PrintApplicationTitle());
    // Qt's own dialogs (font, printer, file) in Japanese.
    platform::LoadJapaneseQtTexts();
    // Japanese typed over the preview or in a settings window is committed
    // where it was typed before a click acts on it.
    platform::CommitPreeditBeforeCommands();
}

namespace {

// Turns of the page timed by --preview-timing; the median is printed.
constexpr int kTimedTurns = 7;

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1280, 1024);
}

int RunBatch(const PrintProgramArgs& args, PrintShell& shell) {
    shell.Prepare(args.print);
    int code = kExitDone;
    if (!args.pdfPath.isEmpty()) {
        const QString error = shell.ExportPdf(args.pdfPath);
        if (!error.isEmpty()) {
            platform::ShowMessage(error, platform::MessageKind::Error);
            code = kExitFailed;
        }
    }
    if (args.print) {
        if (shell.printerName().isEmpty()) {
            platform::ShowMessage(QStringLiteral("プリンタがありません。印刷できませんでした。"),
                                  platform::MessageKind::Error);
            code = kExitFailed;
        } else {
            switch (shell.PrintPages(1, shell.PageCount)) {
            case PrintShell::PrintOutcome::Printed:
                break;
            case PrintShell::PrintOutcome::Waiting:
                if (code == kExitDone)
                    code = kExitWaiting;
                break;
            case PrintShell::PrintOutcome::Failed:
                code = kExitFailed;
                break;
            }
        }
    }
    // The output holds what could be read; the run says that it is not all.
    if (shell.record().failed() && (code == kExitDone || code == kExitWaiting))
        code = kExitReadFailed;
    return code;
}

} // namespace

int RunPrintProgram(const PrintProgramArgs& args, PrintForm& form, platform::Printers& printers,
                    const QString& workFolder, const QString& lockFolder,
                    const std::function<int(PrintShell&)>& runWindow) {
    if (!args.error.isEmpty()) {
        platform::ShowMessage(args.error, platform::MessageKind::Error);
        return kExitRefused;
    }
    platform::SingleInstanceLock lock(PrintApplicationTitle(), lockFolder);
    if (!lock.TryLock()) {
        platform::ShowMessage(AlreadyRunningMessage());
        // 印刷 pressed while a preview is open: that preview comes forward
        // rather than staying behind noteentry's window. A batch run only
        // reports.
        if (!args.batch() && lock.heldElsewhere())
            platform::FrontCalls::Call(lock.path());
        return kExitRefused;
    }
    platform::FrontCalls front(lock.path());
    if (!args.batch()) {
        QObject::connect(&front, &platform::FrontCalls::called, [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<PreviewWindow*>(window) && window->isVisible())
                    platform::BringToFront(window);
        });
        front.Listen();
    }
    PrintShell shell(form, printers, workFolder);
    if (!shell.Create(args.dataPath, args.token, form.ClientSize(), ScreenSize()))
        return kExitRefused;
    if (args.batch())
        return RunBatch(args, shell);
    return runWindow(shell);
}

CommandLineSpec PrintCommandLine(const PrintProgramInfo& info) {
    CommandLineSpec spec;
    spec.program = info.program;
    spec.argsJa = QStringLiteral("データファイル 起動トークン");
    spec.argsEn = QStringLiteral("DATAFILE TOKEN");
    spec.argumentCount = 2;
    spec.summaryJa =
        QStringLiteral("調査データファイルの特記事項を") + info.formJa +
        QStringLiteral("で印刷します。ふつうは noteentry の「印刷」から起動されます。");
    spec.summaryEn = QStringLiteral("Prints the special notes of a survey data file on ") +
                     info.formEn + QStringLiteral("; usually started by noteentry's 印刷 button.");
    spec.options = {
        {QStringLiteral("--pdf"), QStringLiteral("FILE"),
         QStringLiteral(
             "全ページを印刷するとおりに FILE (PDF) へ書き出します。ウィンドウは出しません。"),
         QStringLiteral("writes every page, as printed, into the PDF file FILE; no window."), true},
        {QStringLiteral("--print"),
         {},
         QStringLiteral("全ページを既定のプリンタで印刷します。ウィンドウは出しません。"),
         QStringLiteral("prints every page on the default printer; no window."),
         true},
        {QStringLiteral("--preview-timing"),
         {},
         QStringLiteral("プレビューの表示時間を測って表示します（画面なし）。"),
         QStringLiteral("times the preview on the offscreen platform and prints the times."),
         true},
    };
    spec.exitStatusJa =
        QStringLiteral("0 完了、1 出力の失敗、2 起動の拒否（トークン、ファイル、"
                       "他の印刷プログラムが起動中）または引数の誤り、3 データの一部を"
                       "読み込めなかった（読めた分を出力）、4 印刷待ち");
    spec.exitStatusEn = QStringLiteral("0 done, 1 the output failed, 2 start refused (token, file, "
                                       "another print program running) or wrong arguments, "
                                       "3 part of the data file could not be read (what "
                                       "could be read was output), 4 the job waits in the "
                                       "printing system");
    return spec;
}

int PrintProgramMain(int argc, char** argv, const PrintProgramInfo& info,
                     const std::function<std::unique_ptr<PrintForm>()>& makeForm) {
    // Before QApplication: --help and --version need no display, and a
    // command line that cannot be read never reaches a message box.
    if (const std::optional<int> answered = AnswerCommandLine(PrintCommandLine(info), argc, argv))
        return *answered;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const PrintProgramArgs args = ParsePrintArguments(arguments);
    // Without a window no display is needed; the timing of the preview
    // measures the window without showing it on a display.
    if ((args.batch() || args.previewTiming) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the fonts the forms are drawn in, unless control.ini names
    // another: fontconfig starts in a fraction of the time it takes with
    // every installed font, and the pages are the same. Settled before Qt
    // asks fontconfig for anything.
    if (const QString folder = ExecutableFolderBeforeStart();
        !folder.isEmpty() &&
        platform::NamesOnlyFormFonts(WorkFolderFor(folder) + QStringLiteral("control.ini")))
        platform::UseOwnFontConfiguration(FontConfigurationFile(folder));

    QApplication app(argc, argv);
    SetUpPrintApplication();

    platform::StderrMessageSink stderrSink;
    if (args.batch())
        platform::InstallMessageSink(&stderrSink);
    std::unique_ptr<PrintForm> form = makeForm();
    platform::SystemPrinters printers;
    // The settings are kept in noteentry's control.ini: beside the programs,
    // or in the user's own folder when the programs are installed.
    return RunPrintProgram(
        args, *form, printers, WorkFolder(), QString(), [&args](PrintShell& shell) {
            PreviewWindow window(shell);
            if (args.previewTiming) {
                const PreviewTimes times = MeasurePreview(window, kTimedTurns);
                std::printf("preview first-page-s=%.3f next-page-ms=%.1f\n", times.firstPageSeconds,
                            times.MedianNextPageSeconds() * 1000);
                return static_cast<int>(kExitDone);
            }
            window.show();
            return QApplication::exec();
        });
}

} // namespace tokki::print
