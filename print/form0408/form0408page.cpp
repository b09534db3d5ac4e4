// Drawing a page of form 0408: the notes, the switched-on header numbers
// and, unless the paper has the form printed on it already, the rest of the
// sheet. Every position is in mm on the sheet and goes through the
// calibration (magnification and shift) to device pixels.
#include "print/common/digitimages.h"
#include "print/form0408/form0408sheet.h"

#include <algorithm>

namespace tokki::print::form0408 {

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// The frame of the notes box and its dotted rules, in mm from its corner.
constexpr double kNotesFrameWidth = 178.4;
constexpr double kNotesFrameHeight = 186.3;
constexpr double kRuleStart = 1.0;
constexpr double kRuleEnd = 176.0;
constexpr double kRuleDoubling = 0.05; // each rule is drawn twice, this much apart
// One rule between each two of the 29 lines of the notes box; a change of that box's line count
// needs a change here.
constexpr int kRules = 28;

// A line's characters stand this far above the bottom of their line.
constexpr double kBaseAboveLine = 0.7;

// The header's cells: 5.3 × 6.8 mm at the pitch of the digits.
constexpr double kCellPitch = 6.722;
constexpr double kCellWidth = 5.3;
constexpr double kCellHeight = 6.8;

struct MarkRect {
    double x1, y1, x2, y2;
};
constexpr MarkRect kRegistrationMarks[] = {
    {10.7, 12.0, 19.0, 15.8},
    {10.7, 282.5, 19.0, 286.3},
    {189.0, 12.0, 197.3, 15.8},
};
constexpr MarkRect kFormNumberImage{159.3, 14.0, 173.0, 18.3};

} // namespace

// Built once at the first call and shared afterwards. The first item line stands 3.5 mm below its
// heading and the next ones 3.15 mm apart, as in 37.0, 40.5, 43.65, 46.8, so a heading has to be
// moved together with its items.
const std::vector<FixedText>& FixedTexts() {
    static const std::vector<FixedText> texts = {
        {16, 70.0, 12.0, QStringLiteral("認定調査票(特記事項)")},
        {9, 16.0, 21.0, QStringLiteral("市区町村コード")},
        {9, 91.0, 21.0, QStringLiteral("対象者番号")},
        {9, 91.0, 29.0, QStringLiteral("調査日")},
        {9, 139.5, 29.0, QStringLiteral("年")},
        {9, 160.0, 29.0, QStringLiteral("月")},
        {9, 181.0, 29.0, QStringLiteral("日")},
        {9, 13.5, 37.0, QStringLiteral("１．身体機能・起居動作に関連する項目についての特記事項")},
        {7, 20.0, 40.5,
         QStringLiteral("1-1 麻痺等の有無、1-2 拘縮の有無、1-3 寝返り、1-4 起き上がり、")},
        {7, 20.0, 43.65,
         QStringLiteral("1-5 座位保持、1-6 両足での立位、1-7 歩行、1-8 立ち上がり、")},
        {7, 20.0, 46.8,
         QStringLiteral("1-9 片足での立位、1-10 洗身、1-11 つめ切り、1-12 視力、1-13 聴力")},
        {9, 13.5, 53.5, QStringLiteral("２．生活機能に関連する項目についての特記事項")},
        {7, 20.0, 57.0,
         QStringLiteral("2-1 移乗、2-2 移動、2-3 えん下、2-4 食事摂取、2-5 排尿、2-6 排便、")},
        {7, 20.0, 60.15, QStringLiteral("2-7 口腔清潔、2-8 洗顔、2-9 整髪、2-10 上衣の着脱 ")},
        {7, 20.0, 63.3, QStringLiteral("2-11 ズボン等の着脱、2-12 外出頻度 ")},
        {9, 13.5, 69.0, QStringLiteral("３．認知機能に関連する項目についての特記事項")},
        {7, 20.0, 72.5,
         QStringLiteral("3-1 意思の伝達、3-2 毎日の日課を理解、3-3 生年月日を言う、")},
        {7, 20.0, 75.65,
         QStringLiteral("3-4 短期記憶、3-5 自分の名前を言う、3-6 今の季節を理解、")},
        {7, 20.0, 78.8, QStringLiteral("3-7 場所の理解、3-8 徘徊、3-9 外出して戻れない")},
        {9, 106.5, 37.0, QStringLiteral("４．精神・行動障害に関連する項目についての特記事項")},
        {7, 113.0, 40.5, QStringLiteral("4-1 被害的、4-2 作話、4-3 感情が不安定、4-4 昼夜逆転、")},
        {7, 113.0, 43.65,
         QStringLiteral("4-5 同じ話をする、4-6 大声を出す、4-7 介護に抵抗、4-8 落ち着きなし、")},
        {7, 113.0, 46.8, QStringLiteral("4-9 一人で出たがる、4-10 収集癖、4-11 物や衣類を壊す、")},
        {7, 113.0, 49.95,
         QStringLiteral("4-12 ひどい物忘れ、4-13 独り言・独り笑い、4-14 自分勝手に行動する、")},
        {7, 113.0, 53.1, QStringLiteral("4-15 話がまとまらない")},
        {9, 106.5, 57.0, QStringLiteral("５．社会生活への適応に関連する項目についての特記事項")},
        {7, 113.0, 60.5, QStringLiteral("5-1 薬の内服、5-2 金銭の管理、5-3 日常の意思決定、")},
        {7, 113.0, 63.65, QStringLiteral("5-4 集団への不適応、5-5 買い物、5-6 簡単な調理")},
        {9, 106.5, 66.2, QStringLiteral("６．特別な医療についての特記事項")},
        {7, 113.0, 69.7, QStringLiteral("6 特別な医療")},
        {9, 106.5, 72.8, QStringLiteral("７．日常生活自立度に関連する項目についての特記事項")},
        {7, 113.0, 76.3, QStringLiteral("7-1 障害高齢者の日常生活自立度（寝たきり度）、")},
        {7, 113.0, 79.45, QStringLiteral("7-2 認知症高齢者の日常生活自立度")},
        {9, 100.0, 278.0, QStringLiteral("※ 本用紙に収まらない場合は、適宜用紙を追加して下さい")},
    };
    return texts;
}

