// Writes what a print program's --pdf puts on its pages, as pdf_floor reads
// it: the same form, control.ini and data file, laid out with the same
// screen measuring and drawn for a 600 dpi PDF, onto a recording canvas
// instead of the PDF.
//
//   record_pages PROGRAM WORKFOLDER DATAFILE OUT
//   record_pages --preview PROGRAM WORKFOLDER DATAFILE PREFIX
//
// --preview writes the preview's pages instead, PREFIX-1.png, PREFIX-2.png,
// ..., as the window paints them: to compare the preview under one font
// configuration with another (FONTCONFIG_FILE) pixel for pixel.
// PROGRAM is the print program's file name (stdprint, formprint-0404, ...);
// WORKFOLDER holds its control.ini and NinteiData, as the program's own
// folder does for a copy of the app folder.

#include "base/deployment.h"
#include "pagecontents.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "print/common/printshell.h"
#include "print/form0404/form0404form.h"
#include "print/form0408/form0408form.h"
#include "print/hoshimi/hoshimiform.h"
#include "print/standard/standardform.h"
#include "print/tsukikage/tsukikageform.h"
#include "testing/recordingcanvas.h"
#include "testing/recordingprinters.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

using tokki::bench::ContentsFont;
using tokki::bench::PageContents;
using tokki::bench::PageItem;
using tokki::platform::RecordingCanvas;

// The forms by their programs' names, as their main.cpp make them.
std::unique_ptr<tokki::print::PrintForm> MakeForm(const QString& program) {
    namespace print = tokki::print;
    static const std::map<QString, std::function<std::unique_ptr<print::PrintForm>()>> forms = {
        {QStringLiteral("stdprint"),
         [] { return std::make_unique<print::standard::StandardForm>(); }},
        {QStringLiteral("formprint-0404"),
         [] { return std::make_unique<print::form0404::Form0404>(); }},
        {QStringLiteral("formprint-0408"),
         [] { return std::make_unique<print::form0408::Form0408>(); }},
        {QStringLiteral("formprint-hoshimi"),
         [] { return std::make_unique<print::hoshimi::HoshimiForm>(); }},
        {QStringLiteral("formprint-tsukikage"),
         [] { return std::make_unique<print::tsukikage::TsukikageForm>(); }},
    };
    const auto found = forms.find(program);
    return found == forms.end() ? nullptr : found->second();
}

// The recording canvas, keeping besides what it records the places of each
// character of a line drawn at once, the images and the pen's colour; text
// widths are those of the PDF device, as the program's canvas measures them.
class ContentsCanvas : public RecordingCanvas {
  public:
    explicit ContentsCanvas(double dpi) : RecordingCanvas(dpi), device_(1, 1, QImage::Format_Mono) {
        const int dotsPerMeter = qRound(dpi / 0.0254);
        device_.setDotsPerMeterX(dotsPerMeter);
        device_.setDotsPerMeterY(dotsPerMeter);
    }

    void SetFont(const QString& name, int pointSize, tokki::platform::FontStyles styles) override {
        RecordingCanvas::SetFont(name, pointSize, styles);
        font_ = tokki::platform::MakeFont(name, pointSize, styles.bold, styles.italic,
                                          styles.underline, styles.strikeOut);
    }
    void SetPen(const QColor& color, int width, tokki::platform::PenStyle style) override {
        RecordingCanvas::SetPen(color, width, style);
        penColor_ = color;
    }
    void TextOutEach(const QString& characters, const std::vector<int>& xs, int y) override {
        TextOut(xs.empty() ? 0 : xs.front(), y, characters);
        runs.insert(calls.size() - 1, QList<int>(xs.begin(), xs.end()));
    }
    void Line(int x1, int y1, int x2, int y2) override {
        RecordingCanvas::Line(x1, y1, x2, y2);
        penColors.insert(calls.size() - 1, penColor_);
    }
    void Rectangle(const QRect& rect) override {
        RecordingCanvas::Rectangle(rect);
        penColors.insert(calls.size() - 1, penColor_);
    }
    void StretchDraw(const QRect& rect, const QImage& image) override {
        RecordingCanvas::StretchDraw(rect, image);
        images.insert(calls.size() - 1, image);
    }
    double TextWidth(const QString& text) override {
        return QFontMetricsF(font_, &device_).horizontalAdvance(text);
    }

    // By the index of the call in `calls`.
    QHash<size_t, QList<int>> runs;
    QHash<size_t, QImage> images;
    QHash<size_t, QColor> penColors;

  private:
    QImage device_;
    QFont font_;
    QColor penColor_ = Qt::black;
};

// An image as the program stores it in a PDF: black and white ones one bit
// a pixel (black where darker than mid-grey), others as they are. Made here,
// so that the floor draws what the PDF holds.
QImage StoredForm(const QImage& image) {
    if (image.hasAlphaChannel() || !image.allGray())
        return image;
    return image.convertToFormat(QImage::Format_RGB32)
        .convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)},
                         Qt::ThresholdDither);
}

