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

HoshimiForm::HoshimiForm() : layout_(measurer_, measurer_.PixelsPerInch() / 25.4) {}

HoshimiForm::~HoshimiForm() = default;

void HoshimiForm::SetupBoxes() {
    layout_.SetupBoxes();
}

void HoshimiForm::LoadSettings(const platform::IniFile& ini) {
    LoadHoshimiSettings(ini, layout_.Boxes, layout_.Settings);
}

void HoshimiForm::SaveSettings(platform::IniFile& ini) {
    if (CheckBox1)
        layout_.Settings.saveGeneralSituation = CheckBox1->isChecked();
    const QString error = SaveHoshimiSettings(ini, layout_.Boxes, layout_.Settings);
    if (!error.isEmpty())
        platform::ShowMessage(QStringLiteral("印刷設定を保存できませんでした。\r\n") + error,
                              platform::MessageKind::Error);
}

QString HoshimiForm::Caption() const {
    return PreviewCaption();
}

void HoshimiForm::CustomizeWindow(TForm1& window) {
    window_ = &window;
    window.SpeedButton7->setGeometry(816, 4, 57, 33);

    CheckBox1 = new QCheckBox(QStringLiteral("概況を保存する"), window.Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(504, 8, 97, 17);
    CheckBox1->setChecked(layout_.Settings.saveGeneralSituation);
    QObject::connect(CheckBox1, &QCheckBox::toggled, [this](bool on) { CheckBox1Toggled(on); });

    // Over the page, in the scroll box, so that they scroll with it; their
    // places are set once the page's scale is known (PlaceEditor).
    SpeedButton5 = new QToolButton(window.ScrollContents);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(OpenEditorCaption());
    SpeedButton5->setGeometry(96, 152, 89, 33);
    QObject::connect(SpeedButton5, &QToolButton::clicked, [this] { SpeedButton5Click(); });

    Memo1 = new QPlainTextEdit(window.ScrollContents);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(60, 272, 697, 81);
    Memo1->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 13));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 136)); // light yellow
    palette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(palette);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The prompt is shown while the editor is empty and is never part of
    // the general situation.
    Memo1->setPlaceholderText(GeneralSituationPrompt());
    Memo1->hide();
}

int HoshimiForm::PrepareContents(PrintShell& shell) {
    shell_ = &shell;
    dataPath_ = shell.dataPath();
    layout_.UseMeasurer(shell.measurer(), shell.ScreenPxPerMmX);
    layout_.ClearLines();

    const platform::TextReadResult read = platform::ReadTextFile(dataPath_, kMaxSurveyFileBytes);
    const HoshimiReadResult result =
        layout_.PrepareContents(read.ok() ? read.lines : QStringList());
    if (!read.ok() || result.failed)
        platform::ShowMessage(ReadFailedMessage(), platform::MessageKind::Error);

    const QString folder = GeneralSituationFolder(dataPath_);
    if (!QFileInfo(folder).isDir()) {
        platform::ShowMessage(GeneralSituationFolderMessage());
        QDir().mkpath(folder);
    }
    found_ = platform::ReadGeneralSituation(GeneralSituationPath(dataPath_));
    fileLoaded_ = false;
    if (layout_.Settings.saveGeneralSituation)
        LoadStoredText();
    return layout_.CountPages();
}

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
    layout_.SetGeneralSituation(found_.lines);
}

QString HoshimiForm::EditorBlockedReason() const {
    // Unticked, nothing is written: what is typed only goes to the page.
    const bool kept = CheckBox1 ? CheckBox1->isChecked() : layout_.Settings.saveGeneralSituation;
    if (!kept || found_.writable())
        return QString();
    if (!found_.ok())
        return GeneralSituationReadFailedMessage(found_.error) +
               QStringLiteral("\r\n概況は入力できません。");
    return found_.blocked;
}

void HoshimiForm::UpdateEditorAvailability() {
    if (!SpeedButton5 || !Memo1)
        return;
    const QString reason = EditorBlockedReason();
    Memo1->setReadOnly(!reason.isEmpty());
    Memo1->setToolTip(reason);
    SpeedButton5->setToolTip(reason);
    // An open editor can always be closed.
    SpeedButton5->setEnabled(reason.isEmpty() || editing());
}

void HoshimiForm::CheckBox1Toggled(bool on) {
    layout_.Settings.saveGeneralSituation = on;
    if (on && !fileLoaded_ && !dataPath_.isEmpty()) {
        // The file may have changed since the preview was prepared.
        found_ = platform::ReadGeneralSituation(found_.path);
        const QStringList typed =
            Memo1 ? platform::SplitLines(Memo1->toPlainText()) : QStringList();
        LoadStoredText();
        if (fileLoaded_ && Memo1) {
            // Nothing is lost: the stored text, then what was typed.
            const QStringList shown = found_.lines + typed;
            Memo1->setPlainText(shown.join(QLatin1Char('\n')));
            if (!typed.isEmpty() && !found_.lines.isEmpty())
                platform::ShowMessage(QStringLiteral("保存されている概況を読み込み、"
                                                     "入力した内容をその後に続けました。"));
            if (!editing())
                ShowGeneralSituationInBox();
        }
    }
    UpdateEditorAvailability();
}

int HoshimiForm::RelayOut(PrintShell& shell) {
    (void)shell;
    layout_.RebuildAfterSettings(GeneralSituationLines());
    // The offsets and the magnification may have moved the page's texts.
    PlaceEditor();
    return layout_.CountPages();
}

