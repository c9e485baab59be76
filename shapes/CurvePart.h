// The curve part: a cardinal spline (tension 0.5) through a list of points whose first is the part's
// start point and whose last is its end point. The editor adds, moves and deletes the inner points;
// the list never holds fewer than two points, and operations given an index outside the list change
// nothing.
#pragma once

#include "shapes/ShapeParts.h"

#include <vector>

using TPointFDynArray = std::vector<TGPPointF>;

class TGPPolyCurvePart : public TGPPolyBasisPart {
public:
    TGPPolyCurvePart(const TGPPointF& P1, const TGPPointF& P2, TGPExtPolygon* Parent);
    // At least two points; fewer give the two-point curve at the origin's place of the first one.
    TGPPolyCurvePart(const TPointFDynArray& Points, TGPExtPolygon* Parent);
    // The points of a copy of FromPath flattened with flatness 2.
    TGPPolyCurvePart(const TGPGraphicsPath* FromPath, TGPExtPolygon* Parent);
    explicit TGPPolyCurvePart(const TGPPolyBasisPart* From);
    TGPPolyCurvePart(TReader* Reader, TGPExtPolygon* Parent);
    TGPPolyCurvePart(const TGPPolyCurvePart& Source, TGPExtPolygon* Parent);

    const TPointFDynArray& CtrlPoints() const { return FPoints; }

    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* Parent) const override;
    void AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const override;
    void DrawMoveCtrlPoint(TGPGraphics* Graphics, int32_t CtrlPtIdx, const TGPPointF& NewPos, float Scale) override;
    void DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos) override;
    void DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected) override;
    void GetProgText(TStrings* Text, const QString& Parent) const override {}
    // The first inner point within 4 units, else -1.
    int32_t HitCtrlPtIndex(float X, float Y) const override;
    // The first spline segment whose stroke with the hit pen holds (X, Y), else -1.
    int32_t HitCurvePartIndex(float X, float Y) const override;
    void MoveCtrlPointTo(int32_t CtrlPtIdx, const TGPPointF& NewPos) override;
    void MoveSPointTo(const TGPPointF& NewPos) override;
    void MoveEPointTo(const TGPPointF& NewPos) override;
    // A point count below 2, or more than the stream can hold, is a broken record.
    void Read(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void Copy(const TGPPolyBasisPart& Source) override;

    // Inserts (X, Y) at Index (0 .. count); deletes the point at Index (0 .. count - 1) while more
    // than two remain. Other indexes change nothing.
    void AddPoint(float X, float Y, int32_t Index);
    void DelPoint(int32_t Index);

protected:
    std::span<TGPPointF> ExtraPoints() override { return FPoints; }

private:
    TPointFDynArray FPoints;
};
