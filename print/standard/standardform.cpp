#include "print/standard/standardform.h"

#include "platform/messages.h"
#include "print/common/previewwindow.h"
#include "print/common/printshell.h"
#include "print/standard/settingsdialog.h"
#include "print/standard/standardsettings.h"

namespace tokki::print::standard {

StandardForm::StandardForm() = default;

StandardForm::~StandardForm() {
    delete dialog_.data();
}

TForm2* StandardForm::settingsDialog() {
    return dialog_.data();
}

void StandardForm::SetupBoxes() {
    layout_.SetupBoxes();
}

void StandardForm::LoadSettings(const platform::IniFile& ini) {
    iniPath_ = ini.path();
    standard::LoadSettings(ini, layout_.NotesBox());
    // The date is printed in the form chosen last, also before the dialog
    // has been opened in this run.
    layout_.EraDate = ReadEraSwitch(ini);
}

void StandardForm::SaveSettings(platform::IniFile& ini) {
    standard::SaveSettings(ini, layout_.NotesBox());
}

QString StandardForm::Caption() const {
    return QStringLiteral("標準様式 認定調査票（特記事項）プレビュー");
}

int StandardForm::PrepareContents(PrintShell& shell) {
    // The shell's measurer serves the layout and the drawing.
    layout_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    const PrintData data = ReadPrintData(shell.dataPath());
    // The notes read before a failure are laid out and printed.
    const int pages = layout_.Layout(data);
    if (data.failed)
        platform::ShowMessage(ReadFailedMessage(), platform::MessageKind::Error);
    return pages;
}

void StandardForm::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    layout_.DrawPage(page, canvas, target.pxPerMmX, target.pxPerMmY);
}

TForm2& StandardForm::Dialog(QWidget* parent, PrintShell& shell) {
    if (!dialog_)
        dialog_ = new TForm2(*this, shell, parent);
    return *dialog_;
}

AfterSettings StandardForm::ShowSettings(TForm1& window, PrintShell& shell) {
    TForm2& dialog = Dialog(&window, shell);
    dialog.FormShow();
    dialog.exec();
    return AfterSettings::PrepareAgain;
}

} // namespace tokki::print::standard
