#pragma once
// The catalogue of the survey: seven groups, 70 items, and the names the
// main window gives their panels, editors and item buttons.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tokki {

constexpr int kGroupCount = 7;
constexpr int kItemCount = 70;

struct ItemGroup {
    int number;               // 1 to 7
    QString heading;          // caption of the group's heading label
    QString messagePrefix;    // first line of a bad-label message, ending with CR LF
    int panelTag;             // panel height without its editor
    QStringList itemNames;    // in item order 1, 2, ...
    std::vector<int> buttons; // SpeedButton numbers in item order
};

// Groups 1 to 7, index 0 to 6.
const std::array<ItemGroup, kGroupCount>& ItemGroups();
// The group g (1 to 7); g outside that range is a programming error.
const ItemGroup& Group(int g);

// 13, 12, 9, 15, 6, 13, 2 for groups 1 to 7; 0 for any other number.
int HighestItemNumber(int g);
bool IsValidItem(int g, int i);

// "0412" for item 4-12.
QString ItemCode(int g, int i);
// "(4-12)" for item 4-12.
QString ItemLabel(int g, int i);
// "4-12 ひどい物忘れ": the caption of the item's button.
QString ItemButtonCaption(int g, int i);
// "SpeedButton46" for item 4-12.
QString ItemButtonName(int g, int i);

struct ItemRef {
    int group;
    int item;
};
// The item of an item button's object name, or nothing for any other name.
std::optional<ItemRef> ItemOfButton(const QString& objectName);

} // namespace tokki
