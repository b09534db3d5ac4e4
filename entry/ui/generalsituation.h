#pragma once
// The general-situation window (概況入力): a free text per insured person,
// written to its file when the window closes with the text changed.
//
// Object name  member        caption
// Form5        (the window)  概況入力
// Memo1        text_         the general-situation text
// Button1      closeButton_  閉じる

#include <QDialog>
#include <QStringList>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace tokki::entry {

class GeneralSituationDialog : public QDialog {
    Q_OBJECT
  public:
    explicit GeneralSituationDialog(QWidget* parent = nullptr);

    // "概況入力" of the main window: opens the record's general-situation
    // text, shows the window modally and writes the text when it closes,
    // only when it was changed (an emptied text too). False when nothing
    // was written.
    bool EditRecord(const QString& programFolder, const QString& insurer, const QString& insured);

    // The lines typed while the window is open, once the user changed the
    // text; nothing otherwise. The editing recovery keeps them.
    std::optional<QStringList> EditedLines() const;

  signals:
    // The text changed, by the user or by filling the window.
    void textChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QPlainTextEdit* text_;
    QPushButton* closeButton_;
};

} // namespace tokki::entry
