// Paths of the GDI+ object model: figures of points with point types, close flags and
// markers, converted to QPainterPath for painting and boolean work.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/GlyphRun.h"

#include <QPainterPath>
#include <QString>

#include <atomic>
#include <vector>

class TGPMatrix;
class TGPPen;
class TGPGraphics;
class TGPFontFamily;
class TGPStringFormat;

// Flatness the platform uses when none is given.
constexpr float FlatnessDefault = 0.25f;

struct TPathData {
    int32_t Count = 0;
    std::vector<TGPPointF> Points;
    std::vector<uint8_t> Types;
};

class TGPGraphicsPath : public TGPBase {
public:
    explicit TGPGraphicsPath(FillMode Mode = FillModeAlternate);
    // Types use the PathPointType values; InvalidParameter when they do not form a path.
    TGPGraphicsPath(const TGPPointF* Points, const uint8_t* Types, int32_t Count, FillMode Mode = FillModeAlternate);
    TGPGraphicsPath(const TGPPoint* Points, const uint8_t* Types, int32_t Count, FillMode Mode = FillModeAlternate);
    TGPGraphicsPath(const TGPGraphicsPath& Other);
    TGPGraphicsPath& operator=(const TGPGraphicsPath& Other);

    [[nodiscard]] TGPGraphicsPath* Clone() const;

    Status Reset();
    FillMode GetFillMode() const { return FFillMode; }
    Status SetFillMode(FillMode Mode);
    [[nodiscard]] Status GetPathData(TPathData* Data) const;

    Status StartFigure();
    // Room for Count more points: a shape built piece by piece then allocates once.
    void Reserve(size_t Count);
    Status CloseFigure();
    Status CloseAllFigures();
    Status SetMarker();
    Status ClearMarkers();
    Status Reverse();
    [[nodiscard]] Status GetLastPoint(TGPPointF* LastPoint) const;

