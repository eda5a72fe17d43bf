// What a screen says in words, for the web page's text beside its canvas, which a screen reader
// reads. Built in every build, so that the native tests check it.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen.h"

// The lines of the screen in UTF-8, '\n' between them: a text screen's 25 rows, each without its
// frame and box lines (blanks instead) and without the blanks after its last word; a graphics
// screen's texts (writtenTexts) in the order they were written, in words (spokenText).
std::string screenWords(const Screen& screen);

// A graphics text as words: the letters the screen spaces out ("M O D I F I E R  L E  Z O O M",
// words apart by two blanks or more) joined ("MODIFIER LE ZOOM"); every run of blanks one blank,
// none at either end.
std::string spokenText(std::string_view utf8);
