// "PDF保存" in the preview of every print program: the file holds the pages
// that --pdf writes, is offered under the record's name in the folder used
// last, replaces a file only when the user agrees, and is never left half
// written.

#include "base/deployment.h"
#include "pdfcheck.h"
#include "platform/messages.h"
#include "print/common/pdfsave.h"
#include "print/common/previewwindow.h"
#include "print/common/printdata.h"
#include "print/form0404/form0404form.h"
#include "print/form0408/form0408form.h"
#include "print/hoshimi/hoshimiform.h"
#include "print/standard/standardform.h"
#include "print/tsukikage/tsukikageform.h"
#include "printfixtures.h"
#include "testing/recordingmessages.h"
#include "testing/recordingprinters.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

struct Program {
    const char* program;
    std::function<std::unique_ptr<print::PrintForm>()> make;
    const char* formName;
};

const Program kPrograms[] = {
    {"stdprint", [] { return std::make_unique<print::standard::StandardForm>(); }, "標準様式"},
    {"formprint-0404", [] { return std::make_unique<print::form0404::Form0404>(); }, "0404様式"},
    {"formprint-0408", [] { return std::make_unique<print::form0408::Form0408>(); }, "0408様式"},
    {"formprint-hoshimi", [] { return std::make_unique<print::hoshimi::HoshimiForm>(); },
     "星見市様式"},
    {"formprint-tsukikage", [] { return std::make_unique<print::tsukikage::TsukikageForm>(); },
     "月影市様式"},
};

// A preview window of a program on a data file, in a program folder that
// has the app folder's control.ini, so that it lays out as the program does.
struct Preview {
    Preview(const Program& p, const QString& dataPath) : form(p.make()) {
        const QString ini = QStringLiteral(TOKKI_APP_DIR "/control.ini");
        if (QFile::exists(ini))
            QFile::copy(ini, folder.file("control.ini"));
        printers.names = {"Office"};
        printers.defaultName = "Office";
        shell = std::make_unique<print::PrintShell>(*form, printers, folder.path());
        created = shell->Create(dataPath, LaunchToken(), {1280, 1024});
        window = std::make_unique<print::PreviewWindow>(*shell);
        window->show();
    }
    TempFolder folder;
    platform::RecordingPrinters printers;
    std::unique_ptr<print::PrintForm> form;
    std::unique_ptr<print::PrintShell> shell;
    std::unique_ptr<print::PreviewWindow> window;
    bool created = false;
};

QStringList HiddenAndVisible(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TEST(PdfButton, EveryProgramSavesThePagesThatBatchExportWrites) {
    TempFolder folder;
    const QString runtime = PrivateRuntimeFolder(folder.path());
    QDir().mkpath(folder.file("NinteiData"));
    // Enough notes for several pages in every form.
    const QString data =
        WriteSurveyFile(folder.file("NinteiData/999995_0000000123.txt"),
                        RecordLines(60, QStringLiteral("移動の際には見守りが必要である。"
                                                       "夜間は一人で歩くことがある。")));
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.program);
        const QString batch = folder.file(QStringLiteral("%1-batch.pdf").arg(p.program));
        const ProcessResult run =
            RunProgram(QStringLiteral(TOKKI_APP_DIR "/") + p.program,
                       {data, LaunchToken(), "--pdf", batch}, {"XDG_RUNTIME_DIR=" + runtime});
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();

        Preview preview(p, data);
        ASSERT_TRUE(preview.created);
        QString offered;
        // A name typed without ".pdf" gets it.
        const QString chosen = folder.file(QStringLiteral("%1-button").arg(p.program));
        preview.window->chooseSavePdfPath = [&](const QString& suggested) {
            offered = suggested;
            return chosen;
        };
        platform::RecordingMessageSink sink;
        QToolButton* button = preview.window->findChild<QToolButton*>("PdfButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("PDF保存"));
        button->click();
        const QString saved = chosen + ".pdf";
        EXPECT_EQ(sink.texts, QStringList{print::PdfSavedMessage(saved)});
        EXPECT_EQ(QFileInfo(offered).fileName(),
                  QStringLiteral("0000000123_20130521_") + QString::fromUtf8(p.formName) + ".pdf");

        const PdfInfo fromButton = ReadPdfInfo(saved);
        const PdfInfo fromBatch = ReadPdfInfo(batch);
        ASSERT_TRUE(fromButton.read);
        ASSERT_TRUE(fromBatch.read);
        EXPECT_GT(fromBatch.pages, 1);
        ASSERT_EQ(fromButton.pages, fromBatch.pages);
        for (int page = 1; page <= fromBatch.pages; ++page) {
            const QList<PdfWord> a = ReadPdfWords(saved, page);
            const QList<PdfWord> b = ReadPdfWords(batch, page);
            ASSERT_EQ(a.size(), b.size()) << "page " << page;
            for (qsizetype i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].text, b[i].text) << "page " << page;
                EXPECT_NEAR(a[i].xMm, b[i].xMm, 0.01) << "page " << page;
                EXPECT_NEAR(a[i].yMm, b[i].yMm, 0.01) << "page " << page;
            }
        }
    }
}

