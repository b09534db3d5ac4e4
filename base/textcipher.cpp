/*
 * Enciphers short byte strings by XOR with a repeating key and a pseudorandom keystream, and
 * deciphers them again. Encoding writes the header and the sum of the plaintext bytes before the
 * letters; decoding reads that sum, undoes the XOR and returns bytes only when the sums agree.
 * Each direction seeds a generator of its own with the plaintext length, so both draw the same
 * keystream. The text functions wrap the byte functions in the ANSI conversion, and the password
 * check decodes through them.
 */
#include "base/textcipher.h"

#include "base/cp932.h"
#include "base/deployment.h"

namespace tokki {

// Fills the state from one number, modulo 2^32: seed 1 gives 1, 69069 and so on. Setting the index
// to N makes the next draw renew the whole state first.
void Mt19937::SeedRandom(std::uint32_t seed) {
    mt_[0] = seed & 0x7FFFFFFFu;
    for (int i = 1; i < N; ++i)
        mt_[i] = 69069u * mt_[i - 1];
    index_ = N;
}

std::uint32_t Mt19937::NextWord() {
    if (index_ >= N) {
        // N + 1 means never seeded, N means used up; seeding sets N, so both go on to the renewal
        // below.
        if (index_ == N + 1)
            SeedRandom(4357);
        for (int k = 0; k < N; ++k) {
            const std::uint32_t y = (mt_[k] & 0x80000000u) | (mt_[(k + 1) % N] & 0x7FFFFFFFu);
            // Renewed in place, so the order matters: from k = 227 on, (k + M) % N wraps to words
            // already renewed in this pass.
            mt_[k] = mt_[(k + M) % N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        index_ = 0;
    }
    std::uint32_t y = mt_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double Mt19937::NextRandom() {
    return static_cast<double>(NextWord()) / 4294967296.0;
}

int Mt19937::NextKeystreamByte() {
    // The 64-bit product keeps its high half: 0x80000000 gives 127 and 0xFFFFFFFF gives 254.
    return static_cast<int>((static_cast<std::uint64_t>(NextWord()) * 255u) >> 32);
}

// The high four bits come first: 0x4A becomes "DJ".
QByteArray ByteToLetters(quint8 byte) {
    QByteArray out(2, '@');
    out[0] = static_cast<char>(0x40 + (byte >> 4));
    out[1] = static_cast<char>(0x40 + (byte & 0x0F));
    return out;
}

quint8 LettersToByte(char high, char low) {
    return static_cast<quint8>(((static_cast<quint8>(high) & 0x0F) << 4) |
                               (static_cast<quint8>(low) & 0x0F));
}

namespace {

const QByteArray kHeader = QByteArrayLiteral("<@_*>");

// Characters 6-11 as a whole number: optional leading spaces, an optional
// sign and digits; anything else is not a number.
bool ParseChecksum(const QByteArray& field, long long* value) {
    qsizetype i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    if (i == field.size())
        return false;
    long long v = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        v = v * 10 + (field[i] - '0');
    }
    *value = negative ? -v : v;
    return true;
}

} // namespace

CipherResult EncodeBytes(const QByteArray& plain, const QByteArray& key) {
    if (key.isEmpty())
        return {CipherStatus::EmptyKey, {}};
    // 1025 bytes of 255 sum to 261375, so this limit keeps the checksum within its six characters.
    if (plain.size() > kMaxCipherPlainBytes)
        return {CipherStatus::TooLong, {}};
    const QByteArray k = key.left(kMaxCipherKeyBytes);
    Mt19937 generator;
    generator.SeedRandom(static_cast<std::uint32_t>(plain.size()));
    long long sum = 0;
    QByteArray body;
    body.reserve(plain.size() * 2);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto c = static_cast<quint8>(plain[i]);
        sum += c;
        const auto x = static_cast<quint8>(c ^ static_cast<quint8>(k[i % k.size()]) ^
                                           generator.NextKeystreamByte());
        body += ByteToLetters(x);
    }
    // The plaintext "abc" sums to 294, written as 000294.
    QByteArray out = kHeader + QByteArray::number(sum).rightJustified(6, '0') + body;
    return {CipherStatus::Ok, out};
}

CipherResult DecodeBytes(const QByteArray& cipher, const QByteArray& key) {
    if (!cipher.startsWith(kHeader))
        return {CipherStatus::NoMatch, {}};
    if (key.isEmpty())
        return {CipherStatus::EmptyKey, {}};
    long long expected = 0;
    if (!ParseChecksum(cipher.mid(5, 6), &expected))
        return {CipherStatus::BadChecksum, {}};
    // Five header characters and six of checksum precede the letters; the halving below ignores an
    // odd last letter.
    const QByteArray body = cipher.mid(11);
    const qsizetype n = body.size() / 2;
    if (n > kMaxCipherPlainBytes)
        return {CipherStatus::TooLong, {}};
    const QByteArray k = key.left(kMaxCipherKeyBytes);
    Mt19937 generator;
    generator.SeedRandom(static_cast<std::uint32_t>(n));
    long long sum = 0;
    QByteArray out(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 x = LettersToByte(body[2 * i], body[2 * i + 1]);
        const auto c = static_cast<quint8>(x ^ static_cast<quint8>(k[i % k.size()]) ^
                                           generator.NextKeystreamByte());
        sum += c;
        out[i] = static_cast<char>(c);
    }
    if (sum != expected)
        return {CipherStatus::NoMatch, {}};
    // Cut only after the comparison, because the checksum also covers the bytes behind the first
    // zero.
    const qsizetype zero = out.indexOf('\0');
    if (zero >= 0)
        out.truncate(zero);
    return {CipherStatus::Ok, out};
}

TextCipherResult EncodeText(const QString& plain, const QString& key) {
    const CipherResult r = EncodeBytes(ToAnsi(plain).bytes, ToAnsi(key).bytes);
    // The bytes are ASCII only, so Latin-1 carries them over unchanged.
    return {r.status, QString::fromLatin1(r.bytes)};
}

TextCipherResult DecodeText(const QString& cipher, const QString& key) {
    const CipherResult r = DecodeBytes(ToAnsi(cipher).bytes, ToAnsi(key).bytes);
    return {r.status, FromAnsi(r.bytes)};
}

bool CheckPassword(const QString& typed, const QString& stored) {
    const TextCipherResult r = DecodeText(stored, Deployment().cipherKeyText);
    // The status comes first because a failed decoding leaves the text empty too, which would
    // equal an empty entry.
    return r.ok() && r.text == typed;
}

QString CipherStatusMessage(CipherStatus status) {
    switch (status) {
    case CipherStatus::Ok:
        return {};
    case CipherStatus::NoMatch:
        return QStringLiteral("暗号文を復号できません。");
    case CipherStatus::BadChecksum:
        return QStringLiteral("暗号文のチェックサムが数値ではありません。");
    case CipherStatus::TooLong:
        return QStringLiteral("暗号文が長すぎます（%1バイトまで）。").arg(kMaxCipherPlainBytes);
    case CipherStatus::EmptyKey:
        return QStringLiteral("暗号の鍵が空です。");
    }
    return {};
}

} // namespace tokki
