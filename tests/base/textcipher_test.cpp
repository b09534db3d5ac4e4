/*
 * Checks the cipher from the bottom up: the random number generator, the letter pairs that stand
 * for bytes, encoding and decoding of byte strings, and the text and password functions on top. A
 * cipher text is a five-character mark, six checksum characters and two letters for each byte, and
 * it decodes only with the key that made it. Problems come back as a status with empty bytes, and
 * a text that does not match is told apart from one that is damaged or too long.
 */
#include "base/deployment.h"
#include "base/textcipher.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace tokki;

TEST(Mt19937, UnseededGivesTheReferenceOutputOfSeed4357) {
    // The first words of the 1998 reference program, seeded with 4357.
    Mt19937 g;
    const std::uint32_t reference[] = {3510405877u, 4290933890u, 2191955339u, 564929546u,
                                       152112058u};
    for (std::uint32_t expected : reference)
        EXPECT_EQ(g.NextWord(), expected);
}

TEST(Mt19937, MatchesTheStandardLibraryGeneratorFromTheSameState) {
    // The standard library's MT19937 is an independent implementation of the
    // generation; it is handed the state that the 69069 seeding produces.
    for (std::uint32_t seed : {0u, 1u, 11u, 4357u, 1025u, 0x80000005u}) {
        std::uint32_t mt[624];
        // Seeding drops the top bit, so 0x80000005 starts from 5. Each further word is the one
        // before times 69069, cut to 32 bits: seed 1 gives 1, 69069, 475559465.
        mt[0] = seed & 0x7FFFFFFFu;
        for (int i = 1; i < 624; ++i)
            mt[i] = static_cast<std::uint32_t>(69069ull * mt[i - 1]);
        std::stringstream state;
        for (std::uint32_t w : mt)
            state << w << ' ';
        // In libstdc++ the read position follows the 624 state words. 624 means that they are used
        // up, so the first draw generates a new block.
        state << 624;
        std::mt19937 reference;
        state >> reference;

        Mt19937 g;
        g.SeedRandom(seed);
        // 2000 draws run through more than three blocks of 624 words, so block generation is
        // compared several times.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(g.NextWord(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(Mt19937, KeystreamBytesStayBelow255) {
    Mt19937 g;
    g.SeedRandom(7);
    for (int i = 0; i < 5000; ++i) {
        // The draw is made on a copy, which leaves g where it was, so the next line uses the same
        // random number. As that number is below 1, a value such as 0.999 gives 254.7 and is cut
        // to 254.
        const double r = Mt19937(g).NextRandom();
        const int k = g.NextKeystreamByte();
        EXPECT_EQ(k, static_cast<int>(r * 255));
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 254);
    }
}

TEST(TextCipher, LettersOfBytes) {
    EXPECT_EQ(ByteToLetters(0x00), QByteArray("@@"));
    // The high half comes first, each half added to '@': 4 gives 'D' and 1 gives 'A'.
    EXPECT_EQ(ByteToLetters(0x41), QByteArray("DA"));
    EXPECT_EQ(ByteToLetters(0xFF), QByteArray("OO"));
    EXPECT_EQ(LettersToByte('D', 'A'), 0x41);
    EXPECT_EQ(LettersToByte('t', 'q'), 0x41); // only the low four bits count
}

TEST(TextCipher, EdgeCases) {
    const QByteArray key("key");
    // The empty text, whatever the key.
    EXPECT_EQ(EncodeBytes({}, key).bytes, QByteArray("<@_*>000000"));
    EXPECT_EQ(EncodeBytes({}, QByteArray(40, 'z')).bytes, QByteArray("<@_*>000000"));
    const CipherResult empty = DecodeBytes("<@_*>000000", key);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.isEmpty());

    // Length and alphabet.
    const QByteArray plain("Hello, 特記");
    const QByteArray cipher = EncodeBytes(plain, key).bytes;
    ASSERT_EQ(cipher.size(), 11 + 2 * plain.size());
    for (char c : cipher.mid(11))
        EXPECT_TRUE(c >= '@' && c <= 'O');
    // Nothing random goes into a cipher text: the same text and key give the same result.
    EXPECT_EQ(EncodeBytes(plain, key).bytes, cipher);
    EXPECT_EQ(DecodeBytes(cipher, key).bytes, plain);

    // A changed header or body letter decodes to nothing.
    QByteArray badHeader = cipher;
    badHeader[1] = 'A';
    EXPECT_TRUE(DecodeBytes(badHeader, key).bytes.isEmpty());
    // A text that does not match is not a failure. Code that tests failed() alone would take it
    // for an empty text.
    EXPECT_FALSE(DecodeBytes(badHeader, key).failed());
    QByteArray badBody = cipher;
    // Offset 15 lies in the body, which starts at 11. The new letter differs from the old one and
    // stays within '@' to 'O'.
    badBody[15] = badBody[15] == 'A' ? 'B' : 'A';
    EXPECT_EQ(DecodeBytes(badBody, key).status, CipherStatus::NoMatch);
    EXPECT_TRUE(DecodeBytes(badBody, key).bytes.isEmpty());
    // Another key.
    EXPECT_TRUE(DecodeBytes(cipher, "other").bytes.isEmpty());

    // Only the first 16383 key bytes count.
    QByteArray longKey(16384, 'a');
    for (int i = 0; i < longKey.size(); ++i)
        longKey[i] = static_cast<char>('a' + i % 26);
    // Index 16383 is the 16384th byte, the first one past the limit.
    longKey[16383] = 'Z';
    EXPECT_EQ(EncodeBytes(plain, longKey).bytes, EncodeBytes(plain, longKey.left(16383)).bytes);

    // An odd last character is ignored.
    EXPECT_EQ(DecodeBytes(cipher + "A", key).bytes, plain);
    // The plaintext ends at its first zero byte.
    const QByteArray withZero("ab\0cd", 5);
    EXPECT_EQ(DecodeBytes(EncodeBytes(withZero, key).bytes, key).bytes, QByteArray("ab"));
}

