// The drawing of a page of form 0404, in the order in which the sheet is
// built up: the notes with their item numbers, the header numbers, the form
// number and page label, the left column, the fixed texts, the cells and
// boxes, and the registration marks.

#include "print/common/boxengine.h"
#include "print/common/digitimages.h"
#include "print/form0404/form0404sheet.h"

namespace tokki::print::form0404 {

namespace {

struct FixedText {
    int size;
    double x;
    double y;
    const char* text;
};

// The headings and item lists of the sheet; y is the top of the text.
const FixedText kFixedTexts[] = {
    {16, 71.0, 11.5, "認定調査票(特記事項)"},
    {9, 17.0, 20.7, "市区町村コード"},
    {9, 92.0, 20.7, "対象者番号"},
    {9, 92.0, 29.5, "調査日"},
    {9, 140.0, 29.5, "年"},
    {9, 160.0, 29.5, "月"},
    {9, 180.0, 29.5, "日"},
    {9, 16.5, 35.0, "１．身体機能・起居動作に関連する項目についての特記事項"},
    {9, 16.5, 71.3, "２．生活機能に関連する項目についての特記事項"},
    {9, 16.5, 106.0, "３．認知機能に関連する項目についての特記事項"},
    {9, 16.5, 140.7, "４．精神・行動障害に関連する項目についての特記事項"},
    {9, 16.5, 177.5, "５．社会生活への適応に関連する項目についての特記事項"},
    {9, 16.5, 212.0, "６．特別な医療についての特記事項"},
    {9, 16.5, 247.0, "７．日常生活自立度に関連する項目についての特記事項"},
    {9, 100.0, 282.0, "※ 本用紙に収まらない場合は、適宜用紙を追加してください"},
    {6, 18.5, 38.2,
     "1-1 麻痺等の有無、1-2 拘縮の有無、1-3 寝返り、1-4 起き上がり、1-5 座位保持、1-6 "
     "両足での立位、1-7 歩行、1-8 立ち上がり、1-9 片足での立位、1-10 洗身、1-11 つめ切り、"},
    {6, 18.5, 40.5, "1-12 視力、1-13 聴力"},
    {6, 18.5, 74.5,
     "2-1 移乗、2-2 移動、2-3 えん下、2-4 食事摂取、2-5 排尿、2-6 排便、2-7 口腔清潔、2-8 "
     "洗顔、2-9 整髪、2-10 上衣の着脱、2-11 ズボン等の着脱、2-12 外出頻度"},
    {6, 18.5, 109.2,
     "3-1 意思の伝達、3-2 毎日の日課を理解、3-3 生年月日を言う、3-4 短期記憶、3-5 "
     "自分の名前を言う、3-6 今の季節を理解、3-7 場所の理解、3-8 徘徊、3-9 外出して戻れない"},
    {6, 18.5, 143.9,
     "4-1 被害的、4-2 作話、4-3 感情が不安定、4-4 昼夜逆転、4-5 同じ話をする、4-6 "
     "大声を出す、4-7 介護に抵抗、4-8 落ち着きなし、4-9 一人で出たがる、4-10 収集癖、"},
    {6, 18.5, 146.2,
     "4-11 物や衣類を壊す、4-12 ひどい物忘れ、4-13 独り言・独り笑い、4-14 "
     "自分勝手に行動する、4-15 話がまとまらない"},
    {6, 18.5, 180.7,
     "5-1 薬の内服、5-2 金銭の管理、5-3 日常の意思決定、5-4 集団への不適応、5-5 買い物、5-6 "
     "簡単な調理"},
    {6, 18.5, 215.2, "6 特別な医療"},
    {6, 18.5, 250.2,
     "7-1 障害高齢者の日常生活自立度（寝たきり度）7-2 認知症高齢者の日常生活自立度"},
};

// The distance of the cells of a header row, and the stack of item cells.
constexpr double kCellPitch = 6.66666;
constexpr double kCellWidth = 5.4;
constexpr double kCellHeight = 6.7;
constexpr double kItemCellHeight = 6.375;

// The frame of a notes box and its dotted rules.
constexpr double kNotesBoxWidth = 149.0;
constexpr double kNotesBoxHeight = 25.5;
constexpr double kRulePitch = 6.35;
constexpr double kRuleDouble = 0.1;

// Where a line's item number goes: the tens cell and the units cell.
constexpr double kTensX = 27.2;
constexpr double kUnitsX = 32.2;

const QColor kBlack = Qt::black;

} // namespace

void DrawCellRow(platform::Canvas& canvas, const DeviceCoords& coords, int n, double x, double y) {
    for (int i = 0; i < n; ++i) {
        const double left = x + i * kCellPitch;
        canvas.Rectangle(coords.ToDeviceRect(left, y, left + kCellWidth, y + kCellHeight));
    }
}

void DrawCellColumn(platform::Canvas& canvas, const DeviceCoords& coords, int n, double x,
                    double y) {
    for (int i = 0; i < n; ++i) {
        const double top = y + i * kItemCellHeight;
        canvas.Rectangle(coords.ToDeviceRect(x, top, x + kCellWidth, top + kItemCellHeight));
    }
}

void DrawNotesBox(platform::Canvas& canvas, const DeviceCoords& coords, double x, double y,
                  int frameWidth) {
    canvas.Rectangle(coords.ToDeviceRect(x, y, x + kNotesBoxWidth, y + kNotesBoxHeight));
    canvas.SetPen(kBlack, 1, platform::PenStyle::Dot);
    for (int i = 1; i <= 3; ++i) {
        // Each rule is doubled 0.1 mm lower, so that it shows as one firm
        // dotted line on paper.
        for (const double shift : {0.0, kRuleDouble}) {
            const int ry = coords.ToDeviceY(y + i * kRulePitch + shift);
            canvas.Line(coords.ToDeviceX(x), ry, coords.ToDeviceX(x + kNotesBoxWidth), ry);
        }
    }
    canvas.SetPen(kBlack, frameWidth, platform::PenStyle::Solid);
}

void Form0404Sheet::DrawBoxLines(int page, int b, platform::Canvas& canvas,
                                 const DeviceCoords& coords, double screenPxPerMmX) {
    RBoxAry& box = Boxes[b];
    BoxEngine engine(kEngine0404, *measurer_, screenPxPerMmX);
    canvas.SetFont(box.FontName, box.FontSize, box.FontStyles);
    engine.UseFont(box);
    const int lines = std::max(1, box.Lines);
    const double pitch = (box.Bottom - box.Top - box.BottomMargin - box.TopMargin) / lines;
    const double innerWidth = box.AvailableWidth();
    const double originX = box.Left + box.LeftMargin;
    const int fontHeight = RoundHalfEven(box.FontSize * canvas.PixelsPerInchY() / 72.0);
    if (page < 1)
        return;
    const qsizetype first = static_cast<qsizetype>(page - 1) * lines;
    for (qsizetype q = first; q < first + lines && q < box.LineData.size(); ++q) {
        const double y = box.Top + box.TopMargin + (q - first) * pitch;
        QStringView line = box.LineData[q];
        QString itemNumber;
        bool hasItem = false;
        if (line.startsWith(kItemMark)) {
            hasItem = true;
            itemNumber = line.mid(1, 2).toString();
            line = line.mid(std::min<qsizetype>(3, line.size()));
        }
        // An empty line sounded its beep when it was laid out; a drawing,
        // which may be repeated any number of times, stays silent.
        if (!line.isEmpty()) {
            const MeasuredLine measured =
                engine.MeasureLine(line, box.TabLength, innerWidth, box.Kintou);
            // The characters stand on a base 0.5 mm above the bottom of
            // their line.
            const int top = coords.ToDeviceY(y + pitch - 0.5) - fontHeight;
            DrawMeasuredLine(
                canvas, measured, originX, [&](double x) { return coords.ToDeviceX(x); }, top);
        }
        if (hasItem) {
            const QString tens = itemNumber.left(1);
            if (tens != QStringLiteral("0"))
                DrawDigitImages(canvas, coords, tens, kTensX, y, false, kDigitCells0404);
            DrawDigitImages(canvas, coords, itemNumber.mid(1, 1), kUnitsX, y, false,
                            kDigitCells0404);
        }
    }
}

void Form0404Sheet::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    const DeviceCoords coords = MakeDeviceCoords(target);
    const auto textAt = [&](double x, double y, const QString& text) {
        canvas.TextOut(coords.ToDeviceX(x), coords.ToDeviceY(y), text);
    };

