/*
 * Holds the fixed catalogue of survey items and translates between item numbers, names, codes and
 * button names. MakeGroups builds the table once, when ItemGroups is first called, and the lookups
 * read that shared copy. Groups and items count from 1 while the lists count from 0, hence the "-
 * 1" in the accessors. ItemButtonCaption and ItemButtonName expect a valid pair, which IsValidItem
 * can establish beforehand.
 */
#include "base/itemcatalogue.h"

#include <QHash>

namespace tokki {
namespace {

// Both ends are included, so Range(1, 13) gives 13 numbers; a last below first gives an empty
// list.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n)
        out.push_back(n);
    return out;
}

// Two rules hold the table together. The group numbered g stands at index g - 1, where Group looks
// for it, and the names and button numbers of a group run in parallel, entry for entry. A name
// added or moved without its button number would tie buttons to the wrong items.
std::array<ItemGroup, kGroupCount> MakeGroups() {
    // The button numbers of group 6 are not contiguous: item 1 has 56 and items 2 to 13 have 64 to
    // 75, since 57 and 58 belong to group 7.
    std::vector<int> group6{56};
    for (int n = 64; n <= 75; ++n)
        group6.push_back(n);
    return {{
        {1, QStringLiteral("１ 身体機能・起居動作に関連する項目についての特記事項"),
         QStringLiteral("「１ 身体機能・起居動作…」欄の文章にエラーがあります。\r\n"), 100,
         QStringList{QStringLiteral("麻痺等の有無"), QStringLiteral("拘縮の有無"),
                     QStringLiteral("寝返り"), QStringLiteral("起き上がり"),
                     QStringLiteral("座位保持"), QStringLiteral("両足での立位"),
                     QStringLiteral("歩行"), QStringLiteral("立ち上がり"),
                     QStringLiteral("片足での立位"), QStringLiteral("洗身"),
                     QStringLiteral("つめ切り"), QStringLiteral("視力"), QStringLiteral("聴力")},
         Range(1, 13)},
        {2, QStringLiteral("２ 生活機能に関連する項目についての特記事項"),
         QStringLiteral("「２ 生活機能に…」欄の文章にエラーがあります。\r\n"), 100,
         QStringList{QStringLiteral("移乗"), QStringLiteral("移動"), QStringLiteral("えん下"),
                     QStringLiteral("食事摂取"), QStringLiteral("排尿"), QStringLiteral("排便"),
                     QStringLiteral("口腔清潔"), QStringLiteral("洗顔"), QStringLiteral("整髪"),
                     QStringLiteral("上衣の着脱"), QStringLiteral("ズボン等の着脱"),
                     QStringLiteral("外出頻度")},
         Range(14, 25)},
        {3, QStringLiteral("３ 認知機能に関連する項目についての特記事項"),
         QStringLiteral("「３ 認知機能に…」欄の文章にエラーがあります。\r\n"), 100,
         QStringList{QStringLiteral("意思の伝達"), QStringLiteral("毎日の日課を理解"),
                     QStringLiteral("生年月日を言う"), QStringLiteral("短期記憶"),
                     QStringLiteral("自分の名前を言う"), QStringLiteral("今の季節を理解"),
                     QStringLiteral("場所の理解"), QStringLiteral("徘徊"),
                     QStringLiteral("外出して戻れない")},
         Range(26, 34)},
        {4, QStringLiteral("４ 精神・行動障害に関連する項目についての特記事項"),
         QStringLiteral("「４ 精神・行動障害に…」欄の文章にエラーがあります。\r\n"), 135,
         QStringList{QStringLiteral("被害的"), QStringLiteral("作話"),
                     QStringLiteral("感情が不安定"), QStringLiteral("昼夜逆転"),
                     QStringLiteral("同じ話をする"), QStringLiteral("大声を出す"),
                     QStringLiteral("介護に抵抗"), QStringLiteral("落ち着きなし"),
                     QStringLiteral("一人で出たがる"), QStringLiteral("収集癖"),
                     QStringLiteral("物や衣類を壊す"), QStringLiteral("ひどい物忘れ"),
                     QStringLiteral("独り言・独り笑い"), QStringLiteral("自分勝手に行動する"),
                     QStringLiteral("話がまとまらない")},
         Range(35, 49)},
        {5, QStringLiteral("５ 社会生活への適応に関連する項目についての特記事項"),
         QStringLiteral("「５ 社会生活への適応に…」欄の文章にエラーがあります。\r\n"), 65,
         QStringList{QStringLiteral("薬の内服"), QStringLiteral("金銭の管理"),
                     QStringLiteral("日常の意思決定"), QStringLiteral("集団への不適応"),
                     QStringLiteral("買い物"), QStringLiteral("簡単な調理")},
         Range(50, 55)},
        {6, QStringLiteral("６ 特別な医療についての特記事項"),
         QStringLiteral("「６ 特別な医療に…」欄の文章にエラーがあります。\r\n"), 135,
         QStringList{QStringLiteral("点滴の管理"), QStringLiteral("中心静脈栄養"),
                     QStringLiteral("透析"), QStringLiteral("ストーマの処置"),
                     QStringLiteral("酸素療法"), QStringLiteral("レスピレーター"),
                     QStringLiteral("気管切開の処置"), QStringLiteral("疼痛の看護"),
                     QStringLiteral("経管栄養"), QStringLiteral("モニター測定"),
                     QStringLiteral("じょくそうの処置"), QStringLiteral("カテーテル"),
                     QStringLiteral("その他")},
         group6},
        {7,
         QStringLiteral("７ 日常生活自立度に関連する項目についての特記事項"),
         QStringLiteral("「７ 日常生活自立度に…」欄の文章にエラーがあります。\r\n"),
         65,
         QStringList{QStringLiteral("障害高齢者の日常生活自立度（寝たきり度）"),
                     QStringLiteral("認知症高齢者の日常生活自立度")},
         {57, 58}},
    }};
}

} // namespace

