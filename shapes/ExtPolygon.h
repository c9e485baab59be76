// TGPExtPolygon: one closed outline of a shape, an ordered chain of parts in unit coordinates that
// is mapped into a target rectangle whenever it is drawn, filled, clipped or contoured. Besides its
// geometry it carries what the predefined forms need: four alter values, the depth factor of stars,
// gears and saw blades, a text area, the text warp it supports with the parts of its four text
// edges, and the nine sizing handles of the editor. It builds predefined forms through the builder
// table (ShapeBuilders.h) and never knows a single form's geometry itself, apart from the parametric
// makers it re-shapes with.
#pragma once

#include "shapes/ShapeParts.h"
#include "shapes/ShapeTypes.h"

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TGPExtPolygons;
class TGPGraphics;
class TGPPen;
class TReader;
class TWriter;
class TStrings;

using TPointFDynArray = std::vector<TGPPointF>;

// The nine handle squares round Bounds at a zoom: side 7 pixels, corners and sides 3 pixels outside,
// handle 0 over the centre.
void PlaceAnchorSquares(const TGPRectF& Bounds, float Scale, std::array<TGPRectF, 9>& Anchors);
// The offset from a grabbed handle's corner or side middle of Bounds to the mouse (handle 0 leaves
// CorrX and CorrY alone).
void AnchorCorrection(int32_t Anchor, float X, float Y, const TGPRectF& Bounds, float& CorrX, float& CorrY);
// The move and scale a drag of handle Anchor to (X, Y) gives a figure of Bounds, the drag having
// begun at (ClickX, ClickY) with the offset (CorrX, CorrY). An axis without extent keeps scale 1.
void AnchorSizing(uint8_t Anchor, float X, float Y, const TGPRectF& Bounds, float ClickX, float ClickY, float CorrX,
                  float CorrY, float& MoveX, float& MoveY, float& ScaleX, float& ScaleY);

// Points one shape holds at most, all its outlines together: the catalogue's largest and what the
// editor makes by hand stay at a few thousand, while a stored curve of a hundred thousand points took
// minutes to paint. A record with more is refused as damaged.
inline constexpr int32_t MaxShapePoints = 5000;

class TGPExtPolygon : public TObject {
public:
    // Stand-alone outline of a predefined form (no path, no parent), alter values 0.2.
    explicit TGPExtPolygon(int32_t ClipForm);
    // Empty outline with a path.
    explicit TGPExtPolygon(TGPExtPolygons* Parent);
    TGPExtPolygon(TGPExtPolygons* Parent, float Value1, float Value2, float Value3, float Value4);
    // Four lines around RelRect, clockwise from its top-left corner.
    TGPExtPolygon(TGPExtPolygons* Parent, const TGPRectF& RelRect);
    // The predefined form with the given alter values (fractions).
    TGPExtPolygon(TGPExtPolygons* Parent, int32_t ClipForm, float Value1, float Value2, float Value3, float Value4);
    // Reads an outline record; a broken record raises the stream's read error.
    TGPExtPolygon(TGPExtPolygons* Parent, TReader* Reader);
    TGPExtPolygon(TGPExtPolygons* Parent, const TGPExtPolygon& Source);
    ~TGPExtPolygon() override;
    TGPExtPolygon(const TGPExtPolygon&) = delete;
    TGPExtPolygon& operator=(const TGPExtPolygon&) = delete;

    // ---- what the form is
    TGPExtPolygons* Parent() const { return FParent; }
    uint16_t ClipForm() const { return FClipForm; }
    int32_t PartCount() const { return int32_t(FParts.size()); }
    // The part at Index; an index outside the list raises the list's index error.
    TGPPolyBasisPart* Part(int32_t Index) const;
    const std::vector<std::unique_ptr<TGPPolyBasisPart>>& Parts() const { return FParts; }
    // The points of all parts (TGPPolyBasisPart::PointCount).
    int64_t PointCount() const;
    const TGPRectF& Bounds() const { return FBounds; }
    const TGPRectF& InnerRect() const { return FInnerRect; }
    TGPExtDeformKind DeformKind() const { return FDeformKind; }
    // The outline's own path; null for a stand-alone outline made from an identifier.
    const TGPGraphicsPath* Path() const { return FPath.get(); }
    float Value1() const { return FValue1; }
    float Value2() const { return FValue2; }
    float Value3() const { return FValue3; }
    float Value4() const { return FValue4; }
    float Dellung() const { return FDellung; }
    const TIntegerDynArray& TLParts() const { return FTLParts; }
    const TIntegerDynArray& RLParts() const { return FRLParts; }
    const TIntegerDynArray& BLParts() const { return FBLParts; }
    const TIntegerDynArray& LLParts() const { return FLLParts; }
    const TGPRectF& Anchor(int32_t Index) const { return FAnchors[size_t(Index)]; }
    TGPExtSelMode SelMode() const { return FSelMode; }
    void SetSelMode(TGPExtSelMode Value) { FSelMode = Value; }

