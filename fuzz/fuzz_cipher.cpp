// Deciphering any text with any key: an error value or a plaintext, never a
// crash; and what is enciphered comes back.

#include "base/textcipher.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tokki;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first byte splits the input into key and cipher text.
    const qsizetype split = input.isEmpty() ? 0 : static_cast<quint8>(input[0]) % (input.size());
    const QByteArray key = input.mid(1, split);
    const QByteArray rest = input.mid(1 + split);

    DecodeBytes(rest, key);
    DecodeBytes(QByteArray("<@_*>") + rest, key);
    DecodeText(QString::fromUtf8(rest), QString::fromUtf8(key));

    const CipherResult encoded = EncodeBytes(rest, key);
    if (encoded.ok()) {
        const CipherResult decoded = DecodeBytes(encoded.bytes, key);
        const qsizetype zero = rest.indexOf('\0');
        if (!decoded.ok() || decoded.bytes != (zero < 0 ? rest : rest.left(zero)))
            __builtin_trap();
    }
    return 0;
}
