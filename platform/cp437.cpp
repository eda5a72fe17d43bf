// Code page 437 to Unicode and back, with UTF-8 text on the Unicode side.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace {

// What codes 0..31 show: 0 as a blank, the control codes as the PC's glyphs.
constexpr char32_t lowGlyphs[] = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t houseGlyph = U'⌂';  // code 127
// Codes 128..255; the last one is the no-break space.
constexpr char32_t highGlyphs[] =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(std::size(lowGlyphs) == 32 + 1 && std::size(highGlyphs) == 128 + 1);

constexpr std::array<char32_t, 256> buildForwardTable() {
  std::array<char32_t, 256> table{};
  for (int code = 0; code < 256; ++code) {
    if (code < 32) {
      table[code] = lowGlyphs[code];
    } else if (code < 127) {
      table[code] = static_cast<char32_t>(code);
    } else if (code == 127) {
      table[code] = houseGlyph;
    } else {
      table[code] = highGlyphs[code - 128];
    }
  }
  return table;
}

constexpr std::array<char32_t, 256> forwardTable = buildForwardTable();

using ReverseEntry = std::pair<char32_t, std::uint8_t>;

// The glyphs of codes 1..31 and 127..255, sorted by character for a binary search. ASCII
// characters are not in it: they map to themselves.
std::array<ReverseEntry, 31 + 129> buildReverseTable() {
  std::array<ReverseEntry, 31 + 129> table{};
  std::size_t next = 0;
  for (int code = 1; code < 256; ++code) {
    if (code >= 32 && code < 127) continue;
    table[next++] = {forwardTable[code], static_cast<std::uint8_t>(code)};
  }
  std::sort(table.begin(), table.end());
  return table;
}

// Writes the UTF-8 of `c` at `out` and gives the end of what it wrote, at most 3 bytes.
char* putUtf8(char* out, char32_t c) noexcept {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Every glyph of the table lies in the basic multilingual plane.
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

int utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  constexpr char32_t replacement = U'\uFFFD';
  const auto lead = static_cast<unsigned char>(text[pos++]);
  const int length = utf8SequenceLength(lead);
  if (length == 1) return lead;
  if (length == 0) return replacement;
  // The lead's bits below its length marker: 5, 4 or 3 of them.
  char32_t value = lead & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) {
    if (pos >= text.size() || !isUtf8Continuation(static_cast<unsigned char>(text[pos]))) {
      return replacement;
    }
    value = (value << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3Fu);
  }
  const char32_t smallest = length == 3 ? 0x800 : 0x10000;
  if (length > 2 && value < smallest) return replacement;
  if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return replacement;
  return value;
}

char32_t cp437ToUnicode(std::uint8_t code) noexcept { return forwardTable[code]; }

int unicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  static const auto reverseTable = buildReverseTable();
  const auto found = std::lower_bound(reverseTable.begin(), reverseTable.end(), ReverseEntry{c, 0});
  if (found == reverseTable.end() || found->first != c) return -1;
  return found->second;
}

// Both conversions write into room for the longest result and cut it to what was written: a
// string's append, called for each character, may throw, and in the web page each such call is a
// round trip through JavaScript.
std::string utf8ToCp437(std::string_view utf8) {
  std::string out(utf8.size(), '\0');  // one code page 437 byte for one or more UTF-8 bytes
  char* end = out.data();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // ASCII is the same in both and is most of every text: it is copied a run at a time.
    const std::size_t asciiStart = pos;
    while (pos < utf8.size() && static_cast<unsigned char>(utf8[pos]) < 0x80) ++pos;
    end = std::copy(utf8.begin() + static_cast<std::ptrdiff_t>(asciiStart),
                    utf8.begin() + static_cast<std::ptrdiff_t>(pos), end);
    if (pos == utf8.size()) break;
    const int code = unicodeToCp437(decodeUtf8(utf8, pos));
    *end++ = code < 0 ? '?' : static_cast<char>(code);
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out(cp437.size() * 3, '\0');
  char* end = out.data();
  for (const char byte : cp437) end = putUtf8(end, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}
