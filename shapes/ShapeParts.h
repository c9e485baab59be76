// The parts an outline is chained from: straight lines, 3-point Béziers (the cubic Ps, SP, SP, Pe)
// and 4-point Béziers; the curve part lives in CurvePart.h. A part keeps its own path, always the
// one segment it stands for, rebuilt by every change of a point. Coordinates are the unit box of
// the shape while stored and the edit canvas's units while edited; hit tolerances are in the same
// units. Parts do not know how the outline joins them; the outline owns them.
#pragma once

#include "shapes/ShapeTypes.h"

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/GraphicsPath.h"

#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class TGPExtPolygon;
class TGPGraphics;
class TGPPen;
class TReader;
class TWriter;
class TStrings;

// Maps a part's point into the coordinates of a target path.
using TPartPointMap = std::function<TGPPointF(const TGPPointF&)>;

// The pens shared by all parts of the editor: outline hit tests (width 5), the frame of an
// unselected start handle, rubber-band previews and the guide lines of a selected part. Made on
// first use or by the engine's start; the drawing operations change GuidePen's colour and width.
TGPPen* HitPen();
TGPPen* HandlePen();
TGPPen* PreviewPen();
TGPPen* GuidePen();
void FreePartPens();

// Reads one stored coordinate or fraction: a value lost to an old fault (not a number) comes back
// as NanValue, a value beyond ten thousand or infinite is a broken record (the stream's read error).
float ReadShapeFloat(TReader* Reader, float NanValue = 0.5f);

class TGPPolyBasisPart : public TObject {
public:
    TGPPolyBasisPart(TGPPolyPartType PartType, TGPExtPolygon* Parent);
    ~TGPPolyBasisPart() override;
    TGPPolyBasisPart(const TGPPolyBasisPart&) = delete;
    TGPPolyBasisPart& operator=(const TGPPolyBasisPart&) = delete;

    TGPPolyPartType PartType() const { return FType; }
    TGPExtPolygon* Parent() const { return FParent; }
    void SetParent(TGPExtPolygon* Value) { FParent = Value; }
    const TGPPointF& Ps() const { return FPs; }
    const TGPPointF& Pe() const { return FPe; }
    // Equal points change nothing; any other point is stored and the path rebuilt.
    void SetPs(const TGPPointF& Value);
    void SetPe(const TGPPointF& Value);
    const TGPGraphicsPath* Path() const { return &FPath; }

    // An independent copy of the same kind for Parent.
    virtual std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* Parent) const = 0;

    // Every point mapped into the unit coordinates of (X, Y, W, H), control points included.
    void Normalize(float X, float Y, float W, float H);
    // Turns every point about (Cx, Cy); the path is not rebuilt.
    void RotatePoints(float Cx, float Cy, double Sin, double Cos);
    virtual void UpdatePath();
    // Appends the segment scaled to a bitmap of Width by Height, or placed into OutRect; starts no
    // figure and closes none.
    void AddPath(TGPGraphicsPath* Path, int32_t Width, int32_t Height) const;
    void AddPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const;
    // Appends the segment with every point mapped by Map.
    virtual void AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const = 0;

    virtual void DrawMoveCtrlPoint(TGPGraphics* Graphics, int32_t CtrlPtIdx, const TGPPointF& NewPos, float Scale);
    virtual void DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) = 0;
    virtual void DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) = 0;
    virtual void DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected);
    // Appends the builder line that recreates the part (curves add none).
    virtual void GetProgText(TStrings* Text, const QString& Parent) const = 0;
    virtual int32_t HitCtrlPtIndex(float X, float Y) const { return -1; }
    virtual int32_t HitCurvePartIndex(float X, float Y) const { return -1; }
    void MoveAndSize(float OffsetX, float OffsetY, float MoveX, float MoveY, float ScaleX, float ScaleY);
    virtual void MoveCtrlPointTo(int32_t CtrlPtIdx, const TGPPointF& NewPos) {}
    virtual void MoveSPointTo(const TGPPointF& NewPos);
    virtual void MoveEPointTo(const TGPPointF& NewPos);
    void Rotate(float Angle, float Cx, float Cy);
    // Mirror every point inside Bounds; a bounds of no extent on that axis leaves the part alone.
    void SpiegelnHorz(const TGPRectF& Bounds);
    void SpiegelnVert(const TGPRectF& Bounds);
    // The record after the type code; raises the stream's read error on a broken record.
    virtual void Read(TReader* Reader);
    // The whole record, type code first.
    virtual void Write(TWriter* Writer) const;

    // Move Ps (Pe) along its ray from the unit centre to 0.5 x RelFromCenter from it. A point on
    // the centre has no ray: it stays where it is.
    void ChangePS(float RelFromCenter);
    void ChangePE(float RelFromCenter);
    void ChangePsAndPe(const TGPPointF& Ps, const TGPPointF& Pe);
    bool IsHit(float X, float Y) const;
    bool PsIsHit(float X, float Y) const;
    bool PsOrPeIsHit(float X, float Y) const;
    // Type, Ps and Pe, and the control points of a source of the same kind.
    virtual void Copy(const TGPPolyBasisPart& Source);
    // Widens a running extent by Ps and Pe (control points are not included).
    void ExtendBounds(float& MinX, float& MaxX, float& MinY, float& MaxY) const;
    // What the part counts in its outline's points: Ps and the points that move with it.
    int64_t PointCount() { return 1 + int64_t(ExtraPoints().size()); }