int FontIndex(PageContents& contents, const RecordingCanvas::Call& call) {
    const ContentsFont font{tokki::platform::SubstituteFontFamily(call.fontName),
                            call.fontSize,
                            call.styles.bold,
                            call.styles.italic,
                            call.styles.underline,
                            call.styles.strikeOut};
    for (size_t i = 0; i < contents.fonts.size(); ++i)
        if (contents.fonts[i] == font)
            return static_cast<int>(i);
    contents.fonts.push_back(font);
    return static_cast<int>(contents.fonts.size() - 1);
}

std::vector<PageItem> PageOf(const ContentsCanvas& canvas, PageContents& contents,
                             QHash<qint64, int>& imageIndex) {
    using Kind = RecordingCanvas::Kind;
    std::vector<PageItem> items;
    for (size_t i = 0; i < canvas.calls.size(); ++i) {
        const RecordingCanvas::Call& call = canvas.calls[i];
        PageItem item;
        item.x = call.x;
        item.y = call.y;
        item.x2 = call.x2;
        item.y2 = call.y2;
        item.rect = call.rect;
        item.text = call.text;
        item.penColor = canvas.penColors.value(i, Qt::black);
        item.penWidth = call.penWidth;
        item.penDotted = call.penStyle == tokki::platform::PenStyle::Dot;
        item.brushColor = call.brushColor;
        item.brushClear = call.brushClear;
        switch (call.kind) {
        case Kind::Text:
            item.font = FontIndex(contents, call);
            if (const auto run = canvas.runs.constFind(i); run != canvas.runs.constEnd()) {
                item.kind = PageItem::Kind::Run;
                item.xs = *run;
            } else {
                item.kind = PageItem::Kind::Text;
            }
            break;
        case Kind::Line:
            item.kind = PageItem::Kind::Line;
            break;
        case Kind::Rectangle:
            item.kind = PageItem::Kind::Rectangle;
            break;
        case Kind::FillRect:
            item.kind = PageItem::Kind::FillRect;
            break;
        case Kind::Image: {
            item.kind = PageItem::Kind::Image;
            const QImage image = canvas.images.value(i);
            auto known = imageIndex.constFind(image.cacheKey());
            if (known == imageIndex.constEnd()) {
                contents.images.push_back(StoredForm(image));
                known = imageIndex.insert(image.cacheKey(),
                                          static_cast<int>(contents.images.size() - 1));
            }
            item.image = *known;
            break;
        }
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool preview = !args.isEmpty() && args.front() == QLatin1String("--preview");
    if (preview)
        args.removeFirst();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: record_pages [--preview] PROGRAM WORKFOLDER DATAFILE OUT\n");
        return 2;
    }
    std::unique_ptr<tokki::print::PrintForm> form = MakeForm(args[0]);
    if (!form) {
        std::fprintf(stderr, "record_pages: no form for the program '%s'\n", qPrintable(args[0]));
        return 2;
    }
    tokki::platform::StderrMessageSink messages;
    tokki::platform::InstallMessageSink(&messages);
    tokki::platform::RecordingPrinters printers;
    QString workFolder = QDir(args[1]).absolutePath();
    if (!workFolder.endsWith(QLatin1Char('/')))
        workFolder += QLatin1Char('/');
    // As the program's --pdf: the start checks, the layout without asking
    // for a printer, every page drawn for the PDF file.
    tokki::print::PrintShell shell(*form, printers, workFolder);
    if (!shell.Create(args[2], tokki::LaunchToken(), form->ClientSize(), QSize(1280, 1024)))
        return 2;
    shell.Prepare(false);
    if (preview) {
        for (int page = 1; page <= shell.PageCount; ++page) {
            const QString file = args[3] + QStringLiteral("-%1.png").arg(page);
            if (!shell.RenderPreviewPage(page).save(file)) {
                std::fprintf(stderr, "record_pages: cannot write '%s'\n", qPrintable(file));
                return 1;
            }
        }
        return 0;
    }
    PageContents contents;
    contents.title = form->PrintJobTitle();
    contents.dpi = tokki::platform::kPdfResolution;
    tokki::print::DrawTarget target;
    target.kind = tokki::print::DrawTarget::Kind::Printer;
    target.pxPerMmX = contents.dpi / 25.4;
    target.pxPerMmY = contents.dpi / 25.4;
    target.screenPxPerMmX = shell.ScreenPxPerMmX;
    QHash<qint64, int> imageIndex;
    for (int page = 1; page <= shell.PageCount; ++page) {
        ContentsCanvas canvas(contents.dpi);
        canvas.BeginBlankPage();
        canvas.SetPen(Qt::black, 1, tokki::platform::PenStyle::Solid);
        canvas.SetBrush(Qt::white, false);
        form->DrawPage(page, canvas, target);
        contents.pages.push_back(PageOf(canvas, contents, imageIndex));
    }
    if (!tokki::bench::WritePageContents(args[3], contents)) {
        std::fprintf(stderr, "record_pages: cannot write '%s'\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
