// The drawing of a page of the standard form, on the preview, the printer or a PDF.

#include "print/standard/standardsheet.h"

#include <cmath>

namespace tokki::print::standard {
namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");

} // namespace

void StandardSheet::DrawSurveyDate(platform::Canvas& canvas, double pxPerMmX, double pxPerMmY) {
    canvas.SetFont(kGothic, 11);
    canvas.SetBrush(Qt::white, false);
    const int top = Px(18, pxPerMmY);
    const int height = static_cast<int>(std::lround(11 * canvas.PixelsPerInchY() / 72.0)) + 2;
    canvas.FillRect(
        QRect(QPoint(Px(20, pxPerMmX), top), QPoint(Px(80, pxPerMmX) - 1, top + height)));
    canvas.TextOut(Px(20, pxPerMmX), top, SurveyDateText(Data, EraDate));
}

void StandardSheet::DrawPage(int page, platform::Canvas& canvas, double pxPerMmX, double pxPerMmY) {
    canvas.SetBrush(Qt::white, false);
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);
    const RBoxAry& box = NotesBox();
    const PageRange range = PageRangeOf(box.LineData, page);

    canvas.SetFont(kGothic, 11);
    const int headerY = Px(18, pxPerMmY);
    canvas.TextOut(Px(20, pxPerMmX), headerY, SurveyDateText(Data, EraDate));
    canvas.TextOut(Px(80, pxPerMmX), headerY, QStringLiteral("保険者番号 ") + Data.insurerNumber);
    canvas.TextOut(Px(120, pxPerMmX), headerY,
                   QStringLiteral("被保険者番号 ") + Data.insuredNumber);
    canvas.TextOut(Px(180, pxPerMmX), headerY,
                   QStringLiteral("%1/%2 ページ").arg(page).arg(PageCount));
    canvas.SetFont(kGothic, 16);
    canvas.TextOut(Px(20, pxPerMmX), Px(24, pxPerMmY), QStringLiteral("認定調査票(特記事項)"));

    double y = box.Top + box.TopMargin;
    for (qsizetype i = range.begin; i < range.end; ++i) {
        const QString& entry = box.LineData[i];
        if (entry.startsWith(QLatin1String("KAIPAGE")))
            continue;
        const double height = EntryHeight(entry);
        if (entry.startsWith(u'M') && entry.size() >= 4 && height != 5) {
            DrawGroupHeading(entry[1].digitValue(), entry.mid(2, 2) == QLatin1String("YE"), canvas,
                             y, 20, pxPerMmX, pxPerMmY);
        } else {
            DrawLaidOutLine(box, entry, y, canvas, pxPerMmX, pxPerMmY, *measurer_, screenPxPerMmX_,
                            scratch_);
        }
        y += height;
    }
}

void StandardSheet::DrawGroupHeading(int group, bool hasNotes, platform::Canvas& canvas, double y,
                                     double x, double pxPerMmX, double pxPerMmY) {
    canvas.SetFont(kGothic, 11);
    canvas.TextOut(Px(x, pxPerMmX), Px(y, pxPerMmY), GroupHeading(group));
    if (hasNotes) {
        canvas.SetFont(kGothic, 10);
        const QStringList rows = GroupItemRows(group);
        for (qsizetype r = 0; r < rows.size(); ++r)
            canvas.TextOut(Px(x + 3, pxPerMmX), Px(y + 5.0 * (r + 1), pxPerMmY), rows[r]);
        return;
    }
    canvas.SetFont(kPMincho, 10);
    canvas.TextOut(Px(x + 3, pxPerMmX), Px(y + 5, pxPerMmY), NoNotesText());
    DrawDottedRule(NotesBox(), y + 5, 10, canvas, pxPerMmX, pxPerMmY);
}

} // namespace tokki::print::standard
