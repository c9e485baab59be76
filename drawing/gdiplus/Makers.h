// Small value makers and conversions between the platform's types (TColor, TPoint, TRect) and the
// GDI+ records (ARGB, TGPPoint, TGPPointF, TGPSizeF, TGPRect, TGPRectF, TCharacterRange).
// Pure functions; their rules (which colours become transparent, how a negative size is turned
// round, how floats are rounded) are relied on by every painter.
#pragma once

#include "foundation/stream/ValueStream.h"
#include "platform/vcl/Colors.h"
#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Math.h"

#include <cstdint>

// The value the colour dialog returns when the user ticks its transparency box.
inline constexpr TColor clTransparentMarker = 0x10FFFFFF;

// ---------------------------------------------------------------- colours

// clNone, clDefault and the transparency marker give 0 (nothing painted); a system colour is resolved
// to its current value; otherwise alpha 255 and the red, green and blue bytes (bits 24-31 dropped).
ARGB ColorToARGB(TColor Color);

// Alpha in bits 24-31; bits 0-7 of Rgb as red, 8-15 as green, 16-23 as blue. No special values.
constexpr ARGB RGBToARGB(uint8_t Alpha, uint32_t Rgb)
{
    return (ARGB(Alpha) << 24) | (ARGB(Rgb & 0xFF) << 16) | (Rgb & 0xFF00u) | ((Rgb >> 16) & 0xFF);
}

// Red into bits 0-7, green 8-15, blue 16-23; alpha dropped.
constexpr TColor ARGBToColor(ARGB Color) { return ((Color >> 16) & 0xFF) | (Color & 0xFF00u) | ((Color & 0xFF) << 16); }

inline void SplitARGB(ARGB Value, uint8_t& Alpha, TColor& Color)
{
    Alpha = uint8_t(Value >> 24);
    Color = ARGBToColor(Value);
}

inline void ARGBChannels(ARGB Value, uint8_t& Red, uint8_t& Green, uint8_t& Blue)
{
    Red = uint8_t(Value >> 16);
    Green = uint8_t(Value >> 8);
    Blue = uint8_t(Value);
}

// Bold and italic only; underline and strike-out are drawn by the callers themselves.
inline FontStyle FontStyleToGP(TFontStyles Style)
{
    FontStyle Result = FontStyleRegular;
    if (Style.testFlag(fsBold))
        Result |= FontStyleBold;
    if (Style.testFlag(fsItalic))
        Result |= FontStyleItalic;
    return Result;
}

// ---------------------------------------------------------------- points and sizes

constexpr TGPPoint MakePoint(int32_t X, int32_t Y) { return TGPPoint{X, Y}; }
constexpr TGPPoint GPPoint(int32_t X, int32_t Y) { return TGPPoint{X, Y}; }
constexpr TGPPoint PointToGPPoint(const TPoint& P) { return TGPPoint{P.X, P.Y}; }
constexpr TGPPointF MakePointF(float X, float Y) { return TGPPointF{X, Y}; }
constexpr TGPPointF GPPointF(float X, float Y) { return TGPPointF{X, Y}; }
constexpr TGPPointF MakePointFInt(int32_t X, int32_t Y) { return TGPPointF{float(X), float(Y)}; }
constexpr TGPPointF PointToGPPointF(const TPoint& P) { return TGPPointF{float(P.X), float(P.Y)}; }
// Each coordinate rounded to the nearest integer, halves to even.
inline TPoint PointFToPoint(const TGPPointF& P) { return TPoint(int32_t(Round(P.X)), int32_t(Round(P.Y))); }
constexpr TGPPointF AddGPPointF(const TGPPointF& A, const TGPPointF& B) { return TGPPointF{A.X + B.X, A.Y + B.Y}; }
constexpr TGPSizeF MakeSizeF(float Width, float Height) { return TGPSizeF{Width, Height}; }
constexpr TCharacterRange MakeCharRange(int32_t First, int32_t Length) { return TCharacterRange{First, Length}; }

// ---------------------------------------------------------------- rectangles

// Normalised: a negative width or height moves the origin so the size is never negative.
constexpr TGPRectF MakeRect(float X, float Y, float Width, float Height)
{
    if (Width < 0) {
        X += Width;
        Width = -Width;
    }
    if (Height < 0) {
        Y += Height;
        Height = -Height;
    }
    return TGPRectF{X, Y, Width, Height};
}

constexpr TGPRect MakeRectInt(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (Width < 0) {
        X += Width;
        Width = -Width;
    }
    if (Height < 0) {
        Y += Height;
        Height = -Height;
    }
    return TGPRect{X, Y, Width, Height};
}

constexpr TGPRectF RectFFromLTRB(float Left, float Top, float Right, float Bottom)
{
    return MakeRect(Left, Top, Right - Left, Bottom - Top);
}

// Not normalised: the size may be negative.
constexpr TGPRectF RectFFromPointsF(const TGPPointF& P1, const TGPPointF& P2)
{
    return TGPRectF{P1.X, P1.Y, P2.X - P1.X, P2.Y - P1.Y};
}
constexpr TGPRectF RectFFromPoints(const TPoint& P1, const TPoint& P2)
{
    return TGPRectF{float(P1.X), float(P1.Y), float(P2.X - P1.X), float(P2.Y - P1.Y)};
}
constexpr TGPRectF RectToRectF(const TRect& R)
{
    return TGPRectF{float(R.Left), float(R.Top), float(R.Right - R.Left), float(R.Bottom - R.Top)};
}
constexpr TGPRect RectToGPRect(const TRect& R) { return TGPRect{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top}; }
constexpr TGPRectF GPRectToRectF(const TGPRect& R)
{
    return TGPRectF{float(R.X), float(R.Y), float(R.Width), float(R.Height)};
}
constexpr TRect GPRectToRect(const TGPRect& R) { return TRect(R.X, R.Y, R.X + R.Width, R.Y + R.Height); }

inline TGPRect RectFToGPRect(const TGPRectF& R)
{
    return TGPRect{int32_t(Round(R.X)), int32_t(Round(R.Y)), int32_t(Round(R.Width)), int32_t(Round(R.Height))};
}

// The width is rounded on its own, so rectangles of one float width all get one pixel width.
inline TRect RectFToRect(const TGPRectF& R)
{
    const int32_t L = int32_t(Round(R.X)), T = int32_t(Round(R.Y));
    return TRect(L, T, L + int32_t(Round(R.Width)), T + int32_t(Round(R.Height)));
}

inline TRect RectFToRectOffset(const TGPRectF& R, float DX, float DY)
{
    const int32_t L = int32_t(Round(R.X + DX)), T = int32_t(Round(R.Y + DY));
    return TRect(L, T, L + int32_t(Round(R.Width)), T + int32_t(Round(R.Height)));
}

constexpr float RectFRight(const TGPRectF& R) { return R.X + R.Width; }
constexpr float RectFBottom(const TGPRectF& R) { return R.Y + R.Height; }