    // ---- building (the builders of the catalogue use these)
    void BuildShape(int32_t ClipForm);
    // Appends a part and makes this outline its parent.
    TGPPolyBasisPart* AddPart(std::unique_ptr<TGPPolyBasisPart> Part);
    void AddLine(const TGPPointF& Ps, const TGPPointF& Pe);
    // A line from each point to the next; with Close, more than two points and a last point that
    // differs from the first, a closing line.
    void AddLines(const TGPPointF* Points, int32_t PointCount, bool Close);
    // 3n + 1 points give n four-point Béziers.
    void AddBeziers(const TGPPointF* Points, int32_t PointCount);
    void ClearParts();
    void SetDeformKind(TGPExtDeformKind Value) { FDeformKind = Value; }
    void SetDellung(float Value) { FDellung = Value; }
    void SetInnerRect(const TGPRectF& Value) { FInnerRect = Value; }
    void SetTLParts(const TIntegerDynArray& Parts) { FTLParts = Parts; }
    void SetRLParts(const TIntegerDynArray& Parts) { FRLParts = Parts; }
    void SetBLParts(const TIntegerDynArray& Parts) { FBLParts = Parts; }
    void SetLLParts(const TIntegerDynArray& Parts) { FLLParts = Parts; }
    void CalcInnerRectFromEdges();
    void SetInnerRectByCorners(const TGPPointF& P1, const TGPPointF& P2);
    // From the chord midpoints of two parts; indexes outside the list leave the text area alone.
    void SetInnerRectByPartMids(int32_t Index1, int32_t Index2);
    // Generators; angles in degrees.
    void MakeRegularPolygon(int32_t Sides, float StartAngle);
    void MakeStar(int32_t Count, float StartAngle);
    void MakeGear(int32_t Teeth, float StartAngle);
    void MakeSawBlade(int32_t Teeth, float StartAngle);
    void MakeRoundRect(bool Update);
    void MakeRoundRect1(bool Update);
    void MakeRoundRect2(bool Update);
    void MakeInvRoundRect(bool Update);

    // ---- paths
    void CloseFigure() { RebuildPath(); }
    void RebuildPath();
    void RebuildPathScaled(float Scale);
    void PlaceAnchors(float Scale);
    const TGPGraphicsPath* GetPath(const TGPRectF& OutRect);
    // Every part mapped from unit coordinates into OutRect, figure closed.
    void AddPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const;
    static void MovePathTo(TGPGraphicsPath* Path, const TGPRectF& TargetRect);
    // The joined own paths of one text edge's parts moved into OutRect; empty for an empty list.
    std::unique_ptr<TGPGraphicsPath> GetTLPath(const TGPRectF& OutRect) const;
    std::unique_ptr<TGPGraphicsPath> GetRLPath(const TGPRectF& OutRect) const;
    std::unique_ptr<TGPGraphicsPath> GetBLPath(const TGPRectF& OutRect) const;
    std::unique_ptr<TGPGraphicsPath> GetLLPath(const TGPRectF& OutRect) const;
    // The inner (outer) border of the outline mapped into OutRect and widened by Space, appended.
    void GetInnerPath(TGPGraphicsPath* InnerPath, const TGPRectF& OutRect, float Space) const;
    void GetOuterPath(TGPGraphicsPath* OuterPath, const TGPRectF& OutRect, float Space) const;
    std::unique_ptr<TGPGraphicsPath> CreateScaledPath(int32_t OutWidth, int32_t OutHeight) const;
    void DrawToBitmap(TGPGraphicsPath* FillPath, int32_t OutWidth, int32_t OutHeight) const;
    void Draw(TGPGraphics* Graphics, const TGPPen* Pen) const;
    // Sets the clip of Graphics to the outline's own path, combined by Mode (a CombineMode).
    void SetClip(TGPGraphics* Graphics, int32_t Mode) const;
    TGPRectF GetInnerRect(const TGPRectF& OutRect) const;
    void GetProgText(TStrings* Text, const QString& Parent) const;
    void NormalizeParts(float X, float Y, float W, float H);
    void UnionPartBounds(float& MinX, float& MaxX, float& MinY, float& MaxY) const;
    bool PartTypeIs(int32_t PartIdx, TGPPolyPartType PartType) const;
    bool PartTypeIs(int32_t PartIdx, TGPPolyPartTypes PartTypes) const;
    bool HatDellung() const;

