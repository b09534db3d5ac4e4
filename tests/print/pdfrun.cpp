/*
 * The constructor does all the work: it fills the folder, runs the program to its end and keeps
 * the outcome in `result` without judging it. The reading methods go back to the file at `pdf` on
 * each call and keep nothing, so a test checks `result.exitCode` first and can then ask for pages
 * in any order.
 */
#include "pdfrun.h"

#include "base/deployment.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tokki::test {

PdfRun::PdfRun(const QString& name, const QStringList& record, const QStringList& ini,
               const QStringList& generalSituation, const QString& token) {
    const QString original =
        name.contains(QLatin1Char('/')) ? name : QStringLiteral(TOKKI_APP_DIR "/") + name;
    program = folder.file(QFileInfo(original).fileName());
    QFile::copy(original, program);
    // The mode is set outright, whatever the copy took over from the original, because the copy
    // itself is what gets started.
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    if (!ini.isEmpty())
        WriteSurveyFile(folder.file("control.ini"), ini);
    QDir().mkpath(folder.file("NinteiData/Gaikyo"));
    data = WriteSurveyFile(folder.file("NinteiData/999995_0000000123.txt"), record);
    if (!generalSituation.isEmpty())
        platform::WriteTextFile(folder.file("NinteiData/Gaikyo/999995_0000000123.txt"),
                                generalSituation);
    pdf = folder.file("out.pdf");
    runtime = PrivateRuntimeFolder(folder.path());
    result = RunProgram(
        program, {data, token.isEmpty() ? LaunchToken() : token, QStringLiteral("--pdf"), pdf},
        {"XDG_RUNTIME_DIR=" + runtime});
}

QList<PdfWord> PdfRun::Words(int page) const {
    return ReadPdfWords(pdf, page);
}

// `top` is inclusive and compared with the word's upper edge: with `top` 50 a word at 50.0 mm is
// taken and one at 49.9 mm is passed over.
std::optional<PdfWord> PdfRun::Word(const QString& text, double top, int page) const {
    for (const PdfWord& w : ReadPdfWords(pdf, page))
        if (w.text == text && w.yMm >= top)
            return w;
    return std::nullopt;
}

QString PdfRun::AllText(int pages) const {
    QString text;
    for (int page = 1; page <= pages; ++page)
        for (const PdfWord& w : ReadPdfWords(pdf, page))
            text += w.text;
    return text;
}

QImage PdfRun::Page(int page, double dpi, Render render) const {
    return RenderPdfPage(pdf, page, dpi, render == Render::Colour);
}

} // namespace tokki::test
