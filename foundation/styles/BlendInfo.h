// Two-colour gradients: the 31 gradient kinds with their German names, the stored gradient
// description TBlendInfo with its older TColorInfo records, and the GDI+ painters of every kind.
#pragma once

#include "foundation/styles/ColorNames.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TReader;
class TWriter;
class TGPGraphics;
class TGPGraphicsPath;

enum TBlendFillType : uint8_t {
    bfColor1,
    bfColor2,
    bfVert,
    bfVertM,
    bfHorz,
    bfHorzM,
    bfSquareM,
    bfSquareTL,
    bfSquareTR,
    bfSquareBL,
    bfSquareBR,
    bfRectM,
    bfRectTL,
    bfRectTR,
    bfRectBL,
    bfRectBR,
    bfCircular,
    bfElliptic,
    bfRounded,
    bfOval,
    bfConic,
    bfDiagTL,
    bfDiagTR,
    bfDiagBL,
    bfDiagBR,
    bfVertR,
    bfHorzR,
    bfToOuter,
    bfToInner,
    bfDiagForew,
    bfDiagBackw,
};

inline constexpr int BlendFillTypeCount = 31;
// Kept for ordinals read from a file that name no kind; the painters paint nothing for it.
inline constexpr TBlendFillType bfInvalid = TBlendFillType(0xFF);

extern const std::array<QString, BlendFillTypeCount> BlendFillNames;

// Ordinal read from a stream: the kinds 0..30 as they are, everything else bfInvalid.
TBlendFillType BlendFillFromOrdinal(int64_t Ordinal);

struct TColorInfo {
    TColor ciColor1 = 0;
    uint8_t ciAlpha1 = 255;
    TColor ciColor2 = 0;
    uint8_t ciAlpha2 = 255;
    TBlendFillType ciFill = bfColor1;
    bool ciUsed = false;
};

class TBlendInfo : public TObject {
public:
    TBlendInfo();
    TBlendInfo(TBlendFillType Fill, ARGB Color1, ARGB Color2);
    TBlendInfo(const TBlendInfo& Source);
    TBlendInfo& operator=(const TBlendInfo& Source);

    void Copy(const TBlendInfo& Source);
    void Copy(const TColorInfo& Source);

    ARGB Color1() const { return FColor1; }
    void SetColor1(ARGB Value) { FColor1 = Value; }
    ARGB Color2() const { return FColor2; }
    void SetColor2(ARGB Value) { FColor2 = Value; }
    TBlendFillType Fill() const { return FFill; }
    void SetFill(TBlendFillType Value) { FFill = Value; }

    // Both colours fully opaque, whatever the kind.
    bool IsSolidFill() const;

    void Read(TReader* Reader);
    void ReadV2(TReader* Reader);
    void ReadV3(TReader* Reader);
    void ReadV10(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    ARGB FColor1;
    ARGB FColor2;
    TBlendFillType FFill;
};

void ReadColorInfoV2(TReader* Reader, TColorInfo& Info);
void ReadColorInfoV3(TReader* Reader, TColorInfo& Info);
void ReadColorInfoV10(TReader* Reader, TColorInfo& Info);

// The kinds 6 to 19: a path gradient over a square, rectangle, circle, ellipse or rounded shape.
bool IsShapeKind(TBlendFillType Fill);

// Fills Rect with the gradient, clipped to Rect. Focus scales act on the shape kinds only.
void GPBlendFillRect(TGPGraphics* Graphics, const TGPRectF& Rect, ARGB Color1, ARGB Color2, TBlendFillType Fill,
                     bool UseFocusScales = false, float FocusX = 0.75f, float FocusY = 0.75f);
// Fills Path with the gradient laid out over Rect.
void GPBlendFillPath(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect, const TBlendInfo& Info);
void FillRectWithBlendInfo(TGPGraphics* Graphics, const TGPRectF& Rect, const TBlendInfo& Info);
void FillPathWithColorInfo(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect,
                           const TColorInfo& Info);
void FillRectWithColorInfo(TGPGraphics* Graphics, const TGPRectF& ClipRect, const TGPRectF& Rect,
                           const TColorInfo& Info);

// A path gradient on Path: OuterColor along the outline, CenterColor at the centre point.
void GPFillPathToCenter(TGPGraphics* Graphics, const TGPGraphicsPath* Path, ARGB OuterColor, ARGB CenterColor);
// GPBlendFillPath of each path for the gradients that lie out over the path itself (to or from its
// centre), rendered together; False, painting nothing, for the other kinds.
bool GPBlendFillPaths(TGPGraphics* Graphics, const std::vector<const TGPGraphicsPath*>& Paths, const TBlendInfo& Info);
// The colour follows the angle around Rect's centre: C1 to the left, next to C2 to the right.
// Clipped to Path when one is given, else to Rect.
void GPConicBlendFill(TGPGraphics* Graphics, const TGPRectF& Rect, ARGB Color1, ARGB Color2,
                      const TGPGraphicsPath* Path = nullptr);
// 129 colours from From (index 0) to To (index 128), each channel rounded halves to even.
std::array<ARGB, 129> BuildColorRamp(ARGB From, ARGB To);