    // ---- alter values (percent in, fractions stored)
    void ApplyValues();
    void SetValue1(float Value);
    void SetValue2(float Value);
    void SetValue3(float Value);
    void SetValue4(float Value);
    void SetAlterValues(float Value);
    void SetAlterValues(float Value1, float Value2, float Value3, float Value4);

    // ---- sizing by handle (the editor's preview)
    void StartMoveOrSize(int32_t Anchor, float X, float Y);
    bool MoveOrSizeRunning() const { return FPathData != nullptr; }
    void CalcAnchorSizing(uint8_t Anchor, float X, float Y, float& MoveX, float& MoveY, float& ScaleX,
                          float& ScaleY);

    // ---- editing (ExtPolygonEdit.cpp). Coordinates are the edit canvas's; Scale is its zoom.
    // The first handle whose square holds the point, else 255.
    uint8_t HitAnchor(float X, float Y) const;
    // The part starting at a vertex under the point (-1: none); remembers the offset to it.
    int32_t HitPointIndex(float X, float Y);
    int32_t HitPartIndex(float X, float Y) const;
    int32_t HitCtrlPtIndex(float X, float Y, int32_t PartIdx);
    int32_t HitCurvePartIndex(float X, float Y, int32_t PartIdx) const;
    bool HitStartOrEnd(float X, float Y, int32_t PartIdx) const;
    // Point and part edits; each rebuilds the path and makes the owning shape a user form. Indexes
    // outside the part list change nothing.
    void MovePointTo(int32_t PointIdx, int32_t X, int32_t Y, float Scale);
    void MoveCtrlPointTo(int32_t PartIdx, int32_t PointIdx, int32_t X, int32_t Y, float Scale);
    void AddPoint(int32_t PartIdx, const TGPPointF& P, float Scale);
    void DelPoint(int32_t PointIdx, float Scale);
    void DeletePart(int32_t PartIdx);
    void SplitPart(int32_t PartIdx, float PosX, float PosY);
    void ChangePartTo(int32_t PartIdx, int32_t NewType, float Scale);
    void AddCurvePoint(float X, float Y, int32_t PartIdx, int32_t Index);
    bool DelCurvePoint(float X, float Y, int32_t PartIdx);
    // Moving and sizing the whole outline by a handle, with a preview while it runs.
    void MoveOrSize(int32_t Anchor, float X, float Y);
    void EndMoveOrSize(int32_t Anchor, float X, float Y);
    void Move(float DeltaX, float DeltaY);
    void EndMove(float DeltaX, float DeltaY);
    void MoveTo(float X, float Y);
    void EndSize(float MoveX, float MoveY, float ScaleX, float ScaleY);
    void Size(float, float, float, float) {}
    // The whole shape sized together: the preview (the parts) take a move and scale about an origin.
    void PreviewMoveAndSize(float OriginX, float OriginY, float MoveX, float MoveY, float ScaleX, float ScaleY);
    void ApplyMoveAndSize(float OriginX, float OriginY, float MoveX, float MoveY, float ScaleX, float ScaleY);
    // Turning and mirroring (the form stays what it is).
    void Rotate(float Angle);
    void Rotate(float Angle, const TGPRectF& Bounds);
    void Rotate(float Angle, float Cx, float Cy);
    void SpiegelnHorz();
    void SpiegelnVert();
    void SpiegelnHorz(const TGPRectF& Bounds);
    void SpiegelnVert(const TGPRectF& Bounds);
    // Rotation by mouse: Drehen arms it, a drag runs RotateStart .. RotateEnd.
    void Drehen();
    void RotateStart(float MouseX, float MouseY);
    void RotateMove(float MouseX, float MouseY);
    void RotateEnd(float MouseX, float MouseY);
    bool Rotated() const { return FRotated; }
    float RotAngle() const { return FRotAngle; }
    // Drawing on the work layer.
    void DrawPoints(TGPGraphics* Graphics, int32_t SelPart, float Scale);
    void DrawAnchors(TGPGraphics* Graphics, float Scale) const;
    void DrawMovedPoint(TGPGraphics* Graphics, int32_t PointIdx, int32_t X, int32_t Y, float Scale);
    void DrawMovedCtrlPoint(TGPGraphics* Graphics, int32_t PartIdx, int32_t PointIdx, int32_t X, int32_t Y,
                            float Scale);
    void DrawMoveOrSize(TGPGraphics* Graphics, float Scale) const;
    void DrawRotated(TGPGraphics* Graphics) const;

