/*
 * Lays out the form and draws it page by page, in millimetres that are turned into device units at
 * the last moment. Prepare breaks the notes and the general situation into lines, plans the pages
 * of the general-situation block and cuts the note list into the room left over. DrawPage then
 * only reads that state, with the settings' fonts and pitches again, so a changed setting needs a
 * new Prepare before the next page is drawn. The distances used for planning and for drawing have
 * to agree.
 */
#include "print/tsukikage/tsukikagesheet.h"

#include "base/basehelpers.h"
#include "base/eradate.h"
#include "print/common/devicecoords.h"
#include "print/common/marks.h"
#include "print/common/printdata.h"
#include "print/tsukikage/kinsoku.h"
#include "print/tsukikage/pagelist.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tokki::print::tsukikage {
namespace {

const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// The list of every page after the first ends here; so do the parts of a
// general situation too tall for one page.
constexpr double kListEndMm = 280.0;
// The first page's room for the block, its heading and the title, as the
// form gives it (251.5 mm less the 4 mm after the block and the title's 7).
constexpr double kFirstPageRoomMm = 251.5 - 4 - 7;

// listX is where the small item lines begin, in mm, to the right of the title. The number of lines
// decides how DrawKomokuHeading places them.
struct Komoku {
    const char* title;
    double listX;
    std::initializer_list<const char*> lines;
};

const Komoku kKomoku[7] = {
    {"１　身体機能・起居動作",
     65.0,
     {"1-1 麻痺等の有無、1-2 拘縮の有無、1-3 寝返り、1-4 起き上がり、1-5 座位保持、1-6 "
      "両足での立位、1-7 歩行、",
      "1-8 立ち上がり、1-9 片足での立位、1-10 洗身、1-11 つめ切り、1-12 視力、1-13 聴力"}},
    {"２　生活機能",
     47.0,
     {"2-1 移乗、2-2 移動、2-3 えん下、2-4 食事摂取、2-5 排尿、2-6 排便、2-7 口腔清潔、2-8 "
      "洗顔、2-9 整髪、2-10 上衣の着脱 ",
      "2-11 ズボン等の着脱、2-12 外出頻度 "}},
    {"３　認知機能",
     47.0,
     {"3-1 意思の伝達、3-2 毎日の日課を理解、3-3 生年月日を言う、3-4 短期記憶、3-5 "
      "自分の名前を言う、3-6 今の季節を理解、",
      "3-7 場所の理解、3-8 徘徊、3-9 外出して戻れない"}},
    {"４　精神・行動障害",
     57.0,
     {"4-1 被害的、4-2 作話、4-3 感情が不安定、4-4 昼夜逆転、4-5 同じ話をする、4-6 "
      "大声を出す、4-7 介護に抵抗、",
      "4-8 落ち着きなし、4-9 一人で出たがる、4-10 収集癖、4-11 物や衣類を壊す、4-12 "
      "ひどい物忘れ、4-13 独り言・独り笑い、",
      "4-14 自分勝手に行動する、4-15 話がまとまらない"}},
    {"５　社会生活への適応",
     63.0,
     {"5-1 薬の内服、5-2 金銭の管理、5-3 日常の意思決定、5-4 集団への不適応、5-5 買い物、5-6 "
      "簡単な調理"}},
    {"６　特別な医療", 54.0, {"6 特別な医療"}},
    {"７　日常生活自立度",
     54.0,
     {"7-1 障害高齢者の日常生活自立度（寝たきり度）、7-2 認知症高齢者の日常生活自立度"}},
};

QString Title() {
    return QStringLiteral("認定調査票(特記事項)");
}
QString Footer() {
    return QStringLiteral("※ 本用紙に収まらない場合は、適宜用紙を追加して下さい");
}

} // namespace

