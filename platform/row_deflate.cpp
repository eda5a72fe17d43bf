// A zlib stream of a picture's rows in one pass: at each byte the longer of two matches, the
// run of the byte before it (distance 1) and the row above (distance `stride`), written with
// deflate's fixed codes. Nothing is hashed or searched: on the program's screens this takes a
// sixth of the time of zlib's fastest level, for files about 1.6 times larger (10 to 25 kB).
#include "platform/row_deflate.h"

#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t longestMatch = 258;
constexpr std::size_t farthestMatch = 32768;  // deflate's window

// A code as it goes into the stream: its bits, first bit lowest, and how many there are.
struct Code {
  std::uint32_t bits = 0;
  int length = 0;
};

// Deflate sends Huffman codes from their top bit down into a stream filled from the lowest bit.
constexpr std::uint32_t reversed(std::uint32_t code, int length) {
  std::uint32_t back = 0;
  for (int i = 0; i < length; ++i) back |= ((code >> i) & 1U) << (length - 1 - i);
  return back;
}

// The fixed code of a literal or length symbol 0..287.
constexpr Code fixedSymbol(int symbol) {
  if (symbol < 144) return {reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {reversed(0x190 + (symbol - 144), 9), 9};
  if (symbol < 280) return {reversed(symbol - 256, 7), 7};
  return {reversed(0xC0 + (symbol - 280), 8), 8};
}

constexpr std::array<int, 29> lengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The code of each match length 3..258, its symbol followed by its extra bits.
constexpr std::array<Code, longestMatch + 1> makeLengthCodes() {
  std::array<Code, longestMatch + 1> codes{};
  for (int s = 0; s < 29; ++s) {
    const Code symbol = fixedSymbol(257 + s);
    for (int extra = 0; extra < (1 << lengthExtra[s]); ++extra) {
      const int length = lengthBase[s] + extra;
      // 258 has a symbol of its own; the last step of the one before stops at 257.
      if (length == 258 && s != 28) continue;
      codes[length] = {symbol.bits | (static_cast<std::uint32_t>(extra) << symbol.length),
                       symbol.length + lengthExtra[s]};
    }
  }
  return codes;
}

constexpr std::array<Code, 256> makeLiteralCodes() {
  std::array<Code, 256> codes{};
  for (int byte = 0; byte < 256; ++byte) codes[byte] = fixedSymbol(byte);
  return codes;
}

constexpr std::array<Code, longestMatch + 1> lengthCodes = makeLengthCodes();
constexpr std::array<Code, 256> literalCodes = makeLiteralCodes();

// The code of a distance 1..32768: its 5-bit symbol followed by its extra bits.
Code distanceCode(std::size_t distance) {
  int s = 29;
  while (static_cast<std::size_t>(distanceBase[s]) > distance) --s;
  const auto extra = static_cast<std::uint32_t>(distance - distanceBase[s]);
  return {reversed(static_cast<std::uint32_t>(s), 5) | (extra << 5), 5 + distanceExtra[s]};
}

// How many bytes from a and b on are equal, up to `limit`: 32 at a time over the long runs of a
// screen's background, then 8 at a time, then one.
inline std::size_t matchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const auto word = [](const std::uint8_t* at) {
      std::uint64_t w;
      std::memcpy(&w, at, sizeof w);
      return w;
    };
    for (; n + 32 <= limit; n += 32) {
      const std::uint64_t differ =
          (word(a + n) ^ word(b + n)) | (word(a + n + 8) ^ word(b + n + 8)) |
          (word(a + n + 16) ^ word(b + n + 16)) | (word(a + n + 24) ^ word(b + n + 24));
      if (differ != 0) break;
    }
    for (; n + 8 <= limit; n += 8) {
      const std::uint64_t differ = word(a + n) ^ word(b + n);
      if (differ != 0) return n + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
    }
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// Whether a match of deflate's shortest length, 3, starts at a against b, with `left` bytes
// from a on: three bytes compared in one 4-byte load each.
inline bool startsMatch(const std::uint8_t* a, const std::uint8_t* b, std::size_t left) {
  if (left < 4) return false;  // the last three bytes go as literals
  std::uint32_t x;
  std::uint32_t y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  constexpr std::uint32_t firstThree =
      std::endian::native == std::endian::little ? 0x00FF'FFFF : 0xFFFF'FF00;
  return ((x ^ y) & firstThree) == 0;
}

// Writes codes into room reserved beforehand: whole 32-bit words as soon as they are full.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : out_(out) {}

  void put(Code code) {
    pending_ |= static_cast<std::uint64_t>(code.bits) << count_;
    count_ += code.length;
    if (count_ >= 32) {
      for (int i = 0; i < 4; ++i) *out_++ = static_cast<std::uint8_t>(pending_ >> (8 * i));
      pending_ >>= 32;
      count_ -= 32;
    }
  }

  // The last bits, the final byte filled with zeros; returns the end of what was written.
  std::uint8_t* finish() {
    for (; count_ > 0; count_ -= 8) {
      *out_++ = static_cast<std::uint8_t>(pending_);
      pending_ >>= 8;
    }
    return out_;
  }

 private:
  std::uint8_t* out_;
  std::uint64_t pending_ = 0;
  int count_ = 0;
};

