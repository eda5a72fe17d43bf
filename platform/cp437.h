// Code page 437: the bytes of the screen and the report file. French texts are UTF-8 in the
// source and become code page 437 here, at the boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character that code page 437 code `code` shows (0 shows as a blank, the
// control codes 1..31 and 127 as their glyphs ☺ ☻ ♥ … ⌂).
char32_t cp437ToUnicode(std::uint8_t code);
// The code page 437 code of `c`, or -1 when code page 437 has no such character.
int unicodeToCp437(char32_t c);
// UTF-8 text to code page 437 bytes; a character with no code page 437 code becomes '?'.
std::string utf8ToCp437(std::string_view utf8);
// Code page 437 bytes to UTF-8.
std::string cp437ToUtf8(std::string_view cp437);