// The order matters: notes and digits are on the canvas before the cells and the frame, so those
// must be drawn as outlines that leave their inside alone. Whatever has to appear on preprinted
// paper too belongs above the sw4 test.
void Form0408Sheet::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    const DeviceCoords coords = MakeDeviceCoords(target, settings.x_Bai, settings.y_Bai,
                                                 settings.x_offset, settings.y_offset);
    canvas.SetBrush(Qt::white, true);
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);

    DrawNotes(page, canvas, coords);

    // The trimmed value starts at the corner of its box, the same corner from which DrawCellRow
    // starts the cells, so digits and cells move together when a box is moved.
    const auto drawNumber = [&](int box) {
        DrawDigitImages(canvas, coords, HeaderValue(box), Boxes[box].Left, Boxes[box].Top, false,
                        kDigitCells0408);
    };
    if (settings.sw1)
        drawNumber(kMunicipalCodeBox);
    if (settings.sw2)
        drawNumber(kInsuredNumberBox);
    if (settings.sw3) {
        drawNumber(kSurveyYearBox);
        drawNumber(kSurveyMonthBox);
        drawNumber(kSurveyDayBox);
    }
    if (!settings.sw4)
        return; // paper with the form printed on it

    for (const FixedText& t : FixedTexts()) {
        canvas.SetFont(kGothic, t.size);
        canvas.TextOut(coords.ToDeviceX(t.x), coords.ToDeviceY(t.y), t.text);
    }
    canvas.StretchDraw(coords.ToDeviceRect(kFormNumberImage.x1, kFormNumberImage.y1,
                                           kFormNumberImage.x2, kFormNumberImage.y2),
                       FormNumberImage(QStringLiteral("0408")));

    // Frames and cells: the set width on paper, one pixel in the preview.
    const int penWidth = target.onPrinter() ? settings.FrameWidth : 1;
    // The cell counts match the number of characters PrepareContents takes from the header for
    // each box.
    const struct {
        int box;
        int cells;
    } rows[] = {{kMunicipalCodeBox, 5},
                {kInsuredNumberBox, 10},
                {kSurveyYearBox, 4},
                {kSurveyMonthBox, 2},
                {kSurveyDayBox, 2}};
    for (const auto& row : rows)
        DrawCellRow(canvas, coords, penWidth, row.cells, Boxes[row.box].Left, Boxes[row.box].Top);
    const RBoxAry& notes = NotesBox();
    DrawNotesBox(canvas, coords, penWidth, notes.Left, notes.Top, notes.TopMargin,
                 LinePitch(kNotesBox));

    canvas.SetBrush(Qt::black, false);
    for (const MarkRect& m : kRegistrationMarks)
        canvas.FillRect(coords.ToDeviceRect(m.x1, m.y1, m.x2, m.y2));
}

