/*
 * Holds the fixed texts of the seven groups and turns a survey's data into the list of entries
 * that DrawPage later draws. Layout is the way in: it breaks the notes into lines in the notes
 * box, puts a mark for each group among them and then cuts the list into pages. The box must have
 * its font and the sheet its measurer before that, since the line breaks depend on both.
 */
#include "print/standard/standardsheet.h"

#include "base/eradate.h"

#include <QDate>

namespace tokki::print::standard {
namespace {

// The notes font until the settings give one.
const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");

// The rows point to arrays that live as long as the GroupText they were written for, here the
// whole run. A copy of a GroupText would share those arrays, not own them.
struct GroupText {
    const char* heading;
    std::initializer_list<const char*> rows;
};

// The order counts: group n is found at index n - 1.
const GroupText kGroups[7] = {
    {"１．身体機能・起居動作に関連する項目についての特記事項",
     {"1-1 麻痺等の有無,1-2 拘縮の有無,1-3 寝返り,1-4 起き上がり,1-5 座位保持,1-6 両足での立位,",
      "1-7 歩行,1-8 立ち上がり,1-9 片足での立位,1-10 洗身,1-11 つめ切り,1-12 視力,1-13 聴力"}},
    {"２．生活機能に関連する項目についての特記事項",
     {"2-1 移乗,2-2 移動,2-3 えん下,2-4 食事摂取,2-5 排尿,2-6 排便,2-7 口腔清潔,2-8 洗顔,",
      "2-9 整髪,2-10 上衣の着脱,2-11 ズボン等の着脱,2-12 外出頻度"}},
    {"３．認知機能に関連する項目についての特記事項",
     {"3-1 意思の伝達,3-2 毎日の日課を理解,3-3 生年月日を言う,3-4 短期記憶,3-5 自分の名前を言う,",
      "3-6 今の季節を理解,3-7 場所の理解,3-8 徘徊,3-9 外出して戻れない"}},
    {"４．精神・行動障害に関連する項目についての特記事項",
     {"4-1 被害的,4-2 作話,4-3 感情が不安定,4-4 昼夜逆転,4-5 同じ話をする,4-6 大声を出す,",
      "4-7 介護に抵抗,4-8 落ち着きなし,4-9 一人で出たがる,4-10 収集癖,4-11 物や衣類を壊す,",
      "4-12 ひどい物忘れ,4-13 独り言・独り笑い,4-14 自分勝手に行動する,4-15 話がまとまらない"}},
    {"５．社会生活への適応に関連する項目についての特記事項",
     {"5-1 薬の内服,5-2 金銭の管理,5-3 日常の意思決定,5-4 集団への不適応,5-5 買い物,5-6 "
      "簡単な調理"}},
    {"６．特別な医療についての特記事項", {"6 特別な医療"}},
    {"７．日常生活自立度に関連する項目についての特記事項",
     {"7-1 障害高齢者の日常生活自立度（寝たきり度）、7-2 認知症高齢者の日常生活自立度"}},
};

} // namespace

QString GroupHeading(int group) {
    // This also covers the -1 that digitValue gives for a character that is no digit.
    if (group < 1 || group > 7)
        return {};
    return QString::fromUtf8(kGroups[group - 1].heading);
}

QStringList GroupItemRows(int group) {
    QStringList rows;
    if (group < 1 || group > 7)
        return rows;
    for (const char* row : kGroups[group - 1].rows)
        rows << QString::fromUtf8(row);
    return rows;
}

QString NoNotesText() {
    return QStringLiteral("　　記述なし");
}

QString SurveyDateText(const PrintData& data, bool eraDate) {
    const QString prefix = QStringLiteral("調査日 ");
    // A date the reading could not take is left out, not printed half.
    if (data.surveyYear.isEmpty() || data.surveyMonth.isEmpty() || data.surveyDay.isEmpty())
        return prefix;
    if (eraDate) {
        bool yearOk = false, monthOk = false, dayOk = false;
        const QDate date(data.surveyYear.toInt(&yearOk), data.surveyMonth.toInt(&monthOk),
                         data.surveyDay.toInt(&dayOk));
        // Parts that are not numbers, or a date for which FormatEraDate returns nothing, fall
        // through to the plain form below, which joins the three texts unchanged.
        const QString era = yearOk && monthOk && dayOk ? FormatEraDate(date) : QString();
        if (!era.isEmpty())
            return prefix + era;
    }
    return prefix + data.surveyYear + QStringLiteral("年") + data.surveyMonth +
           QStringLiteral("月") + data.surveyDay + QStringLiteral("日　");
}

StandardSheet::StandardSheet(platform::TextMeasurer& measurer, double screenPxPerMmX)
    : measurer_(&measurer), screenPxPerMmX_(screenPxPerMmX) {
    SetupBoxes();
}

// This also resets the font and empties the lines, so settings loaded earlier are lost and have to
// be loaded again afterwards.
void StandardSheet::SetupBoxes() {
    InitBoxes(Boxes, 1);
    RBoxAry& box = NotesBox();
    box.Top = 32;
    box.Left = 17;
    box.Bottom = 280;
    box.Right = 192;
    // A starting value only: Layout replaces it through SetHangingIndent.
    box.TabLength = 12;
    box.TopMargin = 2;
    box.LeftMargin = 2;
    box.RightMargin = 0;
    box.BottomMargin = 2;
    box.FontSize = 10;
    box.FontName = kPMincho;
    box.Lines = 99;
    box.AllPrint = false;
    box.Kintou = false;
    box.FontStyles = {};
    box.LineData.clear();
}

int StandardSheet::Layout(const PrintData& data) {
    Data = data;
    RBoxAry& box = NotesBox();
    box.LineData.clear();
    // The indent comes before the notes because their lines are broken against the width it
    // leaves.
    SetHangingIndent(box, *measurer_, screenPxPerMmX_);
    for (const QString& note : data.notes)
        AddNote(box, note, *measurer_, screenPxPerMmX_);
    // The group marks take height on the page, so they must be in the list before it is cut.
    InsertGroupMarks();
    // Paginate returns the number of cuts, so two page marks mean three pages, and a list that
    // fits on one page gives 1.
    PageCount = Paginate(box.LineData) + 1;
    return PageCount;
}

// Relies on the notes standing in ascending order of their groups. With notes for groups 2 and 5
// only, M1NO and M2YES land in front of the first note of group 2, M3NO, M4NO and M5YES in front
// of that of group 5, and M6NO and M7NO at the end.
void StandardSheet::InsertGroupMarks() {
    QStringList& lines = NotesBox().LineData;
    for (int n = 1; n <= 7; ++n) {
        qsizetype at = -1;
        int found = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& entry = lines[i];
            // Only a note's first line begins with its label. Continuation lines begin with the
            // label mark and group marks with M, so both are passed over.
            if (entry.size() < 2 || entry[0] != u'(' || !entry[1].isDigit())
                continue;
            const int group = entry[1].digitValue();
            if (group >= n) {
                at = i;
                found = group;
                break;
            }
        }
        const QString mark = QStringLiteral("M%1").arg(n) +
                             (found == n ? QStringLiteral("YES") : QStringLiteral("NO"));
        if (at < 0)
            lines.append(mark);
        else
            lines.insert(at, mark);
    }
}

} // namespace tokki::print::standard