protected:
    // The points besides Ps and Pe that move with the part (control points, curve points).
    virtual std::span<TGPPointF> ExtraPoints() { return {}; }
    void DrawHandles(TGPGraphics* Graphics, float Scale, bool Selected);
    static void DrawDisc(TGPGraphics* Graphics, const TGPPointF& P, float Scale, const TGPPen* Pen);
    void ReadEnds(TReader* Reader);
    void WriteEnds(TWriter* Writer) const;
    // Applies F to Ps, Pe and every extra point, then rebuilds the path when Rebuild.
    void MapAll(const std::function<TGPPointF(const TGPPointF&)>& F, bool Rebuild);

    TGPPolyPartType FType;
    TGPExtPolygon* FParent; // not owned
    TGPPointF FPs;
    TGPPointF FPe;
    TGPGraphicsPath FPath;
};

class TGPPolyLinePart : public TGPPolyBasisPart {
public:
    TGPPolyLinePart(const TGPPointF& P1, const TGPPointF& P2, TGPExtPolygon* Parent);
    explicit TGPPolyLinePart(const TGPPolyBasisPart* From);
    TGPPolyLinePart(TReader* Reader, TGPExtPolygon* Parent);
    TGPPolyLinePart(const TGPPolyLinePart& Source, TGPExtPolygon* Parent);

    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* Parent) const override;
    void AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const override;
    void DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected) override;
    void GetProgText(TStrings* Text, const QString& Parent) const override;
};

class TGPPolyBezier3Part : public TGPPolyBasisPart {
public:
    // SP on the chord midpoint: a straight-looking arc.
    TGPPolyBezier3Part(const TGPPointF& P1, const TGPPointF& P2, TGPExtPolygon* Parent);
    TGPPolyBezier3Part(const TGPPointF& P1, const TGPPointF& SP, const TGPPointF& P2, TGPExtPolygon* Parent);
    explicit TGPPolyBezier3Part(const TGPPolyBasisPart* From);
    TGPPolyBezier3Part(TReader* Reader, TGPExtPolygon* Parent);
    TGPPolyBezier3Part(const TGPPolyBezier3Part& Source, TGPExtPolygon* Parent);

    const TGPPointF& SP() const { return FSP; }
    void SetSP(const TGPPointF& Value);
    // SP := C + (chord midpoint - C) x RelFromCenter, C the unit centre.
    void ChangeSP(float RelFromCenter);

    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* Parent) const override;
    void AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const override;
    void DrawMoveCtrlPoint(TGPGraphics* Graphics, int32_t CtrlPtIdx, const TGPPointF& NewPos, float Scale) override;
    void DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected) override;
    void GetProgText(TStrings* Text, const QString& Parent) const override;
    int32_t HitCtrlPtIndex(float X, float Y) const override;
    void MoveCtrlPointTo(int32_t CtrlPtIdx, const TGPPointF& NewPos) override;
    void Read(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void Copy(const TGPPolyBasisPart& Source) override;

protected:
    std::span<TGPPointF> ExtraPoints() override { return {&FSP, 1}; }

private:
    TGPPointF FSP;
};

class TGPPolyBezier4Part : public TGPPolyBasisPart {
public:
    TGPPolyBezier4Part(const TGPPointF& P1, const TGPPointF& S1, const TGPPointF& S2, const TGPPointF& P2,
                       TGPExtPolygon* Parent);
    explicit TGPPolyBezier4Part(const TGPPolyBasisPart* From);
    TGPPolyBezier4Part(TReader* Reader, TGPExtPolygon* Parent);
    TGPPolyBezier4Part(const TGPPolyBezier4Part& Source, TGPExtPolygon* Parent);

    const TGPPointF& SP1() const { return FSP[0]; }
    const TGPPointF& SP2() const { return FSP[1]; }
    void SetSP1(const TGPPointF& Value);
    void SetSP2(const TGPPointF& Value);

    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* Parent) const override;
    void AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const override;
    void DrawMoveCtrlPoint(TGPGraphics* Graphics, int32_t CtrlPtIdx, const TGPPointF& NewPos, float Scale) override;
    void DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected) override;
    void GetProgText(TStrings* Text, const QString& Parent) const override;
    // 1 for SP1, else 2 for SP2 (within 4 units), else -1.
    int32_t HitCtrlPtIndex(float X, float Y) const override;
    // Index 1 sets SP1, 2 sets SP2; the path is rebuilt for any index.
    void MoveCtrlPointTo(int32_t CtrlPtIdx, const TGPPointF& NewPos) override;
    void Read(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void Copy(const TGPPolyBasisPart& Source) override;

protected:
    std::span<TGPPointF> ExtraPoints() override { return {FSP, 2}; }

private:
    TGPPointF FSP[2];
};