// Draws the slice of lines that belongs to the page, counted from 1. With 29 lines a page, page 2
// runs from index 29 to 57 or to the last line, whichever comes first: of 30 lines it shows index
// 29 alone.
void Form0408Sheet::DrawNotes(int page, platform::Canvas& canvas, const DeviceCoords& coords) {
    const RBoxAry& box = NotesBox();
    const int first = box.Lines * (page - 1);
    const int last = std::min<int>(box.Lines * page - 1, static_cast<int>(box.LineData.size()) - 1);
    // An empty box gives last = -1 and a page beyond the notes gives first > last; either way no
    // note is drawn and DrawPage goes on with the rest.
    if (first < 0 || first > last)
        return;
    BoxEngine engine = Engine();
    canvas.SetFont(box.FontName, box.FontSize);
    // The canvas font draws and the engine's font measures, so both are set from the same box
    // before a line is measured.
    engine.UseFont(box);
    const double pitch = LinePitch(kNotesBox);
    const double width = box.AvailableWidth();
    // The top of a character cell is its base less the font's height in
    // device pixels.
    const int fontHeight = RoundHalfAway(box.FontSize * canvas.PixelsPerInchY() / 72.0);
    const auto toDeviceX = [&coords](double x) { return coords.ToDeviceX(x); };
    for (int q = first; q <= last; ++q) {
        const MeasuredLine line =
            engine.MeasureLine(box.LineData[q], box.TabLength, width, box.Kintou);
        // q - first restarts the count on every page. The pitch is (274.7 - 88.3 - 0.5 - 1.14) /
        // 29 = 6.371 mm, which puts the first base at 88.3 + 1.14 + 6.371 - 0.7 = 95.111 mm.
        const double base = box.Top + box.TopMargin + (q - first + 1) * pitch - kBaseAboveLine;
        // The left edge is passed in mm along with its converter, while the vertical position is
        // already in device pixels. The font height taken off for 11 points at 600 dpi is 91.67,
        // rounded to 92.
        DrawMeasuredLine(canvas, line, box.Left + box.LeftMargin, toDeviceX,
                         coords.ToDeviceY(base) - fontHeight);
    }
}

// Five cells from x = 40.5 end with one from 67.388 to 72.688, just inside the municipal code
// box's right edge of 72.8.
void Form0408Sheet::DrawCellRow(platform::Canvas& canvas, const DeviceCoords& coords, int penWidth,
                                int n, double x, double y) {
    canvas.SetPen(Qt::black, penWidth, platform::PenStyle::Solid);
    canvas.SetBrush(Qt::white, true);
    for (int i = 0; i < n; ++i) {
        const double left = x + i * kCellPitch;
        canvas.Rectangle(coords.ToDeviceRect(left, y, left + kCellWidth, y + kCellHeight));
    }
}

// Ends with the thin dotted pen set, so code that draws lines afterwards has to set its own pen
// first.
void Form0408Sheet::DrawNotesBox(platform::Canvas& canvas, const DeviceCoords& coords, int penWidth,
                                 double x, double y, double topMargin, double pitch) {
    canvas.SetPen(Qt::black, penWidth, platform::PenStyle::Solid);
    canvas.SetBrush(Qt::white, true);
    canvas.Rectangle(coords.ToDeviceRect(x, y, x + kNotesFrameWidth, y + kNotesFrameHeight));
    // The rules between the lines, at the notes' own pitch on every page.
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Dot);
    // Rule i lies at the bottom of line i, 0.7 mm below the base of its characters. The first
    // comes at 88.3 + 1.14 + 6.371 = 95.811 mm and the 28th at 267.829, above the frame's bottom
    // at 274.6.
    for (int i = 1; i <= kRules; ++i) {
        // At unchanged magnification 0.05 mm is about 0.2 pixel at 96 dpi and 1.2 at 600 dpi, so
        // the pair often shares one pixel row in the preview and separates on paper.
        for (const double dy : {0.0, kRuleDoubling}) {
            const int ruleY = coords.ToDeviceY(y + topMargin + i * pitch + dy);
            canvas.Line(coords.ToDeviceX(x + kRuleStart), ruleY, coords.ToDeviceX(x + kRuleEnd),
                        ruleY);
        }
    }
}

} // namespace tokki::print::form0408