    // ---- text warp (TextWarp.cpp)
    // OutPath receives SourcePath bent between the outline's text edges mapped into OutRect; False
    // and an unbent copy when the outline has no deform kind or no edges for its direction.
    bool DeformPath(const TGPRectF& OutRect, const TGPGraphicsPath* SourcePath, TGPGraphicsPath* OutPath) const;
    TPointFDynArray GetTopEdgePoints(const TGPRectF& OutRect) const;
    TPointFDynArray GetBottomEdgePoints(const TGPRectF& OutRect) const;
    TPointFDynArray GetLeftEdgePoints(const TGPRectF& OutRect) const;
    TPointFDynArray GetRightEdgePoints(const TGPRectF& OutRect) const;

    // ---- copy and record
    // Values, depth, text area, deform kind, edge lists and copies of the parts; not the identifier.
    void Copy(const TGPExtPolygon& Source);
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    std::unique_ptr<TGPGraphicsPath> EdgePath(const TIntegerDynArray& Edge, const TGPRectF& OutRect) const;
    TGPPointF CirclePoint(double Angle, double Radius) const;
    // The inner radius of a star or the root radius of a gear, stored as a float like a coordinate.
    double InnerRadius() const { return float((1.2 - double(FDellung)) * 0.5); }
    void SetInnerRectFromRadius(double Radius);
    void MakeToothed(int32_t Teeth, float StartAngle, bool Saw);
    void AdjustRectHKoncav();
    void AdjustRectVKoncav();
    void AdjustRectKoncav();
    void AdjustRectHKonvex();
    void AdjustRectVKonvex();
    void AdjustRectKonvex();
    void AdjustPolygonBulge();
    void AdjustStarDepth();
    // Sets the control point of a 3-point Bézier part; other kinds or indexes are left alone.
    void SetPartSP(int32_t Index, const TGPPointF& SP);
    void SetPartEnds(int32_t Index, const TGPPointF& Ps, const TGPPointF& Pe);
    void RebuildIfPath();

    TGPExtPolygons* FParent = nullptr; // not owned
    uint16_t FClipForm = 0;
    std::vector<std::unique_ptr<TGPPolyBasisPart>> FParts;
    std::unique_ptr<TGPGraphicsPath> FPath;
    TGPRectF FBounds;
    TGPRectF FInnerRect;
    std::array<TGPRectF, 9> FAnchors{};
    float FValue1 = 0;
    float FValue2 = 0;
    float FValue3 = 0;
    float FValue4 = 0;
    float FDellung = 0;
    TGPExtSelMode FSelMode = esmSelNone;
    float FClickX = 0;
    float FClickY = 0;
    float FCorrX = 0;
    float FCorrY = 0;
    std::unique_ptr<TPathData> FPathData;
    bool FRotated = false;
    float FRotStart = 0;
    float FRotAngle = 0;
    TGPExtDeformKind FDeformKind = edkNone;
    TIntegerDynArray FTLParts;
    TIntegerDynArray FRLParts;
    TIntegerDynArray FBLParts;
    TIntegerDynArray FLLParts;
};
