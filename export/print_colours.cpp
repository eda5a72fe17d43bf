// The ink of each palette colour, and the print of each kind of line. In the grey of a
// black-and-white printer (whether it weighs the inks as Rec. 601 luma or by their luminance)
// the full lines are far apart: the moment at O black, the axes and frame dark violet (a grey
// of 33 to 41 of 255), the moment at I red (69 to 114). The two resultants, whose inks come near
// those greys (navy 27 to 33, dark green 62 to 90), are dotted and dashed.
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
    {{0x50, 0x00, 0x50}, "violet foncé", "magenta"},
    {{0xAA, 0x55, 0x00}, "brun", "brun"},
    {{0x00, 0x00, 0x00}, "noir", "blanc"},
    {{0x40, 0x40, 0x40}, "gris foncé", "gris foncé"},
    {{0x20, 0x20, 0xC0}, "bleu vif", "bleu clair"},
    {{0x00, 0x7A, 0x00}, "vert", "vert clair"},
    {{0x00, 0x6B, 0x6B}, "bleu-vert", "cyan clair"},
    {{0xC0, 0x00, 0x00}, "rouge foncé", "rouge clair"},
    {{0x50, 0x00, 0x50}, "violet foncé", "magenta clair"},
    {{0x7A, 0x5C, 0x00}, "ocre", "jaune"},
    {{0x00, 0x00, 0x00}, "noir", "blanc"},
}};

constexpr std::array<PrintRole, 5> roles{{
    {2, "résultante en O (décalée de 2 points)", "6 3", "en tirets"},
    {7, "moment en O", "", "en trait plein"},
    {3, "résultante en I", "1.5 2.5", "en pointillés"},
    {4, "moment en I", "", "en trait plein"},
    {13, "axes et cadre", "", "en trait plein"},  // the frame's magenta prints in the same ink
}};
// clang-format on

}  // namespace

const PrintColour& printColour(int index) { return inks[static_cast<std::size_t>(index & 15)]; }

std::span<const PrintRole> printRoles() { return roles; }
