// Whole screens kept as golden files under tests/golden/screens, and the report of the example
// as tests/golden/KIMVEL0.TXT, compared whole.
//
// A text screen is kept as its 25 rows of characters (UTF-8), then the 25 rows of foreground
// colours and the 25 rows of background colours, one hex digit a cell, and the cursor; a
// graphics screen as a hash of its framebuffer, the number of pixels of each colour and a map
// of 80×48 blocks of 8×10 pixels, so that a changed golden is reviewed as a text diff.
// With ROTEVAL_UPDATE_GOLDENS=1 in the environment (`make goldens`) the files are written
// instead of compared.
#pragma once

#include <filesystem>
#include <string>

#include "platform/screen.h"

// The golden text of `screen`.
std::string screenGoldenText(const Screen& screen);

// True when the golden files are to be rewritten rather than compared.
bool updatingGoldens();

// Compares `actual` (a golden text) with the file at `path`; on a difference, a failure with
// the lines that differ, and the actual text and a PNG of `screen` left in golden-actual/ of the
// current directory for a look. When updating, writes the file if its bytes differ.
void expectGolden(const std::string& actual, const Screen& screen,
                  const std::filesystem::path& path);

// Compares the bytes of a report (code page 437) with the golden report at `path`; on a
// difference, a failure with the lines that differ, as UTF-8. When updating, writes the file if
// its bytes differ.
void expectGoldenReport(const std::string& actual, const std::filesystem::path& path);
