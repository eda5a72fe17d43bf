// The terminal key decoder: bytes as a terminal sends them in, the PC's key codes out.
#include "displays/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"

namespace {

struct KeyCase {
  const char* name;
  std::vector<std::string> reads;  // the bytes of each read, in order
  bool pauseAfter;                 // the Esc delay passes once every read is fed
  std::vector<int> codes;
};

std::vector<int> decode(const KeyCase& keyCase) {
  TerminalKeyDecoder decoder;
  std::vector<int> codes;
  for (const std::string& bytes : keyCase.reads) decoder.feed(bytes, codes);
  if (keyCase.pauseAfter) decoder.noMoreBytesForNow(codes);
  return codes;
}

// clang-format off
const KeyCase keyCases[] = {
    {"PlainLetters", {"aZ9 +-"}, false, {'a', 'Z', '9', ' ', '+', '-'}},
    {"AccentedLetterInUtf8", {"\xC3\xA9"}, false, {130}},
    {"Utf8SplitAcrossReads", {"\xC3", "\xA9", "\xE2\x95", "\x94"}, false, {130, 201}},
    {"CharacterCodePage437Lacks", {"\xE2\x82\xAC" "a"}, false, {'a'}},
    {"EnterAsCarriageReturnOrLineFeed", {"\r\n"}, false, {13, 13}},
    {"BackspaceAsEitherByte", {"\x08\x7F"}, false, {8, 8}},
    {"CtrlC", {"\x03"}, false, {keyInterrupted}},
    {"OtherControlCodesIgnored", {std::string("\x01\x1A\x00x", 4)}, false, {'x'}},
    {"ArrowsCsi", {"\x1B[A\x1B[B\x1B[D\x1B[C"}, false, {0, 72, 0, 80, 0, 75, 0, 77}},
    {"ArrowsSs3", {"\x1BOA\x1BOB\x1BOD\x1BOC"}, false, {0, 72, 0, 80, 0, 75, 0, 77}},
    {"ArrowWithModifier", {"\x1B[1;5A"}, false, {0, 72}},
    {"ArrowSplitAcrossReads", {"\x1B", "[", "B"}, false, {0, 80}},
    {"F1ToF4Ss3", {"\x1BOP\x1BOQ\x1BOR\x1BOS"}, false, {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F1ToF4Tilde", {"\x1B[11~\x1B[12~\x1B[13~\x1B[14~"}, false, {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F5ToF10", {"\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~"}, false,
     {0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
    {"LinuxConsoleF1AndF5", {"\x1B[[A\x1B[[E"}, false, {0, 59, 0, 63}},
    {"EditingKeysTilde", {"\x1B[1~\x1B[4~\x1B[5~\x1B[6~\x1B[2~\x1B[3~"}, false,
     {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
    {"HomeEndLetters", {"\x1B[H\x1B[F\x1BOH\x1BOF"}, false, {0, 71, 0, 79, 0, 71, 0, 79}},
    {"KeypadApplicationMode", {"\x1BOk\x1BOm\x1BOM"}, false, {'+', '-', 13}},
    {"EscAloneAfterTheDelay", {"\x1B"}, true, {27}},
    {"EscWaitsForTheDelay", {"\x1B"}, false, {}},
    {"EscThenLetter", {"\x1Bx"}, false, {27, 'x'}},
    {"EscTwice", {"\x1B\x1B"}, true, {27, 27}},
    {"UnknownCsiDroppedWhole", {"\x1B[99~a\x1B[5;3z"}, false, {'a'}},
    {"TerminalAnswerDropped", {"\x1B[?62;4c" "b"}, false, {'b'}},
    {"MouseReportDropped", {"\x1B[<0;12;5M" "c"}, false, {'c'}},
    // The answers to the graphics queries, also when they come after the display stopped
    // waiting for them: a kitty answer would otherwise type "Gi=31;OK" into the form.
    {"KittyAnswerDropped", {"\x1B_Gi=31;OK\x1B\\" "k"}, false, {'k'}},
    {"KittyAnswerSplitAcrossReads", {"\x1B_Gi=3", "1;OK\x1B", "\\" "k"}, false, {'k'}},
    {"SixelGeometryAnswerDropped", {"\x1B[?2;0;1000;1000S" "l"}, false, {'l'}},
    {"WindowPixelsAnswerDropped", {"\x1B[4;480;640t" "m"}, false, {'m'}},
    {"DeviceControlStringDropped", {"\x1BP>|XTerm(379)\x1B\\" "n"}, false, {'n'}},
    {"OperatingSystemCommandEndedByBell", {"\x1B]11;rgb:0000/0000/0000\x07" "o"}, false, {'o'}},
    {"ControlStringCancelled", {"\x1BPabc\x18" "p"}, false, {'p'}},
    {"EscInsideAStringStartsAKey", {"\x1B_Gi=31\x1B[A"}, false, {0, 72}},
    {"UnfinishedStringDroppedAfterTheDelay", {"\x1B_Gi=31;"}, true, {}},
    {"OverlongSequenceDropped", {"\x1B[1111111111111111111111111111A" "d"}, false, {'d'}},
    {"SequenceCutByControlCode", {"\x1B[1\r"}, false, {13}},
    {"UnfinishedSequenceDroppedAfterTheDelay", {"\x1B[1"}, true, {}},
    {"UnfinishedCharacterDroppedAfterTheDelay", {"\xC3"}, true, {}},
    {"StrayContinuationByteDropped", {"\xA9" "e"}, false, {'e'}},
    {"OverlongUtf8Dropped", {"\xE0\x81\x81" "f"}, false, {'f'}},
    {"TwoByteOverlongDropped", {"\xC1\x81" "g"}, false, {'g'}},
    {"FourByteOverlongDropped", {"\xF0\x80\x83\xA9" "h"}, false, {'h'}},
    {"SurrogateDropped", {"\xED\xA0", "\x80" "i"}, false, {'i'}},
    {"BeyondUnicodeDropped", {"\xF4\x90\x80\x80" "j"}, false, {'j'}},
};
// clang-format on

class TerminalKeysTest : public testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeysTest, GivesThePcKeyCodes) { EXPECT_EQ(decode(GetParam()), GetParam().codes); }

INSTANTIATE_TEST_SUITE_P(Keys, TerminalKeysTest, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& keyCase) {
                           return std::string(keyCase.param.name);
                         });

TEST(TerminalKeyDecoder, WaitsForMoreOnlyInsideAKey) {
  TerminalKeyDecoder decoder;
  std::vector<int> codes;
  EXPECT_FALSE(decoder.waitsForMore());
  decoder.feed("\x1B[", codes);
  EXPECT_TRUE(decoder.waitsForMore());
  decoder.feed("A", codes);
  EXPECT_FALSE(decoder.waitsForMore());
  decoder.feed("\xC3", codes);
  EXPECT_TRUE(decoder.waitsForMore());
  decoder.noMoreBytesForNow(codes);
  EXPECT_FALSE(decoder.waitsForMore());
  EXPECT_EQ(codes, (std::vector<int>{0, 72}));
}

// Whatever arrives, the decoder gives only key codes or the interruption: never a stray 0
// that is not followed by a scan code.
TEST(TerminalKeyDecoder, AnyBytesGiveOnlyWellFormedCodes) {
  TerminalKeyDecoder decoder;
  std::vector<int> codes;
  std::uint32_t seed = 12345;
  for (int round = 0; round < 20000; ++round) {
    seed = seed * 1664525u + 1013904223u;
    const char byte = static_cast<char>(seed >> 24);
    decoder.feed(std::string_view(&byte, 1), codes);
    if (seed % 7 == 0) decoder.noMoreBytesForNow(codes);
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ASSERT_TRUE(codes[i] == keyInterrupted || (codes[i] >= 0 && codes[i] <= 255));
    if (codes[i] == 0) {
      ASSERT_LT(i + 1, codes.size());
      ASSERT_GE(codes[i + 1], 59);
      ASSERT_LE(codes[i + 1], 83);
      ++i;
    }
  }
}

}  // namespace
