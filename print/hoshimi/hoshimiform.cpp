/*
 * Joins the preview window to the sheet of the 星見市 form and lets the user type the general
 * situation over the page. PrepareContents reads the stored text into found_, WindowPrepared fills
 * the editor from it, and closing the editor puts the typed lines into the sheet and redraws. The
 * file is written only on the way out, from WindowClosing. fileLoaded_ records that found_'s lines
 * were taken over and keeps an unseen file from being overwritten. The controls exist only after
 * CustomizeWindow, so methods that can run without them test for null.
 */
#include "print/hoshimi/hoshimiform.h"

#include "base/surveydata.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "print/common/devicecoords.h"
#include "print/common/previewwindow.h"
#include "print/common/printdata.h"
#include "print/common/printshell.h"
#include "print/hoshimi/generalsituation.h"
#include "print/hoshimi/settingsdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace tokki::print::hoshimi {

QString PreviewCaption() {
    return QStringLiteral("星見市版 認定調査票（概況調査/特記事項）プレビュー");
}

QString GeneralSituationPrompt() {
    return QStringLiteral("概況をここに入力");
}

QString OpenEditorCaption() {
    return QStringLiteral("概況入力");
}

QString CloseEditorCaption() {
    return QStringLiteral("概況閉じる");
}

// With 25.4 mm to the inch, 96 pixels per inch give about 3.78 pixels per mm. The sheet is built
// from measurer_, which therefore has to be declared before sheet_. PrepareContents later switches
// the sheet to the shell's measurer.
HoshimiForm::HoshimiForm() : sheet_(measurer_, measurer_.PixelsPerInch() / 25.4) {}

HoshimiForm::~HoshimiForm() = default;

void HoshimiForm::SetupBoxes() {
    sheet_.SetupBoxes();
}

void HoshimiForm::LoadSettings(const platform::IniFile& ini) {
    LoadHoshimiSettings(ini, sheet_.Boxes, sheet_.Settings);
}

void HoshimiForm::SaveSettings(platform::IniFile& ini) {
    if (saveGeneralSituationCheckBox)
        sheet_.Settings.saveGeneralSituation = saveGeneralSituationCheckBox->isChecked();
    const QString error = SaveHoshimiSettings(ini, sheet_.Boxes, sheet_.Settings);
    if (!error.isEmpty())
        platform::ShowMessage(QStringLiteral("印刷設定を保存できませんでした。\r\n") + error,
                              platform::MessageKind::Error);
}

QString HoshimiForm::Caption() const {
    return PreviewCaption();
}

void HoshimiForm::CustomizeWindow(PreviewWindow& window) {
    window_ = &window;
    window.closeButton->setGeometry(816, 4, 57, 33);

    saveGeneralSituationCheckBox = new QCheckBox(QStringLiteral("概況を保存する"), window.toolBar);
    saveGeneralSituationCheckBox->setObjectName(QStringLiteral("CheckBox1"));
    saveGeneralSituationCheckBox->setGeometry(504, 8, 97, 17);
    saveGeneralSituationCheckBox->setChecked(sheet_.Settings.saveGeneralSituation);
    // Connected after setChecked, so that restoring the stored tick does not run CheckBox1Toggled.
    QObject::connect(saveGeneralSituationCheckBox, &QCheckBox::toggled,
                     [this](bool on) { CheckBox1Toggled(on); });

    // Over the page, in the scroll box, so that they scroll with it; their
    // places are set once the page's scale is known (PlaceEditor).
    generalSituationButton = new QToolButton(window.pageArea);
    generalSituationButton->setObjectName(QStringLiteral("SpeedButton5"));
    generalSituationButton->setText(OpenEditorCaption());
    generalSituationButton->setGeometry(96, 152, 89, 33);
    QObject::connect(generalSituationButton, &QToolButton::clicked,
                     [this] { ToggleGeneralSituationEditor(); });

    generalSituationEditor = new QPlainTextEdit(window.pageArea);
    generalSituationEditor->setObjectName(QStringLiteral("Memo1"));
    generalSituationEditor->setGeometry(60, 272, 697, 81);
    generalSituationEditor->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 13));
    QPalette palette = generalSituationEditor->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 136)); // light yellow
    // Fixed together with the background: the light text of a dark theme would be hard to read on
    // light yellow.
    palette.setColor(QPalette::Text, Qt::black);
    generalSituationEditor->setPalette(palette);
    generalSituationEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The prompt is shown while the editor is empty and is never part of
    // the general situation.
    generalSituationEditor->setPlaceholderText(GeneralSituationPrompt());
    generalSituationEditor->hide();
}

