#include "base/cp932.h"

namespace tokki {
namespace {

#include "cp932tables.inc"

// The mapping, taken from the C library's Windows-31J converter when the
// project was built: a table look-up per character, nothing made at start.
struct Cp932Tables {
    static bool IsLeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    static bool IsTrailByte(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

    static char16_t Single(unsigned char b) { return kCp932Single[b]; }
    static char16_t Double(unsigned char lead, unsigned char trail) {
        return kCp932Double[((unsigned(lead) << 8) | trail) - kCp932DoubleFirst];
    }
    // The code of a character, or -1.
    static int Encode(char16_t c) {
        const quint16 code = kCp932Encode[c];
        return code == kCp932NoCode ? -1 : code;
    }
};

char16_t FoldChar(char16_t c) {
    switch (c) {
    case 0x301C:
        return 0xFF5E; // wave dash to full-width tilde
    case 0x2212:
        return 0xFF0D; // minus sign to full-width hyphen-minus
    case 0x2016:
        return 0x2225; // double vertical line to parallel
    case 0x00A2:
        return 0xFFE0; // cent
    case 0x00A3:
        return 0xFFE1; // pound
    case 0x00AC:
        return 0xFFE2; // not sign
    case 0x00A6:
        return 0xFFE4; // broken bar
    case 0x2014:
        return 0x2015; // em dash to horizontal bar
    default:
        return c;
    }
}

} // namespace

QString FoldToCp932Forms(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(FoldChar(c.unicode()));
    return out;
}

AnsiEncoded ToAnsi(const QString& text) {
    const Cp932Tables t;
    AnsiEncoded result;
    result.bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = FoldChar(text[i].unicode());
        const int code = t.Encode(c);
        if (code >= 0 && c != 0xFFFD) {
            if (code > 0xFF)
                result.bytes.append(static_cast<char>(code >> 8));
            result.bytes.append(static_cast<char>(code & 0xFF));
            continue;
        }
        // A surrogate pair is one character that CP932 cannot hold.
        QString ch(text[i]);
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ch += text[++i];
        if (!result.unencodable.contains(ch))
            result.unencodable += ch;
        result.bytes.append('?');
    }
    return result;
}

QString FromAnsi(const QByteArray& bytes) {
    const Cp932Tables t;
    // Never more characters than bytes: written in place, cut to length.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = from[i];
        if (b < 0x80) {
            to[k++] = char16_t(b);
        } else if (Cp932Tables::IsLeadByte(b)) {
            if (i + 1 < n && Cp932Tables::IsTrailByte(from[i + 1])) {
                to[k++] = t.Double(b, from[i + 1]);
                ++i;
            } else {
                to[k++] = char16_t(0xFFFD);
            }
        } else {
            to[k++] = t.Single(b);
        }
    }
    out.truncate(k);
    return out;
}

bool IsAnsiEncodable(const QString& text) {
    return ToAnsi(text).unencodable.isEmpty();
}

} // namespace tokki