    // Open shapes join the current figure (a line from its last point); closed shapes start
    // figures of their own.
    Status AddLine(const TGPPointF& Pt1, const TGPPointF& Pt2);
    Status AddLine(float X1, float Y1, float X2, float Y2);
    Status AddLine(const TGPPoint& Pt1, const TGPPoint& Pt2);
    Status AddLines(const TGPPointF* Points, int32_t Count);
    Status AddLines(const TGPPoint* Points, int32_t Count);
    // Angles in degrees from +x; positive sweeps turn clockwise on a y-down device.
    Status AddArc(const TGPRectF& Rect, float StartAngle, float SweepAngle);
    Status AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle);
    Status AddArc(const TGPRect& Rect, float StartAngle, float SweepAngle);
    Status AddBezier(const TGPPointF& Pt1, const TGPPointF& Pt2, const TGPPointF& Pt3, const TGPPointF& Pt4);
    Status AddBezier(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4);
    Status AddBezier(const TGPPoint& Pt1, const TGPPoint& Pt2, const TGPPoint& Pt3, const TGPPoint& Pt4);
    // 3n + 1 points.
    Status AddBeziers(const TGPPointF* Points, int32_t Count);
    Status AddBeziers(const TGPPoint* Points, int32_t Count);
    // Cardinal splines through the points; tension 0 gives straight lines.
    Status AddCurve(const TGPPointF* Points, int32_t Count);
    Status AddCurve(const TGPPointF* Points, int32_t Count, float Tension);
    Status AddCurve(const TGPPointF* Points, int32_t Count, int32_t Offset, int32_t NumberOfSegments, float Tension);
    Status AddCurve(const TGPPoint* Points, int32_t Count, float Tension = 0.5f);
    Status AddClosedCurve(const TGPPointF* Points, int32_t Count, float Tension = 0.5f);
    Status AddClosedCurve(const TGPPoint* Points, int32_t Count, float Tension = 0.5f);
    Status AddRectangle(const TGPRectF& Rect);
    Status AddRectangle(const TGPRect& Rect);
    Status AddRectangles(const TGPRectF* Rects, int32_t Count);
    Status AddRectangles(const TGPRect* Rects, int32_t Count);
    Status AddEllipse(const TGPRectF& Rect);
    Status AddEllipse(float X, float Y, float Width, float Height);
    Status AddEllipse(const TGPRect& Rect);
    Status AddPie(const TGPRectF& Rect, float StartAngle, float SweepAngle);
    Status AddPie(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle);
    Status AddPie(const TGPRect& Rect, float StartAngle, float SweepAngle);
    Status AddPolygon(const TGPPointF* Points, int32_t Count);
    Status AddPolygon(const TGPPoint* Points, int32_t Count);
    // With Connect the first figure of Path continues the current open figure.
    Status AddPath(const TGPGraphicsPath* Path, bool Connect);
    // AddPath(Path, false) with Path's points moved by (Dx, Dy): a text set glyph by glyph takes
    // no copy of each glyph.
    Status AddPathMoved(const TGPGraphicsPath* Path, float Dx, float Dy);

    // text and image members (bodies in PathString.cpp)
    Status AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style, float EmSize,
                     const TGPPointF& Origin, const TGPStringFormat* Format);
    Status AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style, float EmSize,
                     const TGPRectF& LayoutRect, const TGPStringFormat* Format);
    Status AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style, float EmSize,
                     const TGPPoint& Origin, const TGPStringFormat* Format);
    Status AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style, float EmSize,
                     const TGPRect& LayoutRect, const TGPStringFormat* Format);
    // end of text and image members

    Status Transform(const TGPMatrix* Matrix);
    // Tight bounds of the curves; with a pen, of the area the pen covers.
    Status GetBounds(TGPRectF* Bounds, const TGPMatrix* Matrix = nullptr, const TGPPen* Pen = nullptr) const;
    Status GetBounds(TGPRect* Bounds, const TGPMatrix* Matrix = nullptr, const TGPPen* Pen = nullptr) const;
    // Curves become lines; every new point lies within Flatness of the curve.
    Status Flatten(const TGPMatrix* Matrix = nullptr, float Flatness = FlatnessDefault);
    // Replaces the path by the closed outline of the area Pen covers.
    Status Widen(const TGPPen* Pen, const TGPMatrix* Matrix = nullptr, float Flatness = FlatnessDefault);
    // Replaces the path by the border of its filled area (nonzero winding), overlaps removed;
    // outer contours come before the contours nested in them.
    Status Outline(const TGPMatrix* Matrix = nullptr, float Flatness = FlatnessDefault);

    int32_t GetPointCount() const { return int32_t(Pending() ? FGlyphPoints : FPoints.size()); }
    [[nodiscard]] Status GetPathTypes(uint8_t* Types, int32_t Count) const;
    [[nodiscard]] Status GetPathPoints(TGPPointF* Points, int32_t Count) const;
    [[nodiscard]] Status GetPathPoints(TGPPoint* Points, int32_t Count) const;
    const std::vector<TGPPointF>& Points() const
    {
        MakePoints();
        return FPoints;
    }
    const std::vector<uint8_t>& Types() const
    {
        MakePoints();
        return FTypes;
    }

    bool IsVisible(float X, float Y, const TGPGraphics* Graphics = nullptr) const;
    bool IsVisible(const TGPPointF& Point, const TGPGraphics* Graphics = nullptr) const;
    bool IsOutlineVisible(float X, float Y, const TGPPen* Pen, const TGPGraphics* Graphics = nullptr) const;
    bool IsOutlineVisible(const TGPPointF& Point, const TGPPen* Pen, const TGPGraphics* Graphics = nullptr) const;

    QPainterPath ToQPainterPath() const;
    // Appends the sub-paths of Path as new figures (closed where Qt closes them).
    void AddQPainterPath(const QPainterPath& Path);
    static TGPGraphicsPath FromQPainterPath(const QPainterPath& Path, FillMode Mode = FillModeAlternate);

    // The glyphs the path is made of (GlyphRun.h), in order, while it holds nothing else: null
    // otherwise. Transform and AddPath of such paths keep them; every other change forgets them.
    // Glyphs whose shapes carry their path points are appended to an empty path by placement
    // alone: their points are made at the first call that needs them, so that text drawn from
    // glyph masks never builds its outline.
    const std::vector<TGPGlyphPlacement>* GlyphPlacements() const;
    // Room for Count glyph placements: a layout that knows its length grows the list once.
    void ReserveGlyphs(size_t Count) { FGlyphs.reserve(Count); }
    // Every point after a marked point starts a figure, so the pieces between markers joined again
    // give the path back point for point. Glyphs held by placement answer from their shapes: the
    // question makes no points.
    bool MarkersStartFigures() const;
    // Marks the path, as it is now, as Shape's outline at its own place (the path of a loaded
    // glyph).
    void SetGlyphShape(std::shared_ptr<const TGPGlyphShape> Shape);

