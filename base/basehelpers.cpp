/*
 * Turns system, text and number values into fixed strings and tests text for whole numbers.
 * ToHalfWidth draws on two sources, a katakana table read by index and HalfWidthSign for single
 * signs. MakeDigest takes its text from FormatGeneral15, so a change to the number format also
 * changes the digests built in base/deployment.cpp. The only state kept between calls is the
 * folder string of ProgramFolder.
 */
#include "base/basehelpers.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <limits>

namespace tokki {

QString ProgramFolder() {
    // Fixed at the first call: the folder never changes during a run.
    static const QString folder = [] {
        // Qt knows the path only once the application object exists. Without one it returns an
        // empty string, and "/" would then be kept for the whole run, so the first call must come
        // after that object is made.
        QString dir = QCoreApplication::applicationDirPath();
        // A program in the root folder already gets "/", which must not become "//".
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        return dir;
    }();
    return folder;
}

// The 9x family is told apart by the minor number alone, the NT family by major and then minor:
// (WindowsNT, 6, 1) gives "Win7". Unlisted numbers end as "Other".
QString GetOSName(OsPlatform platform, int major, int minor) {
    switch (platform) {
    case OsPlatform::Linux:
        return QStringLiteral("Linux");
    case OsPlatform::Windows9x:
        switch (minor) {
        case 0:
            return QStringLiteral("Win95");
        case 10:
            return QStringLiteral("Win98");
        case 90:
            return QStringLiteral("WinMe");
        default:
            return QStringLiteral("Other");
        }
    case OsPlatform::WindowsNT:
        switch (major) {
        case 3:
            return QStringLiteral("WinNT3");
        case 4:
            return QStringLiteral("WinNT4");
        case 5: {
            static const char* const names[] = {"Win2k", "WinXP", "WinServer2003"};
            // The range test guards the array index, so 5.3 or a negative minor gives "Other"
            // instead of reading outside the names.
            return minor >= 0 && minor <= 2 ? QString::fromLatin1(names[minor])
                                            : QStringLiteral("Other");
        }
        case 6: {
            static const char* const names[] = {"WinVista", "Win7", "Win8", "Win8.1"};
            return minor >= 0 && minor <= 3 ? QString::fromLatin1(names[minor])
                                            : QStringLiteral("Other");
        }
        case 10:
            return minor == 0 ? QStringLiteral("Win10") : QStringLiteral("Other");
        default:
            return QStringLiteral("Other");
        }
    case OsPlatform::Other:
        break;
    }
    return QStringLiteral("Other");
}

QString GetOSName() {
#if defined(Q_OS_LINUX)
    return GetOSName(OsPlatform::Linux, 0, 0);
#else
    return GetOSName(OsPlatform::Other, 0, 0);
#endif
}

namespace {

// Half-width forms of the full-width katakana U+30A1 .. U+30FA. A second
// character is the voiced (U+FF9E) or semi-voiced (U+FF9F) mark that the
// half-width form carries separately; 0 in the first place means the letter
// has no half-width form and stays as it is.
struct HalfKana {
    char16_t base;
    char16_t mark;
};

constexpr char16_t kVoiced = 0xFF9E;
constexpr char16_t kSemiVoiced = 0xFF9F;

// Read by position: the row for a letter is its code minus 0x30A1, so the rows must stay in code
// order. ガ is U+30AC, row 11, and gives 0xFF76 followed by the voiced mark.
constexpr HalfKana kKatakana[] = {
    {0xFF67, 0},
    {0xFF71, 0},
    {0xFF68, 0},
    {0xFF72, 0}, // ァアィイ
    {0xFF69, 0},
    {0xFF73, 0},
    {0xFF6A, 0},
    {0xFF74, 0}, // ゥウェエ
    {0xFF6B, 0},
    {0xFF75, 0}, // ォオ
    {0xFF76, 0},
    {0xFF76, kVoiced},
    {0xFF77, 0},
    {0xFF77, kVoiced}, // カガキギ
    {0xFF78, 0},
    {0xFF78, kVoiced},
    {0xFF79, 0},
    {0xFF79, kVoiced}, // クグケゲ
    {0xFF7A, 0},
    {0xFF7A, kVoiced}, // コゴ
    {0xFF7B, 0},
    {0xFF7B, kVoiced},
    {0xFF7C, 0},
    {0xFF7C, kVoiced}, // サザシジ
    {0xFF7D, 0},
    {0xFF7D, kVoiced},
    {0xFF7E, 0},
    {0xFF7E, kVoiced}, // スズセゼ
    {0xFF7F, 0},
    {0xFF7F, kVoiced}, // ソゾ
    {0xFF80, 0},
    {0xFF80, kVoiced},
    {0xFF81, 0},
    {0xFF81, kVoiced}, // タダチヂ
    {0xFF6F, 0},
    {0xFF82, 0},
    {0xFF82, kVoiced}, // ッツヅ
    {0xFF83, 0},
    {0xFF83, kVoiced},
    {0xFF84, 0},
    {0xFF84, kVoiced}, // テデトド
    {0xFF85, 0},
    {0xFF86, 0},
    {0xFF87, 0},
    {0xFF88, 0}, // ナニヌネ
    {0xFF89, 0}, // ノ
    {0xFF8A, 0},
    {0xFF8A, kVoiced},
    {0xFF8A, kSemiVoiced}, // ハバパ
    {0xFF8B, 0},
    {0xFF8B, kVoiced},
    {0xFF8B, kSemiVoiced}, // ヒビピ
    {0xFF8C, 0},
    {0xFF8C, kVoiced},
    {0xFF8C, kSemiVoiced}, // フブプ
    {0xFF8D, 0},
    {0xFF8D, kVoiced},
    {0xFF8D, kSemiVoiced}, // ヘベペ
    {0xFF8E, 0},
    {0xFF8E, kVoiced},
    {0xFF8E, kSemiVoiced}, // ホボポ
    {0xFF8F, 0},
    {0xFF90, 0},
    {0xFF91, 0},
    {0xFF92, 0}, // マミムメ
    {0xFF93, 0}, // モ
    {0xFF6C, 0},
    {0xFF94, 0},
    {0xFF6D, 0},
    {0xFF95, 0}, // ャヤュユ
    {0xFF6E, 0},
    {0xFF96, 0}, // ョヨ
    {0xFF97, 0},
    {0xFF98, 0},
    {0xFF99, 0},
    {0xFF9A, 0}, // ラリルレ
    {0xFF9B, 0}, // ロ
    {0, 0},
    {0xFF9C, 0},
    {0, 0},
    {0, 0}, // ヮワヰヱ
    {0xFF66, 0},
    {0xFF9D, 0},
    {0xFF73, kVoiced},
    {0, 0}, // ヲンヴヵ
    {0, 0},
    {0xFF9C, kVoiced},
    {0, 0},
    {0, 0},            // ヶヷヸヹ
    {0xFF66, kVoiced}, // ヺ
};
// Checks the number of rows (90) but not their order. With a row too few, the last letters would
// read past the end of the table.
static_assert(sizeof(kKatakana) / sizeof(kKatakana[0]) == 0x30FA - 0x30A1 + 1);

// Returns 0 for a character without an entry, which ToHalfWidth uses as "false". No entry may
// therefore map to 0. The spacing and the combining sound marks share one half-width form.
char16_t HalfWidthSign(char16_t c) {
    switch (c) {
    case 0x3000:
        return u' ';
    case 0x3001:
        return 0xFF64; // 、
    case 0x3002:
        return 0xFF61; // 。
    case 0x300C:
        return 0xFF62; // 「
    case 0x300D:
        return 0xFF63; // 」
    case 0x30FB:
        return 0xFF65; // ・
    case 0x30FC:
        return 0xFF70; // ー
    case 0x309B:
    case 0x3099:
        return kVoiced;
    case 0x309C:
    case 0x309A:
        return kSemiVoiced;
    case 0x2018:
        return u'`';
    case 0x2019:
        return u'\'';
    case 0x201C:
    case 0x201D:
        return u'"';
    case 0xFFE0:
        return 0x00A2; // ￠
    case 0xFFE1:
        return 0x00A3; // ￡
    case 0xFFE2:
        return 0x00AC; // ￢
    case 0xFFE3:
        return 0x00AF; // ￣
    case 0xFFE4:
        return 0x00A6; // ￤
    case 0xFFE5:
        return 0x00A5; // ￥
    case 0xFFE6:
        return 0x20A9; // ￦
    default:
        return 0;
    }
}

} // namespace

QString ToHalfWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0xFF01 && c <= 0xFF5E) {
            // Both ranges run in the same order, so one offset serves them all: Ａ, 0xFF21, becomes
            // 0x20 + 0x21 = 0x41, "A".
            out += QChar(char16_t(c - 0xFF01 + 0x21));
        } else if (c >= 0x30A1 && c <= 0x30FA) {
            const HalfKana& k = kKatakana[c - 0x30A1];
            if (k.base == 0) {
                out += qc;
            } else {
                // A voiced letter becomes two characters, so the result can be longer than the
                // input and positions in the two texts need not match.
                out += QChar(k.base);
                if (k.mark)
                    out += QChar(k.mark);
            }
        } else if (char16_t h = HalfWidthSign(c)) {
            out += QChar(h);
        } else {
            out += qc;
        }
    }
    return out;
}

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    // Stops at begin, so a text of blanks only leaves an empty range and gives an empty string.
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool IsWholeNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Refuses an empty text, spaces alone and a sign without digits, which the digit loop below
    // would let through.
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        // Tested after each digit, so value is still small enough for the next multiplication by
        // 10, however long the text is. The extra 1 admits "-2147483648" while "2147483648" is
        // refused.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
            return false;
    }
    return true;
}

