#pragma once
// The text cipher of the login password and the memo field: a keyed XOR with
// a keystream from MT19937, written as "<@_*>", a checksum of the plaintext
// and two letters from "@" to "O" per byte.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace tokki {

// MT19937 in its 1998 published form, seeded with the multiplier 69069.
class Mt19937 {
  public:
    // Not yet seeded: the first draw seeds with 4357 as the reference code does.
    Mt19937() = default;
    void SeedRandom(std::uint32_t seed);
    std::uint32_t NextWord();
    // A real number in [0, 1).
    double NextRandom();
    // The integer part of NextRandom() x 255: 0 to 254.
    int NextKeystreamByte();

  private:
    static constexpr int N = 624;
    static constexpr int M = 397;
    std::array<std::uint32_t, N> mt_{};
    int index_ = N + 1;
};

// The longest plaintext a cipher text may carry, in bytes.
constexpr int kMaxCipherPlainBytes = 1025;
// Of a key only this many bytes are used.
constexpr int kMaxCipherKeyBytes = 16383;

enum class CipherStatus {
    Ok,          // enciphered, or deciphered with a matching checksum
    NoMatch,     // no header or the checksum differs: the plaintext is empty
    BadChecksum, // the checksum field is not a number
    TooLong,     // more than kMaxCipherPlainBytes bytes
    EmptyKey,
};

struct CipherResult {
    CipherStatus status = CipherStatus::Ok;
    QByteArray bytes;
    bool ok() const { return status == CipherStatus::Ok; }
    // True when the caller must report a failure: a damaged field, not
    // merely a text that deciphers to nothing.
    bool failed() const { return status != CipherStatus::Ok && status != CipherStatus::NoMatch; }
};

QByteArray ByteToLetters(quint8 byte);
quint8 LettersToByte(char high, char low);

CipherResult EncodeBytes(const QByteArray& plain, const QByteArray& key);
CipherResult DecodeBytes(const QByteArray& cipher, const QByteArray& key);

struct TextCipherResult {
    CipherStatus status = CipherStatus::Ok;
    QString text;
    bool ok() const { return status == CipherStatus::Ok; }
    bool failed() const { return status != CipherStatus::Ok && status != CipherStatus::NoMatch; }
};

// As the byte operations, on texts converted to and from the ANSI code page.
TextCipherResult EncodeText(const QString& plain, const QString& key);
TextCipherResult DecodeText(const QString& cipher, const QString& key);

// True when the stored cipher text deciphers under CipherKeyText to exactly
// the typed text. A stored text that does not decipher never matches, not
// even an empty typed text.
bool CheckPassword(const QString& typed, const QString& stored);

// A readable description of a failed cipher operation.
QString CipherStatusMessage(CipherStatus status);

} // namespace tokki
