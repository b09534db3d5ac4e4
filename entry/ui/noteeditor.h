#pragma once
// The editor of one group's notes. Text that comes in by paste or drop is
// taken as plain text and inserted at the caret in the editor's own
// paragraph format, so that pasted lines keep the editors' exact line pitch.

#include <QTextEdit>

namespace tokki::entry {

class NoteEditor : public QTextEdit {
    Q_OBJECT
  public:
    explicit NoteEditor(QWidget* parent = nullptr);

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace tokki::entry
