// A zlib stream of a picture's rows, made for the program's screens: long runs of one colour
// and rows that repeat the row above, found in a single pass without a dictionary to build.
#pragma once

#include <cstddef>
#include <cstdint>

// The most bytes writeRowDeflate writes for `size` bytes.
std::size_t rowDeflateBound(std::size_t size);
// Writes at `out`, which has room for rowDeflateBound(size) bytes, a zlib stream (RFC 1950, one
// deflate block with the fixed codes) that inflates to the `size` bytes at `data`, read as rows
// of `stride` bytes: each byte repeats the one before it or the one above it where it can, and
// is written as a literal elsewhere. Returns the stream's length.
std::size_t writeRowDeflate(const std::uint8_t* data, std::size_t size, std::size_t stride,
                            std::uint8_t* out);
