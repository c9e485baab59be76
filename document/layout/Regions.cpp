#include "document/layout/Regions.h"

#include <algorithm>

namespace {

struct TRegionListe {
    std::vector<TRegion*> Items;
    ~TRegionListe()
    {
        while (!Items.empty())
            delete Items.back();
    }
};

TRegionListe& RegionListe()
{
    static TRegionListe liste;
    return liste;
}

} // namespace

int32_t RegionListeCount() { return static_cast<int32_t>(RegionListe().Items.size()); }

TRegion::TRegion(HRGN Handle) : FHandle(Handle) { RegionListe().Items.push_back(this); }

TRegion::TRegion(const TRect& RgnRect) : TRegion(CreateRectRgnIndirect(&RgnRect)) {}

TRegion::TRegion(const TPoint* Points, int32_t Count, int32_t FillMode)
    : TRegion(CreatePolygonRgn(Points, Count, FillMode))
{}

TRegion::~TRegion()
{
    auto& items = RegionListe().Items;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    DeleteObject(FHandle);
}

TRegion* TRegion::CreateElliptic(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    return new TRegion(CreateEllipticRgn(Left, Top, Right, Bottom));
}

TRegion* TRegion::CreateElliptic(const TRect& RgnRect) { return new TRegion(CreateEllipticRgnIndirect(&RgnRect)); }

TRegion* TRegion::CreatePolygon(const std::vector<TPoint>& Points, int32_t FillMode)
{
    return new TRegion(Points.data(), static_cast<int32_t>(Points.size()), FillMode);
}

TRect TRegion::CalcBounds() const
{
    TRect r;
    GetRgnBox(FHandle, &r);
    return r;
}

void TRegion::Fill(HDC Dc, HBRUSH Brush) const { FillRgn(Dc, FHandle, Brush); }

bool TRegion::PointIsInside(const TRegion* Region, const TPoint& Point)
{
    return PointIsInside(Region, Point.X, Point.Y);
}

bool TRegion::PointIsInside(const TRegion* Region, int32_t X, int32_t Y)
{
    return Region && PtInRegion(Region->FHandle, X, Y);
}

bool TRegion::RectIsInside(const TRegion* Region, const TRect& Rect)
{
    return Region && RectInRegion(Region->FHandle, &Rect);
}
