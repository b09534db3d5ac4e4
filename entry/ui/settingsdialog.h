#pragma once
// The settings window of noteentry: the login password change, and the
// printer with its printable size. It does not block the main window.
//
// Object name  member                   caption
// FormSettei   (the window)             ログインパスワード・プリンター設定
// Edit1        currentPasswordField_    １．現在のパスワードを入力
// Edit2        newPasswordField_        ２．新しいパスワードを入力
// Edit6        repeatedPasswordField_   ３．新しいパスワード（再入力）
// Button1      changePasswordButton_    パスワードを変更する
// Button2      printerButton_           プリンターの設定
// Button3      closeButton_             閉じる
// Label5       printerNameLabel_        under 現在のプリンター
// Label7       printableSizeLabel_      under 印刷有効サイズ（縦 × 横）
// Edit3        toolTextField_           str (the hidden encode/decode tool)
// Edit4        toolPasswordField_       pass
// Edit5        toolResultField_         result
// Button4      decodeButton_            decode
// Button5      encodeButton_            encode
// Label1-4, Label6, Label8-11 are captions only.

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tokki::platform {
class PrinterSetup;
}

namespace tokki::entry {

struct EntryProgram;

class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SettingsDialog(EntryProgram& program, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // "パスワードを変更する": the three password fields against the stored one.
    void ChangePassword();
    // "プリンターの設定": the printer choice, then its name and printable size.
    void ChoosePrinter();
    // The hidden tool: its text deciphered or enciphered with its password.
    void DecodeToolText();
    void EncodeToolText();

    QLineEdit* currentPasswordField() const { return currentPasswordField_; }
    QLineEdit* newPasswordField() const { return newPasswordField_; }
    QLineEdit* repeatedPasswordField() const { return repeatedPasswordField_; }
    QPushButton* changePasswordButton() const { return changePasswordButton_; }
    QPushButton* printerButton() const { return printerButton_; }
    QLabel* printerNameLabel() const { return printerNameLabel_; }
    QLabel* printableSizeLabel() const { return printableSizeLabel_; }
    QLineEdit* toolResultField() const { return toolResultField_; }
    QPushButton* decodeButton() const { return decodeButton_; }

    // The printer choice; true when a printer was chosen. The platform's
    // printer choice dialog unless a test puts another in.
    std::function<bool(platform::PrinterSetup&, QWidget*)> runPrinterDialog;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    platform::PrinterSetup& Printer();
    void ShowPrinter(const QString& separator);

    EntryProgram& program_;
    QLineEdit *currentPasswordField_, *newPasswordField_, *repeatedPasswordField_;
    QPushButton *changePasswordButton_, *printerButton_, *closeButton_;
    QLabel *printerNameLabel_, *printableSizeLabel_;
    // The encode/decode tool below the client area, never shown.
    QLineEdit *toolTextField_, *toolPasswordField_, *toolResultField_;
    QPushButton *decodeButton_, *encodeButton_;
    // The printer chosen here holds until the program ends; it is not stored.
    std::unique_ptr<platform::PrinterSetup> printer_;
};

} // namespace tokki::entry
