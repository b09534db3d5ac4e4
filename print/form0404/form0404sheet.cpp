#include "print/form0404/form0404sheet.h"

#include "base/basehelpers.h"
#include "base/surveydata.h"
#include "platform/textfile.h"
#include "print/common/boxengine.h"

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

void AddNote(Form0404Sheet& layout, const SurveyItemLine& note) {
    QString text = note.text;
    text.replace(QStringLiteral("[改行]"), QString(kBreakMark));
    layout.Boxes[note.group].StrData +=
        kItemMark + QStringLiteral("%1").arg(note.item, 2, 10, QLatin1Char('0')) + text +
        kBreakMark;
}

} // namespace

QString DefaultNotesFont0404() {
    return QStringLiteral("ＭＳ Ｐゴシック");
}

QString ReadFailedMessage0404() {
    return QStringLiteral("印刷用データの読み込みに失敗しました。");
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

bool Form0404Sheet::ReadDataLines(const QStringList& lines) {
    // Blank lines and lines that cannot be read are left out; every other
    // note is read, and a failure is reported once.
    const SurveyLines read = ReadSurveyLines(lines);
    if (read.headerFound)
        ReadHeader(*this, read.header);
    for (const SurveyItemLine& note : read.items)
        AddNote(*this, note);
    return !read.failed();
}

bool Form0404Sheet::ReadDataFile(const QString& path) {
    MunicipalCode.clear();
    InsuredNumber.clear();
    SurveyDate.clear();
    for (int g = 1; g <= kGroupBoxes; ++g) {
        Boxes[g].StrData.clear();
        Boxes[g].LineData.clear();
    }
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok())
        return false;
    return ReadDataLines(read.lines);
}

void Form0404Sheet::JoinRepeatedItems() {
    for (int b = 1; b <= kGroupBoxes; ++b) {
        QString& text = Boxes[b].StrData;
        // A note of an item right after a note of the same item continues
        // it: its mark and the break mark in front of it go. A note of the
        // item after another item's note keeps its own mark, so that every
        // text stands under its own item number. Notes are separated by a
        // break mark followed by an item mark.
        QString previous;
        qsizetype at = 0;
        while ((at = text.indexOf(kItemMark, at)) >= 0) {
            const QString mark = text.mid(at, 3);
            if (mark == previous && at > 0 && text[at - 1] == kBreakMark) {
                text.remove(at - 1, 4);
                at -= 1;
                continue;
            }
            previous = mark;
            at += 3;
        }
    }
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
