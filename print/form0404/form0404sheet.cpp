#include "print/form0404/form0404sheet.h"

#include "base/basehelpers.h"
#include "base/surveydata.h"
#include "print/common/boxengine.h"
#include "print/common/printdata.h"

#include <QDate>

#include <algorithm>

namespace tokki::print::form0404 {

namespace {

// The tops and bottoms of the seven boxes, in mm; everything else is alike.
constexpr double kBoxTops[kGroupBoxes] = {44.0, 78.7, 113.5, 150.0, 184.4, 219.4, 254.3};
constexpr double kBoxBottoms[kGroupBoxes] = {69.5, 104.2, 139.0, 175.5, 209.9, 244.9, 279.8};

void ReadHeader(Form0404Sheet& layout, const SurveyHeader& header) {
    layout.MunicipalCode = header.municipalCode;
    layout.InsuredNumber = header.insuredNumber;
    layout.SurveyDate = header.surveyDate.isValid()
                            ? header.surveyDate.toString(QStringLiteral("yyyyMMdd"))
                            : QString();
}

} // namespace

QString DefaultNotesFont0404() {
    return QStringLiteral("ＭＳ Ｐゴシック");
}

Form0404Sheet::Form0404Sheet(platform::TextMeasurer& measurer, double screenPxPerMmX)
    : measurer_(&measurer), screenPxPerMmX_(screenPxPerMmX) {
    SetupBoxes();
}

void Form0404Sheet::SetupBoxes() {
    InitBoxes(Boxes, kGroupBoxes);
    for (int g = 1; g <= kGroupBoxes; ++g) {
        RBoxAry& box = Boxes[g];
        box.Top = kBoxTops[g - 1];
        box.Bottom = kBoxBottoms[g - 1];
        box.Left = 41.0;
        box.Right = 190.0;
        box.TabLength = 0;
        box.TopMargin = 0;
        box.LeftMargin = 1.0;
        box.RightMargin = 1.0;
        box.BottomMargin = 0;
        box.FontSize = 11;
        box.FontName = DefaultNotesFont0404();
        box.FontStyles = {};
        box.Lines = 4;
        box.StrData.clear();
        box.LineData.clear();
        box.Kintou = false;
    }
}

void Form0404Sheet::SetNotesFont(const QString& name, int pointSize) {
    const QString cut = CutFontName(name);
    for (int g = 1; g <= kGroupBoxes; ++g) {
        Boxes[g].FontName = cut;
        Boxes[g].FontSize = pointSize;
    }
}

bool Form0404Sheet::ReadRecord(const ParsedSurveyFile& record) {
    MunicipalCode.clear();
    InsuredNumber.clear();
    SurveyDate.clear();
    for (int g = 1; g <= kGroupBoxes; ++g) {
        Boxes[g].StrData.clear();
        Boxes[g].LineData.clear();
    }
    if (record.headerFound)
        ReadHeader(*this, record.header);
    const std::vector<PrintNote> notes = ReadNotes(kReading0404, record);
    const QStringList labelled = LabelledNotes(kReading0404, notes);
    for (size_t n = 0; n < notes.size(); ++n)
        Boxes[notes[n].group].StrData += labelled[static_cast<qsizetype>(n)];
    return !record.failed();
}

int Form0404Sheet::LayOutBoxes() {
    BoxEngine engine(kEngine0404, *measurer_, screenPxPerMmX_);
    qsizetype longest = 0;
    for (int b = 1; b <= kGroupBoxes; ++b) {
        RBoxAry& box = Boxes[b];
        box.LineData.clear();
        if (!box.StrData.isEmpty())
            engine.AddBoxText(box, box.StrData);
        const qsizetype lines = std::max(1, box.Lines);
        longest = std::max(longest, (box.LineData.size() + lines - 1) / lines);
    }
    PageCount = static_cast<int>(std::max<qsizetype>(1, longest));
    return PageCount;
}

} // namespace tokki::print::form0404
