#include "base/cp932.h"

#include <QHash>

#include <array>
#include <iconv.h>
#include <memory>

namespace tokki {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// A converter from CP932 to UTF-16LE under the first of `names` the C
// library knows, or kNoConverter.
iconv_t OpenConverter(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const iconv_t cd = iconv_open("UTF-16LE", name);
        if (cd != kNoConverter)
            return cd;
    }
    return kNoConverter;
}

// The mapping is taken once from the C library's Windows-31J converter and
// kept as two tables, so that converting a 50 MB file costs a table look-up
// per character instead of a converter call.
class Cp932Tables {
  public:
    Cp932Tables() {
        single_.fill(0xFFFD);
        doubleByte_.fill(0xFFFD);
        iconv_t cd = OpenConverter({"WINDOWS-31J", "CP932"});
        if (cd == kNoConverter) {
            // Tables without the converter would turn every character into "?".
            qFatal("%s", qUtf8Printable(MissingCp932Converter()));
        }
        for (int b = 0; b < 0x100; ++b) {
            if (IsLeadByte(b))
                continue;
            const char in[1] = {static_cast<char>(b)};
            single_[b] = Convert(cd, in, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(lead))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                doubleByte_[(lead << 8) | trail] = Convert(cd, in, 2);
            }
        }
        iconv_close(cd);

        // Encoding: where several codes give one character, CP932 writers
        // take the lowest code, but never one of the NEC-selected IBM
        // extensions (rows 0xED and 0xEE) when the IBM extension row has it.
        for (int b = 0; b < 0x100; ++b) {
            if (single_[b] != 0xFFFD && !encode_.contains(single_[b]))
                encode_.insert(single_[b], static_cast<quint16>(b));
        }
        for (int code = 0x8140; code <= 0xFCFC; ++code) {
            const char16_t c = doubleByte_[code];
            if (c == 0xFFFD)
                continue;
            auto it = encode_.find(c);
            if (it == encode_.end()) {
                encode_.insert(c, static_cast<quint16>(code));
            } else if (IsNecSelectedIbm(it.value()) && !IsNecSelectedIbm(code)) {
                it.value() = static_cast<quint16>(code);
            }
        }
    }

    static bool IsLeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    static bool IsTrailByte(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

    char16_t Single(unsigned char b) const { return single_[b]; }
    char16_t Double(unsigned char lead, unsigned char trail) const {
        return doubleByte_[(lead << 8) | trail];
    }
    // The code of a character, or -1.
    int Encode(char16_t c) const {
        auto it = encode_.constFind(c);
        return it == encode_.constEnd() ? -1 : it.value();
    }

  private:
    static bool IsNecSelectedIbm(int code) { return code >= 0xED40 && code <= 0xEEFC; }

    static char16_t Convert(iconv_t cd, const char* in, size_t length) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[8];
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = length;
        char* outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            inLeft != 0 || sizeof out - outLeft != 2)
            return 0xFFFD;
        return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                     (static_cast<unsigned char>(out[1]) << 8));
    }

    std::array<char16_t, 0x100> single_{};
    std::array<char16_t, 0x10000> doubleByte_{};
    QHash<char16_t, quint16> encode_;
};

const Cp932Tables& Tables() {
    static const Cp932Tables tables;
    return tables;
}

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

QString MissingCp932Converter(std::initializer_list<const char*> names) {
    const iconv_t cd = OpenConverter(names);
    if (cd != kNoConverter) {
        iconv_close(cd);
        return {};
    }
    return QStringLiteral("この環境のCライブラリには文字コードCP932（Windows-31J）の変換がない"
                          "ため、データを正しく読み書きできません。glibcの変換モジュール（gconv）"
                          "を含む環境で起動してください。");
}

QString FoldToCp932Forms(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(FoldChar(c.unicode()));
    return out;
}

AnsiEncoded ToAnsi(const QString& text) {
    const Cp932Tables& t = Tables();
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
    const Cp932Tables& t = Tables();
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
