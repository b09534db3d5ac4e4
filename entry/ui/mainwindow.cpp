#include "entry/ui/mainwindow.h"

#include "base/cp932.h"
#include "base/deployment.h"
#include "base/itemcatalogue.h"
#include "base/itemlabels.h"
#include "entry/numbers.h"
#include "entry/startup.h"
#include "entry/ui/afterclick.h"
#include "entry/ui/noteeditor.h"
#include "platform/fonts.h"
#include "platform/japanesecalendar.h"
#include "platform/messages.h"
#include "platform/widgetplacement.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace tokki::entry {

using platform::MessageKind;

namespace {

const QString kWindowFont = QStringLiteral("Tahoma");
const QString kEditorFont = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int kPanelLeft = 3;
constexpr int kPanelWidth = 844;
constexpr int kPanelGap = 10;
constexpr int kButtonHeight = 22;
constexpr int kWheelLines = 2;
// One "line" of the scroll box: an editor line.
constexpr int kScrollLine = 21;
// How long the status line shows a word.
constexpr int kStatusMilliseconds = 4000;

struct ButtonRow {
    int top;
    int firstItem;
    int lastItem;
    int width;
    std::vector<int> lefts;
};

struct PanelLayout {
    std::vector<ButtonRow> rows;
    int editorTop;
    int tag;
    int startHeight;
};

const std::vector<int> kLefts6 = {8, 144, 280, 416, 552, 689};
const std::vector<int> kLefts6b = {8, 144, 281, 417, 554, 691};
const std::vector<int> kLefts7 = {8, 125, 242, 359, 476, 593, 711};

const std::array<PanelLayout, 7>& PanelLayouts() {
    static const std::array<PanelLayout, 7> layouts = {{
        {{{27, 1, 6, 128, kLefts6}, {55, 7, 13, 106, kLefts7}}, 83, 100, 126},
        {{{27, 1, 7, 106, kLefts7}, {57, 8, 12, 128, {8, 144, 280, 416, 552}}}, 85, 100, 130},
        {{{27, 1, 6, 128, kLefts6}, {55, 7, 9, 128, {8, 144, 280}}}, 85, 100, 130},
        {{{27, 1, 6, 128, kLefts6b}, {55, 7, 12, 128, kLefts6b}, {83, 13, 15, 140, {8, 155, 302}}},
         111,
         135,
         154},
        {{{28, 1, 6, 128, kLefts6b}}, 61, 65, 106},
        {{{27, 1, 6, 128, kLefts6b}, {55, 7, 12, 128, kLefts6b}, {82, 13, 13, 128, {8}}},
         110,
         135,
         154},
        {{{27, 1, 2, 260, {8, 277}}}, 61, 65, 103},
    }};
    return layouts;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

QComboBox* MakeNumberField(QWidget* parent, const QString& name, const QString& text,
                           const QString& hint, const QRect& geometry) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(geometry);
    combo->setEditText(text);
    combo->setToolTip(hint);
    // The list offers numbers; it never fills in what is being typed, or
    // 000001 would become another person's 0000012345.
    combo->setCompleter(nullptr);
    // Numbers are typed with the input method off.
    combo->setAttribute(Qt::WA_InputMethodEnabled, false);
    combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    combo->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    return combo;
}

// Sets the list of an editable combo box without touching what is typed.
void SetChoices(QComboBox* combo, const QStringList& choices) {
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(choices);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

TForm1::TForm1(EntryProgram& program, QWidget* parent)
    : QWidget(parent), program_(program), workflow_(program.programFolder, MemoKey()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("認定調査票（特記事項入力）"));
    setFont(platform::MakePixelFont(kWindowFont, 11));
    // The design size 900 x 668 of the window frame, as a client area.
    resize(884, 630);
    BuildTopArea();
    BuildPanels();
    SetTabOrder();
    // One filter for the whole application: the wheel anywhere over the
    // window, and the number fields, editors and panels.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
}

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
    connect(button5_, &QPushButton::clicked, this, [this] {
        if (onPrintButton)
            onPrintButton();
    });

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

