// The fill of pattern elements (petals, stars, circles, rays, bands, rhombs): one gradient, texture
// or hatch, solid colours from a list taken in turn, at random or line by line, or random colours of
// a brightness band. It paints rectangles and paths and stores itself inside pattern records.
//
// The running colour indices change while a pattern paints; the pattern that owns the fill keeps
// its paints apart (TPatternBasic::Paint), so one element fill is never painted by two threads at once.
#pragma once

#include "fills/PaintCost.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/ColorNames.h"
#include "foundation/styles/GPHatchInfo.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QRect;
class TGPBrush;
class TGPGraphicsPath;
class TGPSolidBrush;
class TGPTexture;
class TMyGraphics;
class TReader;
class TWriter;

// Stored as its ordinal.
enum TPatternFillType : uint8_t { pftNone, pftBlending, pftTexture, pftHatched, pftMultiColor, pftRandomColors };

class TPatternFill : public TObject {
public:
    // A gradient with the default colour list 0xFFBA55D3, 0xFFFFE4E1.
    TPatternFill();
    // Solid colours from a list of the one colour Color.
    explicit TPatternFill(ARGB Color);
    TPatternFill(TBlendFillType Fill, ARGB Color1, ARGB Color2);
    // Every setting; the running indices start at 0.
    explicit TPatternFill(const TPatternFill* Source);
    // The stored record; a colour count that the rest of the stream cannot hold raises the read error.
    explicit TPatternFill(TReader* Reader);
    ~TPatternFill() override;
    TPatternFill(const TPatternFill&) = delete;
    TPatternFill& operator=(const TPatternFill&) = delete;

    TPatternFillType FillType() const { return FFillType; }
    void SetFillType(TPatternFillType Value) { FFillType = Value; }
    TBlendInfo& BlendInfo() { return FBlendInfo; }
    const TBlendInfo& BlendInfo() const { return FBlendInfo; }
    // An entry of the texture library, not owned.
    TGPTexture* Texture() const { return FTexture; }
    void SetTexture(TGPTexture* Value);
    TGPHatchInfo& HatchInfo() { return FHatchInfo; }
    const TGPHatchInfo& HatchInfo() const { return FHatchInfo; }
    bool RandomColors() const { return FRandomColors; }
    void SetRandomColors(bool Value) { FRandomColors = Value; }
    bool LineByLine() const { return FLineByLine; }
    void SetLineByLine(bool Value) { FLineByLine = Value; }
    bool Tilt() const { return FTilt; }
    void SetTilt(bool Value) { FTilt = Value; }
    TRandomColorRange ColorRange() const { return FColorRange; }
    void SetColorRange(TRandomColorRange Value) { FColorRange = Value; }
    bool GrayAllowed() const { return FGrayAllowed; }
    void SetGrayAllowed(bool Value) { FGrayAllowed = Value; }
    int32_t ColorIdx() const { return FColorIdx; }

    // ---- colour list
    int32_t ColorCount() const { return int32_t(FFillColors.size()); }
    int32_t FillColorsCount() const { return ColorCount(); }
    // 0x00FFFFFF outside the list.
    ARGB GetFillColors(int32_t Index) const;
    // Outside the list nothing happens.
    void SetFillColors(int32_t Index, ARGB Value);
    void AddColor(ARGB Color);
    // Index 0 .. ColorCount; other indices append.
    void InsertColor(int32_t Index, ARGB Color);
    // Outside the list nothing happens; the running indices return to 0.
    void DeleteColor(int32_t Index);
    // Both indices inside the list, else nothing happens.
    void MoveColor(int32_t FromIndex, int32_t ToIndex);

    // ---- running colour (an empty list gives 0x00FFFFFF and a transparent brush)
    ARGB CurrentColor();
    TGPSolidBrush* CurrentBrush();
    void ResetColorIdx(int32_t StartIdx);
    void ResetLineIdx();
    void SameLineIdx();
    void NextLineIdx(int32_t Delta);

