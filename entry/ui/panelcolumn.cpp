#include "entry/ui/panelcolumn.h"

#include "base/itemcatalogue.h"
#include "entry/notelayout.h"
#include "entry/ui/grouppanel.h"

#include <QScrollBar>
#include <QTextEdit>

#include <vector>

namespace tokki::entry {

namespace {
constexpr int kPanelLeft = 3;
constexpr int kPanelGap = 10;
} // namespace

PanelColumn::PanelColumn(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ScrollBox1"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kScrollLine);
    setWidgetResizable(false);
    // Reached by Tab only: a click on an item button, a panel or the scroll
    // bar leaves the keyboard focus (and the caret) in the editor.
    setFocusPolicy(Qt::TabFocus);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("ScrollBox1Content"));
    setWidget(content_);

    std::vector<int> heights;
    for (int g = 1; g <= kGroupCount; ++g)
        heights.push_back(GroupPanel::StartHeight(g));
    const std::vector<int> tops = StackedTops(3, heights, kPanelGap);
    for (int g = 1; g <= kGroupCount; ++g) {
        auto* panel = new GroupPanel(g, content_);
        panel->move(kPanelLeft, tops[g - 1]);
        connect(panel, &GroupPanel::itemButtonClicked, this, &PanelColumn::itemButtonClicked);
        connect(panel, &GroupPanel::heightChanged, this, &PanelColumn::StackPanels);
        connect(panel, &GroupPanel::laidOutLate, this,
                [this, panel](int estimated) { KeepEndInPlace(panel, estimated); });
        connect(panel, &GroupPanel::caretMayHaveMoved, this, [this, panel] { FollowCaret(panel); });
        panels_[g - 1] = panel;
    }
    content_->resize(kPanelLeft + kGroupPanelWidth + 3, tops.back() + heights.back() + kPanelGap);
}

void PanelColumn::StackPanels() {
    std::vector<int> heights;
    for (const GroupPanel* panel : panels_) {
        if (!panel)
            return; // still being built
        heights.push_back(panel->height());
    }
    const std::vector<int> tops = StackedTops(panels_[0]->y(), heights, kPanelGap);
    for (int k = 1; k < kGroupCount; ++k)
        panels_[k]->move(panels_[k]->x(), tops[k]);
    const GroupPanel* last = panels_[kGroupCount - 1];
    content_->resize(content_->width(), last->y() + last->height() + 3);
}

void PanelColumn::ScrollToTop() {
    verticalScrollBar()->setValue(0);
}

void PanelColumn::FollowCaret(GroupPanel* panel) {
    QTextEdit* editor = panel->editor();
    if (panel->changeSuppressed() || window()->focusWidget() != editor)
        return;
    // The scroll box keeps the caret's line in view while notes are typed.
    const QRect caret = editor->cursorRect();
    const QPoint centre = editor->viewport()->mapTo(content_, caret.center());
    ensureVisible(centre.x(), centre.y(), 0, caret.height());
}

void PanelColumn::KeepEndInPlace(GroupPanel* panel, int estimatedHeight) {
    // A group laid out as its end comes into sight from below keeps that end
    // (and the next group) where it was, whatever the estimate of its height
    // missed.
    QScrollBar* bar = verticalScrollBar();
    if (panel->y() < bar->value())
        bar->setValue(bar->value() + panel->height() - estimatedHeight);
}

} // namespace tokki::entry