// The button sits where no form places anything: clear of every other
// control of the tool bar in every program.
TEST(PdfButton, CoversNoOtherControlOfAnyForm) {
    TempFolder folder;
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(3, "x"));
    // A message of a form's start must not wait for a click.
    platform::RecordingMessageSink sink;
    for (const Program& p : kPrograms) {
        Preview preview(p, data);
        ASSERT_TRUE(preview.created) << p.program << ": " << sink.texts.join("|").toStdString();
        const QRect place = preview.window->savePdfButton->geometry();
        for (QWidget* child :
             preview.window->toolBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != preview.window->savePdfButton && !child->isHidden()) {
                EXPECT_FALSE(place.intersects(child->geometry()))
                    << p.program << ": " << child->objectName().toStdString();
            }
        }
        EXPECT_LE(place.right(), preview.window->toolBar->width());
    }
}

// What the shell does alike for every form, shown on the standard form.
TEST(PdfButton, FolderReplaceCancelAndFailure) {
    TempFolder folder;
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(3, "x"));
    Preview preview(kPrograms[0], data);
    ASSERT_TRUE(preview.created);
    print::PreviewWindow& window = *preview.window;
    QString offered;
    QString answer;
    window.chooseSavePdfPath = [&](const QString& suggested) {
        offered = suggested;
        return answer;
    };

    // Nothing kept yet: the documents folder. Cancelling writes nothing.
    platform::RecordingMessageSink sink;
    answer.clear();
    window.SavePdf();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QFileInfo(documents).isDir()) {
        EXPECT_EQ(QFileInfo(offered).absolutePath(), QDir(documents).absolutePath());
    }
    EXPECT_TRUE(sink.texts.isEmpty());

    // The folder of a save is offered next time, from control.ini.
    ASSERT_TRUE(QDir().mkpath(folder.file("out")));
    const QString target = folder.file("out/a.pdf");
    answer = target;
    window.SavePdf();
    ASSERT_TRUE(QFile::exists(target));
    window.SavePdf(); // asked about replacing: "no" is the answer
    EXPECT_EQ(QFileInfo(offered).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(
        platform::IniFile(preview.folder.file("control.ini")).ReadString("PdfSave", "Folder", ""),
        QFileInfo(target).absolutePath());

    // An existing file is replaced only after "yes"; "no" is offered first.
    WriteBytes(target, "old");
    sink.texts.clear();
    sink.answers = {false};
    window.SavePdf();
    EXPECT_EQ(sink.texts, QStringList{print::ReplacePdfQuestion(target)});
    EXPECT_EQ(sink.questionsPresetNo, 2);
    EXPECT_EQ(ReadBytes(target), "old");
    sink.answers = {true};
    window.SavePdf();
    EXPECT_TRUE(ReadBytes(target).startsWith("%PDF"));

    // A file that cannot be written (here a folder of that name, which no
    // rename replaces, also for root): the reason, and nothing left behind.
    const QString blocked = folder.file("out/b.pdf");
    ASSERT_TRUE(QDir().mkpath(blocked));
    const QStringList before = HiddenAndVisible(folder.file("out"));
    answer = blocked;
    sink.texts.clear();
    sink.answers = {true};
    window.SavePdf();
    ASSERT_EQ(sink.texts.size(), 2);
    EXPECT_EQ(sink.texts[0], print::ReplacePdfQuestion(blocked));
    EXPECT_TRUE(sink.texts[1].contains(blocked)) << sink.texts[1].toStdString();
    EXPECT_EQ(HiddenAndVisible(folder.file("out")), before);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST(PdfButton, SuggestedNameFromTheHeader) {
    TempFolder folder;
    struct Case {
        QString header;
        QString expected;
    } cases[] = {
        {HeaderLine(QStringLiteral("20240401")), "0000000123_20240401_標準様式.pdf"},
        // Characters no file name may hold.
        {"999995_00/0:0*123-0000  0020240401", "00_0_0_123_20240401_標準様式.pdf"},
        {"", "標準様式.pdf"},
    };
    for (const Case& c : cases) {
        const QString path = WriteSurveyFile(folder.file("r.txt"), {c.header});
        EXPECT_EQ(
            print::SuggestedPdfFileName(print::ReadSurveyFile(path), QStringLiteral("標準様式")),
            c.expected)
            << c.header.toStdString();
    }
    EXPECT_EQ(
        print::SuggestedPdfFileName(print::ReadSurveyFile(folder.file("missing.txt")), QString()),
        QStringLiteral("特記事項.pdf"));
}

} // namespace tokki::test
