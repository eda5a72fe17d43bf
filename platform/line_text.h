// Outside texts (paths, arguments) inside the program's one-line messages: their control
// characters written out, so that a name holding a newline or an escape sequence can neither
// break the message in two nor act on the terminal.
#pragma once

#include <string>
#include <string_view>

// `text` with its control characters written as \n, \r, \t, \e or \xHH.
std::string escapedForLine(std::string_view text);
// The same between single quotes.
std::string quotedForLine(std::string_view text);
