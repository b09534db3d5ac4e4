/*
 * Turns pixel records of drawing into millimetres, so that tests compare positions with the form's
 * own measures. Calls filters a recording canvas by kind and divides by the target's scale; Rows
 * builds on it to join single characters into rows, which FindRow searches. The target given must
 * be the one the page was drawn with, else the positions come out in the wrong scale.
 */
#include "tsukikagefixtures.h"
#include "testing/recordingcanvas.h"

namespace tokki::test::tsukikage {

QString Kanji(int n) {
    return QString(n, QChar(0x6F22));
}

int Layout::Prepare(const QStringList& fileLines, const QStringList& generalSituation) {
    return layout.Prepare(ParseTsukikageLines(fileLines), generalSituation);
}

print::DrawTarget Preview() {
    print::DrawTarget target;
    target.kind = print::DrawTarget::Kind::Preview;
    target.pxPerMmX = target.pxPerMmY = kScreenPxPerMm;
    target.screenPxPerMmX = kScreenPxPerMm;
    return target;
}

print::DrawTarget Printer(double physicalX, double physicalY) {
    print::DrawTarget target;
    target.kind = print::DrawTarget::Kind::Printer;
    target.pxPerMmX = target.pxPerMmY = 600 / 25.4;
    target.physicalOffsetMm = QPointF(physicalX, physicalY);
    target.screenPxPerMmX = kScreenPxPerMm;
    return target;
}

std::vector<Drawn> Calls(const platform::RecordingCanvas& canvas, const print::DrawTarget& target,
                         platform::RecordingCanvas::Kind kind) {
    std::vector<Drawn> out;
    for (const auto& c : canvas.calls) {
        if (c.kind != kind)
            continue;
        Drawn d;
        d.call = c;
        if (kind == platform::RecordingCanvas::Kind::Rectangle ||
            kind == platform::RecordingCanvas::Kind::FillRect) {
            d.x = c.rect.left() / target.pxPerMmX;
            d.y = c.rect.top() / target.pxPerMmY;
            // An integer rectangle's right and bottom are its last pixel: one 10 pixels wide from
            // 0 has right 9, and the added 1 gives the edge at 10.
            d.x2 = (c.rect.right() + 1) / target.pxPerMmX;
            d.y2 = (c.rect.bottom() + 1) / target.pxPerMmY;
        } else {
            d.x = c.x / target.pxPerMmX;
            d.y = c.y / target.pxPerMmY;
            d.x2 = c.x2 / target.pxPerMmX;
            d.y2 = c.y2 / target.pxPerMmY;
        }
        out.push_back(d);
    }
    return out;
}

std::vector<Row> Rows(const platform::RecordingCanvas& canvas, const print::DrawTarget& target) {
    std::vector<Row> rows;
    const double pixel = 1 / target.pxPerMmY;
    bool joinable = false;
    for (const Drawn& d : Calls(canvas, target, platform::RecordingCanvas::Kind::Text)) {
        const bool single = d.call.text.size() == 1;
        // Half a pixel, 0.13 mm at 96 dpi, absorbs rounding only. joinable is false until a row
        // exists, so back() is not called on an empty vector, and a longer text is not extended.
        if (single && joinable && std::abs(rows.back().y - d.y) < pixel / 2) {
            rows.back().text += d.call.text;
            continue;
        }
        rows.push_back({d.call.text, d.x, d.y});
        joinable = single;
    }
    return rows;
}

// The result points into `rows`, so it holds only while that vector lives unchanged.
const Row* FindRow(const std::vector<Row>& rows, const QString& text) {
    for (const Row& row : rows)
        if (row.text == text)
            return &row;
    return nullptr;
}

} // namespace tokki::test::tsukikage