int HoshimiForm::PrepareContents(PrintShell& shell, const ParsedSurveyFile& record) {
    shell_ = &shell;
    dataPath_ = shell.dataPath();
    // Set before the record goes into the sheet, which would otherwise still use the measurer
    // given to it earlier.
    sheet_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    sheet_.ClearLines();

    sheet_.PrepareContents(record);

    // Nothing is made here: a batch print writes nothing but its output,
    // and the folder "Gaikyo" comes with the first general situation saved.
    found_ = platform::ReadGeneralSituation(GeneralSituationPath(dataPath_));
    // found_ is filled even when the tick is off, because CheckBox1Toggled takes the path from it
    // and EditorBlockedReason its state. Only the taking over of its lines depends on the setting.
    fileLoaded_ = false;
    if (sheet_.Settings.saveGeneralSituation)
        LoadStoredText();
    return sheet_.CountPages();
}

// Leaves fileLoaded_ false for a file that is absent or unreadable; only the second is reported. A
// file that can be read but not written is still loaded, after a warning, so its text appears on
// the page. The flag is never cleared here: callers come with it false.
void HoshimiForm::LoadStoredText() {
    if (!found_.exists)
        return;
    if (!found_.ok()) {
        platform::ShowMessage(GeneralSituationReadFailedMessage(found_.error) +
                                  QStringLiteral("\r\n概況は入力できません。"),
                              platform::MessageKind::Error);
        return;
    }
    if (!found_.writable())
        platform::ShowMessage(found_.blocked, platform::MessageKind::Warning);
    fileLoaded_ = true;
    sheet_.SetGeneralSituation(found_.lines);
}

// An empty result means that typing is allowed. The check box decides when there is one, else the
// loaded setting.
QString HoshimiForm::EditorBlockedReason() const {
    // Unticked, nothing is written: what is typed only goes to the page.
    const bool kept = saveGeneralSituationCheckBox ? saveGeneralSituationCheckBox->isChecked()
                                                   : sheet_.Settings.saveGeneralSituation;
    if (!kept || found_.writable())
        return QString();
    if (!found_.ok())
        return GeneralSituationReadFailedMessage(found_.error) +
               QStringLiteral("\r\n概況は入力できません。");
    return found_.blocked;
}

void HoshimiForm::UpdateEditorAvailability() {
    if (!generalSituationButton || !generalSituationEditor)
        return;
    const QString reason = EditorBlockedReason();
    // Ticking the box while the editor is open over an unwritable file makes the editor read-only,
    // yet its button stays enabled until the editor is closed.
    generalSituationEditor->setReadOnly(!reason.isEmpty());
    generalSituationEditor->setToolTip(reason);
    generalSituationButton->setToolTip(reason);
    // An open editor can always be closed.
    generalSituationButton->setEnabled(reason.isEmpty() || editing());
}

void HoshimiForm::CheckBox1Toggled(bool on) {
    sheet_.Settings.saveGeneralSituation = on;
    // Runs at most until the stored text has been loaded once: fileLoaded_ then stays true, so
    // unticking and ticking again does not put the stored lines in front a second time.
    if (on && !fileLoaded_ && !dataPath_.isEmpty()) {
        // The file may have changed since the preview was prepared.
        found_ = platform::ReadGeneralSituation(found_.path);
        const QStringList typed = generalSituationEditor
                                      ? platform::SplitLines(generalSituationEditor->toPlainText())
                                      : QStringList();
        LoadStoredText();
        if (fileLoaded_ && generalSituationEditor) {
            // Nothing is lost: the stored text, then what was typed.
            const QStringList shown = found_.lines + typed;
            // Stored lines A and B with C typed give A, B, C. LoadStoredText has put only A and B
            // into the sheet, so the sheet needs the joined text as well.
            generalSituationEditor->setPlainText(shown.join(QLatin1Char('\n')));
            if (!typed.isEmpty() && !found_.lines.isEmpty())
                platform::ShowMessage(QStringLiteral("保存されている概況を読み込み、"
                                                     "入力した内容をその後に続けました。"));
            // With the editor open this waits: closing it passes the text to the sheet.
            if (!editing())
                ShowGeneralSituationInBox();
        }
    }
    UpdateEditorAvailability();
}

