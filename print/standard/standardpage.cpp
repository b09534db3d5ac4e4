// The drawing of a page of the standard form, on the preview, the printer or a PDF.

#include "print/standard/standardsheet.h"

#include <cmath>

namespace tokki::print::standard {
namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");

} // namespace

// Font, position and text must stay the same as those of the date in DrawPage, or the date would
// jump when the switch is toggled.
void StandardSheet::DrawSurveyDate(platform::Canvas& canvas, const SheetPixels& at) {
    canvas.SetFont(kGothic, 11);
    canvas.SetBrush(Qt::white, false);
    const int top = at.Y(18);
    // Points become pixels at 72 to the inch, plus 2 to spare: at 96 pixels per inch, 11 points
    // give 14.67, rounded to 15, so 17.
    const int height = static_cast<int>(std::lround(11 * canvas.PixelsPerInchY() / 72.0)) + 2;
    // A QRect made from two points includes both corners. The 1 taken off on the right keeps the
    // white ground clear of the insurer number, which starts at 80 mm.
    canvas.FillRect(QRect(QPoint(at.X(20), top), QPoint(at.X(80) - 1, top + height)));
    canvas.TextOut(at.X(20), top, SurveyDateText(Data, EraDate));
}

void StandardSheet::DrawPage(int page, platform::Canvas& canvas, const SheetPixels& at) {
    canvas.SetBrush(Qt::white, false);
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);
    const RBoxAry& box = NotesBox();
    const PageRange range = PageRangeOf(box.LineData, page);

    canvas.SetFont(kGothic, 11);
    const int headerY = at.Y(18);
    canvas.TextOut(at.X(20), headerY, SurveyDateText(Data, EraDate));
    canvas.TextOut(at.X(80), headerY, QStringLiteral("保険者番号 ") + Data.insurerNumber);
    canvas.TextOut(at.X(120), headerY, QStringLiteral("被保険者番号 ") + Data.insuredNumber);
    canvas.TextOut(at.X(180), headerY, QStringLiteral("%1/%2 ページ").arg(page).arg(PageCount));
    canvas.SetFont(kGothic, 16);
    canvas.TextOut(at.X(20), at.Y(24), QStringLiteral("認定調査票(特記事項)"));

    double y = box.Top + box.TopMargin;
    for (qsizetype i = range.begin; i < range.end; ++i) {
        const QString& entry = box.LineData[i];
        // A page mark takes no room: it is passed over before y moves.
        if (entry.startsWith(QLatin1String("KAIPAGE")))
            continue;
        const double height = EntryHeight(entry);
        // A group mark is "M", the group digit and "YES" or "NO", so "M3NO" is the shortest with 4
        // characters. The height tells it from a note's text: an entry of 5 mm is drawn as a line
        // even if it begins with M.
        if (entry.startsWith(u'M') && entry.size() >= 4 && height != 5) {
            DrawGroupHeading(entry[1].digitValue(), entry.mid(2, 2) == QLatin1String("YE"), canvas,
                             y, 20, at);
        } else {
            DrawLaidOutLine(box, entry, y, canvas, at, *measurer_, screenPxPerMmX_, scratch_);
        }
        // DrawGroupHeading does not report how far down it drew, so EntryHeight alone must cover
        // the heading and its rows.
        y += height;
    }
}

void StandardSheet::DrawGroupHeading(int group, bool hasNotes, platform::Canvas& canvas, double y,
                                     double x, const SheetPixels& at) {
    canvas.SetFont(kGothic, 11);
    canvas.TextOut(at.X(x), at.Y(y), GroupHeading(group));
    if (hasNotes) {
        canvas.SetFont(kGothic, 10);
        const QStringList rows = GroupItemRows(group);
        // The rows follow the heading at steps of 5 mm: the three rows of group 4 stand at y + 5,
        // y + 10 and y + 15.
        for (qsizetype r = 0; r < rows.size(); ++r)
            canvas.TextOut(at.X(x + 3), at.Y(y + 5.0 * (r + 1)), rows[r]);
        return;
    }
    // This line keeps its own face and size whatever notes font is chosen, so the rule under it is
    // given 10 and not the box's FontSize.
    canvas.SetFont(kPMincho, 10);
    canvas.TextOut(at.X(x + 3), at.Y(y + 5), NoNotesText());
    DrawDottedRule(NotesBox(), y + 5, 10, canvas, at);
}

} // namespace tokki::print::standard
