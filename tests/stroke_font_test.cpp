// Tests of the stroked fonts: the program's texts fit where it draws them, the size rule,
// the code page 437 coverage and the layout of strokes in the text box.
#include "platform/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace {

struct FontByNumber {
  int number;
  const StrokeFont* font;
  const char* name;
};

TEST(StrokeFont, FontsAreFoundByTheirNumbers) {
  for (const FontByNumber& c :
       {FontByNumber{3, &sansSerifFont, "Sans"}, FontByNumber{6, &simplexFont, "Simp"},
        FontByNumber{10, &boldFont, "Bold"}}) {
    EXPECT_EQ(strokeFontByNumber(c.number), c.font) << c.number;
    EXPECT_STREQ(c.font->name, c.name);
    EXPECT_EQ(c.font->number, c.number);
  }
  for (const int number : {-1, 0, 1, 2, 4, 5, 7, 9, 11, 255}) {
    EXPECT_EQ(strokeFontByNumber(number), nullptr) << number;
  }
}

// A text of the program, where it is drawn on the 640×480 screen and the column it must
// stay left of.
struct PlacedText {
  const StrokeFont* font;
  int size;
  int x, y;
  const char* utf8;
  int rightLimit;  // the text's last column must be below this
};

constexpr int screenRight = 639;
constexpr int panelRight = 614;  // the grey panel of the title screen spans x 30..614
constexpr int panelBottom = 454;

const PlacedText placedTexts[] = {
    {&simplexFont, 1, 100, 399, "M O D I F I E R  L E  Z O O M  E T  R E T R A C E R  <O/N> ?",
     screenRight},
    {&simplexFont, 1, 100, 419, "A U T R E  T O R S E U R  A  E V A L U E R     <Oui/Non>  ? ",
     screenRight},
    {&simplexFont, 1, 90, 439, "  F i n  d ' R O T E V A L  D ' U N  T O R S E U R  ! ! ! ",
     screenRight},
    {&boldFont, 4, 99, 88, "    R O T E V A L", panelRight},
    {&sansSerifFont, 4, 51, 179, "TORSEUR SUR SON AXE CENTRAL OZ", panelRight},
    {&sansSerifFont, 4, 51, 259, "évalué en plusieurs points sur ± OX", panelRight},
    // A credit line of some sixty characters.
    {&simplexFont, 1, 74, 404, "Conçu et réalisé par J. DUPONT - Juin 1994 - Lycée Eiffel, Dijon",
     panelRight},
    {&simplexFont, 1, 15, 10, "Vert  = Résultante Origine (décalée de 2 points).", screenRight},
};

TEST(StrokeFont, TheProgramsTextsEndWhereTheyMust) {
  for (const PlacedText& t : placedTexts) {
    const std::string text = utf8ToCp437(t.utf8);
    EXPECT_LT(t.x + strokeTextWidth(*t.font, t.size, text), t.rightLimit) << t.utf8;
    for (const TextSegment& s : strokeTextSegments(*t.font, t.size, text)) {
      ASSERT_LT(t.x + std::max(s.x1, s.x2), t.rightLimit) << t.utf8;
    }
  }
}

TEST(StrokeFont, TitleLinesStayApartAndInsideThePanel) {
  // Bold name, two sans-serif subject lines, the simplex credit line, from top to bottom.
  const PlacedText* lines[] = {&placedTexts[3], &placedTexts[4], &placedTexts[5], &placedTexts[6]};
  for (int i = 0; i < 4; ++i) {
    const int bottom = lines[i]->y + strokeTextHeight(*lines[i]->font, lines[i]->size);
    EXPECT_LT(bottom, i < 3 ? lines[i + 1]->y : panelBottom) << lines[i]->utf8;
  }
}

TEST(StrokeFont, LegendLinesTwentyPixelsApartDoNotTouch) {
  EXPECT_LT(strokeTextHeight(simplexFont, 1), 20);
  const std::string accented = utf8ToCp437("ÉÇÀÂgjpqy()[]|");
  for (const TextSegment& s : strokeTextSegments(simplexFont, 1, accented)) {
    EXPECT_LT(std::max(s.y1, s.y2), 19);
    EXPECT_GE(std::min(s.y1, s.y2), 0);
  }
}

