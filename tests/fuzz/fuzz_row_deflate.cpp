// Fuzzes the row deflate: whatever the bytes and the row length, the stream stays within its
// bound (AddressSanitizer watches the room) and zlib inflates it back to the same bytes, its
// Adler-32 checked.
//
// Input: two bytes of row length (big-endian, 0 read as 1), then the bytes to compress.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/row_deflate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t stride = std::max<std::size_t>(1, std::size_t{data[0]} << 8 | data[1]);
  const std::uint8_t* bytes = data + 2;
  const std::size_t count = size - 2;
  std::vector<std::uint8_t> stream(rowDeflateBound(count));
  const std::size_t length = writeRowDeflate(bytes, count, stride, stream.data());
  std::vector<std::uint8_t> back(count + 1);
  uLongf inflatedLength = static_cast<uLongf>(back.size());
  const int status =
      uncompress(back.data(), &inflatedLength, stream.data(), static_cast<uLong>(length));
  if (status != Z_OK || inflatedLength != count || std::memcmp(back.data(), bytes, count) != 0) {
    std::fprintf(stderr, "fuzz_row_deflate: the stream does not inflate to its bytes (%d)\n",
                 status);
    std::abort();
  }
  return 0;
}
