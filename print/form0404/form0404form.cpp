#include "print/form0404/form0404form.h"

#include "platform/messages.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"
#include "print/form0404/form0404settings.h"
#include "print/form0404/settingsdialog.h"

#include <QLabel>
#include <QToolButton>

namespace tokki::print::form0404 {

QString Caption0404() {
    return QStringLiteral("0404様式 認定調査票（概況調査/特記事項）プレビュー");
}

Form0404::Form0404() : layout_(ownMeasurer_, ownMeasurer_.PixelsPerInch() / 25.4) {}

Form0404::~Form0404() {
    delete dialog_.data();
}

TForm2* Form0404::settingsDialog() {
    return dialog_.data();
}

TForm2& Form0404::Dialog(TForm1& window, PrintShell& shell) {
    if (!dialog_)
        dialog_ = new TForm2(*this, shell, &window);
    return *dialog_;
}

void Form0404::SetupBoxes() {
    layout_.SetupBoxes();
}

void Form0404::LoadSettings(const platform::IniFile& ini) {
    LoadSettings0404(ini, layout_);
}

void Form0404::SaveSettings(platform::IniFile& ini) {
    SaveSettings0404(ini, layout_);
}

QString Form0404::TokenRefusalMessage() const {
    return QStringLiteral("不正なプログラムからコールされました。\r\n終了します。");
}

void Form0404::CustomizeWindow(TForm1& window) {
    // The page buttons sit further right and the settings button is wider
    // than in the other forms; there is no printer label.
    window.SpeedButton3->setGeometry(328, 4, 73, 33);
    window.Label1->move(408, 10);
    window.SpeedButton4->setGeometry(424, 4, 73, 33);
    window.SpeedButton6->setGeometry(624, 4, 97, 33);
    window.SpeedButton7->setGeometry(816, 4, 57, 33);
    window.Image1->move(32, 24);
}

int Form0404::PrepareContents(PrintShell& shell) {
    layout_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    // What was read before a failure is laid out and printed.
    if (!layout_.ReadDataFile(shell.dataPath()))
        platform::ShowMessage(ReadFailedMessage0404(), platform::MessageKind::Error);
    layout_.JoinRepeatedItems();
    return layout_.LayOutBoxes();
}

int Form0404::RelayOut(PrintShell& shell) {
    layout_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    return layout_.LayOutBoxes();
}

void Form0404::PageCountChanged(TForm1& window, int pageCount) {
    window.Label3->setText(QString::number(pageCount));
}

void Form0404::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    layout_.DrawPage(page, canvas, target);
}

AfterSettings Form0404::ShowSettings(TForm1& window, PrintShell& shell) {
    TForm2& dialog = Dialog(window, shell);
    dialog.FormShow();
    dialog.exec();
    // The texts already read, laid out again in the font now set.
    return AfterSettings::LayOutAgain;
}

} // namespace tokki::print::form0404