TEST(StrokeFont, SizeOneIsThreeFifthsOfSizeFourAndSizesGrow) {
  const std::string text = utf8ToCp437("évalué en plusieurs points sur ± OX, 0123456789");
  for (const StrokeFont* font : {&sansSerifFont, &simplexFont, &boldFont}) {
    const int width4 = strokeTextWidth(*font, 4, text);
    EXPECT_NEAR(strokeTextWidth(*font, 1, text), width4 * 3.0 / 5.0, 1.0) << font->name;
    EXPECT_NEAR(strokeTextHeight(*font, 1), strokeTextHeight(*font, 4) * 3.0 / 5.0, 1.0)
        << font->name;
    for (int size = 2; size <= 10; ++size) {
      EXPECT_GT(strokeTextWidth(*font, size, text), strokeTextWidth(*font, size - 1, text)) << size;
    }
  }
}

TEST(StrokeFont, EveryCodeFrom32To254IsDrawnOrIsTheSpace) {
  for (const StrokeFont* font : {&sansSerifFont, &simplexFont, &boldFont}) {
    for (int code = 32; code <= 255; ++code) {
      const std::string glyph(1, static_cast<char>(code));
      EXPECT_GT(strokeTextWidth(*font, 4, glyph), 0) << font->name << " " << code;
      const bool blank = code == 32 || code == 255;
      EXPECT_EQ(strokeTextSegments(*font, 4, glyph).empty(), blank) << font->name << " " << code;
    }
  }
}

TEST(StrokeFont, AccentedLettersAndPlusMinusAreTheirOwnGlyphs) {
  for (const StrokeFont* font : {&sansSerifFont, &simplexFont, &boldFont}) {
    const auto plain = strokeTextSegments(*font, 4, "e");
    const auto accented = strokeTextSegments(*font, 4, "\x82");  // é
    EXPECT_GT(accented.size(), plain.size()) << font->name;
    for (const TextSegment& s : plain) {  // the letter under the accent is the plain e
      EXPECT_NE(std::find(accented.begin(), accented.end(), s), accented.end()) << font->name;
    }
    EXPECT_NE(strokeTextSegments(*font, 4, "\xf1"), strokeTextSegments(*font, 4, "+"))
        << font->name;
  }
}

TEST(StrokeFont, StrokesLieInsideTheTextBox) {
  const std::string text = utf8ToCp437("Ré ± █│╬ ÄÅ gÿ ⌠⌡");
  for (const StrokeFont* font : {&sansSerifFont, &simplexFont, &boldFont}) {
    for (const int size : {1, 4, 10}) {
      const int width = strokeTextWidth(*font, size, text);
      const int height = strokeTextHeight(*font, size);
      for (const TextSegment& s : strokeTextSegments(*font, size, text)) {
        EXPECT_TRUE(std::min(s.x1, s.x2) >= -1 && std::max(s.x1, s.x2) <= width + 1 &&
                    std::min(s.y1, s.y2) >= 0 && std::max(s.y1, s.y2) <= height)
            << font->name << " size " << size << ": " << s.x1 << "," << s.y1 << " " << s.x2 << ","
            << s.y2;
      }
    }
  }
}

TEST(StrokeFont, BoxDrawingJoinsAcrossCells) {
  for (const StrokeFont* font : {&sansSerifFont, &simplexFont, &boldFont}) {
    // Three ─ (each drawn as two arms meeting in the middle) make one horizontal line from
    // the box's left edge to its right edge.
    const auto line = strokeTextSegments(*font, 1, "\xc4\xc4\xc4");
    ASSERT_EQ(line.size(), 6u) << font->name;
    std::vector<std::pair<int, int>> spans;
    for (const TextSegment& s : line) {
      EXPECT_TRUE(s.y1 == line[0].y1 && s.y2 == line[0].y1) << font->name;
      spans.emplace_back(std::min(s.x1, s.x2), std::max(s.x1, s.x2));
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans.front().first, 0) << font->name;
    EXPECT_EQ(spans.back().second, strokeTextWidth(*font, 1, "\xc4\xc4\xc4")) << font->name;
    for (std::size_t i = 1; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].first, spans[i - 1].second) << font->name;
    }
    // │ runs from the top of the cell to its bottom, so that rows of text join.
    auto bar = strokeTextSegments(*font, 1, "\xb3");
    ASSERT_EQ(bar.size(), 2u) << font->name;
    EXPECT_EQ(std::min({bar[0].y1, bar[0].y2, bar[1].y1, bar[1].y2}), 0);
    EXPECT_EQ(std::max({bar[0].y1, bar[0].y2, bar[1].y1, bar[1].y2}), strokeTextHeight(*font, 1));
  }
}

}  // namespace
