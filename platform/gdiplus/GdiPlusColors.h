// GDI+ colours: ARGB values, their channels, COLORREF conversion and the named colours.
#pragma once

#include <cstdint>

using ARGB = uint32_t;

constexpr uint32_t AlphaShift = 24;
constexpr uint32_t RedShift = 16;
constexpr uint32_t GreenShift = 8;
constexpr uint32_t BlueShift = 0;
constexpr ARGB AlphaMask = 0xFF000000u;
constexpr ARGB RedMask = 0x00FF0000u;
constexpr ARGB GreenMask = 0x0000FF00u;
constexpr ARGB BlueMask = 0x000000FFu;

// Each channel is widened to ARGB before its shift; a promoted int would push alpha 255 into its
// sign bit. 255, 255, 165, 0 gives 0xFFFFA500.
constexpr ARGB MakeColor(uint8_t A, uint8_t R, uint8_t G, uint8_t B)
{
    return (ARGB(A) << AlphaShift) | (ARGB(R) << RedShift) | (ARGB(G) << GreenShift) | ARGB(B);
}
constexpr ARGB MakeColor(uint8_t R, uint8_t G, uint8_t B) { return MakeColor(255, R, G, B); }
constexpr uint8_t GetAlpha(ARGB C) { return uint8_t(C >> AlphaShift); }
// The cast drops the channels above, so no mask is needed: 0xFFFFA500 shifted by 16 is 0xFFFF, cut
// to 0xFF.
constexpr uint8_t GetRed(ARGB C) { return uint8_t(C >> RedShift); }
constexpr uint8_t GetGreen(ARGB C) { return uint8_t(C >> GreenShift); }
constexpr uint8_t GetBlue(ARGB C) { return uint8_t(C); }
// A COLORREF keeps red in the low byte; the alpha of the result is opaque.
constexpr ARGB ColorRefToARGB(uint32_t Rgb)
{
    // 0x0000A5FF has red 0xFF, green 0xA5 and blue 0, and gives 0xFFFFA500.
    return MakeColor(255, uint8_t(Rgb), uint8_t(Rgb >> 8), uint8_t(Rgb >> 16));
}
// Alpha is lost, so a round trip returns an opaque colour: 0x80FFA500 becomes 0x0000A5FF, then
// 0xFFFFA500.
constexpr uint32_t ARGBToColorRef(ARGB C)
{
    return uint32_t(GetRed(C)) | (uint32_t(GetGreen(C)) << 8) | (uint32_t(GetBlue(C)) << 16);
}

// White with alpha 0, not the value 0: test transparency by the alpha channel.
constexpr ARGB aclTransparent = 0x00FFFFFFu;
constexpr ARGB aclBlack = 0xFF000000u;
constexpr ARGB aclWhite = 0xFFFFFFFFu;
constexpr ARGB aclRed = 0xFFFF0000u;
constexpr ARGB aclLime = 0xFF00FF00u;
constexpr ARGB aclGreen = 0xFF008000u;
constexpr ARGB aclBlue = 0xFF0000FFu;
constexpr ARGB aclYellow = 0xFFFFFF00u;
constexpr ARGB aclCyan = 0xFF00FFFFu;
constexpr ARGB aclMagenta = 0xFFFF00FFu;
constexpr ARGB aclGray = 0xFF808080u;
constexpr ARGB aclSilver = 0xFFC0C0C0u;
constexpr ARGB aclLightGray = 0xFFD3D3D3u;
// Lighter than aclGray (0xA9 against 0x80), as among the web colours.
constexpr ARGB aclDarkGray = 0xFFA9A9A9u;
constexpr ARGB aclOrange = 0xFFFFA500u;
constexpr ARGB aclNavy = 0xFF000080u;
constexpr ARGB aclMaroon = 0xFF800000u;
