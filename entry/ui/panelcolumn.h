#pragma once
// The scroll box of the main window with the seven group panels stacked in
// it: each panel stands 10 pixels below the one above it whatever its
// height, the caret being typed stays in sight, and a group laid out late
// keeps what the surveyor looks at in place.

#include <QScrollArea>

#include <array>

namespace tokki::entry {

class GroupPanel;

class PanelColumn : public QScrollArea {
    Q_OBJECT
  public:
    // One "line" of the scroll box: an editor line.
    static constexpr int kScrollLine = 21;

    explicit PanelColumn(QWidget* parent);

    const std::array<GroupPanel*, 7>& panels() const { return panels_; }
    // Each panel right below the one above it, the scroll box as long as
    // all of them.
    void StackPanels();
    void ScrollToTop();

  signals:
    void itemButtonClicked(const QString& itemCode);

  private:
    void FollowCaret(GroupPanel* panel);
    void KeepEndInPlace(GroupPanel* panel, int estimatedHeight);

    QWidget* content_ = nullptr;
    std::array<GroupPanel*, 7> panels_{};
};

} // namespace tokki::entry
