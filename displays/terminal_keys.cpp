// Turns the bytes a terminal sends for key presses into the PC's key codes.
#include "displays/terminal_keys.h"

#include <charconv>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keys.h"

namespace {

constexpr std::uint8_t escapeByte = 0x1B;
// Longer parameter runs belong to no key: the sequence is read to its end and dropped.
constexpr std::size_t longestParameters = 16;

void pushScanCode(int scanCode, std::vector<int>& codes) {
  codes.push_back(keyWithoutCharacter);
  codes.push_back(scanCode);
}

// The final letter shared by the CSI and SS3 forms of the cursor keys and F1..F4
// ("ESC [ A", "ESC O A", "ESC [ 1 ; 5 A", "ESC O P"); 0 when it names none of them.
int scanCodeOfFinalLetter(char finalByte) {
  switch (finalByte) {
    case 'A': return scanUp;
    case 'B': return scanDown;
    case 'C': return scanRight;
    case 'D': return scanLeft;
    case 'H': return scanHome;
    case 'F': return scanEnd;
    case 'P': return scanF1;
    case 'Q': return scanF2;
    case 'R': return scanF3;
    case 'S': return scanF4;
    default: return 0;
  }
}

// "ESC [ n ~" (vt220 style: n up to the first ';', a modifier may follow); 0 when unknown.
int scanCodeOfTildeKey(std::string_view parameters) {
  int number = 0;
  const auto [end, error] =
      std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  if (error != std::errc{} || (end != parameters.data() + parameters.size() && *end != ';')) {
    return 0;
  }
  // clang-format off
  switch (number) {
    case 1: case 7: return scanHome;
    case 2: return scanInsert;
    case 3: return scanDelete;
    case 4: case 8: return scanEnd;
    case 5: return scanPageUp;
    case 6: return scanPageDown;
    case 11: case 12: case 13: case 14: case 15: return scanF1 + (number - 11);
    case 17: case 18: case 19: case 20: case 21: return scanF1 + 5 + (number - 17);
    default: return 0;
  }
  // clang-format on
}

// Keys of the numeric keypad in application mode ("ESC O k" is keypad +); 0 when unknown.
int characterOfKeypadKey(char finalByte) {
  if (finalByte >= 'p' && finalByte <= 'y') return '0' + (finalByte - 'p');
  switch (finalByte) {
    case 'k': return '+';
    case 'm': return '-';
    case 'j': return '*';
    case 'o': return '/';
    case 'n': return '.';
    case 'M': return keyEnter;
    default: return 0;
  }
}

// "ESC P" (DCS), "ESC X" (SOS), "ESC ]" (OSC), "ESC ^" (PM), "ESC _" (APC): a control string.
bool startsControlString(std::uint8_t byte) {
  return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

bool isParameterByte(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediateByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes, std::vector<int>& codes) {
  for (const char byte : bytes) feedByte(static_cast<std::uint8_t>(byte), codes);
}

void TerminalKeyDecoder::noMoreBytesForNow(std::vector<int>& codes) {
  if (state == State::escape) codes.push_back(keyEscape);
  state = State::ground;
}

void TerminalKeyDecoder::feedByte(std::uint8_t byte, std::vector<int>& codes) {
  switch (state) {
    case State::ground: feedGround(byte, codes); return;
    case State::utf8: feedUtf8(byte, codes); return;
    case State::csi: feedCsi(byte, codes); return;
    case State::ss3: feedSs3(byte, codes); return;
    case State::string:
    case State::stringEscape: feedString(byte, codes); return;
    case State::escape:
      if (byte == '[') {
        startSequence(State::csi);
      } else if (byte == 'O') {
        startSequence(State::ss3);
      } else if (startsControlString(byte)) {
        state = State::string;
      } else {
        // Esc followed by anything else is the Esc key, then that byte on its own.
        codes.push_back(keyEscape);
        state = State::ground;
        feedGround(byte, codes);
      }
      return;
    case State::csiLinuxFunction:
      // The Linux console's F1..F5: "ESC [ [ A" .. "ESC [ [ E".
      state = State::ground;
      if (byte >= 'A' && byte <= 'E') {
        pushScanCode(scanF1 + (byte - 'A'), codes);
      } else if (!isFinalByte(byte)) {
        feedGround(byte, codes);
      }
      return;
  }
}

void TerminalKeyDecoder::feedGround(std::uint8_t byte, std::vector<int>& codes) {
  if (byte >= 0x20 && byte < 0x7F) {
    codes.push_back(byte);
    return;
  }
  switch (byte) {
    case escapeByte: state = State::escape; return;
    case 3: codes.push_back(keyInterrupted); return;
    case '\r':
    case '\n': codes.push_back(keyEnter); return;
    case 8:
    case 0x7F: codes.push_back(keyBackspace); return;
    case '\t': codes.push_back(keyTab); return;
    default: break;
  }
  // A UTF-8 lead byte; stray continuation bytes, invalid leads and other control codes are
  // dropped.
  const int length = utf8SequenceLength(byte);
  if (length < 2) return;
  utf8Bytes.assign(1, static_cast<char>(byte));
  utf8Length = static_cast<std::size_t>(length);
  state = State::utf8;
}

void TerminalKeyDecoder::feedUtf8(std::uint8_t byte, std::vector<int>& codes) {
  if (!isUtf8Continuation(byte)) {
    // The character was cut short: drop it and read this byte afresh.
    state = State::ground;
    feedGround(byte, codes);
    return;
  }
  utf8Bytes.push_back(static_cast<char>(byte));
  if (utf8Bytes.size() < utf8Length) return;
  state = State::ground;
  // Overlong forms and surrogates decode to U+FFFD, which has no code.
  std::size_t end = 0;
  const int code = unicodeToCp437(decodeUtf8(utf8Bytes, end));
  // Code 0 would read as the first half of a key without a character.
  if (code >= 1 && code <= 255) codes.push_back(code);
}

void TerminalKeyDecoder::startSequence(State sequenceState) {
  state = sequenceState;
  parameters.clear();
  oddSequence = false;
}

void TerminalKeyDecoder::feedCsi(std::uint8_t byte, std::vector<int>& codes) {
  if (byte == '[' && parameters.empty() && !oddSequence) {
    state = State::csiLinuxFunction;
  } else if (isParameterByte(byte)) {
    // Private sequences (terminal answers, mouse reports) start with one of < = > ?.
    if (byte >= '<' && parameters.empty()) oddSequence = true;
    if (parameters.size() == longestParameters) oddSequence = true;
    if (!oddSequence) parameters.push_back(static_cast<char>(byte));
  } else if (isIntermediateByte(byte)) {
    oddSequence = true;
  } else if (isFinalByte(byte)) {
    state = State::ground;
    if (!oddSequence) finishCsi(static_cast<char>(byte), codes);
  } else {
    // A control code or a non-ASCII byte cannot be part of the sequence: the sequence is
    // dropped and the byte read afresh.
    state = State::ground;
    feedGround(byte, codes);
  }
}

void TerminalKeyDecoder::finishCsi(char finalByte, std::vector<int>& codes) {
  const int scanCode =
      finalByte == '~' ? scanCodeOfTildeKey(parameters) : scanCodeOfFinalLetter(finalByte);
  if (scanCode != 0) pushScanCode(scanCode, codes);
}

void TerminalKeyDecoder::feedSs3(std::uint8_t byte, std::vector<int>& codes) {
  if (isParameterByte(byte)) {
    // Some terminals put a modifier before the letter ("ESC O 2 P"); it is not kept.
    if (parameters.size() == longestParameters) oddSequence = true;
    if (!oddSequence) parameters.push_back(static_cast<char>(byte));
    return;
  }
  state = State::ground;
  if (!isFinalByte(byte)) {
    feedGround(byte, codes);
    return;
  }
  if (oddSequence) return;
  const char finalByte = static_cast<char>(byte);
  if (const int scanCode = scanCodeOfFinalLetter(finalByte); scanCode != 0) {
    pushScanCode(scanCode, codes);
  } else if (const int character = characterOfKeypadKey(finalByte); character != 0) {
    codes.push_back(character);
  }
}

// A control string ends with ST ("ESC \\") or, for OSC, BEL; CAN and SUB cancel it. An Esc
// before anything else ends it too and starts a sequence of its own.
void TerminalKeyDecoder::feedString(std::uint8_t byte, std::vector<int>& codes) {
  constexpr std::uint8_t bell = 0x07;
  constexpr std::uint8_t cancel = 0x18;
  constexpr std::uint8_t substitute = 0x1A;
  if (state == State::stringEscape) {
    state = State::ground;
    if (byte != '\\') {
      state = State::escape;
      feedByte(byte, codes);
    }
    return;
  }
  if (byte == escapeByte) {
    state = State::stringEscape;
  } else if (byte == bell || byte == cancel || byte == substitute) {
    state = State::ground;
  }
}
