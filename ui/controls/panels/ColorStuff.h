// Colour-model routines of the colour controls.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <cstdint>

// Hue in degrees (0..360), Saturation and Value in per cent; opaque result, channels rounded
// halves to even.
ARGB HSVToARGB(int32_t Hue, uint8_t Saturation, uint8_t Value);
