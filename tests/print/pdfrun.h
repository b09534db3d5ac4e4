#pragma once
// A print program run as noteentry runs it, with --pdf: a copy of the
// program from the app folder in a folder of its own (so that the
// control.ini it reads and writes is that folder's), the record in the
// folder's NinteiData, the general situation in NinteiData/Gaikyo; then the
// PDF read back as words or rendered as images.

#include "pdfcheck.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace tokki::test {

class PdfRun {
  public:
    // `program` is a name of the app folder ("stdprint"), or a path. `ini`:
    // control.ini lines (CP932), none for no control.ini; `generalSituation`:
    // the general-situation file, none for no file; `token`: the launch
    // token, empty for the right one.
    PdfRun(const QString& program, const QStringList& record, const QStringList& ini = {},
           const QStringList& generalSituation = {}, const QString& token = {});

    // The words of a page (from 1), and the first word `text` below `top` mm.
    QList<PdfWord> Words(int page) const;
    std::optional<PdfWord> Word(const QString& text, double top = 0, int page = 1) const;
    // The words of pages 1 to `pages`, joined without blanks.
    QString AllText(int pages) const;
    // A page rendered by pdftoppm at `dpi`, in grey levels or in colour.
    enum class Render { Grey, Colour };
    QImage Page(int page, double dpi = 300, Render render = Render::Grey) const;

    TempFolder folder;
    QString program; // the copy that ran
    QString data;    // the record
    QString pdf;
    QString runtime; // its XDG_RUNTIME_DIR
    ProcessResult result;
};

} // namespace tokki::test
