// The ink of each palette colour. The figure's colours are spaced in grey: light grey (the
// moment at O) prints black, cyan navy (grey 33 of 255), the magentas of the axes and frame
// violet (65), green dark green (90) and red red (114, a contrast of 4.8:1 against white).
#include "export/print_colours.h"

#include <array>

namespace {

// clang-format off
constexpr std::array<PrintColour, 16> inks{{
    {{0xFF, 0xFF, 0xFF}, "blanc (le papier)", "noir"},
    {{0x00, 0x00, 0xAA}, "bleu", "bleu"},
    {{0x00, 0x6A, 0x00}, "vert foncé", "vert"},
    {{0x00, 0x1F, 0x4D}, "bleu marine", "bleu"},
    {{0xE6, 0x00, 0x00}, "rouge", "rouge"},
    {{0x78, 0x00, 0x78}, "violet", "magenta"},
    {{0xAA, 0x55, 0x00}, "brun", "brun"},
    {{0x00, 0x00, 0x00}, "noir", "blanc"},
    {{0x40, 0x40, 0x40}, "gris foncé", "gris foncé"},
    {{0x20, 0x20, 0xC0}, "bleu vif", "bleu clair"},
    {{0x00, 0x7A, 0x00}, "vert", "vert clair"},
    {{0x00, 0x6B, 0x6B}, "bleu-vert", "cyan clair"},
    {{0xC0, 0x00, 0x00}, "rouge foncé", "rouge clair"},
    {{0x78, 0x00, 0x78}, "violet", "magenta clair"},
    {{0x7A, 0x5C, 0x00}, "ocre", "jaune"},
    {{0x00, 0x00, 0x00}, "noir", "blanc"},
}};
// clang-format on

}  // namespace

const PrintColour& printColour(int index) { return inks[static_cast<std::size_t>(index & 15)]; }
