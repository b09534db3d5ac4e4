// Item labels and the item table on any text: normalising never crashes,
// and a line it accepts can be stored.

#include "base/itemlabels.h"
#include "base/surveydata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList lines = text.split(QLatin1Char('\n'));

    for (const QString& l : lines) {
        QString line = l;
        // What NormalizeLabel accepts must pass ValidateLabel in its normalised form; the copy
        // keeps the input line intact for the next call.
        if (NormalizeLabel(line) && !ValidateLabel(line))
            __builtin_trap();
        QString stored = l;
        ToStoredLine(stored);
    }
    // Gives 1 to 7: a first byte of 9 makes 1 + 9 % 7 = 3. Empty input has no first byte to read.
    const int g = size == 0 ? 1 : 1 + data[0] % 7;
    BadLinesMessage(g, ScanEditorLines(g, lines));
    for (const QString& l : lines) {
        if (!ValidateLabel(l) && !l.contains(QStringLiteral("ERROR")))
            __builtin_trap();
    }

    // Split afresh from the text, so the table gets the input's own lines whatever the scan did to
    // its list.
    const ItemTable table(text.split(QLatin1Char('\n')));
    for (const QString& l : lines.mid(0, 4))
        table.ListItemChoices(l.left(8));
    table.ChoicesOf(g, 1);
    return 0;
}
