// The platform colour type every layer passes around, its two special values and the resolution of
// system colours against the application palette.
#pragma once

#include <cstdint>

// A platform colour: red in the low byte, then green, then blue. The high bit marks a system colour
// whose index is the low byte.
using TColor = uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// Resolves a system colour to the RGB value it currently has (from the application palette);
// any other colour is returned unchanged.
TColor ColorToRGB(TColor Color);
