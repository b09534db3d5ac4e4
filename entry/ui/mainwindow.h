#pragma once
// The main window of noteentry: the two number fields, the four workflow
// buttons, the memo field and the seven group panels. This file holds the
// layout and the wiring; the number fields are NumberBox, the panels
// GroupPanel, the rules behind them RecordWorkflow, NumberField and the
// editor measures.
//
// Object name     member                    caption
// Form1           (the window)
// Button3         newRecordButton_          新規データを作成
// Button1         readRecordButton_         既存のデータを読み出す
// Button2         saveAndEndButton_         内容を保存して編集終了
// Button4         discardButton_            保存せずに編集終了
// Button5         printButton_              印刷
// Button6         generalSituationButton_   概況入力
// Button7         previousSurveyButton_     前回の調査
// ComboBox1       insurerBox_               保険者番号
// ComboBox2       insuredBox_               被保険者番号
// ComboBox3       printFormList_            the print forms
// DateTimePicker1 surveyDatePicker_         調査日
// Edit1           memoField_                暗号化されるメモ欄
// Label13         memoLabel_                暗号化されるメモ欄
// SpeedButton59   settingsButton_           ログインパスワード・プリンタ等の設定
// ScrollBox1      panelColumn_              the seven group panels

#include "base/surveydata.h"
#include "entry/editorhost.h"
#include "entry/entryprogram.h"
#include "entry/notelayout.h"
#include "entry/recordworkflow.h"

#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace tokki::entry {

class GroupPanel;
class NumberBox;
class PanelColumn;
class PreviousSurveyWindow;
class RecordSession;
class StatusLine;

class MainWindow : public QWidget, public EditorHost {
    Q_OBJECT
  public:
    // The program's data files are already loaded into `program`.
    explicit MainWindow(EntryProgram& program, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Creation: the print form list, the scroll box at its top.
    void FormCreate();
    // First showing: the survey date, the screen scale, the editors' line
    // spacing and heights, the idle state, then the backups left over from
    // a run that ended while editing.
    void FormShow();

    // EditorHost
    QTextEdit* GroupEditor(int g) override;
    QPoint ExampleWindowPosition(int g, int h) override;
    void Delay(int milliseconds) override;

    // The workflow buttons, in the order of the object table above.
    void CreateNewRecord();
    void ReadExistingRecord();
    void SaveAndEndEditing();
    void DiscardAndEndEditing();
    // Saves the record as it stands (also what printing does before it
    // starts the print program); true when the file was written.
    bool SaveRecord();

    void EnterIdleState();
    void EnterEditingState();
    bool editing() const { return workflow_.editing(); }

    // Displayed (wrapped) lines; a trailing empty line does not count.
    static int DisplayedLineCount(QTextEdit* editor);

    SurveyRecord CurrentRecord() const;

    // The fields that control.ini and the print launch read and set.
    QString InsurerNumber() const;
    QString InsuredNumber() const;
    QString PrintForm() const;
    void SetInsurerNumber(const QString& number);
    void SetPrintForm(const QString& form);
    RecordWorkflow& workflow() { return workflow_; }
    RecordSession& session() { return *session_; }
    // The earlier surveys of the record being edited ("前回の調査").
    void ShowPreviousSurveys();
    PreviousSurveyWindow* previousSurveyWindow() const { return previousSurvey_; }

    static constexpr double kLinePitch = kLinePitchMm;

  signals:
    // What other windows plug in. Each is sent with nothing done yet.
    void itemButtonClicked(const QString& itemCode); // "0412" for 4-12
    void printRequested();                           // printButton_
    void generalSituationRequested();                // generalSituationButton_
    void settingsRequested();                        // settingsButton_
    void closing();                                  // the window closes (idle state)
    // At the first showing, before the backups left over are offered: the
    // typed text a run that ended abnormally left (it may open its record).
    void firstShowing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildTopArea();
    void SetTabOrder();
    void MemoEdited();
    void UpdateGeneralSituationButton();
    void UpdatePreviousSurveyButton();

    EntryProgram& program_;
    RecordWorkflow workflow_;

    QPushButton* readRecordButton_ = nullptr;
    QPushButton* saveAndEndButton_ = nullptr;
    QPushButton* newRecordButton_ = nullptr;
    QPushButton* discardButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* generalSituationButton_ = nullptr;
    QPushButton* previousSurveyButton_ = nullptr;
    NumberBox* insurerBox_ = nullptr;
    NumberBox* insuredBox_ = nullptr;
    QComboBox* printFormList_ = nullptr;
    QDateEdit* surveyDatePicker_ = nullptr;
    QLineEdit* memoField_ = nullptr;
    QLabel* memoLabel_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
    PanelColumn* panelColumn_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    std::array<GroupPanel*, 7> panels_{};
    RecordSession* session_ = nullptr;
    PreviousSurveyWindow* previousSurvey_ = nullptr;
    QString acceptedMemo_;
};

} // namespace tokki::entry
