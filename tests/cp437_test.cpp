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
      {"\xED\xA0\x80", "?"},      // a surrogate
      {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
      {"\x80z", "?z"},            // a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437) << c.utf8;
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
