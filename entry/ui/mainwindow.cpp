#include "entry/ui/mainwindow.h"

#include "base/deployment.h"
#include "base/itemcatalogue.h"
#include "entry/notelayout.h"
#include "entry/printlaunch.h"
#include "entry/startup.h"
#include "entry/ui/grouppanel.h"
#include "entry/ui/numberbox.h"
#include "entry/ui/panelcolumn.h"
#include "entry/ui/recordsession.h"
#include "entry/ui/statusline.h"
#include "entry/ui/wheelrouter.h"
#include "platform/fonts.h"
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

TForm1::TForm1(EntryProgram& program, QWidget* parent)
    : QWidget(parent), program_(program), workflow_(program.WorkingFolder(), MemoKey()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("認定調査票（特記事項入力）"));
    setFont(platform::MakePixelFont(kWindowFont, 11));
    // The design size 900 x 668 of the window frame, as a client area.
    resize(884, 630);
    BuildTopArea();
    SetTabOrder();
    RecordFields fields{comboBox1_, comboBox2_, dateTimePicker1_, edit1_, panels_};
    session_ = new RecordSession(workflow_, fields, this);
    connect(session_, &RecordSession::editingStarted, this, &TForm1::EnterEditingState);
    connect(session_, &RecordSession::editingEnded, this, &TForm1::EnterIdleState);
    connect(session_, &RecordSession::scrollToTop, scrollBox1_, &PanelColumn::ScrollToTop);
    connect(session_, &RecordSession::saved, this, [this](const QString& insuredNumber) {
        statusLine_->Show(QStringLiteral("保存しました：") + insuredNumber, scrollBox1_);
    });
    new WheelRouter(this, scrollBox1_, PanelColumn::kScrollLine);
}

TForm1::~TForm1() = default;