int HoshimiForm::RelayOut(PrintShell& shell) {
    (void)shell;
    // The lines come from the editor if there is one, so typed text not yet saved survives the
    // rebuild.
    sheet_.RebuildAfterSettings(GeneralSituationLines());
    // The offsets and the magnification may have moved the page's texts.
    PlaceEditor();
    return sheet_.CountPages();
}

// Has to follow PrepareContents: until setPlainText runs, the editor still holds the previous
// text, while found_ and fileLoaded_ already belong to the new record.
void HoshimiForm::WindowPrepared(PreviewWindow& window) {
    const bool onePage = window.shell().PageCount == 1;
    window.previousPageButton->setEnabled(false);
    window.nextPageButton->setEnabled(!onePage);
    if (!generalSituationEditor || !generalSituationButton)
        return;
    generalSituationButton->setText(OpenEditorCaption());
    generalSituationEditor->setPlainText(fileLoaded_ ? found_.lines.join(QLatin1Char('\n'))
                                                     : QString());
    generalSituationEditor->document()->setModified(false);
    generalSituationEditor->hide();
    PlaceEditor();
    UpdateEditorAvailability();
}

// Converts millimetres on the sheet to screen pixels with the calibration in force, then shifts by
// the position of the page image, since the editor and the button are children of the page area
// and not of the image. Has to run again whenever the calibration changes, as RelayOut does.
void HoshimiForm::PlaceEditor() {
    if (!window_ || !generalSituationEditor || !generalSituationButton)
        return;
    const PrintShell& shell = window_->shell();
    DrawTarget display;
    display.pxPerMmX = shell.ScreenPxPerMmX;
    display.pxPerMmY = shell.ScreenPxPerMmY;
    display.screenPxPerMmX = shell.ScreenPxPerMmX;
    const HoshimiSettings& s = sheet_.Settings;
    const DeviceCoords coords = MakeDeviceCoords(display, s.x_Bai, s.y_Bai, s.x_offset, s.y_offset);
    const QPoint page = window_->pageImageLabel->pos();
    // The editor inside the general-situation frame, which it stands for
    // while it is open; the frame's lines stay visible around it.
    const QRect frame = coords.ToDeviceRect(14.0, 44.5, 197.4, 68.8);
    generalSituationEditor->setGeometry(frame.adjusted(2, 2, -1, -1).translated(page));
    // The button in the blank space of the page's top edge between the
    // survey date (to 59.5 mm) and the title (from 105.5 mm), above the
    // number frame (from 14.5 mm down).
    const int top = std::max(0, coords.ToDeviceY(1.0));
    const int bottom = coords.ToDeviceY(14.0);
    // The room between top and bottom, held to 16 to 33 pixels: 49 gives 33, 24 gives 24, and 10
    // gives 16.
    const int height = std::max(16, std::min(33, bottom - top));
    generalSituationButton->setGeometry(
        QRect(coords.ToDeviceX(62.0), top, 89, height).translated(page));
    generalSituationButton->raise();
}

// Once the editor exists its text counts, even if empty; the stored lines serve only when no
// window was made.
QStringList HoshimiForm::GeneralSituationLines() const {
    if (generalSituationEditor)
        return platform::SplitLines(generalSituationEditor->toPlainText());
    return fileLoaded_ ? found_.lines : QStringList();
}

// The button's caption is the state itself, with no flag beside it. The two captions have to
// differ, and setting the text anywhere opens or closes the editor as far as the other methods can
// tell.
bool HoshimiForm::editing() const {
    return generalSituationButton && generalSituationButton->text() == CloseEditorCaption();
}

