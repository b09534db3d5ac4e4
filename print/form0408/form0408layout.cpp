// Form 0408's boxes and how the survey data file fills them: the header
// values character for character into boxes 1 to 5, and every note with
// its item label into the notes box, the groups one after the other.
#include "print/form0408/form0408layout.h"
#include "base/basehelpers.h"
#include "print/common/printdata.h"

#include <algorithm>

namespace tokki::print::form0408 {

namespace {

// The group of an item line: characters 19 and 20.
QString GroupColumns(const QString& line) {
    return line.mid(18, 2);
}

bool ReadNumber(const QString& text, int* value) {
    if (!IsWholeNumber(text))
        return false;
    *value = text.trimmed().toInt();
    return true;
}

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

QString BlankLineMarker() {
    return QStringLiteral("[改行] ");
}

void MarkGroupBorders(QStringList& dataLines) {
    if (dataLines.size() < 3)
        return;
    const QString marker = BlankLineMarker();
    QString previous = GroupColumns(dataLines[1]);
    for (qsizetype n = 2; n < dataLines.size(); ++n) {
        const QString group = GroupColumns(dataLines[n]);
        if (group == previous)
            continue;
        previous = group;
        if (!dataLines[n - 1].endsWith(marker))
            dataLines[n - 1] += marker;
    }
}

void UnmarkGroupBorders(QStringList& dataLines) {
    const QString marker = BlankLineMarker();
    for (QString& line : dataLines)
        line.remove(marker);
}

bool NoteOfLine(const QString& line, QString* note) {
    int group = 0;
    int item = 0;
    if (!ReadNumber(line.mid(18, 2), &group) || !ReadNumber(line.mid(20, 2), &item))
        return false;
    QString text = line.mid(26);
    // The marker of a group border stays when a long text is cut, so that
    // the groups keep their empty line between them.
    const QString marker = BlankLineMarker();
    const bool marked = text.endsWith(marker);
    if (marked)
        text.chop(marker.size());
    // At most so many characters; a surrogate pair is one and stays whole.
    qsizetype end = 0;
    for (int n = 0; n < print::kMaxPrintedNoteChars && end < text.size(); ++n)
        end +=
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                ? 2
                : 1;
    text.truncate(end);
    if (marked)
        text += marker;
    *note = QString::number(group) + u'-' + QString::number(item) + kLabelMark + text;
    return true;
}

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

bool Form0408Sheet::PrepareContents(const QStringList& fileLines, bool fileRead) {
    for (int box = kMunicipalCodeBox; box <= kNotesBox; ++box)
        Boxes[box].LineData.clear();
    DataLines = fileRead ? fileLines : QStringList();
    bool ok = !DataLines.isEmpty();
    if (ok) {
        // The header's values are taken character for character; the date
        // is not read as a date.
        const QString header = DataLines.first();
        BoxEngine engine = Engine();
        engine.AddBoxText(Boxes[kMunicipalCodeBox], header.mid(0, 5));
        engine.AddBoxText(Boxes[kInsuredNumberBox], header.mid(7, 10));
        engine.AddBoxText(Boxes[kSurveyYearBox], header.mid(26, 4));
        engine.AddBoxText(Boxes[kSurveyMonthBox], header.mid(30, 2));
        engine.AddBoxText(Boxes[kSurveyDayBox], header.mid(32, 2));
        DataLines = MergeRepeatedItems(DataLines);
        if (settings.sw5)
            MarkGroupBorders(DataLines);
        else
            UnmarkGroupBorders(DataLines);
        ok = AddNotes();
    }
    PageCount = CountPages();
    return ok;
}

void Form0408Sheet::LayOutNotesAgain() {
    NotesBox().LineData.clear();
    if (settings.sw5)
        MarkGroupBorders(DataLines);
    else
        UnmarkGroupBorders(DataLines);
    AddNotes();
    PageCount = CountPages();
}

bool Form0408Sheet::AddNotes() {
    BoxEngine engine = Engine();
    RBoxAry& box = NotesBox();
    for (qsizetype i = 1; i < DataLines.size(); ++i) {
        QString note;
        if (!NoteOfLine(DataLines[i], &note))
            return false;
        engine.AddBoxText(box, note);
    }
    return true;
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
