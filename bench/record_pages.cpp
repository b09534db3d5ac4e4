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
#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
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
    // Measured on a PDF device of the resolution, as the program's canvas
    // measures and shapes: a PDF that is never drawn on nor written.
    explicit ContentsCanvas(double dpi) : RecordingCanvas(dpi), device_(&nowhere_) {
        device_.setResolution(qRound(dpi));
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

    // The glyphs of a call's text in its font at the device's size, and
    // their places with the cell's top left at (x, y); none when the font
    // lacks a character or draws lines under or through the text (the
    // program's canvas leaves those to drawText).
    struct Glyphs {
        QList<quint32> indexes;
        QList<QPointF> positions;
        double pixelSize = 0;
    };
    Glyphs TextGlyphs(const Call& call) const {
        const QFontMetricsF metrics(FontOf(call), &device_);
        if (call.styles.underline || call.styles.strikeOut || call.text.isEmpty())
            return {};
        QTextLayout layout(call.text, FontOf(call), &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> shaped = layout.glyphRuns();
        if (!line.isValid() || shaped.size() != 1 ||
            shaped.front().rawFont().familyName() != FontOf(call).family())
            return {};
        const double baseline = line.y() + line.ascent();
        // The size drawText gives the font on the device, which may round it.
        Glyphs glyphs{shaped.front().glyphIndexes(), shaped.front().positions(),
                      shaped.front().rawFont().pixelSize()};
        for (QPointF& p : glyphs.positions)
            p = QPointF(call.x + p.x(), call.y + metrics.ascent() + p.y() - baseline);
        return glyphs;
    }
    // A line of characters: a glyph each, at its cell's place on the base
    // line.
    Glyphs RunGlyphs(const Call& call, const QList<int>& xs) const {
        const QFontMetricsF metrics(FontOf(call), &device_);
        QRawFont raw = QRawFont::fromFont(FontOf(call));
        raw.setPixelSize(call.fontSize * PixelsPerInchY() / 72.0);
        Glyphs glyphs;
        glyphs.pixelSize = raw.pixelSize();
        const qsizetype units = std::min(call.text.size(), xs.size());
        const QString characters = call.text.left(units);
        for (qsizetype i = 0; i < units; ++i) {
            glyphs.positions.append(QPointF(xs[i], call.y + metrics.ascent()));
            if (characters[i].isHighSurrogate() && i + 1 < units &&
                characters[i + 1].isLowSurrogate())
                ++i;
        }
        glyphs.indexes = raw.glyphIndexesForString(characters);
        if (glyphs.indexes.size() != glyphs.positions.size() || glyphs.indexes.contains(0u))
            return {};
        return glyphs;
    }

    // By the index of the call in `calls`.
    QHash<size_t, QList<int>> runs;
    QHash<size_t, QImage> images;
    QHash<size_t, QColor> penColors;

  private:
    static QFont FontOf(const Call& call) {
        return tokki::platform::MakeFont(call.fontName, call.fontSize, call.styles.bold,
                                         call.styles.italic, call.styles.underline,
                                         call.styles.strikeOut);
    }

    QBuffer nowhere_;
    mutable QPdfWriter device_;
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
                const ContentsCanvas::Glyphs glyphs = canvas.RunGlyphs(call, item.xs);
                item.glyphs = glyphs.indexes;
                item.positions = glyphs.positions;
                item.glyphPixelSize = glyphs.pixelSize;
            } else {
                item.kind = PageItem::Kind::Text;
                const ContentsCanvas::Glyphs glyphs = canvas.TextGlyphs(call);
                item.glyphs = glyphs.indexes;
                item.positions = glyphs.positions;
                item.glyphPixelSize = glyphs.pixelSize;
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