    canvas.SetBrush(Qt::white, true);
    canvas.SetPen(kBlack, 1, platform::PenStyle::Solid);

    for (int b = 1; b <= kGroupBoxes; ++b)
        DrawBoxLines(page, b, canvas, coords, target.screenPxPerMmX);

    DrawDigitImages(canvas, coords, MunicipalCode, 41.2, 19.7, false, kDigitCells0404);
    DrawDigitImages(canvas, coords, InsuredNumber, 111.7, 19.7, NoLeadingZeros, kDigitCells0404);
    DrawDigitImages(canvas, coords, SurveyDate.mid(0, 4), 111.7, 27.9, false, kDigitCells0404);
    DrawDigitImages(canvas, coords, SurveyDate.mid(4, 2), 145.03, 27.9, false, kDigitCells0404);
    DrawDigitImages(canvas, coords, SurveyDate.mid(6, 2), 165.028, 27.9, false, kDigitCells0404);

    canvas.StretchDraw(coords.ToDeviceRect(158.0, 13.5, 171.7, 17.7),
                       FormNumberImage(QStringLiteral("0404")));

    // The fixed texts take the notes font's face, that of the last box.
    const RBoxAry& notes = Boxes[kGroupBoxes];
    if (PageNumberSwitch) {
        canvas.SetFont(notes.FontName, 13, notes.FontStyles);
        textAt(172.5, 13.0, QStringLiteral("- ") + QString::number(page));
    }