void TForm1::BuildTopArea() {
    button3_ = MakeButton(this, QStringLiteral("Button3"), QStringLiteral("新規データを作成"),
                          {8, 9, 121, 25});
    button1_ = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("既存のデータを読み出す"),
                          {143, 8, 134, 26});
    button2_ = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("内容を保存して編集終了"),
                          {300, 8, 152, 25});
    button4_ = MakeButton(this, QStringLiteral("Button4"), QStringLiteral("保存せずに編集終了"),
                          {472, 8, 137, 25});
    button5_ =
        MakeButton(this, QStringLiteral("Button5"), QStringLiteral("印刷"), {632, 8, 78, 25});
    connect(button3_, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(button1_, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(button4_, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(button5_, &QPushButton::clicked, this, &TForm1::printRequested);

    comboBox3_ = new QComboBox(this);
    comboBox3_->setObjectName(QStringLiteral("ComboBox3"));
    comboBox3_->setEditable(true);
    comboBox3_->setInsertPolicy(QComboBox::NoInsert);
    comboBox3_->setGeometry(724, 13, 117, 21);
    connect(comboBox3_, &QComboBox::currentTextChanged, this, &TForm1::UpdateButton6);

    platform::PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("調査日"), {24, 48});
    dateTimePicker1_ = new QDateEdit(QDate::currentDate(), this);
    dateTimePicker1_->setObjectName(QStringLiteral("DateTimePicker1"));
    platform::UseJapaneseCalendar(dateTimePicker1_);
    dateTimePicker1_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dateTimePicker1_->setGeometry(66, 40, 129, 24);

    NumberLists& lists = workflow_.numberLists();
    platform::PlaceLabel(this, QStringLiteral("Label2"), QStringLiteral("保険者番号"), {222, 48});
    comboBox1_ =
        MakeNumberBox(this, NumberField(NumberField::Insurer, lists), QStringLiteral("ComboBox1"),
                      QStringLiteral("一番目に保険者番号を入力してください。"), {288, 43, 89, 24});
    connect(comboBox1_, &NumberBox::returnPressed, this, [this] { focusNextChild(); });
    platform::PlaceLabel(this, QStringLiteral("Label3"), QStringLiteral("被保険者番号"), {416, 48});
    comboBox2_ =
        MakeNumberBox(this, NumberField(NumberField::Insured, lists), QStringLiteral("ComboBox2"),
                      QStringLiteral("被保険者番号の入力後、データを読み出すボタンをクリック"),
                      {494, 43, 115, 24});
    comboBox2_->SetInsurerBox(comboBox1_);

    speedButton59_ = new QToolButton(this);
    speedButton59_->setObjectName(QStringLiteral("SpeedButton59"));
    speedButton59_->setText(QStringLiteral("ログインパスワード・プリンタ等の設定"));
    speedButton59_->setAutoRaise(true);
    speedButton59_->setFocusPolicy(Qt::NoFocus);
    speedButton59_->setGeometry(640, 40, 201, 26);
    connect(speedButton59_, &QToolButton::clicked, this, &TForm1::settingsRequested);

    auto* label5 = platform::PlaceLabel(this, QStringLiteral("Label5"),
                                        QStringLiteral("認定調査票（特記事項）"), {8, 72});
    label5->setFont(platform::MakePixelFont(kWindowFont, 17));
    label5->adjustSize();

    button6_ =
        MakeButton(this, QStringLiteral("Button6"), QStringLiteral("概況入力"), {185, 70, 75, 25});
    connect(button6_, &QPushButton::clicked, this, &TForm1::generalSituationRequested);

    label13_ = platform::PlaceLabel(this, QStringLiteral("Label13"),
                                    QStringLiteral("暗号化されるメモ欄"), {286, 75});
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(387, 73, 453, 21);
    connect(edit1_, &QLineEdit::textChanged, this, &TForm1::MemoEdited);

    scrollBox1_ = new PanelColumn(this);
    scrollBox1_->setGeometry(8, 101, 873, 548);
    panels_ = scrollBox1_->panels();
    connect(scrollBox1_, &PanelColumn::itemButtonClicked, this, &TForm1::itemButtonClicked);
    statusLine_ = new StatusLine(this);
}

void TForm1::SetTabOrder() {
    const std::vector<QWidget*> order = {comboBox1_,       comboBox2_, button1_,   button3_,
                                         dateTimePicker1_, edit1_,     comboBox3_, button2_,
                                         button4_,         button5_,   button6_,   scrollBox1_};
    for (size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void TForm1::FormCreate() {
    const QStringList forms = PrintFormNames(program_.printForms);
    const QString chosen = comboBox3_->currentText().isEmpty() ? QStringLiteral("標準様式")
                                                               : comboBox3_->currentText();
    comboBox3_->addItems(forms);
    comboBox3_->setEditText(chosen);
    scrollBox1_->ScrollToTop();
}

QString TForm1::InsurerNumber() const {
    return comboBox1_->currentText();
}

QString TForm1::InsuredNumber() const {
    return comboBox2_->currentText();
}

QString TForm1::PrintForm() const {
    return comboBox3_->currentText();
}

void TForm1::SetInsurerNumber(const QString& number) {
    comboBox1_->setEditText(number);
}

void TForm1::SetPrintForm(const QString& form) {
    comboBox3_->setEditText(form);
}

void TForm1::FormShow() {
    label13_->setEnabled(true);
    dateTimePicker1_->setDate(QDate::currentDate());
    program_.screenPxPerMm = logicalDpiY() / 25.4;
    scrollBox1_->StackPanels();
    for (GroupPanel* panel : panels_) {
        panel->SetScreenPxPerMm(program_.screenPxPerMm);
        panel->ApplyLineSpacing();
        panel->FitEditorHeight();
    }
    EnterIdleState();
    if (comboBox1_->currentText() == QStringLiteral("000000"))
        comboBox1_->setFocus();
    // The label check's message must stand at once when an editor is left,
    // before the next keys are typed: its fonts and icons are loaded now.
    platform::PrepareMessageBoxes();
    emit firstShowing();
    session_->ResolveStaleBackups();
}

// ---- states -------------------------------------------------------------

void TForm1::EnterIdleState() {
    for (QWidget* w : std::initializer_list<QWidget*>{comboBox1_, comboBox2_, button3_, button1_})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{button2_, button4_, button5_, comboBox3_,
                                                      dateTimePicker1_, button6_})
        w->setEnabled(false);
    for (GroupPanel* panel : panels_)
        panel->SetEditingEnabled(false);
    edit1_->setEnabled(true);
    speedButton59_->setEnabled(true);
}

void TForm1::EnterEditingState() {
    for (QWidget* w : std::initializer_list<QWidget*>{button2_, button4_, button5_, comboBox3_,
                                                      dateTimePicker1_})
        w->setEnabled(true);
    for (GroupPanel* panel : panels_)
        panel->SetEditingEnabled(true);
    edit1_->setEnabled(true);
    speedButton59_->setEnabled(true);
    UpdateButton6();
    // The caret goes to the first group's editor before the number fields
    // are disabled: otherwise the focus passes on to the memo field, whose
    // text a single keystroke would then replace.
    QTextEdit* first = panels_[0]->editor();
    QTextCursor caret = first->textCursor();
    caret.movePosition(QTextCursor::Start);
    first->setTextCursor(caret);
    first->setFocus(Qt::OtherFocusReason);
    edit1_->deselect();
    for (QWidget* w : std::initializer_list<QWidget*>{comboBox1_, comboBox2_, button3_, button1_})
        w->setEnabled(false);
}

void TForm1::UpdateButton6() {
    button6_->setEnabled(workflow_.editing() &&
                         HasGeneralSituation(program_.printForms, PrintForm()));
}

// ---- workflow buttons ---------------------------------------------------

void TForm1::Button3Click() {
    session_->NewRecord();
}

void TForm1::Button1Click() {
    session_->ReadRecord();
}

bool TForm1::SaveRecord() {
    return session_->Save();
}

void TForm1::Button2Click() {
    session_->SaveAndEnd();
}

void TForm1::Button4Click() {
    session_->EndWithoutSaving();
}

SurveyRecord TForm1::CurrentRecord() const {
    return session_->CurrentRecord();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (button2_->isEnabled() || button4_->isEnabled()) {
        platform::ShowMessage(
            QStringLiteral(
                "「内容を保存して編集終了」または「保存せずに編集終了」が実行されていません。\r\n"
                "プログラムは終了できません。"),
            MessageKind::Warning);
        event->ignore();
        return;
    }
    emit closing();
    event->accept();
}

// ---- memo ---------------------------------------------------------------

void TForm1::MemoEdited() {
    const MemoEdit edit = AcceptMemoEdit(acceptedMemo_, edit1_->text());
    acceptedMemo_ = edit.text;
    if (!edit.refused)
        return;
    {
        const QSignalBlocker block(edit1_);
        edit1_->setText(edit.text);
    }
    platform::Beep();
    platform::ShowMessage(MemoTooLongMessage(), MessageKind::Warning);
}

// ---- editors and panels -------------------------------------------------

QTextEdit* TForm1::GroupEditor(int g) {
    return g >= 1 && g <= kGroupCount ? panels_[g - 1]->editor() : nullptr;
}

int TForm1::DisplayedLineCount(QTextEdit* editor) {
    return GroupPanel::DisplayedLineCount(editor);
}

// ---- window -------------------------------------------------------------

QPoint TForm1::ExampleWindowPosition(int g, int h) {
    if (g < 1 || g > kGroupCount || !screen())
        return {0, 0};
    const GroupPanel* panel = panels_[g - 1];
    const QPoint corner = panel->mapToGlobal(QPoint(0, 0));
    return {corner.x(),
            BesidePanelTop(corner.y(), panel->height(), h, screen()->geometry().height())};
}

void TForm1::Delay(int milliseconds) {
    // Window events go on being processed while the time passes; the
    // program sleeps between them instead of polling.
    QEventLoop loop;
    QTimer::singleShot(std::max(milliseconds, 1), &loop, &QEventLoop::quit);
    loop.exec();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (scrollBox1_)
        scrollBox1_->resize(scrollBox1_->width(), std::max(0, height() - scrollBox1_->y() - 5));
    if (statusLine_)
        statusLine_->Place(scrollBox1_);
}

} // namespace tokki::entry