    platform::PlaceLabel(this, QStringLiteral("Label2"), QStringLiteral("保険者番号"), {222, 48});
    comboBox1_ = MakeNumberField(this, QStringLiteral("ComboBox1"), QStringLiteral("000000"),
                                 QStringLiteral("一番目に保険者番号を入力してください。"),
                                 {288, 43, 89, 24});
    platform::PlaceLabel(this, QStringLiteral("Label3"), QStringLiteral("被保険者番号"), {416, 48});
    comboBox2_ =
        MakeNumberField(this, QStringLiteral("ComboBox2"), QStringLiteral("0000000000"),
                        QStringLiteral("被保険者番号の入力後、データを読み出すボタンをクリック"),
                        {494, 43, 115, 24});

    speedButton59_ = new QToolButton(this);
    speedButton59_->setObjectName(QStringLiteral("SpeedButton59"));
    speedButton59_->setText(QStringLiteral("ログインパスワード・プリンタ等の設定"));
    speedButton59_->setAutoRaise(true);
    speedButton59_->setFocusPolicy(Qt::NoFocus);
    speedButton59_->setGeometry(640, 40, 201, 26);
    connect(speedButton59_, &QToolButton::clicked, this, [this] {
        if (onSettingsButton)
            onSettingsButton();
    });

    auto* label5 = platform::PlaceLabel(this, QStringLiteral("Label5"),
                                        QStringLiteral("認定調査票（特記事項）"), {8, 72});
    label5->setFont(platform::MakePixelFont(kWindowFont, 17));
    label5->adjustSize();

    button6_ =
        MakeButton(this, QStringLiteral("Button6"), QStringLiteral("概況入力"), {185, 70, 75, 25});
    connect(button6_, &QPushButton::clicked, this, [this] {
        if (onGeneralSituationButton)
            onGeneralSituationButton();
    });

    label13_ = platform::PlaceLabel(this, QStringLiteral("Label13"),
                                    QStringLiteral("暗号化されるメモ欄"), {286, 75});
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(387, 73, 453, 21);
    connect(edit1_, &QLineEdit::textChanged, this, &TForm1::MemoEdited);

    scrollBox1_ = new QScrollArea(this);
    scrollBox1_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox1_->setGeometry(8, 101, 873, 548);
    scrollBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollBox1_->verticalScrollBar()->setSingleStep(kScrollLine);
    scrollBox1_->setWidgetResizable(false);
    // Reached by Tab only: a click on an item button, a panel or the scroll
    // bar leaves the keyboard focus (and the caret) in the editor.
    scrollBox1_->setFocusPolicy(Qt::TabFocus);
    // The status line: a short word over the lower edge of the scroll box
    // for a few seconds ("保存しました：…"); clicks pass through it.
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    statusLine_->setFont(platform::MakePixelFont(kWindowFont, 13));
    statusLine_->setAutoFillBackground(true);
    statusLine_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLine_->setMargin(3);
    QPalette statusColours = statusLine_->palette();
    statusColours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    statusLine_->setPalette(statusColours);
    statusLine_->hide();
    statusTimer_ = new QTimer(this);
    statusTimer_->setSingleShot(true);
    statusTimer_->setInterval(kStatusMilliseconds);
    connect(statusTimer_, &QTimer::timeout, statusLine_, &QLabel::hide);

    scrollContent_ = new QWidget;
    scrollContent_->setObjectName(QStringLiteral("ScrollBox1Content"));
    scrollBox1_->setWidget(scrollContent_);
}

