/*
 * Ties one sheet object to the print shell: the settings, the laid-out pages and the drawing all
 * live in sheet_. PrepareContents has to run before DrawPage, which draws what the last
 * preparation left. The settings window writes into the same sheet_.Settings, so ShowSettings asks
 * for a new preparation afterwards.
 */
#include "print/tsukikage/tsukikageform.h"

#include "platform/generalsituationfile.h"
#include "platform/messages.h"
#include "print/common/previewwindow.h"
#include "print/common/printdata.h"
#include "print/common/printshell.h"
#include "print/tsukikage/settingsdialog.h"
#include "print/tsukikage/tsukikagedata.h"

#include <QScrollArea>
#include <QToolButton>

namespace tokki::print::tsukikage {

// sheet_ keeps a reference to measurer_, so measurer_ has to stay declared before it in the class.
TsukikageForm::TsukikageForm() : sheet_(measurer_) {}

// The dialog refers to sheet_.Settings and must go before the sheet does. If the preview window
// has already deleted it, the QPointer is null and nothing happens.
TsukikageForm::~TsukikageForm() {
    delete dialog_.data();
}

TsukikageSettingsDialog* TsukikageForm::settingsDialog() {
    return dialog_.data();
}

void TsukikageForm::LoadSettings(const platform::IniFile& ini) {
    sheet_.Settings = LoadTsukikageSettings(ini);
}

void TsukikageForm::SaveSettings(platform::IniFile& ini) {
    SaveTsukikageSettings(ini, sheet_.Settings);
}

QString TsukikageForm::Caption() const {
    return QStringLiteral("月影市様式 認定調査票（特記事項）プレビュー");
}

void TsukikageForm::CustomizeWindow(PreviewWindow& window) {
    window.closeButton->setGeometry(816, 4, 57, 33);
    // 892 wide and 49 + 652 = 701 high: the box ends where ClientSize ends, so change them
    // together.
    window.pageScrollBox->setGeometry(0, 49, 892, 652);
}

// After a failed read general.lines is empty, so the page is planned as if there were no general
// situation.
int TsukikageForm::PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) {
    const GeneralSituation general = ReadGeneralSituationFor(shell.dataPath());
    // One message that names the general-situation file and why it could
    // not be read; the notes are laid out either way.
    const int pages = sheet_.Prepare(PrintDataOf(kReadingTsukikage, record), general.lines);
    if (general.failed)
        platform::ShowMessage(platform::GeneralSituationReadFailedMessage(general.error),
                              platform::MessageKind::Error);
    return pages;
}

void TsukikageForm::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    sheet_.DrawPage(page, canvas, target);
}

TsukikageSettingsDialog& TsukikageForm::Dialog(PreviewWindow& window, PrintShell& shell) {
    if (!dialog_)
        dialog_ = new TsukikageSettingsDialog(sheet_.Settings, shell, &window);
    return *dialog_;
}

AfterSettings TsukikageForm::ShowSettings(PreviewWindow& window, PrintShell& shell) {
    TsukikageSettingsDialog& dialog = Dialog(window, shell);
    dialog.ShowCurrentSettings();
    dialog.exec();
    // Fonts, margins and pens change the whole layout: read and lay out again.
    return AfterSettings::PrepareAgain;
}

} // namespace tokki::print::tsukikage
