// Turns the bytes a terminal sends for key presses into the PC's key codes; no I/O here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How long a lone Esc waits for the rest of an escape sequence before it counts as the Esc key.
inline constexpr int terminalEscDelayMilliseconds = 25;

// A small state machine fed with the bytes read from the terminal. Characters typed in UTF-8
// become their code page 437 code (characters code page 437 lacks are ignored); Enter gives 13,
// Backspace 8, Esc 27; cursor, editing and function keys give 0 and their PC scan code; Ctrl+C
// gives keyInterrupted. Escape sequences it does not know are dropped whole, and so are the
// terminal's control strings (its answers to queries: "ESC P", "ESC ]", "ESC _", "ESC ^",
// "ESC X" up to "ESC \" or, for "ESC ]", BEL), also when an answer comes late.
class TerminalKeyDecoder {
 public:
  // Decodes `bytes` and appends the key codes they complete to `codes`. A key may be split
  // across calls: its first bytes are held until the rest comes.
  void feed(std::string_view bytes, std::vector<int>& codes);
  // No further byte came within the Esc delay: a held Esc is the Esc key, and the unfinished
  // rest of any other key is dropped.
  void noMoreBytesForNow(std::vector<int>& codes);
  // True when bytes of an unfinished key are held, so the caller waits only the Esc delay.
  bool waitsForMore() const { return state != State::ground; }

 private:
  enum class State { ground, escape, csi, csiLinuxFunction, ss3, utf8, string, stringEscape };

  void feedByte(std::uint8_t byte, std::vector<int>& codes);
  void feedGround(std::uint8_t byte, std::vector<int>& codes);
  void feedUtf8(std::uint8_t byte, std::vector<int>& codes);
  void feedCsi(std::uint8_t byte, std::vector<int>& codes);
  void feedSs3(std::uint8_t byte, std::vector<int>& codes);
  void feedString(std::uint8_t byte, std::vector<int>& codes);
  void startSequence(State sequenceState);
  void finishCsi(char finalByte, std::vector<int>& codes);

  State state = State::ground;
  std::string parameters;      // parameter bytes of the escape sequence being read
  bool oddSequence = false;    // private marker, intermediate bytes or too long: dropped
  std::string utf8Bytes;       // the bytes of the UTF-8 character being read
  std::size_t utf8Length = 0;  // how many bytes it takes
};