private:
    bool Pending() const { return FPending.load(std::memory_order_acquire); }
    // Makes the points of the glyphs held by placement alone (a no-op otherwise). Under a lock:
    // a path may be read by two threads at once.
    void MakePoints() const;
    // AddPath of a path made of glyphs that all carry their points into an empty or pending path:
    // appends the placements only. False where the points have to be copied.
    bool AddGlyphsPending(const TGPGraphicsPath* Path);
    void CopyFrom(const TGPGraphicsPath& Other);
    // Adds P as the first point of an open shape: a start point on a new figure, otherwise a
    // line from the current last point unless P repeats it.
    void BeginOpen(const TGPPointF& P);
    // BeginOpen(Points[0]), then the other points with Type (Count at least 1).
    void AppendOpen(const TGPPointF* Points, size_t Count, uint8_t Type);
    void AppendArc(double X, double Y, double W, double H, double Start, double Sweep);
    void AppendCurveBeziers(const std::vector<TGPPointF>& Pts, bool Closed, float Tension, int32_t Offset,
                            int32_t Segments);
    void AppendPolygonFigure(const std::vector<TGPPointF>& Pts);
    bool LastFigureOpen() const;

    // Mutable for MakePoints only.
    mutable std::vector<TGPPointF> FPoints;
    mutable std::vector<uint8_t> FTypes;
    FillMode FFillMode = FillModeAlternate;
    bool FNewFigure = true;
    // The placed glyphs and the number of points they stand for: they describe the path only
    // while it still has that many points (whatever is added after them forgets them).
    std::vector<TGPGlyphPlacement> FGlyphs;
    size_t FGlyphPoints = 0;
    // Set while FGlyphs alone describe the path: FPoints and FTypes are empty until MakePoints.
    mutable std::atomic<bool> FPending{false};

    friend class TGPGraphicsPathIterator;
};

// Walks the figures, markers and runs of one point type of a path.
class TGPGraphicsPathIterator : public TGPBase {
public:
    explicit TGPGraphicsPathIterator(const TGPGraphicsPath* Path);

    // Each returns the number of points of the piece, 0 at the end.
    int32_t NextSubpath(int32_t* StartIndex, int32_t* EndIndex, bool* IsClosed);
    int32_t NextSubpath(TGPGraphicsPath* Path, bool* IsClosed);
    // Runs of points of one type inside the sub-path last returned by NextSubpath.
    int32_t NextPathType(uint8_t* PathType, int32_t* StartIndex, int32_t* EndIndex);
    // Pieces that end at a marked point (or at the end of the path).
    int32_t NextMarker(int32_t* StartIndex, int32_t* EndIndex);
    int32_t NextMarker(TGPGraphicsPath* Path);

    int32_t GetCount() const { return int32_t(FPoints.size()); }
    int32_t GetSubpathCount() const;
    bool HasCurve() const;
    void Rewind();
    int32_t Enumerate(TGPPointF* Points, uint8_t* Types, int32_t Count) const;
    int32_t CopyData(TGPPointF* Points, uint8_t* Types, int32_t StartIndex, int32_t EndIndex) const;

private:
    void CopyRange(TGPGraphicsPath* Path, int32_t Start, int32_t End) const;

    std::vector<TGPPointF> FPoints;
    std::vector<uint8_t> FTypes;
    std::vector<TGPGlyphPlacement> FGlyphs; // the path's glyphs, when it is made of glyphs only
    int32_t FSubpathPos = 0;
    int32_t FMarkerPos = 0;
    int32_t FTypeStart = 0; // range of the current sub-path for NextPathType
    int32_t FTypeEnd = -1;
    int32_t FTypePos = 0;
};

// Cardinal spline through Pts as Bézier points (3 per segment after the first point).
std::vector<TGPPointF> CardinalSplineBeziers(const std::vector<TGPPointF>& Pts, bool Closed, float Tension);
// Straight-line approximation of Path with every point within Tolerance of it.
QPainterPath FlattenQPainterPath(const QPainterPath& Path, double Tolerance);
