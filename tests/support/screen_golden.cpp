// Whole screens as golden text files.
#include "tests/support/screen_golden.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "tests/support/program_run.h"

namespace {

constexpr int blockWidth = 8;
constexpr int blockHeight = 10;
constexpr int mostRowsShown = 12;  // differing rows printed on a mismatch

char hexDigit(int value) { return "0123456789abcdef"[value & 0x0F]; }

// Row numbers right-aligned, and bars round each row so that trailing blanks show.
std::string numberedRow(int row, std::string_view text) {
  char number[8];
  std::snprintf(number, sizeof number, "%2d|", row);
  return number + std::string(text) + "|\n";
}

std::string textScreenGolden(const Screen& screen) {
  std::string golden = "text screen, cursor at column " + std::to_string(screen.cursorColumn) +
                       " row " + std::to_string(screen.cursorRow) + "\ncharacters\n";
  for (int row = 1; row <= textRows; ++row) golden += numberedRow(row, textRow(screen, row));
  const auto colourRows = [&](const char* title, int shift) {
    golden += title;
    for (int row = 1; row <= textRows; ++row) {
      std::string digits;
      for (int column = 1; column <= textColumns; ++column) {
        digits += hexDigit(screen.cell(column, row).attribute >> shift);
      }
      golden += numberedRow(row, digits);
    }
  };
  colourRows("foreground (one hex digit a cell)\n", 0);
  colourRows("background (one hex digit a cell, 8 and above with the bright bit)\n", 4);
  return golden;
}

std::uint64_t framebufferHash(const Screen& screen) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a, 64 bits
  for (const std::uint8_t pixel : screen.pixels) {
    hash ^= pixel;
    hash *= 0x100000001b3u;
  }
  return hash;
}

// The colour most of the block's lit pixels have (the lower on a tie), '.' when all are black.
char blockColour(const Screen& screen, int left, int top) {
  std::array<int, 16> counts{};
  for (int y = top; y < top + blockHeight; ++y) {
    for (int x = left; x < left + blockWidth; ++x) ++counts[screen.pixel(x, y) & 0x0F];
  }
  int best = 0;
  for (int colour = 1; colour < 16; ++colour) {
    if (counts[colour] > 0 && (best == 0 || counts[colour] > counts[best])) best = colour;
  }
  return best == 0 ? '.' : hexDigit(best);
}

std::string graphicsScreenGolden(const Screen& screen) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(framebufferHash(screen)));
  std::string golden = "graphics screen, framebuffer FNV-1a " + std::string(hash) + "\n";
  std::array<int, 16> counts{};
  for (const std::uint8_t pixel : screen.pixels) ++counts[pixel & 0x0F];
  golden += "pixels of each colour\n";
  for (int colour = 0; colour < 16; ++colour) {
    if (counts[colour] > 0) {
      golden +=
          "  " + std::string(1, hexDigit(colour)) + " " + std::to_string(counts[colour]) + "\n";
    }
  }
  golden += "map (a character a block of 8×10 pixels: the colour most of its lit pixels have)\n";
  for (int top = 0, row = 1; top < graphicsHeight; top += blockHeight, ++row) {
    std::string blocks;
    for (int left = 0; left < graphicsWidth; left += blockWidth) {
      blocks += blockColour(screen, left, top);
    }
    golden += numberedRow(row, blocks);
  }
  return golden;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines that differ, expected then actual, at most mostRowsShown of them.
std::string lineDifferences(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = linesOf(expected);
  const std::vector<std::string> got = linesOf(actual);
  std::string shown;
  int differing = 0;
  for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
    const std::string wanted = i < want.size() ? want[i] : "(no line)";
    const std::string gotten = i < got.size() ? got[i] : "(no line)";
    if (wanted == gotten) continue;
    if (++differing > mostRowsShown) continue;
    shown += "line " + std::to_string(i + 1) + ":\n  - " + wanted + "\n  + " + gotten + "\n";
  }
  return shown + "lines that differ: " + std::to_string(differing) + "\n";
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A report's lines (code page 437, each ended by CR LF) as UTF-8 lines ended by LF.
std::string reportAsUtf8(const std::string& report) {
  std::string text;
  for (const std::string& line : linesOf(report)) {
    text += cp437ToUtf8(std::string_view(line).substr(0, line.find_last_not_of('\r') + 1)) + "\n";
  }
  return text;
}

// True when `actual` is the golden file at `path`, or has just been written there; the golden
// bytes, if any, in `expected`.
bool matchesOrRewrites(const std::string& actual, const std::filesystem::path& path,
                       std::string& expected) {
  const bool present = std::filesystem::exists(path);
  expected = present ? fileBytes(path) : std::string();
  if (present && expected == actual) return true;
  if (!updatingGoldens()) return false;
  writeFile(path, actual);
  std::printf("roteval: golden %s: %s\n", present ? "rewritten" : "written", path.c_str());
  return true;
}

}  // namespace

std::string screenGoldenText(const Screen& screen) {
  return screen.mode == ScreenMode::text ? textScreenGolden(screen) : graphicsScreenGolden(screen);
}

bool updatingGoldens() {
  const char* update = std::getenv("ROTEVAL_UPDATE_GOLDENS");
  return update != nullptr && std::string_view(update) == "1";
}

void expectGolden(const std::string& actual, const Screen& screen,
                  const std::filesystem::path& path) {
  std::string expected;
  if (matchesOrRewrites(actual, path, expected)) return;
  const bool present = std::filesystem::exists(path);
  const std::filesystem::path kept =
      std::filesystem::current_path() / "golden-actual" / path.filename();
  writeFile(kept, actual);
  std::filesystem::path image = kept;
  image.replace_extension(".png");
  PalettePngEncoder encoder;
  std::string png;
  std::string error;
  if (encoder.encode(renderScreenIndices(screen, true), png, error)) writeFile(image, png);
  ADD_FAILURE() << "the screen differs from its golden " << path << "\n"
                << (present ? lineDifferences(expected, actual) : "(no golden file yet)\n")
                << "actual screen: " << kept << " and " << image
                << "\n(make goldens rewrites the goldens; review them with git diff)";
}

void expectGoldenReport(const std::string& actual, const std::filesystem::path& path) {
  std::string expected;
  if (matchesOrRewrites(actual, path, expected)) return;
  ADD_FAILURE() << "the report differs from its golden " << path << "\n"
                << lineDifferences(reportAsUtf8(expected), reportAsUtf8(actual))
                << "(make goldens rewrites the goldens; review them with git diff)";
}
