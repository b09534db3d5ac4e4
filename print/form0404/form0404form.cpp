/*
 * Connects the print shell to the sheet, which holds the texts, the layout and most of the
 * settings; many hooks here simply pass the call on. The sheet starts with the form's own measurer
 * and is switched to the shell's before each layout. PrepareContents reads a record and lays it
 * out, while RelayOut lays out the texts already held.
 */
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

// Dividing by 25.4 mm to the inch gives pixels per millimetre: 96 per inch becomes about 3.78.
// ownMeasurer_ is declared before sheet_, so it exists when the sheet takes its address.
Form0404::Form0404() : sheet_(ownMeasurer_, ownMeasurer_.PixelsPerInch() / 25.4) {}

Form0404::~Form0404() {
    delete dialog_.data();
}

Form0404SettingsDialog* Form0404::settingsDialog() {
    return dialog_.data();
}

Form0404SettingsDialog& Form0404::Dialog(PreviewWindow& window, PrintShell& shell) {
    // The pointer turns null when the dialog is destroyed with its window, so the next call makes
    // a new one. While a dialog lives, the arguments are not used.
    if (!dialog_)
        dialog_ = new Form0404SettingsDialog(*this, shell, &window);
    return *dialog_;
}

void Form0404::SetupBoxes() {
    sheet_.SetupBoxes();
}

void Form0404::LoadSettings(const platform::IniFile& ini) {
    LoadSettings0404(ini, sheet_);
}

void Form0404::SaveSettings(platform::IniFile& ini) {
    SaveSettings0404(ini, sheet_);
}

QString Form0404::TokenRefusalMessage() const {
    return QStringLiteral("不正なプログラムからコールされました。\r\n終了します。");
}

void Form0404::CustomizeWindow(PreviewWindow& window) {
    // The page buttons sit further right and the settings button is wider
    // than in the other forms; there is no printer label.
    window.previousPageButton->setGeometry(328, 4, 73, 33);
    window.pageNumberLabel->move(408, 10);
    window.nextPageButton->setGeometry(424, 4, 73, 33);
    window.settingsButton->setGeometry(624, 4, 97, 33);
    window.closeButton->setGeometry(816, 4, 57, 33);
    window.pageImageLabel->move(32, 24);
}

int Form0404::PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) {
    // The measurer must be set before LayOutBoxes, which measures with it and returns the page
    // count, at least 1.
    sheet_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    sheet_.ReadRecord(record);
    return sheet_.LayOutBoxes();
}

int Form0404::RelayOut(PrintShell& shell) {
    sheet_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    return sheet_.LayOutBoxes();
}

void Form0404::PageCountChanged(PreviewWindow& window, int pageCount) {
    window.pageCountLabel->setText(QString::number(pageCount));
}

void Form0404::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    sheet_.DrawPage(page, canvas, target);
}

AfterSettings Form0404::ShowSettings(PreviewWindow& window, PrintShell& shell) {
    Form0404SettingsDialog& dialog = Dialog(window, shell);
    dialog.ShowCurrentSettings();
    // The result of exec is not looked at, so a cancelled dialog leads to a new layout too.
    dialog.exec();
    // The texts already read, laid out again in the font now set.
    return AfterSettings::LayOutAgain;
}

} // namespace tokki::print::form0404
