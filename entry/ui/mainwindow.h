#pragma once
// TForm1, the main window of noteentry: the two number fields, the four
// workflow buttons, the memo field and the seven group panels. This file
// holds the layout and the wiring; the number fields are NumberBox, the
// panels GroupPanel, the rules behind them RecordWorkflow, NumberField and
// the editor measures.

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
class RecordSession;
class StatusLine;

class TForm1 : public QWidget, public EditorHost {
    Q_OBJECT
  public:
    // The program's data files are already loaded into `program`.
    explicit TForm1(EntryProgram& program, QWidget* parent = nullptr);
    ~TForm1() override;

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

    // The workflow buttons.
    void Button3Click();
    void Button1Click();
    void Button2Click();
    void Button4Click();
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

    static constexpr double kLinePitch = kLinePitchMm;

  signals:
    // What other windows plug in. Each is sent with nothing done yet.
    void itemButtonClicked(const QString& itemCode); // "0412" for 4-12
    void printRequested();                           // Button5
    void generalSituationRequested();                // Button6
    void settingsRequested();                        // SpeedButton59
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
    void UpdateButton6();

    EntryProgram& program_;
    RecordWorkflow workflow_;

    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPushButton* button4_ = nullptr;
    QPushButton* button5_ = nullptr;
    QPushButton* button6_ = nullptr;
    NumberBox* comboBox1_ = nullptr;
    NumberBox* comboBox2_ = nullptr;
    QComboBox* comboBox3_ = nullptr;
    QDateEdit* dateTimePicker1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLabel* label13_ = nullptr;
    QToolButton* speedButton59_ = nullptr;
    PanelColumn* scrollBox1_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    std::array<GroupPanel*, 7> panels_{};
    RecordSession* session_ = nullptr;
    QString acceptedMemo_;
};

} // namespace tokki::entry
