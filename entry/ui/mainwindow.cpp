/*
 * Runs the entry window: it builds the buttons, number boxes, memo field and group panels and
 * switches them between an idle and an editing state. Clicks on the record buttons go to the
 * RecordSession, which is given the same widgets; its editingStarted and editingEnded signals come
 * back as EnterEditingState and EnterIdleState. Which widgets are enabled is therefore state that
 * other code relies on, closeEvent above all. The constructor builds and connects, FormCreate
 * fills the list of print forms, and FormShow measures the screen, sizes the panels and enters the
 * idle state.
 */
#include "entry/ui/mainwindow.h"

#include "base/deployment.h"
#include "base/itemcatalogue.h"
#include "entry/notelayout.h"
#include "entry/printlaunch.h"
#include "entry/startup.h"
#include "entry/ui/grouppanel.h"
#include "entry/ui/numberbox.h"
#include "entry/ui/panelcolumn.h"
#include "entry/ui/previoussurveywindow.h"
#include "entry/ui/recordsession.h"
#include "entry/ui/statusline.h"
#include "entry/ui/wheelrouter.h"
#include "platform/editingkeys.h"
#include "platform/fonts.h"
#include "platform/inputmethod.h"
#include "platform/japanesecalendar.h"
#include "platform/messages.h"
#include "platform/widgetplacement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace tokki::entry {

using platform::MessageKind;

namespace {

const QString kWindowFont = QStringLiteral("Tahoma");

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

NumberBox* MakeNumberBox(QWidget* parent, NumberField field, const QString& name,
                         const QString& hint, const QRect& geometry) {
    auto* box = new NumberBox(std::move(field), parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setToolTip(hint);
    return box;
}

} // namespace

// The order counts: BuildTopArea makes the widgets and fills panels_, the session is then given
// pointers to them, and the window of earlier surveys comes last because its callback reads
// session_.
MainWindow::MainWindow(EntryProgram& program, QWidget* parent)
    : QWidget(parent), program_(program), workflow_(program.WorkingFolder(), MemoKey()) {
    setObjectName(QStringLiteral("Form1"));
    // Japanese still being converted is committed where it was typed before
    // a click, a key or a closing window acts on the text.
    platform::CommitPreeditBeforeCommands();
    setWindowTitle(QStringLiteral("認定調査票（特記事項入力）"));
    setFont(platform::MakePixelFont(kWindowFont, 11));
    // The design size 900 x 668 of the window frame, as a client area.
    resize(884, 630);
    BuildTopArea();
    SetTabOrder();
    RecordFields fields{insurerBox_, insuredBox_, surveyDatePicker_, memoField_, panels_};
    session_ = new RecordSession(workflow_, fields, this);
    connect(session_, &RecordSession::editingStarted, this, &MainWindow::EnterEditingState);
    connect(session_, &RecordSession::editingEnded, this, &MainWindow::EnterIdleState);
    connect(session_, &RecordSession::scrollToTop, panelColumn_, &PanelColumn::ScrollToTop);
    connect(session_, &RecordSession::saved, this, [this](const QString& insuredNumber) {
        statusLine_->Show(QStringLiteral("保存しました：") + insuredNumber, panelColumn_);
    });
    new WheelRouter(this, panelColumn_, PanelColumn::kScrollLine);

    // The callback asks the session when it is called, so the window gets the groups as they stand
    // then and not a copy taken here.
    previousSurvey_ = new PreviousSurveyWindow(
        workflow_.history(), MemoKey(), *this, [this] { return session_->CurrentRecord().groups; },
        this);
    connect(previousSurvey_, &PreviousSurveyWindow::entriesChanged, this,
            &MainWindow::UpdatePreviousSurveyButton);
    // A save of a new survey date keeps the earlier one: the button follows.
    connect(&workflow_, &RecordWorkflow::happened, this, &MainWindow::UpdatePreviousSurveyButton);
}

// Members such as workflow_ are destroyed before QWidget deletes the child objects, so the
// destructor of a child, the session included, must not use the workflow.
MainWindow::~MainWindow() = default;

void MainWindow::BuildTopArea() {
    newRecordButton_ = MakeButton(this, QStringLiteral("Button3"),
                                  QStringLiteral("新規データを作成"), {8, 9, 121, 25});
    readRecordButton_ = MakeButton(this, QStringLiteral("Button1"),
                                   QStringLiteral("既存のデータを読み出す"), {143, 8, 134, 26});
    saveAndEndButton_ = MakeButton(this, QStringLiteral("Button2"),
                                   QStringLiteral("内容を保存して編集終了"), {300, 8, 152, 25});
    discardButton_ = MakeButton(this, QStringLiteral("Button4"),
                                QStringLiteral("保存せずに編集終了"), {472, 8, 137, 25});
    printButton_ =
        MakeButton(this, QStringLiteral("Button5"), QStringLiteral("印刷"), {632, 8, 78, 25});
    connect(newRecordButton_, &QPushButton::clicked, this, &MainWindow::CreateNewRecord);
    connect(readRecordButton_, &QPushButton::clicked, this, &MainWindow::ReadExistingRecord);
    connect(saveAndEndButton_, &QPushButton::clicked, this, &MainWindow::SaveAndEndEditing);
    connect(discardButton_, &QPushButton::clicked, this, &MainWindow::DiscardAndEndEditing);
    connect(printButton_, &QPushButton::clicked, this, &MainWindow::printRequested);

    printFormList_ = new QComboBox(this);
    printFormList_->setObjectName(QStringLiteral("ComboBox3"));
    // The user may type a form name as well as choose one; NoInsert keeps typed names out of the
    // list.
    printFormList_->setEditable(true);
    printFormList_->setInsertPolicy(QComboBox::NoInsert);
    printFormList_->setGeometry(724, 13, 117, 21);
    // This fires on typing as well as on choosing. The slot uses generalSituationButton_, which is
    // made further down, so nothing in between may change the text of the list.
    connect(printFormList_, &QComboBox::currentTextChanged, this,
            &MainWindow::UpdateGeneralSituationButton);

    platform::PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("調査日"), {24, 48});
    surveyDatePicker_ = new QDateEdit(QDate::currentDate(), this);
    surveyDatePicker_->setObjectName(QStringLiteral("DateTimePicker1"));
    platform::UseJapaneseCalendar(surveyDatePicker_);
    surveyDatePicker_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    surveyDatePicker_->setGeometry(66, 40, 129, 24);