void TForm1::BuildPanels() {
    const QFont headingFont = platform::MakePixelFont(kWindowFont, 12);
    const QFont editorFont = platform::MakePixelFont(kEditorFont, 13);
    int top = 3;
    for (int g = 1; g <= kGroupCount; ++g) {
        const PanelLayout& layout = PanelLayouts()[g - 1];
        const ItemGroup& group = Group(g);
        auto* panel = new QFrame(scrollContent_);
        panel->setObjectName(QStringLiteral("Panel%1").arg(g));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(kPanelLeft, top, kPanelWidth, layout.startHeight);
        panels_[g - 1] = panel;
        top += layout.startHeight + kPanelGap;

        auto* heading = platform::PlaceLabel(panel, QStringLiteral("Label%1").arg(5 + g),
                                             group.heading, {8, 8});
        heading->setFont(headingFont);
        heading->adjustSize();

        for (const ButtonRow& row : layout.rows) {
            for (int i = row.firstItem; i <= row.lastItem; ++i) {
                auto* button = new QToolButton(panel);
                button->setObjectName(ItemButtonName(g, i));
                button->setText(ItemButtonCaption(g, i));
                button->setFocusPolicy(Qt::NoFocus);
                button->setGeometry(row.lefts[i - row.firstItem], row.top, row.width,
                                    kButtonHeight);
                const QString code = ItemCode(g, i);
                connect(button, &QToolButton::clicked, this, [this, code] {
                    if (onItemButton)
                        onItemButton(code);
                });
                itemButtons_.push_back(button);
            }
        }

        auto* editor = new NoteEditor(panel);
        editor->setObjectName(QStringLiteral("RichEdit%1").arg(g));
        editor->setFont(editorFont);
        editor->setToolTip(
            QStringLiteral("例文登録：登録する例文の項目番号をクリック後、右クリック"));
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setVerticalScrollBarPolicy(g == 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        editor->document()->setDocumentMargin(3);
        editor->setGeometry(8, layout.editorTop, 825, layout.startHeight - layout.editorTop - 8);
        connect(editor, &QTextEdit::textChanged, this, [this, g] { RichEditChange(g); });
        connect(editor, &QTextEdit::cursorPositionChanged, this, [this, g] { FollowCaret(g); });
        editors_[g - 1] = editor;
    }
    scrollContent_->resize(kPanelLeft + kPanelWidth + 3, top);
}

void TForm1::SetTabOrder() {
    const std::vector<QWidget*> order = {comboBox1_,       comboBox2_, button1_,   button3_,
                                         dateTimePicker1_, edit1_,     comboBox3_, button2_,
                                         button4_,         button5_,   button6_,   scrollBox1_};
    for (size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void TForm1::FormCreate() {
    for (int g = 1; g <= kGroupCount; ++g)
        panelTags_[g - 1] = Group(g).panelTag;
    const QStringList forms = PrintFormNames(program_.printForms);
    const QString chosen = comboBox3_->currentText().isEmpty() ? QStringLiteral("標準様式")
                                                               : comboBox3_->currentText();
    comboBox3_->addItems(forms);
    comboBox3_->setEditText(chosen);
    scrollBox1_->verticalScrollBar()->setValue(0);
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
    StackPanels();
    for (QTextEdit* editor : editors_) {
        SetLineSpacing(editor, kLinePitch);
        FitEditorHeight(editor, kLinePitch);
    }
    EnterIdleState();
    if (comboBox1_->currentText() == QStringLiteral("000000"))
        comboBox1_->setFocus();
    // The label check's message must stand at once when an editor is left,
    // before the next keys are typed: its fonts and icons are loaded now.
    platform::PrepareMessageBoxes();
    ResolveStaleBackups();
}

void TForm1::ResolveStaleBackups() {
    for (const RecordWorkflow::StaleRecord& stale : workflow_.StaleBackups()) {
        const bool yes = platform::AskYesNo(RecordWorkflow::StaleQuestion(stale));
        for (const QString& error : workflow_.ResolveStale(stale, yes))
            platform::ShowMessage(error, MessageKind::Error);
    }
}

// ---- states -------------------------------------------------------------

void TForm1::EnterIdleState() {
    for (QWidget* w : {static_cast<QWidget*>(comboBox1_), static_cast<QWidget*>(comboBox2_),
                       static_cast<QWidget*>(button3_), static_cast<QWidget*>(button1_)})
        w->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(button2_), static_cast<QWidget*>(button4_),
                       static_cast<QWidget*>(button5_), static_cast<QWidget*>(comboBox3_),
                       static_cast<QWidget*>(dateTimePicker1_), static_cast<QWidget*>(button6_)})
        w->setEnabled(false);
    for (QTextEdit* editor : editors_)
        editor->setEnabled(false);
    for (QToolButton* button : itemButtons_)
        button->setEnabled(false);
    edit1_->setEnabled(true);
    speedButton59_->setEnabled(true);
}

void TForm1::EnterEditingState() {
    for (QWidget* w : {static_cast<QWidget*>(button2_), static_cast<QWidget*>(button4_),
                       static_cast<QWidget*>(button5_), static_cast<QWidget*>(comboBox3_),
                       static_cast<QWidget*>(dateTimePicker1_)})
        w->setEnabled(true);
    for (QTextEdit* editor : editors_)
        editor->setEnabled(true);
    for (QToolButton* button : itemButtons_)
        button->setEnabled(true);
    edit1_->setEnabled(true);
    speedButton59_->setEnabled(true);
    UpdateButton6();
    // The caret goes to the first group's editor before the number fields
    // are disabled: otherwise the focus passes on to the memo field, whose
    // text a single keystroke would then replace.
    QTextEdit* first = editors_[0];
    QTextCursor caret = first->textCursor();
    caret.movePosition(QTextCursor::Start);
    first->setTextCursor(caret);
    first->setFocus(Qt::OtherFocusReason);
    edit1_->deselect();
    for (QWidget* w : {static_cast<QWidget*>(comboBox1_), static_cast<QWidget*>(comboBox2_),
                       static_cast<QWidget*>(button3_), static_cast<QWidget*>(button1_)})
        w->setEnabled(false);
}

void TForm1::UpdateButton6() {
    button6_->setEnabled(workflow_.editing() && hasGeneralSituation && hasGeneralSituation());
}

// ---- workflow buttons ---------------------------------------------------

bool TForm1::CommitNumberFields() {
    // A click that reached the button without the focus leaving a number
    // field (a shortcut, a test) still gets the fields' exit rules.
    const QString insurer = comboBox1_->currentText();
    if (!insurer.isEmpty() && insurer != QStringLiteral("000000")) {
        const NumberExit exit = InsurerNumberExit(insurer);
        if (exit.text != insurer)
            comboBox1_->setEditText(exit.text);
        if (exit.refocus) {
            platform::ShowMessage(exit.message);
            FocusField(NumberField::Insurer);
            return false;
        }
    }
    const QString padded = PadInsuredNumber(comboBox2_->currentText());
    if (padded != comboBox2_->currentText())
        comboBox2_->setEditText(padded);
    return true;
}

void TForm1::FocusField(NumberField field) {
    if (field == NumberField::Insurer)
        comboBox1_->setFocus();
    else if (field == NumberField::Insured)
        comboBox2_->setFocus();
}

void TForm1::ClearRecordFields() {
    edit1_->clear();
    for (QTextEdit* editor : editors_)
        editor->clear();
}

void TForm1::Button3Click() {
    if (!CommitNumberFields())
        return;
    if (const auto refusal =
            workflow_.NewRecord(comboBox1_->currentText(), comboBox2_->currentText())) {
        platform::ShowMessage(refusal->message);
        FocusField(refusal->focus);
        return;
    }
    ClearRecordFields();
    for (QTextEdit* editor : editors_)
        SetLineSpacing(editor, kLinePitch);
    QCoreApplication::processEvents();
    scrollBox1_->verticalScrollBar()->setValue(0);
    EnterEditingState();
    TakeBaseline(CurrentRecord());
}

void TForm1::Button1Click() {
    if (!CommitNumberFields())
        return;
    const ReadOutcome read =
        workflow_.ReadRecord(comboBox1_->currentText(), comboBox2_->currentText());
    if (read.refusal) {
        platform::ShowMessage(read.refusal->message);
        FocusField(read.refusal->focus);
        return;
    }
    if (read.data.surveyDate.isValid())
        dateTimePicker1_->setDate(read.data.surveyDate);
    edit1_->setText(read.data.memo);
    suppressEditorChange = true;
    for (int g = 1; g <= kGroupCount; ++g) {
        QTextEdit* editor = editors_[g - 1];
        editor->clear();
        SetLineSpacing(editor, kLinePitch);
        FillEditor(editor, read.data.groups[g - 1]);
    }
    suppressEditorChange = false;
    // Filled in one go and grown once: a long record must not redo the
    // layout of every panel for every line.
    for (int g = 1; g <= kGroupCount; ++g)
        RichEditChange(g);
    if (!read.data.ok())
        platform::ShowMessage(read.data.error + QStringLiteral("\r\n\r\n") + PartialReadNotice(),
                              MessageKind::Error);
    EnterEditingState();
    ShowEditors();
    QCoreApplication::processEvents();
    scrollBox1_->verticalScrollBar()->setValue(0);
    TakeBaseline(CurrentRecord());
}

bool TForm1::ConfirmSave() {
    const SurveyRecord record = CurrentRecord();
    const QString unstorable = UnstorableCharacters(record);
    if (!unstorable.isEmpty() &&
        !platform::AskYesNo(UnstorableQuestion(unstorable), platform::DefaultAnswer::No))
        return false;
    // The file holds lines that never reached the editors: only an explicit
    // yes lets this save replace them.
    if (workflow_.partialRead() &&
        !platform::AskYesNo(PartialReadSaveQuestion(), platform::DefaultAnswer::No))
        return false;
    return true;
}

bool TForm1::SaveRecord() {
    if (!ConfirmSave())
        return false;
    const SurveyRecord record = CurrentRecord();
    suppressEditorChange = true;
    const SaveResult saved = workflow_.Save(record);
    suppressEditorChange = false;
    ++saveCount_;
    for (const QString& message : saved.leftOutMessages)
        platform::ShowMessage(message, MessageKind::Warning);
    if (!saved.written()) {
        platform::ShowMessage(saved.error, MessageKind::Error);
        return false;
    }
    Saved(record);
    return true;
}

void TForm1::Saved(const SurveyRecord& record) {
    ShowStatus(QStringLiteral("保存しました：") + record.insuredNumber);
}

void TForm1::TakeBaseline(const SurveyRecord& record) {
    baseline_.Take(
        record, workflow_.backups().OriginalPath(BackupKind::GeneralSituation, workflow_.record()));
}

void TForm1::ShowStatus(const QString& text) {
    statusLine_->setText(text);
    statusLine_->adjustSize();
    PlaceStatusLine();
    statusLine_->show();
    statusLine_->raise();
    statusTimer_->start();
}

void TForm1::PlaceStatusLine() {
    if (statusLine_ && scrollBox1_)
        statusLine_->move(scrollBox1_->x() + 4, height() - 5 - statusLine_->height() - 2);
}

void TForm1::Button2Click() {
    if (!ConfirmSave())
        return;
    const SurveyRecord record = CurrentRecord();
    suppressEditorChange = true;
    const SaveAndEndOutcome out = workflow_.SaveAndEnd(record);
    suppressEditorChange = false;
    ++saveCount_;
    for (const QString& message : out.save.leftOutMessages)
        platform::ShowMessage(message, MessageKind::Warning);
    if (!out.save.written()) {
        platform::ShowMessage(out.save.error, MessageKind::Error);
        return;
    }
    Saved(record);
    if (out.endEditing) {
        ClearRecordFields();
        EnterIdleState();
        scrollBox1_->verticalScrollBar()->setValue(0);
    }
}

void TForm1::Button4Click() {
    // A whole visit's typing must not go with one click.
    if (baseline_.Changed(CurrentRecord()) &&
        !platform::AskYesNo(QStringLiteral("入力した内容を保存せずに編集を終了しますか？"),
                            platform::DefaultAnswer::No))
        return;
    ClearRecordFields();
    const QStringList errors = workflow_.EndWithoutSaving();
    EnterIdleState();
    scrollBox1_->verticalScrollBar()->setValue(0);
    for (const QString& error : errors)
        platform::ShowMessage(error, MessageKind::Error);
}

SurveyRecord TForm1::CurrentRecord() const {
    SurveyRecord record;
    record.insurerNumber = comboBox1_->currentText();
    record.insuredNumber = comboBox2_->currentText();
    record.surveyDate = dateTimePicker1_->date();
    record.memo = edit1_->text();
    for (int g = 1; g <= kGroupCount; ++g)
        record.groups[g - 1] = EditorLines(editors_[g - 1]);
    return record;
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
    if (onClosing)
        onClosing();
    event->accept();
}

// ---- number fields ------------------------------------------------------

void TForm1::ComboBox1Enter() {
    if (const auto choices = InsurerNumberChoices(DataFolder(program_.programFolder)))
        SetChoices(comboBox1_, *choices);
}

void TForm1::ComboBox2Enter() {
    if (const auto choices =
            InsuredNumberChoices(DataFolder(program_.programFolder), comboBox1_->currentText()))
        SetChoices(comboBox2_, *choices);
}

void TForm1::ComboBox1Exit() {
    const NumberExit exit = InsurerNumberExit(comboBox1_->currentText());
    if (!exit.message.isEmpty())
        platform::ShowMessage(exit.message);
    if (exit.text != comboBox1_->currentText())
        comboBox1_->setEditText(exit.text);
    if (exit.refocus)
        QTimer::singleShot(0, comboBox1_, [this] { comboBox1_->setFocus(); });
}

void TForm1::ComboBox2Exit() {
    const NumberExit exit = InsuredNumberExit(comboBox2_->currentText());
    if (exit.text != comboBox2_->currentText())
        comboBox2_->setEditText(exit.text);
    if (!exit.message.isEmpty())
        platform::ShowMessage(exit.message);
    if (exit.refocus)
        QTimer::singleShot(0, comboBox2_, [this] { comboBox2_->setFocus(); });
}

// ---- memo ---------------------------------------------------------------

void TForm1::MemoEdited() {
    const QString text = edit1_->text();
    if (ToAnsi(text).bytes.size() <= kMaxMemoBytes) {
        acceptedMemo_ = text;
        return;
    }
    // Refused at input: a longer memo would not come back from the file.
    {
        const QSignalBlocker block(edit1_);
        edit1_->setText(acceptedMemo_);
    }
    platform::Beep();
    platform::ShowMessage(QStringLiteral("メモ欄に入力できるのは全角%1文字（半角%2文字）までです。")
                              .arg(kMaxMemoBytes / 2)
                              .arg(kMaxMemoBytes),
                          MessageKind::Warning);
}

// ---- editors ------------------------------------------------------------

QTextEdit* TForm1::GroupEditor(int g) {
    return g >= 1 && g <= kGroupCount ? editors_[g - 1] : nullptr;
}

QStringList TForm1::EditorLines(QTextEdit* editor) {
    QString text = editor->document()->toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

int TForm1::DisplayedLineCount(QTextEdit* editor) {
    QTextDocument* document = editor->document();
    document->documentLayout()->documentSize(); // lays out what is pending
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.next().isValid() && block.length() <= 1)
            break; // a trailing empty line does not count
        const QTextLayout* layout = block.layout();
        count += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return count;
}

void TForm1::SetLineSpacing(QTextEdit* editor, double millimetres) {
    // Exact spacing in twips as the paragraph format takes it, then in
    // pixels of this screen.
    const int twips = static_cast<int>(std::lround(millimetres * 1440.0 / 25.4));
    const qreal pixels = twips * editor->logicalDpiY() / 1440.0;
    QTextCursor cursor(editor->document());
    const int position = editor->textCursor().position();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(pixels, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(format);
    QTextCursor caret = editor->textCursor();
    caret.setPosition(std::min(position, editor->document()->characterCount() - 1));
    editor->setTextCursor(caret);
}

void TForm1::FitEditorHeight(QTextEdit* editor, double millimetres) {
    const int n = DisplayedLineCount(editor);
    const int line = static_cast<int>(std::floor(millimetres * program_.screenPxPerMm)) + 1;
    editor->resize(editor->width(), line * (n + 1) + 7);
    editor->update();
}

void TForm1::FillEditor(QTextEdit* editor, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    if (!editor->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(lines.join(QLatin1Char('\n')));
}

void TForm1::ReplaceEditorLines(QTextEdit* editor, const QStringList& lines) {
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(lines.join(QLatin1Char('\n')));
}

void TForm1::RichEditChange(int g) {
    if (suppressEditorChange)
        return;
    QTextEdit* editor = editors_[g - 1];
    const int n = DisplayedLineCount(editor);
    if (n == editorTags_[g - 1])
        return;
    editorTags_[g - 1] = n;
    FitEditorHeight(editor, kLinePitch);
    QFrame* panel = panels_[g - 1];
    panel->resize(panel->width(), panelTags_[g - 1] + editor->height());
    editor->verticalScrollBar()->setValue(0);
    FollowCaret(g);
}

void TForm1::RichEditExit(int g) {
    QTextEdit* editor = editors_[g - 1];
    QStringList lines = EditorLines(editor);
    if (lines.isEmpty())
        return;
    const QStringList before = lines;
    const QTextCursor caret = editor->textCursor();
    const int caretLine = caret.blockNumber();
    const int caretFromEnd = caret.block().length() - 1 - caret.positionInBlock();
    // The empty line that Return opened stays: the next item button or
    // example goes there, not behind the last note.
    const bool openLastLine = lines.size() > 1 && lines.last().isEmpty();

    suppressEditorChange = true;
    const QList<BadEditorLine> bad = ScanEditorLines(g, lines);
    if (openLastLine)
        lines << QString();
    if (lines != before) {
        ReplaceEditorLines(editor, lines);
        // The caret stays on its line, at the same place from the line's
        // end (a label rewritten or marked changes only the line's start).
        int line = 0;
        for (int k = 0; k < caretLine && k < before.size(); ++k) {
            if (!IsBlankLine(before[k]))
                ++line;
        }
        const QTextBlock block = editor->document()->findBlockByNumber(
            std::min(line, editor->document()->blockCount() - 1));
        QTextCursor back(block);
        back.setPosition(block.position() + std::max(0, block.length() - 1 - caretFromEnd));
        editor->setTextCursor(back);
    }
    suppressEditorChange = false;
    QStringList messages;
    if (!bad.isEmpty())
        messages << BadLinesMessage(g, bad);
    for (const QString& line : lines) {
        if (const auto message = OverlongNoteMessage(line))
            messages << *message;
    }
    if (messages.isEmpty())
        return;
    // Shown once the click that left the editor has reached its button; not
    // at all when that click ended the editing or saved (the save names
    // the lines it leaves out).
    const int saves = saveCount_;
    RunAfterClick(this, [this, messages, saves] {
        if (!workflow_.editing() || saveCount_ != saves)
            return;
        for (const QString& message : messages) {
            platform::Beep();
            platform::ShowMessage(message, MessageKind::Warning);
        }
    });
}

void TForm1::FollowCaret(int g) {
    QTextEdit* editor = editors_[g - 1];
    if (suppressEditorChange || focusWidget() != editor)
        return;
    // The scroll box keeps the caret's line in view while notes are typed.
    const QRect caret = editor->cursorRect();
    const QPoint centre = editor->viewport()->mapTo(scrollContent_, caret.center());
    scrollBox1_->ensureVisible(centre.x(), centre.y(), 0, caret.height());
}

void TForm1::ShowEditors() {
    for (QTextEdit* editor : editors_)
        editor->setVisible(true);
}

void TForm1::StackPanels() {
    for (int k = 1; k < kGroupCount; ++k) {
        const QFrame* above = panels_[k - 1];
        panels_[k]->move(panels_[k]->x(), above->y() + above->height() + kPanelGap);
    }
    const QFrame* last = panels_[kGroupCount - 1];
    scrollContent_->resize(scrollContent_->width(), last->y() + last->height() + 3);
}

// ---- window -------------------------------------------------------------

QPoint TForm1::ExampleWindowPosition(int g, int h) {
    if (g < 1 || g > kGroupCount || !screen())
        return {0, 0};
    const QFrame* panel = panels_[g - 1];
    const QPoint corner = panel->mapToGlobal(QPoint(0, 0));
    const int screenHeight = screen()->geometry().height();
    if (screenHeight - corner.y() - panel->height() < corner.y())
        return {corner.x(), corner.y() - h};
    return {corner.x(), corner.y() + panel->height()};
}

void TForm1::Delay(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    const qint64 until = std::max(milliseconds, 1);
    do {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    } while (timer.elapsed() < until);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (scrollBox1_)
        scrollBox1_->resize(scrollBox1_->width(), std::max(0, height() - scrollBox1_->y() - 5));
    PlaceStatusLine();
}

void TForm1::ScrollBy(int pixels) {
    QScrollBar* bar = scrollBox1_->verticalScrollBar();
    bar->setValue(bar->value() + pixels);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        // Anywhere over the window the wheel scrolls the scroll box, two
        // lines a step; open drop-down lists keep their own wheel.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this)
            break;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        wheelRemainder_ += -wheel->angleDelta().y() / 120.0 * kWheelLines * kScrollLine;
        const int pixels = static_cast<int>(wheelRemainder_);
        wheelRemainder_ -= pixels;
        ScrollBy(pixels);
        return true;
    }
    case QEvent::Resize:
        if (std::find(panels_.begin(), panels_.end(), watched) != panels_.end())
            StackPanels();
        break;
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        auto* combo = watched == comboBox1_   ? comboBox1_
                      : watched == comboBox2_ ? comboBox2_
                                              : nullptr;
        if (!combo)
            break;
        if (combo == comboBox1_)
            ComboBox1Enter();
        else
            ComboBox2Enter();
        // Tabbing into a number field selects its text, so typing replaces it.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            QTimer::singleShot(0, combo, [combo] { combo->lineEdit()->selectAll(); });
        break;
    }
    case QEvent::FocusOut: {
        // Leaving for a popup or another window is no exit from the control.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == comboBox1_)
            ComboBox1Exit();
        else if (watched == comboBox2_)
            ComboBox2Exit();
        else if (auto* editor = qobject_cast<QTextEdit*>(watched)) {
            for (int g = 1; g <= kGroupCount; ++g) {
                if (editors_[g - 1] == editor)
                    RichEditExit(g);
            }
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // The list is filled before it drops down: a field that got the
        // focus with its window (right after the login) was never entered.
        if (watched == comboBox1_)
            ComboBox1Enter();
        else if (watched == comboBox2_)
            ComboBox2Enter();
        break;
    case QEvent::KeyPress:
        if (watched == comboBox1_ || watched == comboBox2_) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool opens = key->key() == Qt::Key_F4 ||
                               ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
                                key->modifiers() & Qt::AltModifier);
            if (opens && watched == comboBox1_)
                ComboBox1Enter();
            else if (opens)
                ComboBox2Enter();
        }
        if (watched == comboBox1_) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tokki::entry
