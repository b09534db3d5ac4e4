#pragma once
// Where a page is being drawn and with what scale.

#include <QPointF>

namespace tokki::print {

struct DrawTarget {
    enum class Kind { Preview, Printer };
    Kind kind = Kind::Preview;
    // Device pixels per millimetre of the canvas drawn on.
    double pxPerMmX = 96 / 25.4;
    double pxPerMmY = 96 / 25.4;
    // The corner of the printable area on the sheet, in mm: the printer's
    // physical offset. Zero on the preview and in a PDF file. A form that
    // places everything from the sheet's physical corner subtracts it.
    QPointF physicalOffsetMm;
    // The screen's pixels per mm, in which every width of the layout is
    // measured, on the preview and on paper alike.
    double screenPxPerMmX = 96 / 25.4;

    bool onPrinter() const { return kind == Kind::Printer; }
};

} // namespace tokki::print