    // ---- queries
    int32_t Repeats() const;
    bool HasRandom() const { return FFillType == pftMultiColor && FRandomColors; }
    bool CanTilt() const { return FFillType == pftTexture || FFillType == pftHatched; }
    bool IsSolidFill() const;
    // How one part of Size is filled, as its cost goes; Plain: in the cheap form of FillPlain.
    TPartFillKind PartFillKind(bool Plain, const TPartSize& Size) const;
    // What filling one part of Size at Places places costs (PaintCost.h).
    double PartCost(const TPartSize& Size, bool Plain, double Places = 1) const
    {
        return PartFillCost(PartFillKind(Plain, Size), Size, Places);
    }
    // Whether FillPlain fills otherwise than Fill: a shape or conic gradient, whose parts paint through
    // clips of their outlines, takes the mean of its two colours.
    bool HasPlainForm() const;

    // ---- painting; FillBrush (may be nil) is the brush of a multi-colour fill given by the caller
    void Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, bool CanRotate, const TGPBrush* FillBrush);
    // A gradient is laid out over OutRect.
    void Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* Path, bool CanRotate,
              const TGPBrush* FillBrush);
    // The cheap form of the same: a gradient with a plain form (HasPlainForm) fills the path with the
    // mean of its two colours; every other fill as Fill. A large part (LargePlainPart) is laid by
    // the gradient painter, whose first fill of an outline costs far less.
    void FillPlain(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* Path, bool CanRotate,
                   const TGPBrush* FillBrush);
    // A gradient is laid out over the bounds of the outlined path.
    void Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, bool CanRotate, const TGPBrush* FillBrush);
    void Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPPointF& Pos, bool CanRotate,
              const TGPBrush* FillBrush);

    void Write(TWriter* Writer) const;

    // The small preview of this fill in OutRect of a paint box's canvas: "Keine Füllung", the gradient
    // under the name of its kind, the texture, the hatch (device-aligned), the listed colours side by
    // side (each at least 10 pixels wide, as many as fit; "(zufällig)" over them when picked at
    // random) or the brightness band of random colours.
    void DrawInfoBox(QPainter& Canvas, const QRect& OutRect) const;

    // Positions and colours of a gradient from an element's outline (position 0) to its centre
    // (position 1) through the colour list, n calls of CurrentColor; Reverse puts the first colour
    // drawn on the outline. A list of one colour gives that colour at both ends; an empty list nothing.
    void CenterBlend(bool Reverse, std::vector<ARGB>& Colors, std::vector<float>& Positions);

private:
    void Init();
    void RebuildBrushes();
    int32_t NextIndex();

    TPatternFillType FFillType = pftBlending;
    TBlendInfo FBlendInfo;
    TGPTexture* FTexture;
    TGPHatchInfo FHatchInfo;
    std::vector<ARGB> FFillColors;
    bool FRandomColors = false;
    bool FLineByLine = false;
    bool FTilt = false;
    TRandomColorRange FColorRange = rcrAll;
    bool FGrayAllowed = false;
    int32_t FColorIdx = 0;
    int32_t FLineIdx = 0;
    std::vector<std::unique_ptr<TGPSolidBrush>> FFillBrushes;
};

// A whole number from 0 to Range - 1 (0 for a Range of 0 or below) from the program's shared
// generator, drawn under a lock so that patterns painted on two threads never share its state mid-step.
int32_t PatternRandom(int32_t Range);

// A generator of one picture's own: the shared generator's steps from a seed of the caller's, so that
// the same seed draws the same numbers on any thread and in any copy.
class TPatternRandomGen {
public:
    explicit TPatternRandomGen(uint32_t Seed) : FSeed(Seed) {}
    // A whole number from 0 to Range - 1 (0 for a Range of 0 or below).
    int32_t Next(int32_t Range);

private:
    uint32_t FSeed;
};