#if defined(__SSE2__)
// Adler-32 of the bytes (RFC 1950), the sums zlib makes, 16 bytes a step in SSE2 registers:
// the first sum gathers the bytes (psadbw), the second sum 16 times the first sum before each
// step and the bytes weighted 16 down to 1 (pmaddwd). Reduced every 5552 bytes, as zlib does,
// where the 32-bit lanes cannot have overflowed.
std::uint32_t adler32Of(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint32_t modulus = 65521;
  constexpr std::size_t block = 5552;  // a multiple of 16
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsHigh = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
  const __m128i weightsLow = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  while (size >= 16) {
    const std::size_t n = std::min(block, size - size % 16);
    __m128i sums = zero;      // the bytes of this block, in two 64-bit lanes
    __m128i earlier = zero;   // the first sum before each step, in two 64-bit lanes
    __m128i weighted = zero;  // the weighted bytes, in four 32-bit lanes
    for (std::size_t i = 0; i < n; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      earlier = _mm_add_epi64(earlier, sums);
      sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
      weighted =
          _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsHigh));
      weighted =
          _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsLow));
    }
    alignas(16) std::uint64_t sumLanes[2];
    alignas(16) std::uint64_t earlierLanes[2];
    alignas(16) std::uint32_t weightedLanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sumLanes), sums);
    _mm_store_si128(reinterpret_cast<__m128i*>(earlierLanes), earlier);
    _mm_store_si128(reinterpret_cast<__m128i*>(weightedLanes), weighted);
    const std::uint64_t blockSum = sumLanes[0] + sumLanes[1];
    const std::uint64_t blockWeighted = 16 * (earlierLanes[0] + earlierLanes[1]) +
                                        weightedLanes[0] + weightedLanes[1] + weightedLanes[2] +
                                        weightedLanes[3];
    b = static_cast<std::uint32_t>((b + n * a + blockWeighted) % modulus);
    a = static_cast<std::uint32_t>((a + blockSum) % modulus);
    data += n;
    size -= n;
  }
  for (; size > 0; --size, ++data) {
    a = (a + *data) % modulus;
    b = (b + a) % modulus;
  }
  return b << 16 | a;
}
#else
// Adler-32 of the bytes (RFC 1950), by zlib.
std::uint32_t adler32Of(const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(adler32_z(adler32(0, nullptr, 0), data, size));
}
#endif

void writeBigEndian(std::uint8_t* out, std::uint32_t number) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(number >> (24 - 8 * i));
}

}  // namespace

// A literal is 9 bits at most and a match fewer bits than its bytes as literals: room for all the
// bytes as literals, the zlib header, the block's header and end, and the Adler-32.
std::size_t rowDeflateBound(std::size_t size) { return size + size / 8 + 16; }

std::size_t writeRowDeflate(const std::uint8_t* data, std::size_t size, std::size_t stride,
                            std::uint8_t* out) {
  out[0] = 0x78;  // deflate, a 32 KiB window
  out[1] = 0x01;  // the fastest level, and the header's check
  BitWriter bits(out + 2);
  bits.put({0b011, 3});  // the final block, fixed codes
  const bool rowsMatch = stride > 0 && stride <= farthestMatch;
  const Code runDistance = distanceCode(1);
  const Code rowDistance = rowsMatch ? distanceCode(stride) : Code{};
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t byte = data[at];
    // Most bytes of a drawing start neither match, and cost no search.
    const bool repeats = at >= 1 && startsMatch(data + at, data + at - 1, size - at);
    const bool asAbove =
        rowsMatch && at >= stride && startsMatch(data + at, data + at - stride, size - at);
    if (!repeats && !asAbove) {
      bits.put(literalCodes[byte]);
      ++at;
      continue;
    }
    // One of the two starts a match of the shortest length at least: the longer is taken, the
    // run when they are as long (distance 1 costs the fewest bits) or it is as long as can be.
    const std::size_t limit = std::min(longestMatch, size - at);
    const std::size_t run = repeats ? matchLength(data + at, data + at - 1, limit) : 0;
    const std::size_t above =
        asAbove && run < limit ? matchLength(data + at, data + at - stride, limit) : 0;
    const bool fromAbove = above > run;
    bits.put(lengthCodes[fromAbove ? above : run]);
    bits.put(fromAbove ? rowDistance : runDistance);
    at += fromAbove ? above : run;
  }
  bits.put(fixedSymbol(256));  // the end of the block
  std::uint8_t* end = bits.finish();
  writeBigEndian(end, adler32Of(data, size));
  return static_cast<std::size_t>(end + 4 - out);
}