void HoshimiForm::WindowPrepared(TForm1& window) {
    const bool onePage = window.shell().PageCount == 1;
    window.SpeedButton3->setEnabled(false);
    window.SpeedButton4->setEnabled(!onePage);
    if (!Memo1 || !SpeedButton5)
        return;
    SpeedButton5->setText(OpenEditorCaption());
    Memo1->setPlainText(fileLoaded_ ? found_.lines.join(QLatin1Char('\n')) : QString());
    Memo1->document()->setModified(false);
    Memo1->hide();
    PlaceEditor();
    UpdateEditorAvailability();
}

void HoshimiForm::PlaceEditor() {
    if (!window_ || !Memo1 || !SpeedButton5)
        return;
    const PrintShell& shell = window_->shell();
    DrawTarget display;
    display.pxPerMmX = shell.ScreenPxPerMmX;
    display.pxPerMmY = shell.ScreenPxPerMmY;
    display.screenPxPerMmX = shell.ScreenPxPerMmX;
    const HoshimiSettings& s = layout_.Settings;
    const DeviceCoords coords = MakeDeviceCoords(display, s.x_Bai, s.y_Bai, s.x_offset, s.y_offset);
    const QPoint page = window_->Image1->pos();
    // The editor inside the general-situation frame, which it stands for
    // while it is open; the frame's lines stay visible around it.
    const QRect frame = coords.ToDeviceRect(14.0, 44.5, 197.4, 68.8);
    Memo1->setGeometry(frame.adjusted(2, 2, -1, -1).translated(page));
    // The button in the blank space of the page's top edge between the
    // survey date (to 59.5 mm) and the title (from 105.5 mm), above the
    // number frame (from 14.5 mm down).
    const int top = std::max(0, coords.ToDeviceY(1.0));
    const int bottom = coords.ToDeviceY(14.0);
    const int height = std::max(16, std::min(33, bottom - top));
    SpeedButton5->setGeometry(QRect(coords.ToDeviceX(62.0), top, 89, height).translated(page));
    SpeedButton5->raise();
}

QStringList HoshimiForm::GeneralSituationLines() const {
    if (Memo1)
        return platform::SplitLines(Memo1->toPlainText());
    return fileLoaded_ ? found_.lines : QStringList();
}

bool HoshimiForm::editing() const {
    return SpeedButton5 && SpeedButton5->text() == CloseEditorCaption();
}

void HoshimiForm::EnableWhileEditing(bool enabled) {
    if (!window_)
        return;
    for (QToolButton* b : {window_->SpeedButton1, window_->SpeedButton2, window_->SpeedButton3,
                           window_->SpeedButton4, window_->SpeedButton6})
        b->setEnabled(enabled);
}

void HoshimiForm::ShowGeneralSituationInBox() {
    layout_.SetGeneralSituation(GeneralSituationLines());
    if (!window_)
        return;
    window_->shell().PageCount = layout_.CountPages();
    window_->RenderCurrentPage();
}

void HoshimiForm::SpeedButton5Click() {
    if (!Memo1 || !SpeedButton5 || !window_)
        return;
    if (!editing()) {
        if (!EditorBlockedReason().isEmpty())
            return;
        SpeedButton5->setText(CloseEditorCaption());
        Memo1->show();
        Memo1->raise();
        SpeedButton5->raise();
        Memo1->setFocus();
        QTextCursor cursor = Memo1->textCursor();
        // A file from before the prompt was a placeholder may still hold it:
        // typing then replaces it.
        if (Memo1->document()->firstBlock().text() == GeneralSituationPrompt())
            cursor.select(QTextCursor::Document);
        else
            cursor.movePosition(QTextCursor::End);
        Memo1->setTextCursor(cursor);
        EnableWhileEditing(false);
        return;
    }
    SpeedButton5->setText(OpenEditorCaption());
    Memo1->hide();
    ShowGeneralSituationInBox();
    EnableWhileEditing(true);
    UpdateEditorAvailability();
}

void HoshimiForm::WindowClosing(TForm1& window) {
    (void)window;
    if (CheckBox1)
        layout_.Settings.saveGeneralSituation = CheckBox1->isChecked();
    if (layout_.Settings.saveGeneralSituation)
        WriteGeneralSituation();
}

void HoshimiForm::WriteGeneralSituation() {
    if (dataPath_.isEmpty() || !EditorBlockedReason().isEmpty())
        return;
    // Written only when the text differs from the file's, and never over a
    // file whose text the user has not seen.
    if (found_.exists && !fileLoaded_)
        return;
    platform::StoreChangedGeneralSituation(found_, GeneralSituationLines());
}

void HoshimiForm::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    layout_.DrawPage(page, canvas, target);
}

TForm2* HoshimiForm::settingsDialog() const {
    return dialog_.data();
}

TForm2& HoshimiForm::Dialog(TForm1& window, PrintShell& shell) {
    if (!dialog_)
        dialog_ = new TForm2(*this, shell, &window);
    return *dialog_;
}

AfterSettings HoshimiForm::ShowSettings(TForm1& window, PrintShell& shell) {
    TForm2& dialog = Dialog(window, shell);
    dialog.FormShow();
    dialog.exec();
    return AfterSettings::LayOutAgain;
}

} // namespace tokki::print::hoshimi
