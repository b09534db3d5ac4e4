// The example files on any text: the examples and criteria of every choice
// key, the clicked example of every displayed line, and the registration of
// any note.

#include "entry/examples.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki::entry;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The first lines double as the user's file and as keys to look for.
    const QStringList user = lines.mid(0, 8);
    for (const QString& key :
         {QStringLiteral("1-1-1"), QStringLiteral("4-12-3"), lines.value(0).left(12)}) {
        ExamplesOf(lines, user, key);
        CriteriaOf(lines, key);
    }
    for (qsizetype l = -1; l <= lines.size() && l < 64; ++l) {
        ExampleAtLine(lines, l);
        NoteForRegistration(lines, l);
    }
    for (const QString& line : lines.mid(0, 16)) {
        const UserExampleLine made = MakeUserExampleLine(line, 1 + (line.size() % 5));
        if (made.ok() &&
            (made.line.contains(QLatin1Char('\n')) || made.line.contains(QLatin1Char('\r'))))
            __builtin_trap();
    }
    ExampleFileLines(text);
    UnstorableCharacters(lines, true);
    return 0;
}