    NumberLists& lists = workflow_.numberLists();
    platform::PlaceLabel(this, QStringLiteral("Label2"), QStringLiteral("保険者番号"), {222, 48});
    insurerBox_ =
        MakeNumberBox(this, NumberField(NumberField::Insurer, lists), QStringLiteral("ComboBox1"),
                      QStringLiteral("一番目に保険者番号を入力してください。"), {288, 43, 89, 24});
    // SetTabOrder puts the insured number right behind the insurer number, so Enter here leads to
    // that box.
    connect(insurerBox_, &NumberBox::returnPressed, this, [this] { focusNextChild(); });
    platform::PlaceLabel(this, QStringLiteral("Label3"), QStringLiteral("被保険者番号"), {416, 48});
    insuredBox_ =
        MakeNumberBox(this, NumberField(NumberField::Insured, lists), QStringLiteral("ComboBox2"),
                      QStringLiteral("被保険者番号の入力後、データを読み出すボタンをクリック"),
                      {494, 43, 115, 24});
    insuredBox_->SetInsurerBox(insurerBox_);

    settingsButton_ = new QToolButton(this);
    settingsButton_->setObjectName(QStringLiteral("SpeedButton59"));
    settingsButton_->setText(QStringLiteral("ログインパスワード・プリンタ等の設定"));
    settingsButton_->setAutoRaise(true);
    // Without a focus policy a click here does not take the focus, so an editor is not left by it.
    // The button needs no place in SetTabOrder for the same reason.
    settingsButton_->setFocusPolicy(Qt::NoFocus);
    settingsButton_->setGeometry(640, 40, 201, 26);
    connect(settingsButton_, &QToolButton::clicked, this, &MainWindow::settingsRequested);