QString FormatGeneral15(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Zero must leave here: its digits would all be stripped below and digits[0] would not exist.
    // Negative zero compares equal and also gives "0".
    if (value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits, correctly rounded: "d.dddddddddddddde+XX".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    QByteArray text(buf);
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    const qsizetype e = text.indexOf('e');
    // Joins the digit before the decimal point with those between the point and "e". For 1234.5
    // the buffer holds "1.23450000000000e+03"; after the zeros are stripped, digits is "12345",
    // exp10 is 3 and point is 4, which gives "1234.5".
    QByteArray digits = text.left(1) + text.mid(2, e - 2);
    const int exp10 = text.mid(e + 1).toInt();
    while (digits.endsWith('0'))
        digits.chop(1);

    // The decimal point stands after `point` digits (value = 0.digits x 10^point).
    const int point = exp10 + 1;
    QString out = negative ? QStringLiteral("-") : QString();
    // The limits of fixed-point form: 0.0001 has point -3 and stays "0.0001", 0.00001 has point -4
    // and becomes "1E-5"; 1E14 is written out in 15 digits, 1E15 is not.
    if (point > 15 || point < -3) {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            out += QLatin1Char('.') + QString::fromLatin1(digits.mid(1));
        out += QLatin1Char('E') + QString::number(point - 1);
    } else if (point <= 0) {
        out +=
            QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + QString::fromLatin1(digits);
    } else {
        // Puts back zeros that were stripped but belong to the whole part: 1200 arrives as "12"
        // with point 4 and becomes "1200".
        while (digits.size() < point)
            digits.append('0');
        out += QString::fromLatin1(digits.left(point));
        if (digits.size() > point)
            out += QLatin1Char('.') + QString::fromLatin1(digits.mid(point));
    }
    return out;
}

// The power is taken in long double and rounded to double once, before formatting; rounding
// earlier could change the last digits. A sign or an "E" stays in the text, so 1.5E20 gives
// "105E20". left(12) only cuts, and a shorter text is not padded.
QString MakeDigest(long double x, long double exponent) {
    const double y = static_cast<double>(std::pow(x, exponent));
    QString t = FormatGeneral15(y);
    t.replace(QLatin1Char('.'), QLatin1Char('0'));
    return t.left(12);
}

} // namespace tokki
