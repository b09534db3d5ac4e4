#include "base/cp932.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <iconv.h>

using namespace tokki;

TEST(Cp932, EncodesAsWindows31J) {
    const struct {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"A1(", "A1("},     {"あ", "\x82\xA0"}, {"ｱ", "\xB1"},
        {"～", "\x81\x60"}, // full-width tilde: the wave dash of CP932
        {"〜", "\x81\x60"}, // the JIS wave dash typed on Linux folds to it
        {"−", "\x81\x7C"},  // minus sign folds to the full-width hyphen-minus
        {"①", "\x87\x40"},  // NEC row 13
        {"髙", "\xFB\xFC"}, // IBM extension
        {"ⅰ", "\xFA\x40"},  // IBM row preferred over the NEC-selected copy
        {"∵", "\x81\xE6"},  // JIS row preferred over both extension rows
        {"Ⅰ", "\x87\x54"},  {"￢", "\x81\xCA"}, {"\\", "\\"},
    };
    for (const auto& c : cases) {
        const AnsiEncoded e = ToAnsi(QString::fromUtf8(c.text));
        EXPECT_EQ(e.bytes, c.bytes) << c.text;
        EXPECT_TRUE(e.unencodable.isEmpty()) << c.text;
    }
}

TEST(Cp932, ReportsWhatItCannotHold) {
    const AnsiEncoded e = ToAnsi(QString::fromUtf8("a😀b€😀c"));
    EXPECT_EQ(e.bytes, QByteArray("a?b??c"));
    EXPECT_EQ(e.unencodable, QString::fromUtf8("😀€"));
    EXPECT_FALSE(IsAnsiEncodable(QString::fromUtf8("€")));
    EXPECT_TRUE(IsAnsiEncodable(QString::fromUtf8("特記事項〜")));
}

TEST(Cp932, DecodesAndMarksBrokenBytes) {
    EXPECT_EQ(FromAnsi(QByteArray("\x93\xC1\x8B\x4C\x8E\x96\x8D\x80")),
              QString::fromUtf8("特記事項"));
    EXPECT_EQ(FromAnsi(QByteArray("\xB1\xB2")), QString::fromUtf8("ｱｲ"));
    // A lead byte at the end and a lead byte followed by a byte that cannot trail.
    EXPECT_EQ(FromAnsi(QByteArray("a\x82")), QString::fromUtf8("a\uFFFD"));
    EXPECT_EQ(FromAnsi(QByteArray("\x82\x0A")), QString::fromUtf8("\uFFFD\n"));
}

namespace {

// Every double-byte code of CP932: a lead byte and a trail byte.
void ForEachDoubleByteCode(const std::function<void(const QByteArray&)>& take) {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            take(QByteArray{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
}

} // namespace

TEST(Cp932, RoundTripsEveryAssignedCode) {
    // Every double-byte code that decodes to a character encodes back to a
    // code of the same character (duplicates to the preferred one).
    int checked = 0;
    ForEachDoubleByteCode([&checked](const QByteArray& code) {
        const QString c = FromAnsi(code);
        if (c == QString(QChar(0xFFFD)))
            return;
        ++checked;
        const AnsiEncoded back = ToAnsi(c);
        ASSERT_TRUE(back.unencodable.isEmpty());
        ASSERT_EQ(FromAnsi(back.bytes), c);
    });
    EXPECT_GT(checked, 7000);
}

// The tables made at build time say what the C library's converter says,
// for every single byte and every double-byte code.
TEST(Cp932, TablesAgreeWithTheCLibrarysConverter) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-31J");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    auto convert = [cd](QByteArray in) -> QString {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft)
            return QString(QChar(0xFFFD));
        return QString::fromUtf8(out, static_cast<qsizetype>(sizeof out - outLeft));
    };
    int differing = 0;
    for (int b = 0; b < 0x100; ++b) {
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
            continue;
        const QByteArray in(1, static_cast<char>(b));
        differing += FromAnsi(in) != convert(in);
    }
    ForEachDoubleByteCode([&](const QByteArray& in) {
        if (FromAnsi(in) != convert(in)) {
            ++differing;
            ADD_FAILURE() << in.toHex().constData();
        }
    });
    iconv_close(cd);
    EXPECT_EQ(differing, 0);
}