const std::array<ItemGroup, kGroupCount>& ItemGroups() {
    static const std::array<ItemGroup, kGroupCount> groups = MakeGroups();
    return groups;
}

// Q_ASSERT does nothing in a release build, so the caller must keep g between 1 and kGroupCount.
const ItemGroup& Group(int g) {
    Q_ASSERT(g >= 1 && g <= kGroupCount);
    return ItemGroups()[g - 1];
}

// Tests g before calling Group, so any number may be passed. The 0 for an unknown group makes
// IsValidItem refuse every item in it.
int HighestItemNumber(int g) {
    if (g < 1 || g > kGroupCount)
        return 0;
    return static_cast<int>(Group(g).itemNames.size());
}

bool IsValidItem(int g, int i) {
    return i >= 1 && i <= HighestItemNumber(g);
}

// Two digits each with leading zeros: group 1, item 3 gives "0103". The padding keeps codes of one
// length and free of ambiguity.
QString ItemCode(int g, int i) {
    return QStringLiteral("%1%2").arg(g, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
}

QString ItemLabel(int g, int i) {
    return QStringLiteral("(%1-%2)").arg(g).arg(i);
}

// Group 1, item 3 gives "1-3 寝返り". The name is filled in last, so its text is not searched for
// place markers.
QString ItemButtonCaption(int g, int i) {
    return QStringLiteral("%1-%2 %3").arg(g).arg(i).arg(Group(g).itemNames.at(i - 1));
}

// The number comes from the group's button list, not from the item number: group 6, item 2 gives
// "SpeedButton64".
QString ItemButtonName(int g, int i) {
    return QStringLiteral("SpeedButton%1").arg(Group(g).buttons.at(i - 1));
}

// The reverse of ItemButtonName, through a map built at the first call: "SpeedButton64" gives
// group 6, item 2. The name must match exactly, and any other object name gives no value.
std::optional<ItemRef> ItemOfButton(const QString& objectName) {
    static const QHash<QString, ItemRef> byName = [] {
        QHash<QString, ItemRef> map;
        for (const ItemGroup& group : ItemGroups()) {
            // The keys come from ItemButtonName itself, so both directions agree. A button number
            // must occur only once in all groups, because a second insert would replace the first
            // item.
            for (int i = 1; i <= group.itemNames.size(); ++i)
                map.insert(ItemButtonName(group.number, i), ItemRef{group.number, i});
        }
        return map;
    }();
    auto it = byName.constFind(objectName);
    if (it == byName.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace tokki
