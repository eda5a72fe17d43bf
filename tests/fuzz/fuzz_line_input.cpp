// Fuzzes the console's line editor and number reads with arbitrary key-code streams.
//
// Input: byte 0 chooses the order of the reads (bit k set: the k-th read of eight is an integer),
// bytes 1 and 2 the cursor's starting column and row (so the echo meets the right edge and the
// bottom row), the rest are the key codes typed. The end of the keys ends the run through
// ProgramEnd, as it does in the program; every other way out is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "displays/display_headless.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/screen.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_line_input: %s\n", what);
  std::abort();
}

void checkCursor() {
  require(screen().cursorColumn >= 1 && screen().cursorColumn <= textColumns, "cursor column");
  require(screen().cursorRow >= 1 && screen().cursorRow <= textRows, "cursor row");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  HeadlessDisplay keys(
      KeyStream::fromBytes(std::string(reinterpret_cast<const char*>(data) + 3, size - 3)),
      std::nullopt);
  startMachine(keys);
  const std::uint8_t readKinds = data[0];
  moveCursor(1 + data[1] % textColumns, 1 + data[2] % textRows);
  try {
    for (unsigned read = 0;; ++read) {
      if (readKinds >> (read % 8) & 1U) {
        readInteger();  // an int16_t: its range is its type
      } else {
        require(std::isfinite(readReal()), "readReal gave a value that is not finite");
      }
      checkCursor();
    }
  } catch (const ProgramEnd& end) {
    require(end.status == 2, "the end of the keys did not end the run with status 2");
  }
  checkCursor();
  return 0;
}
