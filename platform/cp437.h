// Code page 437: the bytes of the screen and the report file. French texts are UTF-8 in the
// source and become code page 437 here, at the boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character that code page 437 code `code` shows (0 shows as a blank, the
// control codes 1..31 and 127 as their glyphs ☺ ☻ ♥ … ⌂).
char32_t cp437ToUnicode(std::uint8_t code) noexcept;
// The code page 437 code of `c`, or -1 when code page 437 has no such character.
int unicodeToCp437(char32_t c);

// How many bytes the UTF-8 sequence that `lead` starts takes: 1 for ASCII, 2 to 4 for the lead
// of a longer one, 0 for a byte that starts none (a continuation byte, 0xC0, 0xC1, 0xF5 and up).
int utf8SequenceLength(unsigned char lead);
constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }
// The character of UTF-8 `text` at `pos` (which must lie inside it), `pos` moved past it: the
// program's one UTF-8 decoder, for its texts and for the keys the displays are given. A
// malformed sequence, an overlong form, a surrogate or a value beyond U+10FFFF gives U+FFFD,
// which code page 437 lacks; a byte that cannot continue the sequence is left for the next call.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// UTF-8 text to code page 437 bytes; a character with no code page 437 code becomes '?'.
std::string utf8ToCp437(std::string_view utf8);
// Code page 437 bytes to UTF-8.
std::string cp437ToUtf8(std::string_view cp437);
