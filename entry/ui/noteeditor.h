#pragma once
// The editor of one group's notes. Text that comes in by paste or drop is
// taken as plain text and inserted at the caret in the editor's own
// paragraph format, so that pasted lines keep the editors' exact line pitch;
// so does every paragraph that Return begins. Tab moves to the next control;
// a pasted tab becomes a blank.

#include <QTextEdit>

namespace tokki::entry {

class NoteEditor : public QTextEdit {
    Q_OBJECT
  public:
    explicit NoteEditor(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace tokki::entry