    auto* titleLabel = platform::PlaceLabel(this, QStringLiteral("Label5"),
                                            QStringLiteral("認定調査票（特記事項）"), {8, 72});
    titleLabel->setFont(platform::MakePixelFont(kWindowFont, 17));
    titleLabel->adjustSize();

    generalSituationButton_ =
        MakeButton(this, QStringLiteral("Button6"), QStringLiteral("概況入力"), {185, 70, 75, 25});
    connect(generalSituationButton_, &QPushButton::clicked, this,
            &MainWindow::generalSituationRequested);

    memoLabel_ = platform::PlaceLabel(this, QStringLiteral("Label13"),
                                      QStringLiteral("暗号化されるメモ欄"), {286, 75});
    memoField_ = new QLineEdit(this);
    memoField_->setObjectName(QStringLiteral("Edit1"));
    // Narrower than the window's first design, to make room for the
    // button of the earlier surveys beside it.
    memoField_->setGeometry(387, 73, 365, 21);
    platform::UseDesktopEditingKeys(memoField_);
    // textChanged, unlike textEdited, also reports text set by the program, so a memo filled in
    // from a record passes through MemoEdited too and acceptedMemo_ stays in step with the field.
    connect(memoField_, &QLineEdit::textChanged, this, &MainWindow::MemoEdited);

    previousSurveyButton_ = MakeButton(this, QStringLiteral("Button7"),
                                       QStringLiteral("前回の調査"), {758, 71, 83, 25});
    previousSurveyButton_->setToolTip(
        QStringLiteral("この人の以前の調査の注記と概況を、別のウィンドウに表示します。"));
    connect(previousSurveyButton_, &QPushButton::clicked, this, &MainWindow::ShowPreviousSurveys);

    panelColumn_ = new PanelColumn(this);
    // The height is provisional: resizeEvent replaces it with what the window leaves below the
    // column's top.
    panelColumn_->setGeometry(8, 101, 873, 548);
    panels_ = panelColumn_->panels();
    connect(panelColumn_, &PanelColumn::itemButtonClicked, this, &MainWindow::itemButtonClicked);
    statusLine_ = new StatusLine(this);
}

