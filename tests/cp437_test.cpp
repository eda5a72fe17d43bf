// Code page 437 ↔ Unicode: the table, and UTF-8 text turned into screen bytes and back.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437Table, KnownCodesShowTheirCharacters) {
  const struct {
    int code;
    char32_t shown;
  } cases[] = {
      {0, U' '},   {1, U'☺'},   {31, U'▼'},  {32, U' '},  {65, U'A'},  {127, U'⌂'},
      {128, U'Ç'}, {130, U'é'}, {133, U'à'}, {179, U'│'}, {186, U'║'}, {201, U'╔'},
      {205, U'═'}, {218, U'┌'}, {217, U'┘'}, {225, U'ß'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.shown) << c.code;
  }
}

TEST(Cp437Table, EveryCodeButZeroComesBackFromItsCharacter) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(unicodeToCp437(U'\0'), 0);
  EXPECT_EQ(unicodeToCp437(U'\r'), 13);
  EXPECT_EQ(unicodeToCp437(U'€'), -1);
  EXPECT_EQ(unicodeToCp437(U'É'), 144);
}

TEST(Utf8ToCp437, TurnsTextIntoScreenBytes) {
  const struct {
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"Tracé", "Trac\x82"},
      {"╔═╗", "\xC9\xCD\xBB"},
      {"\r\n\b\x1b", "\r\n\b\x1b"},  // control characters pass as themselves
      {"prix 5 €", "prix 5 ?"},      // no such character in the code page
      {"😀x", "?x"},
      {"\xC3", "?"},              // cut short at the end
      {"\xC3(", "?("},            // cut short by an ASCII character, which is kept
      {"\xC0\xAF", "??"},         // a bad lead byte, then a stray continuation byte
      {"\xE0\x80\xAF", "?"},      // a three-byte overlong "/"
      {"\xF0\x80\x83\xA9", "?"},  // a four-byte overlong "é"
      {"\xED\xA0\x80", "?"},      // a surrogate
      {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
      {"\x80z", "?z"},            // a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

// Each display decodes its keys with this one decoder: what it reads and where it stops.
TEST(DecodeUtf8, GivesOneCharacterAndStopsWhereTheNextOneStarts) {
  const struct {
    std::string utf8;
    char32_t decoded;
    std::size_t end;
  } cases[] = {
      {"a", U'a', 1},
      {"\xC3\xA9z", U'é', 2},
      {"\xE2\x95\x94", U'╔', 3},
      {"\xF0\x9F\x98\x80", U'😀', 4},
      {"\xC0\xAF", U'\uFFFD', 1},          // an overlong "/": its lead starts no sequence
      {"\xE0\x83\xA9", U'\uFFFD', 3},      // an overlong "é", read whole
      {"\xED\xB0\x80", U'\uFFFD', 3},      // a surrogate
      {"\xF5\x80\x80\x80", U'\uFFFD', 1},  // a lead beyond U+10FFFF
      {"\xE2\x95(", U'\uFFFD', 2},         // cut short: the "(" is the next character
      {"\xA9", U'\uFFFD', 1},              // a stray continuation byte
  };
  for (const auto& c : cases) {
    std::size_t end = 0;
    EXPECT_EQ(decodeUtf8(c.utf8, end), c.decoded) << c.utf8;
    EXPECT_EQ(end, c.end) << c.utf8;
  }
}

TEST(Cp437ToUtf8, AllBytesGoThereAndBack) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  const std::string utf8 = cp437ToUtf8(all);
  EXPECT_EQ(cp437ToUtf8("Trac\x82 \xC9"), "Tracé ╔");
  EXPECT_EQ(utf8ToCp437(utf8).substr(31), all.substr(31));  // below 32 the glyphs come back
  EXPECT_EQ(cp437ToUtf8(std::string(1, '\0')), " ");
}

}  // namespace
