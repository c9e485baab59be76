// Regions of the GDI+ object model: areas in world coordinates kept as QPainterPath, combined
// by path booleans.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QPainterPath>

class TGPGraphicsPath;
class TGPGraphics;
class TGPMatrix;

// An area that can be copied as a value and is changed in place by its operations. It is either
// infinite, marked by a flag, or a finite path that may be empty. Operations given a null operand
// return InvalidParameter and keep the area.
class TGPRegion : public TGPBase {
public:
    // An infinite region.
    TGPRegion();
    // This and the constructors below make finite regions; only the default one starts infinite.
    explicit TGPRegion(const TGPRectF& Rect);
    explicit TGPRegion(const TGPRect& Rect);
    explicit TGPRegion(const TGPGraphicsPath* Path);
    explicit TGPRegion(const QPainterPath& Area);
    TGPRegion(const TGPRegion&) = default;
    TGPRegion& operator=(const TGPRegion&) = default;

    [[nodiscard]] TGPRegion* Clone() const;

    Status MakeInfinite();
    Status MakeEmpty();

    Status Intersect(const TGPRectF& Rect);
    Status Intersect(const TGPRect& Rect);
    Status Intersect(const TGPGraphicsPath* Path);
    Status Intersect(const TGPRegion* Region);
    Status Union(const TGPRectF& Rect);
    Status Union(const TGPRect& Rect);
    Status Union(const TGPGraphicsPath* Path);
    Status Union(const TGPRegion* Region);
    Status Xor(const TGPRectF& Rect);
    Status Xor(const TGPRect& Rect);
    Status Xor(const TGPGraphicsPath* Path);
    Status Xor(const TGPRegion* Region);
    // Exclude keeps this region less the operand, Complement the operand less this region. With 0
    // to 10 here and 5 to 15 given, Exclude leaves 0 to 5 and Complement 10 to 15.
    Status Exclude(const TGPRectF& Rect);
    Status Exclude(const TGPRect& Rect);
    Status Exclude(const TGPGraphicsPath* Path);
    Status Exclude(const TGPRegion* Region);
    Status Complement(const TGPRectF& Rect);
    Status Complement(const TGPRect& Rect);
    Status Complement(const TGPGraphicsPath* Path);
    Status Complement(const TGPRegion* Region);
    // Combines with Other by any CombineMode.
    Status Combine(const TGPRegion& Other, CombineMode Mode);

    Status Translate(float DX, float DY);
    Status Transform(const TGPMatrix* Matrix);

    Status GetBounds(TGPRectF* Rect, const TGPGraphics* Graphics = nullptr) const;
    // Whole-number bounds are widened outwards, never cut.
    Status GetBounds(TGPRect* Rect, const TGPGraphics* Graphics = nullptr) const;
    bool IsEmpty(const TGPGraphics* Graphics = nullptr) const;
    bool IsInfinite(const TGPGraphics* Graphics = nullptr) const;
    bool Equals(const TGPRegion* Region, const TGPGraphics* Graphics = nullptr) const;
    bool IsVisible(float X, float Y, const TGPGraphics* Graphics = nullptr) const;
    bool IsVisible(const TGPPointF& Point, const TGPGraphics* Graphics = nullptr) const;
    bool IsVisible(const TGPRectF& Rect, const TGPGraphics* Graphics = nullptr) const;
    // The region as rectangles of whole units after Matrix.
    int32_t GetRegionScansCount(const TGPMatrix* Matrix) const;
    // Ask GetRegionScansCount with the same matrix first, give Rects that many entries, then call
    // this; the region must not change in between.
    [[nodiscard]] Status GetRegionScans(const TGPMatrix* Matrix, TGPRectF* Rects, int32_t* Count) const;
    [[nodiscard]] Status GetRegionScans(const TGPMatrix* Matrix, TGPRect* Rects, int32_t* Count) const;

    // The area; for an infinite region the platform's huge square.
    QPainterPath ToQPainterPath() const;
    // Tells an infinite region from a finite one, which the path from ToQPainterPath cannot.
    bool Infinite() const { return FInfinite; }

    // Bounds of the platform's infinite region.
    static constexpr float InfiniteMin = -4194304.0f;
    static constexpr float InfiniteSize = 8388608.0f;

private:
    // Empty while FInfinite is set. Otherwise it may hold overlapping contours, so its bounding
    // box can exceed what it covers.
    QPainterPath FArea;
    // Starts true for the default constructor; each constructor that takes an area has to clear
    // it.
    bool FInfinite = true;
};