// The ok flags are needed because toInt gives 0 for unreadable text. The era year has two digits,
// month and day are not padded: 1 April of year 6 ends in "06年4月1日".
QString TsukikageSurveyDate(const PrintData& data) {
    bool yearOk = false, monthOk = false, dayOk = false;
    const QDate date(data.surveyYear.toInt(&yearOk), data.surveyMonth.toInt(&monthOk),
                     data.surveyDay.toInt(&dayOk));
    const EraYear era = yearOk && monthOk && dayOk ? EraOf(date) : EraYear{};
    // A date the reading could not take is left out (the reading reports
    // it), not printed as if it were one.
    if (era.name.isEmpty())
        return {};
    return era.name + QStringLiteral("%1").arg(era.year, 2, 10, QLatin1Char('0')) +
           QStringLiteral("年%1月%2日").arg(date.month()).arg(date.day());
}

QString KomokuTitle(int group) {
    if (group < 1 || group > 7)
        return {};
    return QString::fromUtf8(kKomoku[group - 1].title);
}

QStringList KomokuItemLines(int group) {
    QStringList lines;
    if (group < 1 || group > 7)
        return lines;
    for (const char* line : kKomoku[group - 1].lines)
        lines << QString::fromUtf8(line);
    return lines;
}

// Each entry holds the first line, the line count, whether the introduction and the title are
// drawn, and the list's room. With a pitch of 5 mm, 40 lines take 200 mm and leave 40.5 mm for the
// list on page 1. 60 lines are too tall: page 1 takes 49 (249.7 / 5), page 2 the other 11 with the
// title and 280 - 22 - 11 - 55 = 192 mm for the list.
std::vector<GeneralSituationPage> PlanGeneralSituation(int lines, double pitchMm) {
    std::vector<GeneralSituationPage> pages;
    const double height = lines * pitchMm;
    if (lines <= 0 || height <= kFirstPageRoomMm) {
        pages.push_back({0, std::max(lines, 0), lines > 0, true, kFirstPageRoomMm - height});
        return pages;
    }
    // Too tall for the first page: every part as many lines as fit above
    // the list's end, the title and the list after the last part. The
    // frame begins 1.8 mm above its first line's pitch and the title takes
    // 4 + 7 mm after the block.
    const auto fitting = [pitchMm](double room) {
        // The 1e-9 keeps a room that is an exact multiple of the pitch from losing a line to
        // rounding. At least one line is taken, so the loop below ends even with a pitch taller
        // than the page.
        return std::max(1, static_cast<int>(std::floor(room / pitchMm + 1e-9)));
    };
    // 22.0 mm plus the 6.5 mm that DrawPage gives the introduction.
    const double firstTop = 28.5;
    const double laterTop = 22.0;
    int first = std::min(lines, fitting(kListEndMm - firstTop - 1.8));
    pages.push_back({0, first, true, false, kNoRoom});
    int rest = lines - first;
    while (rest > 0) {
        const double restHeight = rest * pitchMm;
        if (laterTop + restHeight + 4 + 7 <= kListEndMm) {
            pages.push_back({first, rest, false, true, kListEndMm - laterTop - 11 - restHeight});
            break;
        }
        const int count = std::min(rest, fitting(kListEndMm - laterTop - 1.8));
        pages.push_back({first, count, false, false, kNoRoom});
        first += count;
        rest -= count;
    }
    // The last lines fitted but the title did not, so it gets a page without block lines. 49 lines
    // at 5 mm do this: 245 mm is over the 240.5 mm limit, yet all 49 fit page 1 without the title.
    if (rest <= 0 && !pages.back().title)
        pages.push_back({first, 0, false, true, 251.0});
    return pages;
}

// Size 12 gives 63.6 tenths, rounded to 64, so 6.4 mm; sizes up to 10 share 5.3 mm.
double NoteLinePitchMm(int fontSize) {
    if (fontSize <= 10)
        return 5.3;
    // In tenths of a millimetre, as the page list counts.
    return std::round(53.0 * fontSize / 10.0) / 10.0;
}

double NoteLabelColumnMm(int fontSize) {
    return fontSize <= 10 ? 10.0 : 10.0 * fontSize / 10.0;
}

TsukikageSheet::TsukikageSheet(platform::TextMeasurer& measurer) : measurer_(measurer) {}

