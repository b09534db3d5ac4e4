#pragma once
// The hostile survey data files that the entry program and stdprint are
// given: made here once so that each test reads the same bytes.

#include <QByteArray>

namespace tokki::test {

inline const QByteArray& HostileHeader() {
    static const QByteArray header = "999995_0000000123-0000  0020240401<@_*>000000\r\n";
    return header;
}

// Header and plain ASCII notes up to 50 MB.
inline QByteArray FiftyMegabyteFile() {
    const QByteArray line = "999995_0000000123-0101  00" + QByteArray(200, 'a') + "\r\n";
    QByteArray out = HostileHeader();
    out.reserve(50 * 1024 * 1024 + line.size());
    while (out.size() < 50 * 1024 * 1024)
        out += line;
    return out;
}

inline QByteArray MillionCharacterLineFile() {
    return HostileHeader() + "999995_0000000123-0101  00" + QByteArray(1000000, 'x') + "\r\n";
}

// Reproducible random bytes.
inline QByteArray GarbageFile(int size, unsigned seed) {
    QByteArray out(size, '\0');
    unsigned x = seed;
    for (char& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return out;
}

inline QByteArray TenCharacterHeaderFile() {
    return "999995_000\r\n";
}

// A UTF-16 file with one note and a last byte that belongs to no character.
inline QByteArray OddUtf16File() {
    QByteArray b("\xFF\xFE", 2);
    for (char c : HostileHeader() + "999995_0000000123-0101  00ab\r\n") {
        b += c;
        b += '\0';
    }
    return b + "x";
}

} // namespace tokki::test