TEST(TextCipher, DamagedFieldsGiveErrorValues) {
    // A body of 2 * 1026 letters stands for 1026 bytes, one more than allowed. An empty key is
    // refused even for the cipher of an empty text.
    const struct {
        QByteArray cipher;
        QByteArray key;
        CipherStatus status;
    } cases[] = {
        {"<@_*>00x000DADA", "k", CipherStatus::BadChecksum},
        {"<@_*>", "k", CipherStatus::BadChecksum},
        {"<@_*>      ", "k", CipherStatus::BadChecksum},
        {"<@_*>000000" + QByteArray(2 * 1026, '@'), "k", CipherStatus::TooLong},
        {"<@_*>000000", "", CipherStatus::EmptyKey},
        {"abc", "k", CipherStatus::NoMatch},
    };
    for (const auto& c : cases) {
        const CipherResult r = DecodeBytes(c.cipher, c.key);
        EXPECT_EQ(r.status, c.status) << c.cipher.left(20).toStdString();
        EXPECT_TRUE(r.bytes.isEmpty());
    }
    EXPECT_EQ(EncodeBytes("abc", {}).status, CipherStatus::EmptyKey);
    EXPECT_EQ(EncodeBytes(QByteArray(1026, 'a'), "k").status, CipherStatus::TooLong);
    // 1025 bytes is the longest text that comes back.
    const QByteArray longest(1025, '\x7F');
    EXPECT_EQ(DecodeBytes(EncodeBytes(longest, "k").bytes, "k").bytes, longest);
}

TEST(TextCipher, RandomRoundTrips) {
    std::mt19937 random(20261215);
    // Zero is left out of the plaintext because decoding would end there. Keys may contain it.
    std::uniform_int_distribution<int> byte(1, 255);
    // Lengths 0 to 40 are all tried, then every 37th up to 1002.
    for (int length = 0; length <= 1025; length += (length < 40 ? 1 : 37)) {
        QByteArray plain(length, '\0');
        for (char& c : plain)
            c = static_cast<char>(byte(random));
        QByteArray key(1 + random() % 64, '\0');
        for (char& c : key)
            c = static_cast<char>(random() % 256);
        const CipherResult encoded = EncodeBytes(plain, key);
        ASSERT_TRUE(encoded.ok());
        const CipherResult decoded = DecodeBytes(encoded.bytes, key);
        ASSERT_TRUE(decoded.ok()) << "length " << length;
        ASSERT_EQ(decoded.bytes, plain) << "length " << length;
    }
}

TEST(TextCipher, TextsAndPasswords) {
    // CheckPassword takes no key argument, so the stored text has to be made with the deployment's
    // key to match.
    const QString key = Deployment().cipherKeyText;
    const TextCipherResult stored = EncodeText(QStringLiteral("パスワード1"), key);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(DecodeText(stored.text, key).text, QStringLiteral("パスワード1"));
    EXPECT_TRUE(CheckPassword(QStringLiteral("パスワード1"), stored.text));
    EXPECT_FALSE(CheckPassword(QStringLiteral("パスワード"), stored.text));
    // A stored text that does not decipher matches nothing, not even "".
    EXPECT_FALSE(CheckPassword(QString(), QStringLiteral("garbage")));
    EXPECT_FALSE(CheckPassword(QString(), QStringLiteral("<@_*>")));
    // An empty password matches only a stored text that really deciphers to an empty one.
    EXPECT_TRUE(CheckPassword(QString(), EncodeText(QString(), key).text));
}