// The order matters: the list is grouped from the finished Notes, its heights are put in before
// the paging, and the paging needs the rooms that the block's plan leaves.
int TsukikageSheet::Prepare(const PrintData& data, const QStringList& generalSituation) {
    Data = data;
    const QString lineEnd(kBreakMark);

    Notes.clear();
    // The text of a note begins 2 mm to the right of the label column's
    // start of 10 mm at the notes' standard size.
    const double noteLeft = NoteLabelColumnMm(Settings.bunFontSize) + 2;
    for (const QString& note : Data.notes) {
        const QString broken = KinsokuBreak(note, Settings.bunFontName, Settings.bunFontSize,
                                            noteLeft, 173, measurer_);
        if (broken.isEmpty())
            continue;
        // A note broken into three parts gives three entries: the first with its own label, the
        // other two with only the mark in front, which makes DrawSpreadLine start them at the text
        // column.
        const QStringList parts = broken.split(lineEnd);
        Notes << parts.first();
        for (qsizetype i = 1; i < parts.size(); ++i)
            Notes << kLabelMark + parts[i];
    }
    PageLines = BuildGroupList(Notes);

    GeneralSituationLines.clear();
    for (const QString& line : generalSituation) {
        const QString broken =
            KinsokuBreak(line, Settings.gaiFontName, Settings.gaiFontSize, 0, 178, measurer_);
        if (!broken.isEmpty()) // an empty line leaves no line
            GeneralSituationLines << broken.split(lineEnd);
    }

    // The pitch: the font's height in whole screen pixels, and 0.3 mm.
    const double screenPxPerMm = measurer_.PixelsPerInch() / 25.4;
    // Size 11 at 96 pixels per inch is 14.67, so 15 pixels or 3.97 mm, and the pitch becomes 4.27
    // mm.
    const double fontHeightPx = std::round(Settings.gaiFontSize * measurer_.PixelsPerInch() / 72.0);
    GaiPitchMm = fontHeightPx / screenPxPerMm + 0.3;
    GaiHeightMm = GeneralSituationLines.size() * GaiPitchMm;
    FirstPageRoomMm = 251.5 - GaiHeightMm - 4 - 7;
    GaiPages = PlanGeneralSituation(static_cast<int>(GeneralSituationLines.size()), GaiPitchMm);

    PutHeights(PageLines);
    std::vector<double> rooms;
    // One room per page of the block, in page order. A page without the title must get kNoRoom, as
    // DrawPage draws no list there.
    for (const GeneralSituationPage& page : GaiPages)
        rooms.push_back(page.title ? page.listRoomMm : kNoRoom);
    // The same pitch as DrawPage steps by; otherwise the lines would not end where the paging
    // expects.
    PageCount = PaginateList(PageLines, rooms, NoteLinePitchMm(Settings.bunFontSize));
    return PageCount;
}

// The name and size are remembered because DrawSpreadLine measures with them. Set a font through
// here before calling it, or the spacing follows the wrong font.
void TsukikageSheet::UseFont(platform::Canvas& canvas, const QString& name, int size, bool bold) {
    platform::FontStyles styles;
    styles.bold = bold;
    canvas.SetFont(name, size, styles);
    fontName_ = name;
    fontSize_ = size;
}

DeviceCoords TsukikageSheet::Coords(const DrawTarget& target) const {
    // No magnification on this form; its offsets apply on the preview too.
    return MakeDeviceCoords(target, 1.0, 1.0, Settings.offsetXMm, Settings.offsetYMm);
}

int TsukikageSheet::X(double mm, const DrawTarget& target) const {
    return Coords(target).ToDeviceX(mm);
}

int TsukikageSheet::Y(double mm, const DrawTarget& target) const {
    return Coords(target).ToDeviceY(mm);
}

// The underline lies at 18.0 mm whatever y is, so values set at 13.5 and 13.7 mm share one line
// height.
void TsukikageSheet::HeaderText(platform::Canvas& canvas, const DrawTarget& target,
                                const QString& text, int size, double x, double y, bool underline) {
    UseFont(canvas, kPGothic, size);
    canvas.TextOut(X(x, target), Y(y, target), text);
    if (!underline)
        return;
    // As long as the text is wide on the device drawn on.
    const int left = X(x, target);
    const int right = left + static_cast<int>(std::lround(canvas.TextWidth(text)));
    canvas.Line(left, Y(18.0, target), right, Y(18.0, target));
}

