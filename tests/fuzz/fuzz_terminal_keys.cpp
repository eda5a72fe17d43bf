// Fuzzes the terminal's key decoder with arbitrary reads and pauses.
//
// Input: a series of reads, each a header byte and the bytes read: the header's low six bits
// are the read's length (cut short at the end of the input), its top bit a pause of the Esc
// delay after the read. Whatever comes, the decoder gives only key codes 0..255 or
// keyInterrupted, a 0 always with its scan code in the same call, never more codes than
// bytes, the same codes however the bytes of a read are split, and holds nothing after a pause.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "displays/terminal_keys.h"
#include "platform/display.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_terminal_keys: %s\n", what);
  std::abort();
}

// The codes one call appended, from `first` on.
void checkCodes(const std::vector<int>& codes, std::size_t first) {
  for (std::size_t i = first; i < codes.size(); ++i) {
    const int code = codes[i];
    require((code >= 0 && code <= 255) || code == keyInterrupted, "a code out of range");
    if (code != 0) continue;
    require(i + 1 < codes.size(), "a 0 without its scan code in the same call");
    ++i;
    require(codes[i] >= 1 && codes[i] <= 255, "a 0 followed by no scan code");
  }
}

struct Read {
  std::string_view bytes;
  bool pauseAfter;
};

std::vector<Read> readsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<Read> reads;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t header = data[at++];
    std::size_t length = header & 0x3Fu;
    if (length > size - at) length = size - at;
    reads.push_back({{reinterpret_cast<const char*>(data) + at, length}, (header & 0x80u) != 0});
    at += length;
  }
  return reads;
}

// Decodes the reads, each whole or byte by byte, checking every call; the codes of all of them.
std::vector<int> decode(const std::vector<Read>& reads, bool byteByByte) {
  TerminalKeyDecoder decoder;
  std::vector<int> codes;
  std::size_t bytesFed = 0;
  const auto feed = [&](std::string_view bytes) {
    const std::size_t first = codes.size();
    decoder.feed(bytes, codes);
    bytesFed += bytes.size();
    checkCodes(codes, first);
  };
  for (const Read& read : reads) {
    if (byteByByte) {
      for (std::size_t i = 0; i < read.bytes.size(); ++i) feed(read.bytes.substr(i, 1));
    } else {
      feed(read.bytes);
    }
    if (read.pauseAfter) {
      const std::size_t first = codes.size();
      decoder.noMoreBytesForNow(codes);
      checkCodes(codes, first);
      require(!decoder.waitsForMore(), "bytes held after a pause");
    }
    require(codes.size() <= bytesFed, "more codes than bytes");
  }
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Read> reads = readsOf(data, size);
  require(decode(reads, false) == decode(reads, true), "the codes depend on how reads split");
  return 0;
}
