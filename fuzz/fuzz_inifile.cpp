// control.ini with any content: every read gives a value or the default, and
// a write keeps the file readable.

#include "platform/inifile.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki::platform;
    // The process id keeps fuzzers running side by side off each other's file; within one process
    // each input overwrites the last.
    static const QString path = QStringLiteral("/tmp/tokki-fuzz-control-%1.ini").arg(::getpid());
    {
        // The inner block closes the file, which flushes the bytes before IniFile is given the
        // path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    IniFile ini(path);
    const char* sections[] = {"MainForm", "Login", "Data", "Print", "OSCheck", "ReibunForm"};
    const char* keys[] = {"Top", "Left", "Width", "Height", "Pass", "City", "Form", "off", "SW"};
    // Every section is tried with every key, 54 pairs, as text, number and flag; the values are
    // ignored, since any is acceptable.
    for (const char* s : sections) {
        for (const char* k : keys) {
            ini.ReadString(QString::fromLatin1(s), QString::fromLatin1(k), QStringLiteral("x"));
            ini.ReadInteger(QString::fromLatin1(s), QString::fromLatin1(k), 7);
            ini.ReadBool(QString::fromLatin1(s), QString::fromLatin1(k), true);
        }
    }
    // An empty result from WriteString means success, and only then must the value read back
    // unchanged.
    if (ini.WriteString(QStringLiteral("Data"), QStringLiteral("City"), QStringLiteral("999995"))
            .isEmpty() &&
        ini.ReadString(QStringLiteral("Data"), QStringLiteral("City"), QString()) !=
            QStringLiteral("999995"))
        __builtin_trap();
    return 0;
}
