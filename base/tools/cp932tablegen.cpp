// Writes the CP932 (Windows-31J) tables of base/cp932.cpp as C++ source,
// taken from the C library's converter when the project is built, so that
// the programs start with the tables in place instead of making them at
// every start.
//
//   tokki_cp932_tablegen OUTPUT
//
// The tables:
//   kCp932Single[b]                  the character of a single byte b (not a
//                                    lead byte), U+FFFD where none
//   kCp932Double[(lead << 8 | trail) - kCp932DoubleFirst]
//                                    the character of a double-byte code,
//                                    U+FFFD where none
//   kCp932Encode[c]                  the code CP932 writers give character
//                                    c, kCp932NoCode where none

#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

constexpr unsigned kDoubleFirst = 0x8100;
constexpr unsigned kDoubleEnd = 0xFD00;
constexpr unsigned kNoCode = 0xFFFF;
constexpr unsigned kNoChar = 0xFFFD;

bool IsLeadByte(unsigned b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// The NEC-selected IBM extensions (rows 0xED and 0xEE), never written
// where the IBM extension row has the character.
bool IsNecSelectedIbm(unsigned code) {
    return code >= 0xED40 && code <= 0xEEFC;
}

unsigned Convert(iconv_t cd, const char* in, size_t length) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[8];
    char* inPtr = const_cast<char*>(in);
    size_t inLeft = length;
    char* outPtr = out;
    size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 2)
        return kNoChar;
    return static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8);
}

void WriteTable(FILE* f, const char* type, const char* name, const std::vector<unsigned>& values) {
    std::fprintf(f, "constexpr %s %s[%zu] = {\n", type, name, values.size());
    for (size_t i = 0; i < values.size(); ++i)
        std::fprintf(f, "0x%X,%s", values[i], (i % 16 == 15) ? "\n" : "");
    std::fprintf(f, "};\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tokki_cp932_tablegen OUTPUT\n");
        return 2;
    }
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-31J");
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "tokki_cp932_tablegen: the C library has no CP932 (Windows-31J) "
                             "converter; install glibc's gconv modules\n");
        return 1;
    }
    std::vector<unsigned> single(0x100, kNoChar);
    for (unsigned b = 0; b < 0x100; ++b) {
        if (IsLeadByte(b))
            continue;
        const char in[1] = {static_cast<char>(b)};
        single[b] = Convert(cd, in, 1);
    }
    std::vector<unsigned> doubleByte(kDoubleEnd - kDoubleFirst, kNoChar);
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(lead))
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            doubleByte[((lead << 8) | trail) - kDoubleFirst] = Convert(cd, in, 2);
        }
    }
    iconv_close(cd);

    // Where several codes give one character, the lowest code, but never a
    // NEC-selected IBM extension when another code has it.
    std::vector<unsigned> encode(0x10000, kNoCode);
    for (unsigned b = 0; b < 0x100; ++b) {
        if (single[b] != kNoChar && encode[single[b]] == kNoCode)
            encode[single[b]] = b;
    }
    for (unsigned code = kDoubleFirst; code < kDoubleEnd; ++code) {
        const unsigned c = doubleByte[code - kDoubleFirst];
        if (c == kNoChar)
            continue;
        if (encode[c] == kNoCode || (IsNecSelectedIbm(encode[c]) && !IsNecSelectedIbm(code)))
            encode[c] = code;
    }

    const char* path = argv[1];
    const std::string temp = std::string(path) + ".part";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) {
        std::perror(temp.c_str());
        return 1;
    }
    std::fprintf(f, "// Made by tokki_cp932_tablegen from the C library's converter.\n");
    std::fprintf(f, "constexpr unsigned kCp932DoubleFirst = 0x%X;\n", kDoubleFirst);
    std::fprintf(f, "constexpr unsigned kCp932DoubleEnd = 0x%X;\n", kDoubleEnd);
    std::fprintf(f, "constexpr quint16 kCp932NoCode = 0x%X;\n", kNoCode);
    WriteTable(f, "char16_t", "kCp932Single", single);
    WriteTable(f, "char16_t", "kCp932Double", doubleByte);
    WriteTable(f, "quint16", "kCp932Encode", encode);
    if (std::fclose(f) != 0 || std::rename(temp.c_str(), path) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