// While the editor is open the sheet does not yet have the typed text, so printing or paging would
// show the old one.
void HoshimiForm::EnableWhileEditing(bool enabled) {
    if (!window_)
        return;
    for (QToolButton* b :
         {window_->printAllButton, window_->printPageButton, window_->previousPageButton,
          window_->nextPageButton, window_->settingsButton})
        b->setEnabled(enabled);
}

void HoshimiForm::ShowGeneralSituationInBox() {
    sheet_.SetGeneralSituation(GeneralSituationLines());
    if (!window_)
        return;
    // The new text may change the number of pages, so the shell's count is brought up to date
    // before the page is drawn.
    window_->shell().PageCount = sheet_.CountPages();
    window_->RenderCurrentPage();
}

void HoshimiForm::ToggleGeneralSituationEditor() {
    if (!generalSituationEditor || !generalSituationButton || !window_)
        return;
    if (!editing()) {
        if (!EditorBlockedReason().isEmpty())
            return;
        generalSituationButton->setText(CloseEditorCaption());
        generalSituationEditor->show();
        generalSituationEditor->raise();
        generalSituationButton->raise();
        generalSituationEditor->setFocus();
        QTextCursor cursor = generalSituationEditor->textCursor();
        // A file from before the prompt was a placeholder may still hold it:
        // typing then replaces it.
        if (generalSituationEditor->document()->firstBlock().text() == GeneralSituationPrompt())
            cursor.select(QTextCursor::Document);
        else
            cursor.movePosition(QTextCursor::End);
        generalSituationEditor->setTextCursor(cursor);
        EnableWhileEditing(false);
        return;
    }
    // The caption changes first, so that editing() is already false when UpdateEditorAvailability
    // runs; otherwise a blocked editor's button would stay enabled.
    generalSituationButton->setText(OpenEditorCaption());
    generalSituationEditor->hide();
    ShowGeneralSituationInBox();
    EnableWhileEditing(true);
    UpdateEditorAvailability();
}

void HoshimiForm::WindowClosing(PreviewWindow& window) {
    (void)window;
    if (saveGeneralSituationCheckBox)
        sheet_.Settings.saveGeneralSituation = saveGeneralSituationCheckBox->isChecked();
    if (sheet_.Settings.saveGeneralSituation)
        WriteGeneralSituation();
}

void HoshimiForm::WriteGeneralSituation() {
    // A blocked reason, such as a file that could not be read, ends the matter without a message
    // here. The test after it also stops a write when a file exists but its lines were never
    // loaded.
    if (dataPath_.isEmpty() || !EditorBlockedReason().isEmpty())
        return;
    // Written only when the text differs from the file's, and never over a
    // file whose text the user has not seen.
    if (found_.exists && !fileLoaded_)
        return;
    const QStringList lines = GeneralSituationLines();
    // Without its folder there is no file, so any text is a first save.
    if (!lines.isEmpty() && !QFileInfo::exists(GeneralSituationFolder(dataPath_)))
        platform::ShowMessage(GeneralSituationFolderMessage());
    platform::StoreChangedGeneralSituation(found_, lines);
}

void HoshimiForm::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    sheet_.DrawPage(page, canvas, target);
}

// Null until Dialog has made the dialog at the first ShowSettings.
HoshimiSettingsDialog* HoshimiForm::settingsDialog() const {
    return dialog_.data();
}

HoshimiSettingsDialog& HoshimiForm::Dialog(PreviewWindow& window, PrintShell& shell) {
    if (!dialog_)
        dialog_ = new HoshimiSettingsDialog(*this, shell, &window);
    return *dialog_;
}

AfterSettings HoshimiForm::ShowSettings(PreviewWindow& window, PrintShell& shell) {
    HoshimiSettingsDialog& dialog = Dialog(window, shell);
    // The dialog is kept between openings, so its controls are refreshed each time. The result of
    // exec is not looked at: the page is laid out again however the dialog was closed.
    dialog.ShowCurrentSettings();
    dialog.exec();
    return AfterSettings::LayOutAgain;
}

} // namespace tokki::print::hoshimi
