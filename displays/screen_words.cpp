// The words of a screen for the web page: text rows and graphics texts as a reader hears them.
#include "displays/screen_words.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"

namespace {

// The frame of the text screens, the boxes of the form and the shades and blocks of code page
// 437: lines to see, nothing to read.
bool isDrawingCharacter(char32_t c) { return c >= U'\u2500' && c <= U'\u259F'; }

void trimTrailingBlanks(std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

std::string rowWords(const Screen& screen, int row) {
  // Gathered in an array: appending each cell to a string is a call that may throw, which the
  // web page pays as a round trip through JavaScript.
  std::array<char, textColumns> cp437{};
  for (int column = 1; column <= textColumns; ++column) {
    const std::uint8_t code = screen.cell(column, row).code;
    cp437[static_cast<std::size_t>(column - 1)] =
        isDrawingCharacter(cp437ToUnicode(code)) ? ' ' : static_cast<char>(code);
  }
  std::string words = cp437ToUtf8(std::string_view(cp437.data(), cp437.size()));
  trimTrailingBlanks(words);
  return words;
}

// The pieces of `text` between runs of at least `blanks` blanks, without empty ones.
std::vector<std::string_view> piecesApart(std::string_view text, std::size_t blanks) {
  std::vector<std::string_view> pieces;
  const std::string gap(blanks, ' ');
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = text.find(gap);
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return pieces;
}

bool isOneCharacter(std::string_view utf8) {
  std::size_t characters = 0;
  for (const char byte : utf8) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
  }
  return characters == 1;
}

// "M O D I F I E R" as "MODIFIER"; a word of whole words ("<Oui/Non>", "Vert") as it is.
std::string joinedLetters(std::string_view word) {
  const std::vector<std::string_view> letters = piecesApart(word, 1);
  bool spacedOut = letters.size() >= 2;
  for (const std::string_view letter : letters) spacedOut = spacedOut && isOneCharacter(letter);
  std::string joined;
  for (const std::string_view letter : letters) {
    if (!spacedOut && !joined.empty()) joined += ' ';
    joined += letter;
  }
  return joined;
}

}  // namespace

std::string spokenText(std::string_view utf8) {
  std::string spoken;
  for (const std::string_view word : piecesApart(utf8, 2)) {
    if (!spoken.empty()) spoken += ' ';
    spoken += joinedLetters(word);
  }
  return spoken;
}

std::string screenWords(const Screen& screen) {
  std::string words;
  if (screen.mode == ScreenMode::text) {
    for (int row = 1; row <= textRows; ++row) {
      if (row > 1) words += '\n';
      words += rowWords(screen, row);
    }
    return words;
  }
  const std::vector<std::string_view>& texts = writtenTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) words += '\n';
    words += spokenText(cp437ToUtf8(texts[i]));
  }
  return words;
}