void MainWindow::SetTabOrder() {
    const std::vector<QWidget*> order = {
        insurerBox_,       insuredBox_,    readRecordButton_,     newRecordButton_,
        surveyDatePicker_, memoField_,     previousSurveyButton_, printFormList_,
        saveAndEndButton_, discardButton_, printButton_,          generalSituationButton_,
        panelColumn_};
    // Each call places one widget behind its predecessor, so the pairs must overlap and run from
    // front to back to form a single chain.
    for (size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

// Adding items to an empty combo box selects the first one and overwrites the text. The text is
// therefore read before and put back after, so a form given earlier through SetPrintForm survives;
// only an empty text becomes 標準様式. The names are appended, so a second call would list them twice.
void MainWindow::FormCreate() {
    const QStringList forms = PrintFormNames(program_.printForms);
    const QString chosen = printFormList_->currentText().isEmpty() ? QStringLiteral("標準様式")
                                                                   : printFormList_->currentText();
    printFormList_->addItems(forms);
    printFormList_->setEditText(chosen);
    panelColumn_->ScrollToTop();
}

QString MainWindow::InsurerNumber() const {
    return insurerBox_->currentText();
}

QString MainWindow::InsuredNumber() const {
    return insuredBox_->currentText();
}

QString MainWindow::PrintForm() const {
    return printFormList_->currentText();
}

void MainWindow::SetInsurerNumber(const QString& number) {
    insurerBox_->setEditText(number);
}

void MainWindow::SetPrintForm(const QString& form) {
    printFormList_->setEditText(form);
}

void MainWindow::FormShow() {
    memoLabel_->setEnabled(true);
    surveyDatePicker_->setDate(QDate::currentDate());
    // An inch has 25.4 mm: at 96 dpi this gives about 3.78 pixels per millimetre. It is stored in
    // the program's state and handed to each panel below.
    program_.screenPxPerMm = logicalDpiY() / 25.4;
    panelColumn_->StackPanels();
    for (GroupPanel* panel : panels_) {
        // The scale and the line spacing must be in place before the height is fitted, since the
        // height follows from the lines as they are displayed.
        panel->SetScreenPxPerMm(program_.screenPxPerMm);
        panel->ApplyLineSpacing();
        panel->FitEditorHeight();
    }
    // This must come before the focus is set below, because Qt ignores setFocus on a disabled
    // widget.
    EnterIdleState();
    if (insurerBox_->currentText() == QStringLiteral("000000"))
        insurerBox_->setFocus();
    // The label check's message must stand at once when an editor is left,
    // before the next keys are typed: its fonts and icons are loaded now.
    platform::PrepareMessageBoxes();
    // Directly connected receivers finish before emit returns, so the stale backups are dealt with
    // only after their work is done.
    emit firstShowing();
    session_->ResolveStaleBackups();
}

// ---- states -------------------------------------------------------------

void MainWindow::EnterIdleState() {
    // These are enabled before the others are disabled: when a widget with the focus is disabled,
    // Qt passes the focus on to another that can take it.
    for (QWidget* w : std::initializer_list<QWidget*>{insurerBox_, insuredBox_, newRecordButton_,
                                                      readRecordButton_})
        w->setEnabled(true);
    // Disabling the save and discard buttons also lets the window close again, as closeEvent takes
    // them as the sign of open editing.
    for (QWidget* w : std::initializer_list<QWidget*>{
             saveAndEndButton_, discardButton_, printButton_, printFormList_, surveyDatePicker_,
             generalSituationButton_, previousSurveyButton_})
        w->setEnabled(false);
    // The earlier surveys shown were the record's that was edited.
    if (previousSurvey_)
        previousSurvey_->close();
    for (GroupPanel* panel : panels_)
        panel->SetEditingEnabled(false);
    memoField_->setEnabled(true);
    settingsButton_->setEnabled(true);
}

void MainWindow::EnterEditingState() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             saveAndEndButton_, discardButton_, printButton_, printFormList_, surveyDatePicker_})
        w->setEnabled(true);
    // The panels must be enabled before the first editor can take the focus below.
    for (GroupPanel* panel : panels_)
        panel->SetEditingEnabled(true);
    memoField_->setEnabled(true);
    settingsButton_->setEnabled(true);
    // These two buttons are not in the list above because editing alone does not decide them: one
    // depends on the chosen print form, the other on whether the record has a history.
    UpdateGeneralSituationButton();
    UpdatePreviousSurveyButton();
    // The caret goes to the first group's editor before the number fields
    // are disabled: otherwise the focus passes on to the memo field, whose
    // text a single keystroke would then replace.
    QTextEdit* first = panels_[0]->editor();
    QTextCursor caret = first->textCursor();
    caret.movePosition(QTextCursor::Start);
    // textCursor() returns a copy, so moving it has no effect on the editor until it is set back.
    first->setTextCursor(caret);
    first->setFocus(Qt::OtherFocusReason);
    memoField_->deselect();
    for (QWidget* w : std::initializer_list<QWidget*>{insurerBox_, insuredBox_, newRecordButton_,
                                                      readRecordButton_})
        w->setEnabled(false);
}

void MainWindow::UpdateGeneralSituationButton() {
    // The text of the form list can also change while idle, for instance through FormCreate or
    // SetPrintForm; the test for editing keeps the button disabled then.
    generalSituationButton_->setEnabled(workflow_.editing() &&
                                        HasGeneralSituation(program_.printForms, PrintForm()));
}

void MainWindow::UpdatePreviousSurveyButton() {
    previousSurveyButton_->setEnabled(workflow_.RecordHasHistory());
}

void MainWindow::ShowPreviousSurveys() {
    // The test is repeated here so that a call that does not come from the enabled button is
    // covered as well.
    if (!workflow_.RecordHasHistory())
        return;
    previousSurvey_->ShowFor(workflow_.record());
}

// ---- workflow buttons ---------------------------------------------------

void MainWindow::CreateNewRecord() {
    session_->NewRecord();
}

