// Snapshots: the text file's rows, the PNG's size, kind and colours, and the numbering.
#include "platform/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/palette.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

Rgb pixelAt(const PixelImage& image, int x, int y) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * image.width + x) * bytesPerPixel(image.format);
  return Rgb{image.bytes[i], image.bytes[i + 1], image.bytes[i + 2]};
}

// Reads a PNG back with libpng, as RGB; an empty image when it cannot.
PixelImage readPng(const fs::path& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  PixelImage back;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return back;
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) != 0) {
    back = PixelImage{static_cast<int>(png.width), static_cast<int>(png.height), PixelFormat::rgb,
                      std::move(rgb)};
  }
  png_image_free(&png);
  return back;
}

// The big-endian number of four bytes at `at`.
std::uint32_t numberAt(const std::string& bytes, std::size_t at) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    number = number << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return number;
}

// The body of the first chunk of `kind` in the PNG `bytes`; empty when there is none.
std::string chunkOf(const std::string& bytes, const std::string& kind) {
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = numberAt(bytes, at);
    if (bytes.compare(at + 4, 4, kind) == 0) return bytes.substr(at + 8, length);
    at += 12 + std::size_t{length};
  }
  return {};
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
  const PixelImage png = readPng(dir / "0001.png");
  ASSERT_FALSE(png.bytes.empty());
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
  drawing.pixel(12, 20) = 0x1C;  // the screen shows the low four bits
  ASSERT_TRUE(writer.write(drawing, error)) << error;

  EXPECT_FALSE(fs::exists(dir / "0002.txt"));
  const PixelImage png = readPng(dir / "0002.png");
  ASSERT_FALSE(png.bytes.empty());
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 480);
  EXPECT_EQ(pixelAt(png, 10, 20), vgaPalette[4]);
  EXPECT_EQ(pixelAt(png, 11, 20), vgaPalette[0]);
  EXPECT_EQ(pixelAt(png, 12, 20), vgaPalette[12]);
  EXPECT_EQ(writer.count(), 2);
}

// Every colour of the palette in text and in graphics, on cells and pixels of their own.
Screen everyColourScreen(ScreenMode mode) {
  Screen shown = textScreen();
  shown.mode = mode;
  for (int i = 0; i < 256; ++i) {
    shown.cell(1 + i % 80, 5 + i / 80) =
        TextCell{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
  }
  for (int y = 0; y < graphicsHeight; ++y) {
    for (int x = 0; x < graphicsWidth; ++x) {
      shown.pixel(x, y) = static_cast<std::uint8_t>((x / 3 + y / 5 * 7) % 16);
    }
  }
  return shown;
}

TEST(Snapshot, PngIsOfFourBitIndicesIntoTheVgaPalette) {
  const fs::path dir = freshTestDirectory();
  SnapshotWriter writer(dir);
  std::string error;
  ASSERT_TRUE(writer.write(everyColourScreen(ScreenMode::graphics), error)) << error;
  const std::string png = fileBytes(dir / "0001.png");
  const std::string header = chunkOf(png, "IHDR");
  ASSERT_EQ(header.size(), 13U);
  EXPECT_EQ(numberAt(header, 0), 640U);
  EXPECT_EQ(numberAt(header, 4), 480U);
  EXPECT_EQ(header[8], 4);  // bit depth
  EXPECT_EQ(header[9], 3);  // colour type: palette
  std::string palette;
  for (const Rgb colour : vgaPalette) {
    palette +=
        {static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b)};
  }
  EXPECT_EQ(chunkOf(png, "PLTE"), palette);
  EXPECT_FALSE(fs::exists(dir / "0001.png.part"));
}

// The palette index of a pixel of the screen, straight from the font or the framebuffer.
int indexShownAt(const Screen& shown, int x, int y) {
  if (shown.mode == ScreenMode::graphics) return shown.pixel(x, y) & 0x0F;
  const TextCell& cell = shown.cell(x / 8 + 1, y / 16 + 1);
  const bool lit = (cp437Font8x16[cell.code][y % 16] & (0x80 >> (x % 8))) != 0;
  return lit ? cell.attribute & 0x0F : cell.attribute >> 4;
}

