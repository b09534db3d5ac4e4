// The yardstick for writing a record as PDF: a bare Qt program that draws the
// characters of the notes into an A4 PDF at 600 dpi, 45 characters a line
// and 48 lines a page, in the notes font of the standard form, with no
// layout at all. By default each line is one text call, as a program that
// draws a line as one run of glyphs does; with --per-character every
// character is a call of its own.
//
//   pdf_baseline [--per-character] DATAFILE OUT.pdf

#include "platform/fonts.h"
#include "platform/textfile.h"
#include "print/common/printdata.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int kLineCharacters = 45;
constexpr int kPageLines = 48;
constexpr double kPxPerMm = 600 / 25.4;

QPointF PlaceOf(int column, int row) {
    return QPointF((19 + column * 3.8) * kPxPerMm, (34 + row * 5) * kPxPerMm);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool perCharacter = args.removeAll(QStringLiteral("--per-character")) > 0;
    if (args.size() != 2)
        return 2;
    const tokki::print::PrintData data = tokki::print::PrintDataOf(
        tokki::print::kReadingStandard, tokki::print::ReadSurveyFile(args[0]));
    QPdfWriter writer(args[1]);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter(&writer);
    painter.setFont(tokki::platform::MakeFont(QStringLiteral("ＭＳ Ｐ明朝"), 10));
    int column = 0;
    int row = 0;
    QString line;
    const auto endLine = [&] {
        if (!perCharacter)
            painter.drawText(PlaceOf(0, row), line);
        line.clear();
        column = 0;
        if (++row == kPageLines) {
            row = 0;
            writer.newPage();
        }
    };
    for (const QString& note : data.notes) {
        for (QChar c : note) {
            if (perCharacter)
                painter.drawText(PlaceOf(column, row), QString(c));
            else
                line.append(c);
            if (++column == kLineCharacters)
                endLine();
        }
    }
    if (!perCharacter && !line.isEmpty())
        painter.drawText(PlaceOf(0, row), line);
    return painter.end() ? 0 : 1;
}
