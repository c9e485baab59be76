// Effects for paths, mostly text outlines: outlined, feathered and glowing strokes, extruded copies,
// halos, solid letters, shadows cast outside a shape, stepped drop shadows and background shapes
// behind a text line. Each routine draws at once and keeps no state.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>

class TMyGraphics;
class TGPGraphics;
class TGPGraphicsPath;
class TGPFontFamily;
class TGPStringFormat;

enum TGPShadowDirection : uint8_t { sdBottomRight, sdBottomLeft, sdTopLeft, sdTopRight };

enum TGPBkgrShapeForm : uint8_t { sfRectangle, sfRoundRect, sfLeveled, sfHexagon, sfRoundLabel, sfRoundedSides };

// Start-up of the unit: seeds the program's random generator that the effects draw from. Called by
// the program's start-up sequence (not at library load, so that tests keep a known seed).
void InitPathEffects();

// Offset of a shadow of distance D in Direction (y grows downwards).
TGPPointF ShadowOffset(TGPShadowDirection Direction, float D);

// Appends a closed petal outline in Rect to Path, turned by Angle (radians) about Center.
void AddPetalPath(const TGPRectF& Rect, const TGPPointF& Center, float Angle, TGPGraphicsPath* Path);
// Width and Outline are half widths.
void DrawOutlinedPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, ARGB OutlineColor, float Width,
                      float Outline, bool RoundJoin);
// Copies of the filled path stacked towards Direction, farthest first; the caller draws the path last.
void FillPathExtruded(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Depth, bool Fade,
                      TGPShadowDirection Direction);
void DrawPathHalo(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Width);
void DrawStringHalo(TMyGraphics* Graphics, const QString& Text, const TGPFontFamily* Family, int32_t Style, float Size,
                    const TGPRectF& LayoutRect, const TGPStringFormat* Format, ARGB Color, ARGB HaloColor,
                    float HaloWidth);
void DrawPathFeathered(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Width, float CoreRatio,
                       bool RoundJoin);
void DrawPathGlow(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, ARGB GlowColor, float Width,
                  float GlowSteps, bool RoundJoin);
// Solid: the counters of the letters are dropped first, so they fill solid.
void FillAndStrokePath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Width, bool RoundJoin,
                       bool Solid);
// Target receives the figures of Source without those lying wholly inside the figures of the
// same letter (marker range) before them.
void DropInnerFigures(const TGPGraphicsPath* Source, TGPGraphicsPath* Target, const TGPGraphics* Graphics);
// A shadow cast outside the shape: never drawn over the shape itself.
void DrawPathShadow(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Angle, float Distance, ARGB Color,
                    TGPShadowDirection Direction, bool Soft);
void DrawPathDropShadow(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Dx, float Dy, bool Stepped,
                        ARGB Color);
// The outline of a background shape around ShapeRect (grown by the margins) into Path, and DestRect
// grown to hold it.
void MakeBackgroundShape(TGPGraphicsPath* Path, TGPRectF& DestRect, TGPRectF ShapeRect, float MarginX, float MarginY,
                         TGPBkgrShapeForm Form, float Factor);
void DrawBackgroundShape(TMyGraphics* Graphics, const TGPRectF& DestRect, const TGPRectF& ShapeRect, ARGB Color,
                         float MarginX, float MarginY, float Softness, TGPBkgrShapeForm Form, float Factor);
