#pragma once
// TForm1, the main window of noteentry: the two number fields, the four
// workflow buttons, the memo field and the seven group panels with their
// item buttons and editors. The rules behind it live in RecordWorkflow and
// the number functions; this file holds the layout and the handlers.

#include "base/surveydata.h"
#include "entry/editingbaseline.h"
#include "entry/editorhost.h"
#include "entry/entryprogram.h"
#include "entry/recordworkflow.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QTimer;
class QToolButton;

namespace tokki::entry {

class TForm1 : public QWidget, public EditorHost {
    Q_OBJECT
  public:
    // The program's data files are already loaded into `program`.
    explicit TForm1(EntryProgram& program, QWidget* parent = nullptr);
    ~TForm1() override;

    // Creation: panel tags, the print form list, the scroll box at its top.
    void FormCreate();
    // First showing: the survey date, the screen scale, the editors' line
    // spacing and heights, the idle state, then the backups left over from
    // a run that ended while editing.
    void FormShow();

    // What other windows plug in. Each is called with nothing done yet.
    std::function<void(const QString& itemCode)> onItemButton; // "0412" for 4-12
    std::function<void()> onPrintButton;                       // Button5
    std::function<void()> onGeneralSituationButton;            // Button6
    std::function<void()> onSettingsButton;                    // SpeedButton59
    std::function<bool()> hasGeneralSituation;                 // whether Button6 may be used
    std::function<void()> onClosing;                           // the window closes (idle state)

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

    // The number fields.
    void ComboBox1Enter();
    void ComboBox1Exit();
    void ComboBox2Enter();
    void ComboBox2Exit();

    // The editors.
    void RichEditChange(int g);
    void RichEditExit(int g);
    // Scrolls the scroll box so that the caret of the focused editor is seen.
    void FollowCaret(int g);
    void ShowEditors();
    void SetLineSpacing(QTextEdit* editor, double millimetres);
    void FitEditorHeight(QTextEdit* editor, double millimetres);
    void StackPanels();
    // Displayed (wrapped) lines; a trailing empty line does not count.
    static int DisplayedLineCount(QTextEdit* editor);
    // Each typed paragraph one line.
    static QStringList EditorLines(QTextEdit* editor);

    SurveyRecord CurrentRecord() const;

    // The fields that control.ini and the print launch read and set.
    QString InsurerNumber() const;
    QString InsuredNumber() const;
    QString PrintForm() const;
    void SetInsurerNumber(const QString& number);
    void SetPrintForm(const QString& form);
    RecordWorkflow& workflow() { return workflow_; }

    static constexpr double kLinePitch = 5.3; // mm, the editors' line pitch
    bool suppressEditorChange = false;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildTopArea();
    void BuildPanels();
    void SetTabOrder();
    void ClearRecordFields();
    void FillEditor(QTextEdit* editor, const QStringList& lines);
    void ReplaceEditorLines(QTextEdit* editor, const QStringList& lines);
    bool CommitNumberFields();
    // The questions before any save: characters the file cannot hold, and a
    // record that was read only in part. False: do not save.
    bool ConfirmSave();
    void FocusField(NumberField field);
    void MemoEdited();
    void UpdateButton6();
    void ResolveStaleBackups();
    void ScrollBy(int pixels);
    // After a save that wrote the file: the word in the status line.
    void Saved(const SurveyRecord& record);
    // What ending without saving compares with: the record as it was
    // opened, which is what that ending puts back (a save by printing is
    // undone by it too).
    void TakeBaseline(const SurveyRecord& record);
    void ShowStatus(const QString& text);
    void PlaceStatusLine();

    EntryProgram& program_;
    RecordWorkflow workflow_;

    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPushButton* button4_ = nullptr;
    QPushButton* button5_ = nullptr;
    QPushButton* button6_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QComboBox* comboBox2_ = nullptr;
    QComboBox* comboBox3_ = nullptr;
    QDateEdit* dateTimePicker1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLabel* label13_ = nullptr;
    QToolButton* speedButton59_ = nullptr;
    QScrollArea* scrollBox1_ = nullptr;
    QWidget* scrollContent_ = nullptr;
    std::array<QFrame*, 7> panels_{};
    std::array<QTextEdit*, 7> editors_{};
    std::array<int, 7> panelTags_{};
    std::array<int, 7> editorTags_{}; // last known displayed line counts
    std::vector<QToolButton*> itemButtons_;
    QLabel* statusLine_ = nullptr;
    QTimer* statusTimer_ = nullptr;
    EditingBaseline baseline_;
    int saveCount_ = 0; // saves tried: a label check message waiting for its click is dropped
    QString acceptedMemo_;
    double wheelRemainder_ = 0;
};

} // namespace tokki::entry
