// Form 0408's boxes and how the survey data file fills them: the header
// values character for character into boxes 1 to 5, and every note with
// its item label into the notes box, the groups one after the other.
#include "print/form0408/form0408sheet.h"
#include "base/basehelpers.h"

#include <algorithm>

namespace tokki::print::form0408 {

namespace {

struct BoxSetup {
    int box;
    double top, left, bottom, right, tabLength;
    double topMargin, leftMargin, rightMargin, bottomMargin;
    bool gothic; // "ＭＳ ゴシック", else "ＭＳ Ｐゴシック"
    int size;
    int lines;
    bool allPrint;
    bool kintou;
};

// clang-format off
constexpr BoxSetup kBoxes[] = {
    // box  top    left     bottom right  tab   margins t / l / r / b     G      size lines all   kintou
    {1,    19.5,  40.5,    26.2,  72.8,  0,    1.0,  1.0, -1.5, 0,       true,  11,  1,    true,  true},
    {2,    19.7,  111.4,   26.4,  177.0, 0,    1.0,  0.5, -2.0, 0,       true,  11,  1,    true,  true},
    {3,    28.3,  111.4,   35.0,  137.9, 0,    1.0,  0.5, -1.5, 0,       true,  11,  1,    true,  true},
    {4,    28.3,  145.01,  35.0,  158.7, 0,    1.0,  0.5, -0.5, 0,       true,  11,  1,    true,  true},
    {5,    28.3,  165.176, 35.0,  178.5, 0,    1.0,  0.5, -0.5, 0,       true,  11,  1,    true,  true},
    {6,    88.3,  15.6,    274.7, 194.0, 12.0, 1.14, 3.5,  3.5, 0.5,     false, 11,  29,   false, false},
    {7,    13.7,  159.0,   17.2,  173.0, 0,    0,    0,    0,   0,       true,  10,  1,    true,  true},
};
// clang-format on

} // namespace

Form0408Sheet::Form0408Sheet(platform::TextMeasurer& measurer, double screenPxPerMmX)
    : measurer_(&measurer), screenPxPerMmX_(screenPxPerMmX) {
    SetupBoxes();
}

void Form0408Sheet::UseMeasurer(platform::TextMeasurer& measurer, double screenPxPerMmX) {
    measurer_ = &measurer;
    screenPxPerMmX_ = screenPxPerMmX;
}

void Form0408Sheet::SetupBoxes() {
    InitBoxes(Boxes, kBoxCount);
    for (const BoxSetup& s : kBoxes) {
        RBoxAry& box = Boxes[s.box];
        box.Top = s.top;
        box.Left = s.left;
        box.Bottom = s.bottom;
        box.Right = s.right;
        box.TabLength = s.tabLength;
        box.TopMargin = s.topMargin;
        box.LeftMargin = s.leftMargin;
        box.RightMargin = s.rightMargin;
        box.BottomMargin = s.bottomMargin;
        box.FontName =
            s.gothic ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ Ｐゴシック");
        box.FontSize = s.size;
        box.Lines = s.lines;
        box.AllPrint = s.allPrint;
        box.Kintou = s.kintou;
    }
    Boxes[kFormNumberBox].LineData = QStringList{QStringLiteral("0408")};
}

double Form0408Sheet::LinePitch(int box) const {
    const RBoxAry& b = Boxes[box];
    return (b.Bottom - b.Top - b.BottomMargin - b.TopMargin) / b.Lines;
}

bool Form0408Sheet::PrepareContents(const ParsedSurveyFile& record) {
    for (int box = kMunicipalCodeBox; box <= kNotesBox; ++box)
        Boxes[box].LineData.clear();
    Notes.clear();
    if (record.fileRead) {
        // The header's values are taken character for character; a date
        // that is no date is left out.
        const SurveyHeader& header = record.header;
        BoxEngine engine = Engine();
        engine.AddBoxText(Boxes[kMunicipalCodeBox], header.municipalCode);
        engine.AddBoxText(Boxes[kInsuredNumberBox], header.insuredNumber);
        engine.AddBoxText(Boxes[kSurveyYearBox], header.surveyYear);
        engine.AddBoxText(Boxes[kSurveyMonthBox], header.surveyMonth);
        engine.AddBoxText(Boxes[kSurveyDayBox], header.surveyDay);
        Notes = ReadNotes(kReading0408, record);
        AddNotes();
    }
    PageCount = CountPages();
    return !record.failed();
}

void Form0408Sheet::LayOutNotesAgain() {
    NotesBox().LineData.clear();
    AddNotes();
    PageCount = CountPages();
}

void Form0408Sheet::AddNotes() {
    BoxEngine engine = Engine();
    RBoxAry& box = NotesBox();
    for (const QString& note : LabelledNotes(kReading0408, Notes, settings.sw5))
        engine.AddBoxText(box, BoxText(kReading0408, note));
}

int Form0408Sheet::CountPages() const {
    int pages = 1;
    for (int box = 1; box <= Boxes.Count(); ++box) {
        const RBoxAry& b = Boxes[box];
        const int lines = std::max(1, b.Lines);
        pages = std::max(pages, static_cast<int>((b.LineData.size() + lines - 1) / lines));
    }
    return pages;
}

QString Form0408Sheet::HeaderValue(int box) const {
    return TrimBlanks(Boxes[box].LineData.join(QString()));
}

} // namespace tokki::print::form0408