// Places every character by itself so that the line fills its room. The mark is taken out, but its
// index stays as the length of the label. Widths come from the measurer in mm, not from the
// canvas, so the preview and the printer get the same spacing.
void TsukikageSheet::DrawSpreadLine(const QString& line, platform::Canvas& canvas,
                                    const DrawTarget& target, double labelColumn, double right,
                                    double y, double x0) {
    QString text = TrimBlanks(line);
    if (text.isEmpty())
        return;
    const qsizetype mark = text.indexOf(kLabelMark); // from 0; -1 for none
    if (mark >= 0)
        text.remove(mark, 1);
    if (text.isEmpty())
        return;
    measurer_.SetFont(fontName_, fontSize_);
    measurer_.PrefixWidths(text, widths_);
    const double pxPerMm = measurer_.PixelsPerInch() / 25.4;
    for (double& w : widths_)
        w /= pxPerMm; // W(k) in mm
    const qsizetype n = text.size();
    // Shrinks as far as needed but stretches by a tenth at most. In a room of 179 mm, a width of
    // 200 gives 0.895 and 170 gives 1.053, while a short line of 100 stops at 1.1. A width of 0
    // must not be divided by.
    const auto capped = [](double room, double width) {
        return width > 0 ? std::min(room / width, 1.1) : 1.0;
    };

    xs_.resize(static_cast<size_t>(n));
    if (mark < 0) {
        const double scale = capped(right, widths_[n]);
        for (qsizetype k = 0; k < n; ++k)
            xs_[k] = X(x0 + widths_[k] * scale, target);
    } else if (mark == 0) {
        const double scale = capped(right - labelColumn, widths_[n]);
        for (qsizetype k = 0; k < n; ++k)
            xs_[k] = X(x0 + labelColumn + widths_[k] * scale, target);
    } else {
        // The label keeps its natural width; only the text after it decides the scale and is
        // scaled.
        const double label = widths_[mark];
        const double scale = capped(right - labelColumn, widths_[n] - label);
        for (qsizetype k = 0; k < n; ++k)
            xs_[k] = k < mark ? X(x0 + widths_[k], target)
                              : X(x0 + widths_[k] * scale + labelColumn - label, target);
    }
    canvas.TextOutEach(text, xs_, Y(y, target));
}

