#include "print/form0404/form0404layout.h"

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

// A whole number as the data file's numeric columns are read.
bool ReadNumber(const QString& text, int* value) {
    if (!IsWholeNumber(text))
        return false;
    *value = text.trimmed().toInt();
    return true;
}

// The header's date, "yyyy", "mm" and "dd" read as a calendar date and
// written back as 8 digits; empty when it is not a date.
QString ReadSurveyDate(const QString& year, const QString& month, const QString& day) {
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(year, &y) || !ReadNumber(month, &m) || !ReadNumber(day, &d))
        return QString();
    const QDate date(y, m, d);
    if (!date.isValid() || y < 1 || y > 9999)
        return QString();
    return QStringLiteral("%1%2%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

// The full-width grave accent: a grave accent typed in a note is printed as
// this, so that no text of a note can be taken for an item mark (which
// would swallow three characters and print them as an item number).
constexpr QChar kTypedGrave = QChar(0xFF40);

} // namespace

QString DefaultNotesFont0404() {
    return QStringLiteral("ＭＳ Ｐゴシック");
}

QString ReadFailedMessage0404() {
    return QStringLiteral("印刷用データの読み込みに失敗しました。");
}

Form0404Layout::Form0404Layout(platform::TextMeasurer& measurer, double screenPxPerMmX)
    : measurer_(&measurer), screenPxPerMmX_(screenPxPerMmX) {
    SetupBoxes();
}

void Form0404Layout::SetupBoxes() {
    InitBoxes(BoxAry_, kGroupBoxes);
    for (int g = 1; g <= kGroupBoxes; ++g) {
        RBoxAry& box = BoxAry_[g];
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

void Form0404Layout::SetNotesFont(const QString& name, int pointSize) {
    const QString cut = CutFontName(name);
    for (int g = 1; g <= kGroupBoxes; ++g) {
        BoxAry_[g].FontName = cut;
        BoxAry_[g].FontSize = pointSize;
    }
}

bool Form0404Layout::ReadDataLine(const QString& line) {
    int group = 0;
    if (!ReadNumber(line.mid(18, 2), &group))
        return false;
    if (group == 0) {
        MunicipalCode = line.mid(0, 5);
        InsuredNumber = line.mid(7, 10);
        SurveyDate = ReadSurveyDate(line.mid(26, 4), line.mid(30, 2), line.mid(32, 2));
        return !SurveyDate.isEmpty();
    }
    // The form has a box for groups 1 to 7 only; another group's notes
    // would have no place on the sheet.
    int item = 0;
    if (group < 1 || group > kGroupBoxes || !ReadNumber(line.mid(20, 2), &item))
        return false;
    QString text = line.mid(26);
    text.replace(kItemMark, kTypedGrave);
    text.replace(QStringLiteral("[改行]"), QString(kBreakMark));
    BoxAry_[group].StrData += kItemMark + line.mid(20, 2) + text + kBreakMark;
    return true;
}

bool Form0404Layout::ReadDataLines(const QStringList& lines) {
    for (const QString& line : lines)
        if (!ReadDataLine(line))
            return false;
    return true;
}

bool Form0404Layout::ReadDataFile(const QString& path) {
    MunicipalCode.clear();
    InsuredNumber.clear();
    SurveyDate.clear();
    for (int g = 1; g <= kGroupBoxes; ++g) {
        BoxAry_[g].StrData.clear();
        BoxAry_[g].LineData.clear();
    }
    const platform::TextReadResult read = platform::ReadTextFile(path, kMaxSurveyFileBytes);
    if (!read.ok())
        return false;
    return ReadDataLines(read.lines);
}

void Form0404Layout::JoinRepeatedItems() {
    for (int b = 1; b <= kGroupBoxes; ++b) {
        QString& text = BoxAry_[b].StrData;
        if (text.isEmpty())
            continue;
        for (int j = 1; j <= 20; ++j) {
            const QString mark = kItemMark + QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0'));
            qsizetype found = text.indexOf(mark);
            if (found < 0)
                continue;
            // The first note of the item stays; each later one loses its
            // mark and the break mark in front of it.
            while ((found = text.indexOf(mark, found + 1)) >= 0) {
                if (found > 0 && text[found - 1] == kBreakMark)
                    text.remove(found - 1, 4);
                else
                    text.remove(found, 3);
            }
        }
    }
}

int Form0404Layout::LayOutBoxes() {
    BoxEngine engine(kEngine0404, *measurer_, screenPxPerMmX_);
    qsizetype longest = 0;
    for (int b = 1; b <= kGroupBoxes; ++b) {
        RBoxAry& box = BoxAry_[b];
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
