// Snapshots: the text file's rows, the PNG's size and colours, and the numbering.
#include "platform/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/palette.h"
#include "platform/screen_image.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

Rgb pixelAt(const RgbImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return Rgb{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// Reads a PNG back with libpng, as RGB; an empty image when it cannot.
RgbImage readPng(const fs::path& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  RgbImage back;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return back;
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) != 0) {
    back = RgbImage{static_cast<int>(png.width), static_cast<int>(png.height), std::move(rgb)};
  }
  png_image_free(&png);
  return back;
}

void putText(Screen& shown, int column, int row, const std::string& cp437, std::uint8_t attribute) {
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    shown.cell(column + static_cast<int>(i), row) =
        TextCell{static_cast<std::uint8_t>(cp437[i]), attribute};
  }
}

// A text screen with a box corner, a French word and coloured cells.
Screen textScreen() {
  Screen shown;
  putText(shown, 1, 1, "\xC9\xCD\xBB", 0x07);  // ╔═╗
  putText(shown, 5, 2, "Trac\x82", 0x1E);      // Tracé, yellow on blue
  putText(shown, 10, 3, "\xDB", 0x0E);         // █ in yellow
  putText(shown, 80, 25, " ", 0xC0);           // bright red background (attribute bit 7)
  return shown;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(Snapshot, TextScreenBecomesRowsOfUtf8WithTrailingBlanks) {
  const std::string text = screenText(textScreen());
  std::string expected = "╔═╗" + blanks(77) + "\n" + blanks(4) + "Tracé" + blanks(71) + "\n" +
                         blanks(9) + "█" + blanks(70) + "\n";
  for (int row = 4; row <= textRows; ++row) expected += blanks(80) + "\n";
  EXPECT_EQ(text, expected);
}

TEST(Snapshot, TextScreenGivesATextFileAndAPngOfTheSameNumber) {
  const fs::path dir = freshTestDirectory() / "made" / "here";
  SnapshotWriter writer(dir);
  std::string error;
  ASSERT_TRUE(writer.write(textScreen(), error)) << error;

  EXPECT_EQ(fileBytes(dir / "0001.txt"), screenText(textScreen()));
  const RgbImage png = readPng(dir / "0001.png");
  ASSERT_FALSE(png.rgb.empty());
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 400);
  EXPECT_EQ(pixelAt(png, 0, 0), vgaPalette[0]);                    // black background of ╔
  EXPECT_EQ(pixelAt(png, 4 * 8 + 1, 16 + 1), vgaPalette[1]);       // blue background above "T"
  EXPECT_EQ(pixelAt(png, 9 * 8 + 3, 2 * 16 + 8), vgaPalette[14]);  // the block's yellow
  EXPECT_EQ(pixelAt(png, 639, 399), vgaPalette[12]);               // bright background, no blinking
}

TEST(Snapshot, GraphicsScreenGivesOnlyAPngAndNumbersGoOn) {
  const fs::path dir = freshTestDirectory();
  SnapshotWriter writer(dir);
  std::string error;
  ASSERT_TRUE(writer.write(textScreen(), error)) << error;
  Screen drawing;
  drawing.mode = ScreenMode::graphics;
  drawing.pixel(10, 20) = 4;
  ASSERT_TRUE(writer.write(drawing, error)) << error;

  EXPECT_FALSE(fs::exists(dir / "0002.txt"));
  const RgbImage png = readPng(dir / "0002.png");
  ASSERT_FALSE(png.rgb.empty());
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 480);
  EXPECT_EQ(pixelAt(png, 10, 20), vgaPalette[4]);
  EXPECT_EQ(pixelAt(png, 11, 20), vgaPalette[0]);
  EXPECT_EQ(writer.count(), 2);
}

TEST(Snapshot, UnwritableDirectoryIsAFailureWithItsReason) {
  const fs::path dir = freshTestDirectory();
  const fs::path taken = dir / "file";
  std::ofstream(taken) << "not a directory";
  SnapshotWriter writer(taken / "snapshots");
  std::string error;
  EXPECT_FALSE(writer.write(textScreen(), error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST(ScreenImage, CursorIsAnUnderlineInTheCellColourOnlyWhenAsked) {
  Screen shown = textScreen();
  shown.cursorColumn = 5;
  shown.cursorRow = 2;
  const int x = 4 * 8 + 1;
  const int y = 16 + 15;
  EXPECT_EQ(pixelAt(renderScreen(shown, false), x, y), vgaPalette[1]);
  EXPECT_EQ(pixelAt(renderScreen(shown, true), x, y), vgaPalette[14]);
  EXPECT_EQ(pixelAt(renderScreen(shown, true), x, y - 2), vgaPalette[1]);  // above the underline
}

TEST(ScreenImage, ChangedVisiblePartsCountButTheCursorDoesNot) {
  const Screen base = textScreen();
  Screen moved = base;
  moved.cursorColumn = 40;
  EXPECT_TRUE(sameVisibleScreen(base, moved));
  Screen hiddenPixels = base;
  hiddenPixels.pixel(1, 1) = 9;  // the framebuffer is not shown in text mode
  EXPECT_TRUE(sameVisibleScreen(base, hiddenPixels));
  Screen cell = base;
  cell.cell(2, 2).attribute = 0x70;
  EXPECT_FALSE(sameVisibleScreen(base, cell));
  Screen drawing = base;
  drawing.mode = ScreenMode::graphics;
  EXPECT_FALSE(sameVisibleScreen(base, drawing));
  Screen pixel = drawing;
  pixel.pixel(639, 479) = 15;
  EXPECT_FALSE(sameVisibleScreen(drawing, pixel));
}

}  // namespace
