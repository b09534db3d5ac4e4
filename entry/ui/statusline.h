#pragma once
// The main window's status line: a short word ("保存しました：…") over the
// lower edge of the scroll box for a few seconds. The window has no free
// place for a bar of its own, and clicks pass through the line to what lies
// beneath.

#include <QLabel>

class QTimer;

namespace tokki::entry {

class StatusLine : public QLabel {
    Q_OBJECT
  public:
    explicit StatusLine(QWidget* parent);

    // Shows `text` for a few seconds, over the lower left corner of `area`.
    void Show(const QString& text, const QWidget* area);
    // Follows `area` when the window is resized.
    void Place(const QWidget* area);

  private:
    QTimer* timer_ = nullptr;
};

} // namespace tokki::entry
