/*
 * Builds a fixed-size window of buttons and number fields that edits the settings object it was
 * given by reference, so a value counts as soon as its field is left and there is no cancel.
 * ShowCurrentSettings has to fill the fields before the window is shown. From then on leaving a
 * field runs its Take slot, which hands the field and its setting to LeaveLength or LeavePenWidth;
 * these store the value or put the stored one back. done() does the same for the field still in
 * focus when the window closes.
 */
#include "print/tsukikage/settingsdialog.h"

#include "base/basehelpers.h"
#include "platform/inputmethod.h"
#include "platform/messages.h"
#include "platform/widgetplacement.h"
#include "print/common/printshell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tokki::print::tsukikage {
namespace {

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect place) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    // Numbers only: the input method stays off here.
    platform::KeepInputMethodOut(edit);
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
    return platform::PlaceLabel(parent, QString::fromLatin1(name), text, at);
}

} // namespace

QString OffsetRefusedMessage() {
    return QStringLiteral("余白には数値（mm）を入力してください。");
}

QString PenWidthRefusedMessage() {
    return QStringLiteral("罫線の太さには1から99までの整数を入力してください。");
}

// A fixed tool window, as the entry program's dialogs are: window managers
// give it a title and a close box only, no minimise or maximise.
TsukikageSettingsDialog::TsukikageSettingsDialog(TsukikageSettings& settings, PrintShell& shell,
                                                 QWidget* window)
    : SettingsDialogBase(shell, window,
                         Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(402, 248);

    AddPrinterButton({16, 8, 145, 33});
    closeButton = AddButton("Button3", QStringLiteral("閉じる"), {304, 8, 75, 25});
    printerNameLabel = MakeLabel(this, "Label1", QString(), {16, 48});
    ShowPrinterNameIn(printerNameLabel);
    positionHeading = MakeLabel(this, "Label6", QStringLiteral("印刷位置の調整"), {208, 40});
    topMarginCaption =
        MakeLabel(this, "Label2", QStringLiteral("上余白（-3で3mm狭くなる）"), {208, 59});
    topMarginEdit = MakeEdit(this, "Edit1", {232, 78, 41, 21});
    topMarginUnitLabel = MakeLabel(this, "Label4", QStringLiteral("mm"), {279, 80});
    generalSituationFontButton =
        AddButton("Button1", QStringLiteral("概況欄フォント変更"), {16, 98, 145, 33});
    leftMarginCaption =
        MakeLabel(this, "Label3", QStringLiteral("左余白（3で3mm広くなる）"), {208, 107});
    leftMarginEdit = MakeEdit(this, "Edit2", {232, 126, 41, 21});
    leftMarginUnitLabel = MakeLabel(this, "Label5", QStringLiteral("mm"), {279, 126});
    notesFontButton =
        AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {16, 159, 145, 33});
    penWidthHeading =
        MakeLabel(this, "Label7", QStringLiteral("罫線の太さの調整（印刷時のみ）"), {208, 168});
    generalSituationFrameCaption =
        MakeLabel(this, "Label8", QStringLiteral("概況の枠"), {208, 187});
    generalSituationPenEdit = MakeEdit(this, "Edit3", {264, 184, 32, 21});
    generalSituationPenDefaultLabel =
        MakeLabel(this, "Label10", QStringLiteral("2が標準"), {302, 187});
    noteRuleCaption = MakeLabel(this, "Label9", QStringLiteral("本文罫線"), {208, 216});
    noteRulePenEdit = MakeEdit(this, "Edit4", {264, 216, 32, 21});
    noteRulePenDefaultLabel = MakeLabel(this, "Label11", QStringLiteral("1が標準"), {304, 216});

    connect(generalSituationFontButton, &QPushButton::clicked, this,
            &TsukikageSettingsDialog::ChangeGeneralSituationFont);
    connect(notesFontButton, &QPushButton::clicked, this,
            &TsukikageSettingsDialog::ChangeNotesFont);
    connect(closeButton, &QPushButton::clicked, this, &TsukikageSettingsDialog::CloseDialog);
    // Leaving a field (focus elsewhere, or Enter) stores its value.
    connect(topMarginEdit, &QLineEdit::editingFinished, this,
            &TsukikageSettingsDialog::TakeTopMargin);
    connect(leftMarginEdit, &QLineEdit::editingFinished, this,
            &TsukikageSettingsDialog::TakeLeftMargin);
    connect(generalSituationPenEdit, &QLineEdit::editingFinished, this,
            &TsukikageSettingsDialog::TakeGeneralSituationPen);
    connect(noteRulePenEdit, &QLineEdit::editingFinished, this,
            &TsukikageSettingsDialog::TakeNoteRulePen);
}

