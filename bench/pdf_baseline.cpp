// The yardstick for writing a record as PDF: a bare Qt program that draws every
// character of the notes with one call each into an A4 PDF at 600 dpi, 45
// characters a line and 48 lines a page, with no layout at all.
//
//   pdf_baseline DATAFILE OUT.pdf

#include "platform/fonts.h"
#include "platform/textfile.h"
#include "print/common/printdata.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const tokki::print::PrintData data =
        tokki::print::ReadPrintData(QString::fromLocal8Bit(argv[1]));
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter(&writer);
    painter.setFont(tokki::platform::MakeFont(QStringLiteral("ＭＳ Ｐ明朝"), 10));
    const double pxPerMm = 600 / 25.4;
    int column = 0;
    int row = 0;
    for (const QString& note : data.notes) {
        for (QChar c : note) {
            painter.drawText(QPointF((19 + column * 3.8) * pxPerMm, (34 + row * 5) * pxPerMm),
                             QString(c));
            if (++column == 45) {
                column = 0;
                if (++row == 48) {
                    row = 0;
                    writer.newPage();
                }
            }
        }
    }
    return painter.end() ? 0 : 1;
}
