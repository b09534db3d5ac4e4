#pragma once
// The example selection dialog "例文選択" (TForm2): the choices of the item
// whose button was pressed, the criteria of a choice and its example
// sentences; a click on an example puts it behind the item label in the
// group's editor. It stays open beside the main window without being modal.

#include "entry/labelplacement.h"
#include "entry/notelayout.h"

#include <QDialog>
#include <QRect>
#include <QTextEdit>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tokki::entry {

struct EntryProgram;
class EditorHost;

// RichEdit1 of the dialog: reports a click once the editor has placed its
// caret or finished its selection.
class ExampleListEdit : public QTextEdit {
    Q_OBJECT
  public:
    using QTextEdit::QTextEdit;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    // Reads the dialog's settings from control.ini; the dialog stays hidden
    // until an item button opens it.
    TForm2(EntryProgram& program, EditorHost& host, QWidget* parent = nullptr);
    ~TForm2() override;

    // Inserts the item label of the item code ("0412") into the group's
    // editor, lists the item's choices and shows the dialog beside the group.
    void OpenExampleSelection(const QString& itemCode);
    void ShowExamples(const QString& key);
    void ShowCriteria(const QString& key);
    // The whole example at the caret of the example list, without the
    // manual's "T"; empty, with a beep, on a spacer or below the last one.
    QString GetClickedExample();
    void InsertIntoEditor(const QString& text);

    const QString& CurrentItem() const { return currentItem_; }

    // The dialog's handlers, named after its controls.
    void ListBox1Click();
    void RichEdit1Click();
    void SpeedButton1Click();
    void CheckBox2Click();
    void Button1Click();

    // Every way of closing ends here: the settings are written.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void FormCreate();
    void FormClose();

    EntryProgram& program_;
    EditorHost& host_;
    QString currentItem_;
    ItemLabelPlacer labels_;

    QLabel* label4_;
    QLabel* label1_;
    QListWidget* listBox1_;
    QCheckBox* checkBox1_;
    QPlainTextEdit* memo1_;
    QPushButton* button1_;
    QLabel* label2_;
    QLabel* label3_;
    QCheckBox* checkBox2_;
    QToolButton* speedButton1_;
    ExampleListEdit* richEdit1_;
};

} // namespace tokki::entry
