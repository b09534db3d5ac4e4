#include "print/standard/standardform.h"

#include "platform/messages.h"
#include "print/common/previewwindow.h"
#include "print/common/printdata.h"
#include "print/common/printshell.h"
#include "print/standard/settingsdialog.h"
#include "print/standard/standardsettings.h"

namespace tokki::print::standard {

StandardForm::StandardForm() = default;

StandardForm::~StandardForm() {
    delete dialog_.data();
}

StandardSettingsDialog* StandardForm::settingsDialog() {
    return dialog_.data();
}

void StandardForm::SetupBoxes() {
    sheet_.SetupBoxes();
}

void StandardForm::LoadSettings(const platform::IniFile& ini) {
    iniPath_ = ini.path();
    standard::LoadSettings(ini, sheet_.NotesBox());
    // The date is printed in the form chosen last, also before the dialog
    // has been opened in this run.
    sheet_.EraDate = ReadEraSwitch(ini);
}

void StandardForm::SaveSettings(platform::IniFile& ini) {
    standard::SaveSettings(ini, sheet_.NotesBox());
}

QString StandardForm::Caption() const {
    return QStringLiteral("標準様式 認定調査票（特記事項）プレビュー");
}

int StandardForm::PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) {
    // The shell's measurer serves the layout and the drawing.
    sheet_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    return sheet_.Layout(PrintDataOf(kReadingStandard, record));
}

void StandardForm::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    // On paper the printer's physical offset is taken off, as every form
    // does, so that the sheet matches the preview and the PDF file.
    SheetPixels at{target.pxPerMmX, target.pxPerMmY};
    if (target.onPrinter()) {
        at.offsetXMm = target.physicalOffsetMm.x();
        at.offsetYMm = target.physicalOffsetMm.y();
    }
    sheet_.DrawPage(page, canvas, at);
}

StandardSettingsDialog& StandardForm::Dialog(QWidget* parent, PrintShell& shell) {
    if (!dialog_)
        dialog_ = new StandardSettingsDialog(*this, shell, parent);
    return *dialog_;
}

AfterSettings StandardForm::ShowSettings(PreviewWindow& window, PrintShell& shell) {
    StandardSettingsDialog& dialog = Dialog(&window, shell);
    dialog.ShowCurrentSettings();
    dialog.exec();
    return AfterSettings::PrepareAgain;
}

} // namespace tokki::print::standard