// The window is used again after closing, so the fields may still show old text; this replaces it
// with the stored values. setText does not send editingFinished, so filling the fields stores
// nothing.
void TsukikageSettingsDialog::ShowCurrentSettings() {
    ShowPrinterName();
    topMarginEdit->setText(FormatMillimetres(settings_.offsetYMm));
    leftMarginEdit->setText(FormatMillimetres(settings_.offsetXMm));
    generalSituationPenEdit->setText(QString::number(settings_.lineGai));
    noteRulePenEdit->setText(QString::number(settings_.lineBun));
}

// keepOnSheet is the limit for this margin's axis, passed in so that both margins share the code.
void TsukikageSettingsDialog::LeaveLength(QLineEdit* edit, double& setting,
                                          double (*keepOnSheet)(double)) {
    double value = 0;
    if (ParseMillimetres(edit->text(), &value)) {
        // An offset that would move the page off the sheet goes as far as
        // the sheet allows, and the field shows how far that is.
        setting = keepOnSheet(value);
        // A value within the limit leaves the text as it was typed.
        if (setting != value)
            edit->setText(FormatMillimetres(setting));
        return;
    }
    // The old value goes back before the message opens: the message box takes the focus, which can
    // send editingFinished again, and the second run then finds the stored number instead of the
    // refused text.
    edit->setText(FormatMillimetres(setting));
    platform::ShowMessage(OffsetRefusedMessage(), platform::MessageKind::Warning);
}

void TsukikageSettingsDialog::LeavePenWidth(QLineEdit* edit, int& setting) {
    const QString text = TrimBlanks(edit->text());
    bool ok = false;
    const int value = text.toInt(&ok);
    // A width out of range is refused, not limited as a margin is. "0" and "100" parse but fail
    // the range, "1.5" and an empty field fail toInt; all four bring the old width back.
    if (ok && value >= 1 && value <= 99) {
        setting = value;
        return;
    }
    edit->setText(QString::number(setting));
    platform::ShowMessage(PenWidthRefusedMessage(), platform::MessageKind::Warning);
}

void TsukikageSettingsDialog::TakeTopMargin() {
    LeaveLength(topMarginEdit, settings_.offsetYMm, KeepOffsetYOnSheet);
}
void TsukikageSettingsDialog::TakeLeftMargin() {
    LeaveLength(leftMarginEdit, settings_.offsetXMm, KeepOffsetXOnSheet);
}
void TsukikageSettingsDialog::TakeGeneralSituationPen() {
    LeavePenWidth(generalSituationPenEdit, settings_.lineGai);
}
void TsukikageSettingsDialog::TakeNoteRulePen() {
    LeavePenWidth(noteRulePenEdit, settings_.lineBun);
}

// name and size go in as the current choice and change only if a font was chosen; otherwise both
// stay as they are.
void TsukikageSettingsDialog::ChooseFont(QString& name, int& size) {
    // Only the face, under the system's name, and the size are taken.
    if (const std::optional<FontChoice> chosen = ChangeFont(name, size)) {
        name = chosen->name;
        size = chosen->size;
    }
}

void TsukikageSettingsDialog::ChangeGeneralSituationFont() {
    ChooseFont(settings_.gaiFontName, settings_.gaiFontSize);
}

void TsukikageSettingsDialog::ChangeNotesFont() {
    ChooseFont(settings_.bunFontName, settings_.bunFontSize);
}

// close() reaches done() through QDialog's reject(), so this button stores a field in focus just
// as the close box does.
void TsukikageSettingsDialog::CloseDialog() {
    close();
}

// The close box does not take the focus from a field, so editingFinished may not have come yet.
// Storing the same value twice changes nothing. A refused value shows its message and the window
// still closes, with the old setting kept.
void TsukikageSettingsDialog::done(int result) {
    // Closing with the close box leaves the field being typed in as well.
    if (QWidget* focused = focusWidget()) {
        if (focused == topMarginEdit)
            TakeTopMargin();
        else if (focused == leftMarginEdit)
            TakeLeftMargin();
        else if (focused == generalSituationPenEdit)
            TakeGeneralSituationPen();
        else if (focused == noteRulePenEdit)
            TakeNoteRulePen();
    }
    // Comes last because it ends exec(), after which the caller has the pages laid out again from
    // the stored settings.
    QDialog::done(result);
}

} // namespace tokki::print::tsukikage
