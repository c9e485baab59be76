// A GDI region of a rectangle, an ellipse or a polygon: the outline of a rotated field and the hit
// band of a guide line, with point and rectangle tests.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <vector>

class TRegion : public TObject {
public:
    explicit TRegion(const TRect& RgnRect);
    // FillMode ALTERNATE or WINDING.
    TRegion(const TPoint* Points, int32_t Count, int32_t FillMode);
    ~TRegion() override;
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    static TRegion* CreateElliptic(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
    static TRegion* CreateElliptic(const TRect& RgnRect);
    static TRegion* CreatePolygon(const std::vector<TPoint>& Points, int32_t FillMode);

    HRGN Handle() const { return FHandle; }
    TRect Bounds() const { return CalcBounds(); }
    TRect CalcBounds() const;
    // Fills the region with Brush on the device context.
    void Fill(HDC Dc, HBRUSH Brush) const;

    // A nil region contains nothing.
    static bool PointIsInside(const TRegion* Region, const TPoint& Point);
    static bool PointIsInside(const TRegion* Region, int32_t X, int32_t Y);
    // Some part of Rect lies in the region.
    static bool RectIsInside(const TRegion* Region, const TRect& Rect);
    bool PointIsInside(const TPoint& Point) const { return PointIsInside(this, Point); }
    bool PointIsInside(int32_t X, int32_t Y) const { return PointIsInside(this, X, Y); }
    bool RectIsInside(const TRect& Rect) const { return RectIsInside(this, Rect); }

private:
    explicit TRegion(HRGN Handle);
    HRGN FHandle;
};

// Every live region; those still listed when the program ends are freed then.
int32_t RegionListeCount();
