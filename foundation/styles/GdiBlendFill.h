// The gradient kinds painted with plain GDI in whole device units: a fixed number of solid colour
// bands, for item samples and for the grey distribution maps of the scatter patterns.
#pragma once

#include "foundation/styles/BlendInfo.h"
#include "platform/gdi/WinTypes.h"

#include <cstdint>
#include <vector>

class TDeviceContext;
class TGdiRegion;

// Colours are plain RGB TColor values; 0x10FFFFFF marks the transparent side of a gradient.
inline constexpr TColor GdiTransparentMarker = 0x10FFFFFF;

// Whether the kind shows any of the two colours (bfColor1 and bfColor2 look at their own only).
bool HasVisibleColour(TBlendFillType Fill, TColor Color1, TColor Color2);

// n + 1 colours from Color1 to Color2 (n = Steps, at least 3), channels rounded halves to even.
std::vector<TColor> BuildColorSteps(TColor Color1, TColor Color2, int32_t Steps);

// Paints Fill into Rect, clipped to ClipRect; both in the DC's logical units. Steps below 3 count
// as 3; Factor divides the band thickness of the centred shape kinds. Raises EOSError when the
// background under a half-transparent gradient cannot be read.
void BlendFillRect(TDeviceContext* DC, const TRect& ClipRect, const TRect& Rect, TColor Color1, TColor Color2,
                   TBlendFillType Fill, uint8_t Steps, uint8_t Factor);
// The same with the clip given as a region in device units. An empty Rect means the region's box.
void BlendFillRgn(TDeviceContext* DC, TGdiRegion* ClipRegion, const TRect& Rect, TColor Color1, TColor Color2,
                  TBlendFillType Fill, uint8_t Steps, uint8_t Factor);
