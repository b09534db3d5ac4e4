#include "print/hoshimi/hoshimisheet.h"

#include "base/surveydata.h"

#include "base/basehelpers.h"
#include "base/eradate.h"
#include "platform/fonts.h"
#include "print/common/printdata.h"
#include "print/hoshimi/strokedigits.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>

namespace tokki::print::hoshimi {

namespace {

const QString kGothicP = QStringLiteral("ＭＳ Ｐゴシック");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

struct BoxRow {
    int box;
    double top, left, bottom, right;
    double topMargin, leftMargin, rightMargin;
    double tabLength;
    bool proportional; // ＭＳ Ｐゴシック, else ＭＳ ゴシック
    int size;
    int lines;
    bool allPrint;
    bool kintou;
};

// The boxes of the sheet, in mm. Boxes 8, 11 and 12 are part of the sheet's
// design but this form gives them no text.
// clang-format off
constexpr BoxRow kBoxRows[] = {
    // box  top    left   bottom  right   margins T/L/R  tab   P      size lines all    kintou
    {1,    10.0,  14.0,  12.5,   22.5,  0, 0, 0,        0,    true,  8,   1,    true,  true},
    {2,    44.5,  14.0,  68.8,   197.4, 1, 1, 1,        0,    true,  9,   5,    false, false},
    {3,    75.8,  14.0,  272.3,  198.5, 1, 1, 2,        14.0, true,  9,   44,   false, false},
    {4,    9.5,   105.5, 13.5,   197.5, 0, 0, 0,        0,    true,  13,  1,    true,  true},
    {5,    17.0,  46.5,  19.3,   52.5,  0, 0, 0,        0,    true,  8,   1,    true,  false},
    {6,    33.0,  59.0,  37.0,   104.0, 0, 0, 0,        0,    false, 12,  1,    true,  true},
    {7,    38.0,  59.0,  45.0,   187.0, 0, 0, 0,        0,    true,  8,   2,    true,  false},
    {8,    47.0,  14.5,  50.0,   138.5, 0, 0, 0,        0,    true,  8,   1,    true,  true},
    {9,    70.8,  14.5,  74.8,   58.0,  0, 0, 0,        0,    true,  13,  1,    true,  true},
    {10,   10.0,  25.0,  12.5,   59.5,  0, 0, 0,        0,    true,  9,   1,    true,  true},
    {11,   17.5,  82.0,  20.5,   185.5, 0, 0, 0,        0,    true,  8,   1,    true,  true},
    {12,   27.2,  58.5,  30.2,   60.5,  0, 0, 0,        0,    true,  10,  1,    true,  false},
    {13,   17.0,  57.0,  20.0,   75.0,  0, 0, 0,        0,    true,  8,   1,    true,  true},
    {14,   276.6, 169.5, 282.1,  187.5, 0, 0, 0,        0,    true,  8,   2,    true,  false},
};

// How far a line is raised for its font size, as a part of the font's
// height; the sizes not listed take 0.2.
struct RaiseRow { int fromPoints, toPoints; double factor; };
constexpr RaiseRow kRaiseRows[] = {
    {1, 10, 0.077}, {11, 11, 0.2},   {12, 12, 0.125}, {13, 13, 0.176}, {14, 14, 0.263},
    {15, 15, 0.2},  {16, 16, 0.238}, {17, 17, 0.217}, {18, 18, 0.25},  {19, 19, 0.24},
    {20, 20, 0.222}, {21, 22, 0.241}, {23, 24, 0.219},
};
// clang-format on

const QString& TitleText() {
    static const QString text = QStringLiteral("星見市認定調査票（概況調査/特記事項）    30");
    return text;
}

const QString& SectionHeading() {
    static const QString text = QStringLiteral(
        "Ⅳ 調査対象者の家族状況、調査対象者の居住環境(外出が困難になるなど日常生活に支障となるよう"
        "な　　環境の有無）、日常的に使用する機器・器械の有無等について特記すべき事項を記入してくだ"
        "さい。");
    return text;
}

} // namespace

QDate HeaderSurveyDate(const QString& header) {
    return ParseSurveyFile({header}).header.surveyDate;
}

QString FormatSurveyDate(const QDate& date, bool eraYearLeadingZero) {
    if (!date.isValid())
        return QString();
    const QString monthDay = QStringLiteral(" %1月 %2日").arg(date.month()).arg(date.day());
    // The first year of 令和 began in May; its months are written 元年.
    if (date >= QDate(2019, 5, 1) && date < QDate(2020, 1, 1))
        return QStringLiteral("令和元年") + monthDay;
    const EraYear era = EraOf(date);
    if (era.name.isEmpty())
        return QString();
    const QString year = eraYearLeadingZero ? QStringLiteral("%1").arg(era.year, 2, 10, QChar(u'0'))
                                            : QString::number(era.year);
    return era.name + QLatin1Char(' ') + year + QStringLiteral("年") + monthDay;
}

namespace {

double RaiseFactor(int points) {
    double factor = 0.2;
    for (const RaiseRow& row : kRaiseRows)
        if (points >= row.fromPoints && points <= row.toPoints)
            factor = row.factor;
    return factor;
}

// The height of a character's white cell (ascent and descent) for one
// point of the font, in mm.
double CellHeightPerPointMm(const QString& fontName) {
    static std::map<QString, double> heights;
    auto found = heights.find(fontName);
    if (found == heights.end()) {
        QFont font = platform::MakeFont(fontName, 10);
        font.setPixelSize(1000);
        const double perEm = QFontMetricsF(font).height() / 1000.0;
        found = heights.emplace(fontName, perEm * 25.4 / 72.0).first;
    }
    return found->second;
}

// Room for rounding to whole device pixels between a line's cell and the
// rule or frame below it.
constexpr double kRowGapMm = 0.03;

} // namespace

int BaselineRaise(int points, int heightPx) {
    return RoundHalfEven(heightPx * RaiseFactor(points));
}

QImage HoshimiImage(const QString& name) {
    if (name == QLatin1String("imgQRCord")) {
        // Made by the build from the text in qrcodetext.h.
        static const QImage image(QStringLiteral(":/hoshimi/imgQRCord"));
        return image;
    }
    if (name == QLatin1String("imgRei")) {
        static const QImage image = EntryExampleImage(QSize(577, 42));
        return image;
    }
    return QImage();
}

HoshimiSheet::HoshimiSheet(platform::TextMeasurer& measurer, double screenPxPerMmX)
    : measurer_(&measurer), screenPxPerMmX_(screenPxPerMmX) {}

void HoshimiSheet::ClearLines() {
    for (int k = 1; k <= Boxes.Count(); ++k)
        Boxes[k].LineData.clear();
}

void HoshimiSheet::SetupBoxes() {
    InitBoxes(Boxes, kHoshimiBoxCount);
    for (const BoxRow& row : kBoxRows) {
        RBoxAry& b = Boxes[row.box];
        b.Top = row.top;
        b.Left = row.left;
        b.Bottom = row.bottom;
        b.Right = row.right;
        b.TopMargin = row.topMargin;
        b.LeftMargin = row.leftMargin;
        b.RightMargin = row.rightMargin;
        b.TabLength = row.tabLength;
        b.FontName = row.proportional ? kGothicP : kGothic;
        b.FontSize = row.size;
        b.Lines = row.lines;
        b.AllPrint = row.allPrint;
        b.Kintou = row.kintou;
    }
}

double HoshimiSheet::LinePitch(int box) const {
    const RBoxAry& b = Boxes[box];
    const int perPage = std::max(1, b.Lines);
    if (box == kGeneralSituationBox)
        return (b.Bottom - b.Top - b.TopMargin) / perPage;
    return (b.Bottom - b.Top) / perPage;
}

int HoshimiSheet::DrawnFontSize(int box) const {
    const RBoxAry& b = Boxes[box];
    if (box != kGeneralSituationBox && box != kNotesBox)
        return b.FontSize;
    const double pitch = LinePitch(box);
    const double cellPerPoint = CellHeightPerPointMm(b.FontName);
    for (int size = b.FontSize; size > 1; --size) {
        const double cell = cellPerPoint * size;
        const double raise = RaiseFactor(size) * size * 25.4 / 72.0;
        // The raised cell must not reach above the row's top (the frame or
        // the rule above), nor its bottom below the next row or rule.
        const double bottom = box == kGeneralSituationBox ? cell : b.TopMargin - raise + cell;
        if (raise <= b.TopMargin + 1e-9 && bottom <= pitch - kRowGapMm + 1e-9)
            return size;
    }
    return 1; // nothing fits: the smallest size
}

void HoshimiSheet::AddBoxText(int box, const QString& text) {
    BoxEngine engine(kEngineHoshimi, *measurer_, screenPxPerMmX_);
    const int size = DrawnFontSize(box);
    if (size == Boxes[box].FontSize) {
        engine.AddBoxText(Boxes[box], text);
        return;
    }
    // Broken in the size it is drawn in; the box keeps the size chosen.
    RBoxAry drawn = Boxes[box];
    drawn.FontSize = size;
    engine.AddBoxText(drawn, text);
    Boxes[box].LineData = drawn.LineData;
}

HoshimiReadResult HoshimiSheet::PrepareContents(const ParsedSurveyFile& record) {
    HoshimiReadResult result;
    AddBoxText(4, TitleText());
    AddBoxText(5, QStringLiteral("差替"));
    AddBoxText(6, QStringLiteral("認定調査票（概況調査）"));
    AddBoxText(7, SectionHeading());
    AddBoxText(9, QStringLiteral("認定調査票（特記事項）"));
    AddBoxText(13, QStringLiteral("被保険者番号"));
    // The form's own captions stand whatever the file holds.
    AddBoxText(1, QStringLiteral("調査日"));
    AddBoxText(14, QStringLiteral("様式管理番号調2018-1"));

    // A date that is no date is left empty, and the notes print either way.
    result.failed = record.failed();
    InsuredNumber = record.header.insuredNumber;
    SurveyDate = record.header.surveyDate;
    if (SurveyDate.isValid())
        AddBoxText(kSurveyDateBox, FormatSurveyDate(SurveyDate, false));
    Notes = ReadNotes(kReadingHoshimi, record);
    LayOutNotes();
    return result;
}

void HoshimiSheet::LayOutNotes() {
    Boxes[kNotesBox].LineData.clear();
    for (const QString& note : LabelledNotes(kReadingHoshimi, Notes, Settings.sw5))
        AddBoxText(kNotesBox, BoxText(kReadingHoshimi, note));
}

void HoshimiSheet::SetGeneralSituation(const QStringList& lines) {
    Boxes[kGeneralSituationBox].LineData.clear();
    AddBoxText(kGeneralSituationBox, lines.join(kBreakMark));
}

void HoshimiSheet::RebuildAfterSettings(const QStringList& generalSituation) {
    Boxes[kSurveyDateBox].LineData.clear();
    // The notes as read at the preparation.
    LayOutNotes();
    if (SurveyDate.isValid())
        AddBoxText(kSurveyDateBox, FormatSurveyDate(SurveyDate, true));
    SetGeneralSituation(generalSituation);
}

int HoshimiSheet::CountPages() const {
    int pages = 1;
    for (int k = 1; k <= Boxes.Count(); ++k) {
        const RBoxAry& b = Boxes[k];
        const int perPage = std::max(1, b.Lines);
        const int count = static_cast<int>(b.LineData.size());
        pages = std::max(pages, (count + perPage - 1) / perPage);
    }
    return pages;
}

} // namespace tokki::print::hoshimi
