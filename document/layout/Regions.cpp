/*
 * Wraps a GDI region handle in an object that owns it, and keeps a program-wide list of the live
 * objects. The public constructors and the Create functions make a handle and pass it to the
 * private constructor, which enters the object in the list. The destructor takes it out again and
 * deletes the handle. Both hold the list's mutex while they change it, as does the count while it
 * reads.
 */
#include "document/layout/Regions.h"

#include <algorithm>
#include <mutex>

namespace {

// The zoom thread makes and frees regions of its field copies while the main thread does the same.
struct TRegionListe {
    std::mutex Lock;
    std::vector<TRegion*> Items;
    ~TRegionListe()
    {
        // Each delete runs ~TRegion, which takes the object out of Items, so the loop ends. The
        // lock is not held here because that destructor takes it itself, and std::mutex is not
        // recursive.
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

int32_t RegionListeCount()
{
    TRegionListe& liste = RegionListe();
    const std::lock_guard lock(liste.Lock);
    return static_cast<int32_t>(liste.Items.size());
}

TRegion::TRegion(HRGN Handle) : FHandle(Handle)
{
    TRegionListe& liste = RegionListe();
    const std::lock_guard lock(liste.Lock);
    liste.Items.push_back(this);
}

TRegion::TRegion(const TRect& RgnRect) : TRegion(CreateRectRgnIndirect(&RgnRect)) {}

TRegion::TRegion(const TPoint* Points, int32_t Count, int32_t FillMode)
    : TRegion(CreatePolygonRgn(Points, Count, FillMode))
{}

TRegion::~TRegion()
{
    {
        // The inner block releases the lock before DeleteObject, so other threads don't wait for
        // the GDI call.
        TRegionListe& liste = RegionListe();
        const std::lock_guard lock(liste.Lock);
        auto& items = liste.Items;
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    }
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
