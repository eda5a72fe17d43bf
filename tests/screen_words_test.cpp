// The words of the screens, as the web page gives them to a screen reader beside its canvas.
#include "displays/screen_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "tests/support/program_run.h"

namespace {

// The lines between the '\n's, an empty last one included.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The words of the screen the program waits at once it has taken `keys`.
std::vector<std::string> wordsAtLastWait(const std::string& keys) {
  runProgramWithKeys(keys, freshTestDirectory());
  return linesOf(screenWords(screen()));
}

// The example torsor typed, up to the question whether to modify it.
const std::string exampleTorsor = "t0\r0\r-50\r40\r30\r2\r10\r";
const std::string drawingKeys = exampleTorsor + "NN";

TEST(ScreenWords, TextScreensGiveTheirRowsWithoutFramesOrBoxes) {
  const struct {
    std::string keys;
    int row;
    std::string words;
  } cases[] = {
      {"t0\r", 1, ""},  // the frame alone
      {"t0\r", 3, "     ROTEVAL V.1.0 - logiciel libre d'enseignement de la statique"},
      {"t0\r", 8, "     Xo = 0    cm"},  // the unit stands over column 15
      {"t0\r", 9, "     Yo ="},          // the blank after the prompt is not a word
      {exampleTorsor, 18, "     Norme de Mo 30.00 Newton.m"},
      {exampleTorsor, 21, "        Modifier les données"},
      {exampleTorsor + "N", 22, "       KIMVEL0.TXT   <Oui/Non> ?"},
      {drawingKeys + " O", 5, "         FACTEUR DE LOUPE          1.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys) + " row " + std::to_string(c.row));
    const std::vector<std::string> lines = wordsAtLastWait(c.keys);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(textRows));
    EXPECT_EQ(lines[c.row - 1], c.words);
  }
}

TEST(ScreenWords, GraphicsScreensGiveTheirTextsInWordsInTheOrderWritten) {
  const std::vector<std::string> title = {
      "ROTEVAL", "TORSEUR SUR SON AXE CENTRAL OZ", "évalué en plusieurs points sur ± OX",
      "ROTEVAL 1.0 - logiciel libre d'enseignement de la statique"};
  EXPECT_EQ(wordsAtLastWait(""), title);
  std::vector<std::string> drawing = {"x",
                                      "y",
                                      "z",
                                      "Vert = Résultante Origine (décalée de 2 points).",
                                      "Blanc = Moment Origine.",
                                      "Bleu = Résultante au pt de réduction.",
                                      "Rouge = Moment au pt de réduction."};
  EXPECT_EQ(wordsAtLastWait(drawingKeys), drawing);
  for (const char* question :
       {"MODIFIER LE ZOOM ET RETRACER <O/N> ?", "AUTRE TORSEUR A EVALUER <Oui/Non> ?",
        "Fin d'ROTEVAL D'UN TORSEUR !!!"}) {
    drawing.push_back(question);
  }
  EXPECT_EQ(wordsAtLastWait(drawingKeys + " NN"), drawing);
}

TEST(ScreenWords, SpacedOutLettersAreReadAsWords) {
  const struct {
    const char* text;
    const char* spoken;
  } cases[] = {
      {"    R O T E V A L", "ROTEVAL"},
      {"A U T R E  T O R S E U R  A  E V A L U E R     <Oui/Non>  ? ",
       "AUTRE TORSEUR A EVALUER <Oui/Non> ?"},
      {"é v a l u é  ±", "évalué ±"},
      {"Vert  = Résultante Origine.", "Vert = Résultante Origine."},
      {"x", "x"},
      {"a b  cd e", "ab cd e"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(spokenText(c.text), c.spoken) << c.text;
}

}  // namespace
