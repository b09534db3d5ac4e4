#include "print/hoshimi/hoshimiform.h"

#include "base/surveydata.h"
#include "platform/fonts.h"
#include "platform/messages.h"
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
    QObject::connect(CheckBox1, &QCheckBox::toggled,
                     [this](bool on) { layout_.Settings.saveGeneralSituation = on; });

    // Over the page, in the scroll box, so that they scroll with it.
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
    const GeneralSituationFile file = ReadGeneralSituation(dataPath_);
    fileExisted_ = file.exists;
    fileEncoding_ = file.encoding;
    fileUnreadable_ = !file.error.isEmpty();
    fileLoaded_ = false;
    fileLines_.clear();
    if (layout_.Settings.saveGeneralSituation && file.exists) {
        if (fileUnreadable_) {
            platform::ShowMessage(GeneralSituationReadFailedMessage(file.error),
                                  platform::MessageKind::Error);
        } else {
            fileLines_ = file.lines;
            fileLoaded_ = true;
            layout_.SetGeneralSituation(fileLines_);
        }
    }
    return layout_.CountPages();
}

int HoshimiForm::RelayOut(PrintShell& shell) {
    (void)shell;
    layout_.RebuildAfterSettings(GeneralSituationLines());
    return layout_.CountPages();
}

void HoshimiForm::WindowPrepared(TForm1& window) {
    const bool onePage = window.shell().PageCount == 1;
    window.SpeedButton3->setEnabled(false);
    window.SpeedButton4->setEnabled(!onePage);
    if (!Memo1 || !SpeedButton5)
        return;
    SpeedButton5->setText(OpenEditorCaption());
    Memo1->setPlainText(fileLoaded_ ? fileLines_.join(QLatin1Char('\n')) : QString());
    Memo1->document()->setModified(false);
    Memo1->hide();
    // Over the general-situation section of the page.
    const PrintShell& shell = window.shell();
    Memo1->move(window.Image1->x() + static_cast<int>(15 * shell.ScreenPxPerMmX),
                window.Image1->y() + static_cast<int>(49 * shell.ScreenPxPerMmY));
}

QStringList HoshimiForm::GeneralSituationLines() const {
    if (Memo1)
        return platform::SplitLines(Memo1->toPlainText());
    return fileLines_;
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

void HoshimiForm::SpeedButton5Click() {
    if (!Memo1 || !SpeedButton5 || !window_)
        return;
    if (!editing()) {
        SpeedButton5->setText(CloseEditorCaption());
        Memo1->show();
        Memo1->raise();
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
    layout_.SetGeneralSituation(GeneralSituationLines());
    window_->shell().PageCount = layout_.CountPages();
    window_->RenderCurrentPage();
    EnableWhileEditing(true);
}

void HoshimiForm::WindowClosing(TForm1& window) {
    (void)window;
    if (CheckBox1)
        layout_.Settings.saveGeneralSituation = CheckBox1->isChecked();
    if (layout_.Settings.saveGeneralSituation)
        WriteGeneralSituation();
}

void HoshimiForm::WriteGeneralSituation() {
    if (dataPath_.isEmpty())
        return;
    const QStringList lines = GeneralSituationLines();
    // A file that could not be read is never replaced by what the editor
    // could not show; what was typed is not kept, and the user is told.
    if (fileUnreadable_) {
        if (!lines.isEmpty())
            platform::ShowMessage(GeneralSituationNotSavedMessage(),
                                  platform::MessageKind::Warning);
        return;
    }
    // Nothing typed and no file read: there is nothing to keep, and an
    // existing file that was not loaded must not be emptied.
    if (lines.isEmpty() && !fileLoaded_)
        return;
    QDir().mkpath(GeneralSituationFolder(dataPath_));
    const platform::TextWriteResult written =
        platform::WriteTextFile(GeneralSituationPath(dataPath_), lines, fileEncoding_);
    if (!written.ok()) {
        platform::ShowMessage(GeneralSituationWriteFailedMessage(written.error),
                              platform::MessageKind::Error);
        return;
    }
    if (!written.unencodable.isEmpty())
        platform::ShowMessage(GeneralSituationUnencodableMessage(written.unencodable),
                              platform::MessageKind::Warning);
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
