// Build-time tool: writes the QR code of the 星見市 form as a monochrome BMP
// of the size the form's resource has (581 × 577 pixels), the code centred
// in it with its quiet zone. The text is encoded from Shift_JIS so that its
// kanji go into the code's kanji mode, which every reader in Japan decodes.
//
//   makeqrcode OUTPUT.bmp

#include "qrcodetext.h"

#include <qrencode.h>

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 581;
constexpr int kHeight = 577;
constexpr int kQuietModules = 4;

bool ToShiftJis(const std::string& utf8, std::string* out) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::vector<char> buffer(utf8.size() * 2 + 1);
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    out->assign(buffer.data(), static_cast<size_t>(outPtr - buffer.data()));
    return true;
}

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A 1-bit BMP, bottom-up rows padded to four bytes; palette 0 black,
// 1 white. dark(x, y) tells the black pixels.
template <typename Dark> std::vector<uint8_t> MonochromeBmp(int width, int height, Dark dark) {
    const uint32_t rowBytes = ((static_cast<uint32_t>(width) + 31) / 32) * 4;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    const uint32_t offset = 14 + 40 + 8;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + imageBytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, 0);
    Put32(b, imageBytes);
    Put32(b, 11811); // 300 dpi
    Put32(b, 11811);
    Put32(b, 2);
    Put32(b, 2);
    Put32(b, 0x00000000); // black
    Put32(b, 0x00FFFFFF); // white
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x)
            if (!dark(x, y))
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeqrcode OUTPUT.bmp\n");
        return 2;
    }
    std::string sjis;
    if (!ToShiftJis(kHoshimiQrText, &sjis)) {
        std::fprintf(stderr, "makeqrcode: the text cannot be written in Shift_JIS\n");
        return 1;
    }
    QRcode* code = QRcode_encodeString(sjis.c_str(), 0, QR_ECLEVEL_M, QR_MODE_KANJI, 1);
    if (code == nullptr) {
        std::perror("makeqrcode: QRcode_encodeString");
        return 1;
    }
    const int modules = code->width;
    const int total = modules + 2 * kQuietModules;
    const int scale = (kWidth < kHeight ? kWidth : kHeight) / total;
    if (scale < 1) {
        std::fprintf(stderr, "makeqrcode: the code does not fit the image\n");
        QRcode_free(code);
        return 1;
    }
    const int left = (kWidth - modules * scale) / 2;
    const int top = (kHeight - modules * scale) / 2;
    const auto dark = [&](int x, int y) {
        const int mx = (x - left) >= 0 ? (x - left) / scale : -1;
        const int my = (y - top) >= 0 ? (y - top) / scale : -1;
        if (mx < 0 || my < 0 || mx >= modules || my >= modules)
            return false;
        return (code->data[my * modules + mx] & 1) != 0;
    };
    const std::vector<uint8_t> bmp = MonochromeBmp(kWidth, kHeight, dark);
    QRcode_free(code);

    // Written whole under a temporary name, then renamed, so that a broken
    // build never leaves half an image for the next one.
    const std::string path = argv[1];
    const std::string temporary = path + ".part";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) {
        std::perror(temporary.c_str());
        return 1;
    }
    const bool written = std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
    if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
