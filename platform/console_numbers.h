// The forms of number the console's reads accept, from one typed run of characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A real written as an optional sign, digits with an optional decimal point (at least one
// digit), then optionally E or e, an optional sign and digits; nothing else. A value too large
// for a real is refused; one too small to tell from zero is zero.
std::optional<double> realFromText(std::string_view text);
// A whole number written as an optional sign and decimal digits, from -32768 to 32767.
std::optional<std::int16_t> integerFromText(std::string_view text);
