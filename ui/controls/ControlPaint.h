// Colours and classic edges the controls paint with: the system colours by their platform values,
// their current RGB from the application palette, the three-dimensional frame and the partial edge
// of the platform's classic look. Pure painting helpers: they keep no state.
#pragma once

#include "foundation/styles/ColorNames.h"
#include "platform/gdi/WinTypes.h"

#include <QColor>

#include <cstdint>

class QPainter;

// System colours (resolved through ColorToRGB) and the plain colours the controls name.
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor cl3DDkShadow = 0xFF000015;
inline constexpr TColor cl3DLight = 0xFF000016;
inline constexpr TColor clWindowFrame = 0xFF000006;
inline constexpr TColor clHotLight = 0xFF00001A;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clFuchsia = 0xFF00FF;

// The colour as Qt draws it (system colours resolved, clNone white as the platform fills it).
QColor QColorOf(TColor Color);

// Width nested one-pixel frames: top and left in TopColor, bottom and right in BottomColor; Rect
// shrinks by one per frame.
void Frame3D(QPainter& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int32_t Width);

// Edge parts and sides of the platform's partial edge.
inline constexpr uint32_t BDR_RAISEDOUTER = 0x1;
inline constexpr uint32_t BDR_SUNKENOUTER = 0x2;
inline constexpr uint32_t BDR_RAISEDINNER = 0x4;
inline constexpr uint32_t BDR_SUNKENINNER = 0x8;
inline constexpr uint32_t BF_LEFT = 0x1;
inline constexpr uint32_t BF_TOP = 0x2;
inline constexpr uint32_t BF_RIGHT = 0x4;
inline constexpr uint32_t BF_BOTTOM = 0x8;
inline constexpr uint32_t BF_RECT = 0xF;
inline constexpr uint32_t BF_SOFT = 0x1000;
inline constexpr uint32_t BF_ADJUST = 0x2000;
inline constexpr uint32_t BF_FLAT = 0x4000;
inline constexpr uint32_t BF_MONO = 0x8000;
// Draws the outer then the inner part of Edge on the sides in Flags; BF_ADJUST shrinks Rect by
// what was drawn. BF_FLAT and BF_MONO draw every part in one shadow colour.
void DrawEdge(QPainter& Canvas, TRect& Rect, uint32_t Edge, uint32_t Flags);
