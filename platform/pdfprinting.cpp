// Print jobs written to a PDF file of A4 pages, for when no printer is
// installed, for the print programs' --pdf and for the preview's PDF button.
// The pages are made in memory and the file is written as a whole at the
// end, so a failure (no permission, a full disk) never leaves half a file.
#include "platform/printers.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tokki::platform {
namespace {

// A4 portrait: the forms draw for that sheet and do not set the paper.
const QPageLayout& A4Layout() {
    static const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return layout;
}

class PdfJob : public PrintJob {
  public:
    PdfJob(const QString& path, const QString& title) : writer_(&buffer_), path_(path) {
        writer_.setTitle(title);
        writer_.setCreator(QStringLiteral("tokki"));
        writer_.setResolution(kPdfResolution);
        writer_.setPageLayout(A4Layout());
    }

    bool Begin() {
        if (!buffer_.open(QIODevice::WriteOnly) || !painter_.begin(&writer_))
            return false;
        canvas_ = std::make_unique<PainterCanvas>(painter_, DpiX(), DpiY());
        return true;
    }

    Canvas& canvas() override { return *canvas_; }
    double DpiX() const override { return kPdfResolution; }
    double DpiY() const override { return kPdfResolution; }
    void NewPage() override { writer_.newPage(); }
    QString End() override {
        if (!painter_.end())
            return QStringLiteral("PDFファイル「%1」を書き込めませんでした。").arg(path_);
        const QString error = WriteFileAtomically(path_, buffer_.data());
        if (!error.isEmpty())
            return QStringLiteral("PDFファイル「%1」を書き込めませんでした。\r\n").arg(path_) +
                   error;
        return {};
    }

  private:
    QBuffer buffer_;
    QPdfWriter writer_;
    QString path_;
    QPainter painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};

} // namespace

std::unique_ptr<PrintJob> BeginPdfFileJob(const QString& path, const QString& title,
                                          QString* error) {
    auto job = std::make_unique<PdfJob>(path, title);
    if (!job->Begin()) {
        if (error)
            *error = QStringLiteral("PDFファイル「%1」を作成できませんでした。").arg(path);
        return nullptr;
    }
    return job;
}

} // namespace tokki::platform
