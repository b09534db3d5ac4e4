/*
 * Turns raw fuzz bytes into lines through the platform's decoder and line splitter; the encoding
 * it detects is not passed on.
 */
#include "fuzz/fuzzsupport.h"

#include "platform/textfile.h"

#include <QByteArray>

namespace tokki::fuzz {

QStringList DecodeLines(const std::uint8_t* data, std::size_t size) {
    platform::TextEncoding encoding;
    const QString text = platform::DecodeText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &encoding);
    return platform::SplitLines(text);
}

} // namespace tokki::fuzz
