#pragma once
// The warning shown at start on a system the program was not checked on.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

// True when the warning is to be shown: it is not switched off and the
// system is none of those the program was checked on (Linux is one of them).
bool NeedsOsWarning(const QString& osName, bool osCheckOff);

class TOSCheck : public QDialog {
    Q_OBJECT
  public:
    explicit TOSCheck(EntryProgram& program, QWidget* parent = nullptr);

    QLabel* Label1; // "警　告！"
    QLabel* Label2; // the system's name
    QCheckBox* CheckBox1;
    QPushButton* Button1;

    // Shows the name of the system as "… です。".
    void SetOSName(const QString& osName);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    EntryProgram& program_;
    QString osName_;
};

// The main window's first showing, after the login: shows TOSCheck modally
// when NeedsOsWarning holds for this system.
void RunOsCheck(EntryProgram& program, QWidget* parent = nullptr);

} // namespace tokki::entry
