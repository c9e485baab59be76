// A catalogue shape used as a symbol: size, turn, element fill and outline. It draws itself into a
// rectangle, or many times centred on points, scaled and turned (the rows of a symbol frame). It
// knows nothing of frames: the placement is the frame field's.
#pragma once

#include "fills/patterns/ShapeElement.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/rtl/Object.h"

class TGPGraphicsPath;
class TMyGraphics;
class TReader;
class TWriter;

class TShapeInfo : public TObject, public TShapeElement {
public:
    // The card diamond of the catalogue, 100 x 100, light green to forest green from the outline
    // outwards, no outline.
    TShapeInfo();
    // The record; the shape is read at the reader's sub-version. A broken record raises the read error.
    explicit TShapeInfo(TReader* Reader);
    explicit TShapeInfo(const TShapeInfo* Source);
    ~TShapeInfo() override;

    // Shape, fill, line and values; the work path and pen stay.
    void Assign(const TShapeInfo* Source);
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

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
    void FillPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect);
    bool Drawable() const;
};