void MainWindow::ReadExistingRecord() {
    session_->ReadRecord();
}

bool MainWindow::SaveRecord() {
    return session_->Save();
}

void MainWindow::SaveAndEndEditing() {
    session_->SaveAndEnd();
}

void MainWindow::DiscardAndEndEditing() {
    session_->EndWithoutSaving();
}

SurveyRecord MainWindow::CurrentRecord() const {
    return session_->CurrentRecord();
}

// Refuses to close while a record is being edited, read from the two buttons that end editing. A
// new state must therefore set these buttons correctly, or the window closes over unsaved text or
// cannot be closed at all.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (saveAndEndButton_->isEnabled() || discardButton_->isEnabled()) {
        platform::ShowMessage(
            QStringLiteral(
                "「内容を保存して編集終了」または「保存せずに編集終了」が実行されていません。\r\n"
                "プログラムは終了できません。"),
            MessageKind::Warning);
        event->ignore();
        return;
    }
    // Sent only when the window really closes, never for a refused attempt, so receivers can do
    // their final work on it.
    emit closing();
    event->accept();
}

// ---- memo ---------------------------------------------------------------

void MainWindow::MemoEdited() {
    // acceptedMemo_ holds the last text that was let through. AcceptMemoEdit weighs the new text
    // against it and returns the text to keep, which becomes the basis for the next change whether
    // or not this one was refused.
    const MemoEdit edit = AcceptMemoEdit(acceptedMemo_, memoField_->text());
    acceptedMemo_ = edit.text;
    if (!edit.refused)
        return;
    {
        // Without the blocker setText would emit textChanged and enter this method again. The
        // block ends with the braces, so the field reports changes again before the message is
        // shown.
        const QSignalBlocker block(memoField_);
        memoField_->setText(edit.text);
    }
    platform::Beep();
    platform::ShowMessage(MemoTooLongMessage(), MessageKind::Warning);
}

// ---- editors and panels -------------------------------------------------

QTextEdit* MainWindow::GroupEditor(int g) {
    // Groups count from 1 and panels_ from 0: group 1 is panels_[0]. A number outside the range
    // gives nullptr, which the caller must test for.
    return g >= 1 && g <= kGroupCount ? panels_[g - 1]->editor() : nullptr;
}

int MainWindow::DisplayedLineCount(QTextEdit* editor) {
    return GroupPanel::DisplayedLineCount(editor);
}

// ---- window -------------------------------------------------------------

QPoint MainWindow::ExampleWindowPosition(int g, int h) {
    // With no such group, or no screen to measure, the position falls back to the origin.
    if (g < 1 || g > kGroupCount || !screen())
        return {0, 0};
    const GroupPanel* panel = panels_[g - 1];
    // The corner is in global coordinates, as a separate window needs. Its x is used as it is,
    // while BesidePanelTop works out y from the panel's top and height, the height h and the
    // height of the screen.
    const QPoint corner = panel->mapToGlobal(QPoint(0, 0));
    return {corner.x(),
            BesidePanelTop(corner.y(), panel->height(), h, screen()->geometry().height())};
}

// Because events are still handled, the user can click, type or try to close the window during the
// wait. A caller must not assume that the record or the enabled buttons are the same afterwards.
void MainWindow::Delay(int milliseconds) {
    // Window events go on being processed while the time passes; the
    // program sleeps between them instead of polling.
    QEventLoop loop;
    // Zero and negative times are raised to 1 ms. The timer is tied to the local loop, so it
    // cannot fire on it once the loop is gone.
    QTimer::singleShot(std::max(milliseconds, 1), &loop, &QEventLoop::quit);
    loop.exec();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The column keeps its width and ends 5 pixels above the window's bottom: at a height of 630
    // and a top of 101 it gets 524. A very low window would give a negative height, which is held
    // at 0.
    if (panelColumn_)
        panelColumn_->resize(panelColumn_->width(), std::max(0, height() - panelColumn_->y() - 5));
    // Placed after the column has its new size, since the status line is positioned by it.
    if (statusLine_)
        statusLine_->Place(panelColumn_);
}

} // namespace tokki::entry