    canvas.SetFont(notes.FontName, 14, notes.FontStyles);
    for (int g = 1; g <= kGroupBoxes; ++g) {
        for (int r = 0; r < 4; ++r) {
            const double y = Boxes[g].Top + 0.5 + r * kItemCellHeight;
            textAt(18.7, y, QString::number(g));
            textAt(23.0, y, QStringLiteral("-"));
        }
    }

    int size = 0;
    for (const FixedText& fixed : kFixedTexts) {
        if (fixed.size != size) {
            size = fixed.size;
            canvas.SetFont(notes.FontName, size, notes.FontStyles);
        }
        textAt(fixed.x, fixed.y, QString::fromUtf8(fixed.text));
    }

    canvas.SetBrush(Qt::white, true);
    const int frameWidth = target.onPrinter() ? FrameWidth : 1;
    canvas.SetPen(kBlack, frameWidth, platform::PenStyle::Solid);

    DrawCellRow(canvas, coords, 5, 41.2, 19.2);
    DrawCellRow(canvas, coords, 10, 111.7, 19.2);
    DrawCellRow(canvas, coords, 4, 111.7, 27.5);
    DrawCellRow(canvas, coords, 2, 145.033, 27.5);
    DrawCellRow(canvas, coords, 2, 165.0328, 27.5);

    // Groups 3, 5 and 7 have fewer than ten items: no tens column.
    for (int g = 1; g <= kGroupBoxes; ++g) {
        if (g == 1 || g == 2 || g == 4 || g == 6)
            DrawCellColumn(canvas, coords, 4, 26.8, Boxes[g].Top);
        DrawCellColumn(canvas, coords, 4, 32.2, Boxes[g].Top);
    }

    for (int g = 1; g <= kGroupBoxes; ++g)
        DrawNotesBox(canvas, coords, 41.0, Boxes[g].Top, frameWidth);

    canvas.SetBrush(kBlack, false);
    canvas.FillRect(coords.ToDeviceRect(11.5, 11.6, 19.9, 15.4));
    canvas.FillRect(coords.ToDeviceRect(11.5, 281.9, 19.9, 285.7));
    canvas.FillRect(coords.ToDeviceRect(189.0, 11.6, 197.4, 15.4));
}

} // namespace tokki::print::form0404
