/*
 * Gives the boxes of a form a known starting state and trims font names to the byte limit a box
 * keeps.
 */
#include "print/common/textbox.h"

#include "base/cp932.h"

namespace tokki::print {

void InitBoxes(BoxAry& boxes, int count) {
    boxes.Resize(count);
    for (int n = 1; n <= count; ++n) {
        RBoxAry& box = boxes[n];
        // Resize keeps existing elements, so a box left from an earlier call is replaced whole,
        // text and positions included.
        box = RBoxAry();
        box.FontSize = 10;
        box.FontName = QStringLiteral("ＭＳ　Ｐゴシック");
        box.Lines = 1;
    }
}

QString CutFontName(const QString& name) {
    constexpr int kMaxBytes = 31;
    QString cut;
    int bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        qsizetype length = 1;
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            length = 2;
        const QString character = name.mid(i, length);
        const int size = static_cast<int>(ToAnsi(character).bytes.size());
        // With 30 bytes taken, a two-byte character ends the name, even if a one-byte character
        // follows.
        if (bytes + size > kMaxBytes)
            break;
        bytes += size;
        cut += character;
        i += length - 1;
    }
    return cut;
}

} // namespace tokki::print
