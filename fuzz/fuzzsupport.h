#pragma once
// What the fuzz targets share: the bytes of an input read as a text file.
// A target that draws or measures text also links the start-up
// (fuzzapplication.cpp, `APPLICATION` of tokki_add_fuzzer), which gives it
// the offscreen application that fonts need.

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace tokki::fuzz {

// The bytes decoded as the programs decode a text file (by its byte-order
// mark, CP932 without one) and split into lines.
QStringList DecodeLines(const std::uint8_t* data, std::size_t size);

} // namespace tokki::fuzz