TEST(Snapshot, PngAndRgbImageHoldEveryPixelOfTheScreenAsShown) {
  for (const ScreenMode mode : {ScreenMode::text, ScreenMode::graphics}) {
    SCOPED_TRACE(mode == ScreenMode::text ? "text" : "graphics");
    const Screen shown = everyColourScreen(mode);
    const fs::path dir = freshTestDirectory();
    SnapshotWriter writer(dir);
    std::string error;
    ASSERT_TRUE(writer.write(shown, error)) << error;
    const PixelImage png = readPng(dir / "0001.png");
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, mode == ScreenMode::text ? 400 : 480);
    int differing = 0;
    for (int y = 0; y < png.height; ++y) {
      for (int x = 0; x < png.width; ++x) {
        differing += pixelAt(png, x, y) != vgaPalette[indexShownAt(shown, x, y)] ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(renderScreen(shown, false, PixelFormat::rgb).bytes == png.bytes);
  }
}

TEST(PalettePng, AnOddWidthKeepsItsLastPixel) {
  // 3 × 2 pixels: colours 1 2 3 / 15 0 9, the last of each row alone in the high half of a byte.
  const PaletteImage image{3, 2, {0x12, 0x30, 0xF0, 0x90}};
  PalettePngEncoder encoder;
  std::string png;
  std::string error;
  // After a whole screen, as a snapshot's encoder goes from one picture to the next.
  ASSERT_TRUE(encoder.encode(renderScreenIndices(textScreen(), false), png, error)) << error;
  ASSERT_TRUE(encoder.encode(image, png, error)) << error;
  const fs::path path = freshTestDirectory() / "odd.png";
  std::ofstream(path, std::ios::binary) << png;
  const PixelImage back = readPng(path);
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  const int expected[2][3] = {{1, 2, 3}, {15, 0, 9}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(back, x, y), vgaPalette[expected[y][x]]);
  }
}

// Every display's pixels come from one conversion: each format's bytes, the left pixel of a
// byte first, and the last pixel of an odd row from the high half alone.
TEST(ScreenImage, PaletteIndicesBecomePixelsOfEachFormat) {
  const PaletteImage image{3, 2, {0x12, 0x30, 0xF0, 0x90}};
  const int expected[2][3] = {{1, 2, 3}, {15, 0, 9}};
  for (const PixelFormat format : {PixelFormat::rgb, PixelFormat::rgba}) {
    SCOPED_TRACE(format == PixelFormat::rgb ? "rgb" : "rgba");
    // Converted over a larger picture, as a display's image goes from one screen to the next.
    PixelImage pixels;
    paletteImageToPixels(blankPaletteImage(640, 480), format, pixels);
    paletteImageToPixels(image, format, pixels);
    ASSERT_EQ(pixels.width, 3);
    ASSERT_EQ(pixels.height, 2);
    ASSERT_EQ(pixels.bytes.size(), 6 * bytesPerPixel(format));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(pixelAt(pixels, x, y), vgaPalette[expected[y][x]]) << x << "," << y;
        if (format == PixelFormat::rgba) {
          EXPECT_EQ(pixels.bytes[(y * 3 + x) * 4 + 3], 0xFF);
        }
      }
    }
  }
}

TEST(PalettePng, AnImageOfTheWrongSizeIsRefused) {
  PalettePngEncoder encoder;
  std::string png;
  std::string error;
  EXPECT_FALSE(encoder.encode(PaletteImage{4, 2, {0x12, 0x34, 0x56}}, png, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(encoder.encode(PaletteImage{}, png, error));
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
  EXPECT_EQ(pixelAt(renderScreen(shown, false, PixelFormat::rgb), x, y), vgaPalette[1]);
  EXPECT_EQ(pixelAt(renderScreen(shown, true, PixelFormat::rgb), x, y), vgaPalette[14]);
  // Above the underline.
  EXPECT_EQ(pixelAt(renderScreen(shown, true, PixelFormat::rgb), x, y - 2), vgaPalette[1]);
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

// What a display keeps of the screen it showed compares as the screen itself, whichever mode
// the kept copy had before, and holds the cursor that the terminal and the page show.
TEST(ScreenImage, KeptVisiblePartComparesAsTheScreen) {
  Screen drawing;
  drawing.mode = ScreenMode::graphics;
  drawing.pixel(320, 240) = 4;
  Screen text = textScreen();
  text.cursorColumn = 7;
  text.cursorRow = 3;
  Screen kept;
  for (const Screen* shown :
       {&std::as_const(drawing), &std::as_const(text), &std::as_const(drawing)}) {
    keepVisibleScreen(*shown, kept);
    EXPECT_TRUE(sameVisibleScreen(kept, *shown));
    EXPECT_EQ(kept.cursorColumn, shown->cursorColumn);
    EXPECT_EQ(kept.cursorRow, shown->cursorRow);
  }
  Screen moved = drawing;
  moved.pixel(320, 240) = 0;
  EXPECT_FALSE(sameVisibleScreen(kept, moved));
}

}  // namespace