void TsukikageSheet::DrawKomokuHeading(int group, double y, platform::Canvas& canvas,
                                       const DrawTarget& target) {
    if (group < 1 || group > 7)
        return;
    UseFont(canvas, kPGothic, 11);
    canvas.TextOut(X(13.5, target), Y(y + 2.0, target), KomokuTitle(group));
    UseFont(canvas, kPGothic, 7);
    const QStringList lines = KomokuItemLines(group);
    const double listX = kKomoku[group - 1].listX;
    // A single line stands level with the title. Several start 0.5 mm higher and step by 2.5 mm,
    // so group 4's third line is at y + 6.5, within the 9.9 mm of its heading.
    if (lines.size() == 1) {
        canvas.TextOut(X(listX, target), Y(y + 2.0, target), lines.first());
        return;
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        canvas.TextOut(X(listX, target), Y(y + 1.5 + 2.5 * static_cast<double>(i), target),
                       lines[i]);
}

void TsukikageSheet::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    canvas.SetBrush(Qt::white, false); // every character on a white cell
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);

    HeaderText(canvas, target, QStringLiteral("調査日"), 10, 18.0, 14.0, false);
    HeaderText(canvas, target, TsukikageSurveyDate(Data), 11, 30.0, 13.7, true);
    HeaderText(canvas, target, QStringLiteral("保険者番号"), 10, 68.0, 14.0, false);
    HeaderText(canvas, target, Data.insurerNumber, 11, 87.0, 13.7, true);
    HeaderText(canvas, target, QStringLiteral("被保険者番号"), 10, 108.0, 14.0, false);
    HeaderText(canvas, target, Data.insuredNumber, 11, 131.0, 13.7, true);
    HeaderText(canvas, target, QStringLiteral("No."), 10, 173.0, 14.0, false);
    HeaderText(canvas, target, QStringLiteral("%1 / %2").arg(page).arg(PageCount), 11, 180.0, 13.5,
               true);

    double y = 22.0;
    UseFont(canvas, kPGothic, 9);
    // Null for pages after the block; these carry the title and the list from the top.
    const GeneralSituationPage* block =
        page >= 1 && static_cast<size_t>(page) <= GaiPages.size() ? &GaiPages[page - 1] : nullptr;
    if (block && block->count > 0) {
        if (block->introduction) {
            canvas.TextOut(X(16.5, target), Y(22.0, target),
                           QStringLiteral("調査対象者の家族状況、調査対象者の居住環境（外出が困難に"
                                          "なるなど日常生活に支障となるような環境の有無）、日常的"
                                          "に使用する"));
            canvas.TextOut(
                X(16.5, target), Y(25.3, target),
                QStringLiteral("機器・器械の有無等について特記すべき事項を記入してください。"));
            y += 6.5;
        }
        UseFont(canvas, Settings.gaiFontName, Settings.gaiFontSize);
        canvas.SetPen(Qt::black, target.onPrinter() ? Settings.lineGai : 1,
                      platform::PenStyle::Solid);
        const double height = block->count * GaiPitchMm;
        canvas.Rectangle(Coords(target).ToDeviceRect(15.0, y + 0.5, 196.5, y + 0.8 + height + 1));
        for (int k = 0; k < block->count; ++k)
            DrawSpreadLine(GeneralSituationLines[block->first + k], canvas, target, 10, 179,
                           y + 1.3 + k * GaiPitchMm, 16.5);
        // These 4 mm and the title's 7 mm are the 11 mm that PlanGeneralSituation sets aside.
        y += height + 4;
    }

    if (!block || block->title) {
        UseFont(canvas, kPGothic, 13, true);
        canvas.TextOut(X(11.0, target), Y(y, target), Title());
        y += 7.0;
        UseFont(canvas, Settings.bunFontName, Settings.bunFontSize);
        const double linePitch = NoteLinePitchMm(Settings.bunFontSize);
        const double labelColumn = NoteLabelColumnMm(Settings.bunFontSize);
        // The entries are in page order: the page's first one by halving.
        qsizetype lo = 0, hi = PageLines.size();
        // Finds the first entry whose page is not below this one; it relies on page numbers that
        // never fall. An empty list leaves lo at 0 and draws nothing.
        while (lo < hi) {
            const qsizetype mid = (lo + hi) / 2;
            if (EntryPage(PageLines[mid]) < page)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (qsizetype i = lo; i < PageLines.size() && EntryPage(PageLines[i]) == page; ++i) {
            const QString content = EntryContent(PageLines[i]);
            const double height = EntryHeightMm(PageLines[i]);
            if (content == NewPageText())
                continue;
            // "Komoku" has six letters, so "Komoku4" gives 4. Note lines begin with "(" or the
            // mark and cannot match.
            if (content.startsWith(KomokuText())) {
                DrawKomokuHeading(content.mid(6).toInt(), y, canvas, target);
                y += height;
                // The heading leaves its own 7 point font set, and the next note line is measured
                // and drawn with the current one.
                UseFont(canvas, Settings.bunFontName, Settings.bunFontSize);
                continue;
            }
            DrawSpreadLine(content, canvas, target, labelColumn, 179, y, 16.5);
            // Entries say "5.3" at every font size, so that height stands for a note line and is
            // replaced by the real pitch, 6.4 mm at size 12. The comparison allows for rounding.
            y += std::fabs(height - 5.3) < 1e-9 ? linePitch : height; // a note line
            canvas.SetPen(Qt::black, target.onPrinter() ? Settings.lineBun : 1,
                          platform::PenStyle::Solid);
            canvas.Line(X(16.0, target), Y(y - 1.0, target), X(196.0, target), Y(y - 1.0, target));
        }
    }

    // The footer at 281 mm lies just below the list's end at 280 mm.
    UseFont(canvas, kPGothic, 9);
    canvas.TextOut(X(98.0, target), Y(281.0, target), Footer());
}

} // namespace tokki::print::tsukikage
