#include "print/form0408/form0408form.h"

#include "print/common/previewwindow.h"
#include "print/common/printshell.h"
#include "print/form0408/settingsdialog.h"

namespace tokki::print::form0408 {

Form0408::Form0408() : sheet_(ownMeasurer_, ownMeasurer_.PixelsPerInch() / 25.4) {}

Form0408::~Form0408() {
    delete dialog_.data();
}

Form0408SettingsDialog* Form0408::settingsDialog() {
    return dialog_.data();
}

Form0408SettingsDialog& Form0408::Dialog(QWidget* parent, PrintShell& shell) {
    if (!dialog_)
        dialog_ = new Form0408SettingsDialog(*this, shell, parent);
    return *dialog_;
}

void Form0408::SetupBoxes() {
    sheet_.SetupBoxes();
}

void Form0408::LoadSettings(const platform::IniFile& ini) {
    form0408::LoadSettings(ini, sheet_.settings, sheet_.NotesBox());
}

void Form0408::SaveSettings(platform::IniFile& ini) {
    form0408::SaveSettings(ini, sheet_.settings, sheet_.NotesBox());
}

QString Form0408::Caption() const {
    return QStringLiteral("0408様式 認定調査票（特記事項）プレビュー");
}

int Form0408::PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) {
    // The shell's measurer, at the screen's resolution, serves the layout
    // and every drawing.
    sheet_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    sheet_.PrepareContents(record);
    return sheet_.PageCount;
}

int Form0408::RelayOut(PrintShell& shell) {
    sheet_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    sheet_.LayOutNotesAgain();
    return sheet_.PageCount;
}

void Form0408::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    sheet_.DrawPage(page, canvas, target);
}

AfterSettings Form0408::ShowSettings(PreviewWindow& window, PrintShell& shell) {
    Form0408SettingsDialog& dialog = Dialog(&window, shell);
    dialog.ShowCurrentSettings();
    dialog.exec();
    // The font may have changed even when the dialog was closed by its
    // title bar: the notes box is laid out again either way.
    return AfterSettings::LayOutAgain;
}

} // namespace tokki::print::form0408
