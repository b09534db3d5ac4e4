#pragma once
// The warning shown at start on a system the program was not checked on.
//
// Object name  member             caption
// OSCheck      (the window)       OSチェック
// Label1       warningLabel_      警　告！
// Label2       osNameLabel_       the system's name
// CheckBox1    dontShowAgainBox_  今後、この警告を表示したくない時は…
// Button1      closeButton_       閉じる

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

// True when the warning is to be shown: it is not switched off and the
// system is none of those the program was checked on (Linux is one of them).
bool NeedsOsWarning(const QString& osName, bool osCheckOff);

class OsCheckDialog : public QDialog {
    Q_OBJECT
  public:
    explicit OsCheckDialog(EntryProgram& program, QWidget* parent = nullptr);

    // Shows the name of the system as "… です。".
    void SetOSName(const QString& osName);

    QLabel* osNameLabel() const { return osNameLabel_; }
    QCheckBox* dontShowAgainBox() const { return dontShowAgainBox_; }
    QPushButton* closeButton() const { return closeButton_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    EntryProgram& program_;
    QString osName_;
    QLabel* warningLabel_;
    QLabel* osNameLabel_;
    QCheckBox* dontShowAgainBox_;
    QPushButton* closeButton_;
};

// The main window's first showing, after the login: shows the warning modally
// when NeedsOsWarning holds for this system.
void RunOsCheck(EntryProgram& program, QWidget* parent = nullptr);

} // namespace tokki::entry
