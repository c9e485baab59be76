// Rows of gradient stripes that walk through a list of colours, and the hue spectrum.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <cstdint>
#include <span>
#include <vector>

class TGPGraphics;
class TGPBitmap;

// Each stripe blends from Colors[ColorIndex] to the next colour of the list (wrapping); ColorIndex
// comes back advanced by Count, so a following call goes on with the sequence. The stripes share
// Rect's length evenly, whatever StripeWidth says. An empty list or Count below 1 paints nothing;
// an index outside the list starts again at its first colour.
void FillStripesLeftToRight(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex);
void FillStripesTopToBottom(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex);
void FillStripesRightToLeft(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex);
void FillStripesBottomToTop(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex);

// One of the four above: left to right, or top to bottom when Vertical; from the far end when Reverse.
void FillStripesAlong(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                      int32_t Count, int32_t& ColorIndex, bool Vertical, bool Reverse);

// The colours the Fill functions above give the device pixels 0 to Length - 1 along the stripes (left to
// right, or top to bottom when Vertical; from the far end when Reverse) on an upright graphics without
// smoothing whose pixel edges lie on whole units: pixel J's centre lies at (J + 0.5 - Shift) / Scale.
// Pixels the stripes do not reach are 0. Empty where nothing would be painted.
std::vector<ARGB> StripeColorsAlong(const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth, int32_t Count,
                                    int32_t& ColorIndex, bool Vertical, bool Reverse, double Scale, double Shift,
                                    int32_t Length);

// The same on a bitmap, in its pixels.
void PaintStripesLeftToRight(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex);
void PaintStripesTopToBottom(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex);
void PaintStripesRightToLeft(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex);
void PaintStripesBottomToTop(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex);

// Red, orange, yellow ... back to red from Rect's left edge to its right edge.
void FillRainbowRect(TGPGraphics* Graphics, const TGPRectF& Rect);
