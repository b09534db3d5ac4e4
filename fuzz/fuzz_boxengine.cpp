// The box text engine of forms 0404, 0408 and 星見市 on any text: random
// characters and marks, any variant, font sizes 6 to 30 points, boxes of
// any width and label column. Every line must fit the rules: the text comes
// back whole, no line holds more than the most characters a line may, and
// every line measures and draws.

#include "base/basehelpers.h"
#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "testing/recordingcanvas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    if (size < 4)
        return 0;
    const print::EngineVariant* variants[] = {&print::kEngine0404, &print::kEngine0408,
                                              &print::kEngineHoshimi};
    const print::EngineVariant& variant = *variants[data[0] % 3];
    const int fontSize = 6 + data[1] % 25;
    const char* fonts[] = {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
    print::RBoxAry box;
    box.FontName = QString::fromUtf8(fonts[(data[1] >> 5) % 4]);
    box.FontSize = fontSize;
    box.Left = 15;
    box.Right = 15 + 2 + data[2] % 190;  // 2 to 191 mm wide
    box.TabLength = (data[3] % 4) * 6.0; // 0, 6, 12 or 18 mm
    box.Kintou = (data[3] & 0x80) != 0;
    // The rest as UTF-16 code units, with the marks made likely.
    QString text;
    for (std::size_t i = 4; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        switch (unit % 11) {
        case 0:
            text.append(print::kBreakMark);
            break;
        case 1:
            text.append(print::kLabelMark);
            break;
        case 2:
            text.append(print::kItemMark + QStringLiteral("0") + QChar(u'0' + unit % 10));
            break;
        case 3:
            text.append(QStringLiteral("[改行]"));
            break;
        case 4: // typed characters that are text, never marks
            text.append(QChar(u"κτ`"[unit % 3]));
            break;
        default:
            text.append(QChar(unit));
        }
    }
    static platform::TextMeasurer measurer(96);
    print::BoxEngine engine(variant, measurer, 96 / 25.4);
    engine.AddBoxText(box, text);
    QString joined;
    for (const QString& line : box.LineData) {
        int characters = 0;
        for (qsizetype i = 0; i < line.size(); ++i)
            if (!line[i].isLowSurrogate() || i == 0 || !line[i - 1].isHighSurrogate())
                ++characters;
        if (characters > print::kMaxLineCharacters)
            __builtin_trap();
        engine.UseFont(box);
        const print::MeasuredLine m =
            engine.MeasureLine(line, box.TabLength, box.AvailableWidth(), box.Kintou);
        platform::RecordingCanvas canvas(600);
        print::DrawMeasuredLine(
            canvas, m, box.Left, [](double mm) { return static_cast<int>(mm * 600 / 25.4); }, 0);
        for (const QChar c : line)
            if (c != print::kLabelMark)
                joined.append(c);
    }
    // Every character of the text is in the lines, in order, but for the
    // marks, and the blanks at both ends that a variant strips.
    QString expected = text;
    if (variant.stripAndMarkBreaks) {
        expected = TrimBlanks(expected);
        expected.replace(QStringLiteral("[改行]"), QString(print::kBreakMark));
    }
    expected.remove(print::kLabelMark);
    expected.remove(print::kBreakMark);
    if (joined != expected)
        __builtin_trap();
    return 0;
}
