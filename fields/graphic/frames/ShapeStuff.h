// A catalogue shape used as a symbol: size, turn, element fill and outline. It draws itself into a
// rectangle, or many times centred on points, scaled and turned (the rows of a symbol frame). It
// knows nothing of frames: the placement is the frame field's.
#pragma once

#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <memory>

class TGPExtPen;
class TGPExtPolygons;
class TGPGraphicsPath;
class TLineStyle;
class TMyGraphics;
class TPatternFill;
class TReader;
class TWriter;

class TShapeInfo : public TObject {
public:
    // The card diamond of the catalogue, 100 x 100, light green to forest green from the outline
    // outwards, no outline.
    TShapeInfo();
    // The record; the shape is read at the reader's sub-version. A broken record raises the read error.
    explicit TShapeInfo(TReader* Reader);
    explicit TShapeInfo(const TShapeInfo* Source);
    ~TShapeInfo() override;
    TShapeInfo(const TShapeInfo&) = delete;
    TShapeInfo& operator=(const TShapeInfo&) = delete;

    // Shape, fill, line and values; the work path and pen stay.
    void Assign(const TShapeInfo* Source);
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    float Height() const { return FHeight; }
    void SetHeight(float Value) { FHeight = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool Square() const { return FSquare; }
    void SetSquare(bool Value) { FSquare = Value; }
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    bool BlendReverse() const { return FBlendReverse; }
    void SetBlendReverse(bool Value) { FBlendReverse = Value; }
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    TGPExtPolygons* Shape() const { return FShape.get(); }
    // The catalogue identifier; another one rebuilds the outlines from the catalogue.
    int32_t ShapeForm() const;
    void SetShapeForm(int32_t Value);
    TGPRectF ShapeRect() const { return TGPRectF{0, 0, FWidth, FHeight}; }

    // The symbol mapped into OutRect; Grayscale draws a flat light-grey silhouette.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool Grayscale);
    // Many symbols between BeginDrawing and EndDrawing, each centred on OutRect's centre, scaled by
    // Size and turned by Direction degrees; the outline keeps its width. A multi-colour fill hands
    // out its colours one after the other across all of them.
    void BeginDrawing();
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, float Size, float Direction);
    void EndDrawing();

private:
    void CopyFrom(const TShapeInfo* Source);
    void BuildPath(const TGPRectF& Rect);
    void BuildCenteredPath();
    void FillPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect);
    bool Drawable() const;

    std::unique_ptr<TGPExtPolygons> FShape;
    float FWidth = 100;
    float FHeight = 100;
    float FAngle = 0;
    bool FSquare = true;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    bool FBlendCenter = false;
    bool FBlendReverse = false;
    std::unique_ptr<TGPGraphicsPath> FShapePath;
};
