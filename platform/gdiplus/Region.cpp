/*
 * Implements regions as a path plus a flag for the infinite region. The named set operations wrap
 * their operand in a temporary region where needed and all end in Combine, which handles the
 * infinite cases before it uses path booleans. Bounds and emptiness are judged on the simplified
 * path, since the stored one may hold contours that cover nothing. Scans go from ToQPainterPath
 * through ToQRegion to WriteScans, with an infinite region standing in as a large finite square.
 */
#include "platform/gdiplus/Region.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

#include <QPolygonF>
#include <QRegion>

#include <cmath>

namespace {

QPainterPath RectArea(double X, double Y, double W, double H)
{
    QPainterPath P;
    P.setFillRule(Qt::WindingFill);
    // A rectangle given with a negative size covers the same area.
    QRectF R(X, Y, W, H);
    P.addRect(R.normalized());
    return P;
}

// The square runs from -4194304 to 4194304 on both axes.
QPainterPath InfiniteArea()
{
    return RectArea(TGPRegion::InfiniteMin, TGPRegion::InfiniteMin, TGPRegion::InfiniteSize, TGPRegion::InfiniteSize);
}

// T is applied before flattening and before the rounding to whole points, so both happen at the
// scale of the scans and not of the world coordinates.
QRegion ToQRegion(const QPainterPath& Area, const QTransform& T)
{
    QRegion R;
    // Without overlaps the contours combine by odd-even, which xoring their regions gives.
    const QPainterPath Mapped = FlattenQPainterPath(T.map(Area).simplified(), 0.25);
    // A 10 x 10 square with a 4 x 4 hole comes as two contours; xoring them leaves 100 - 16 = 84
    // units covered.
    for (const QPolygonF& Poly : Mapped.toSubpathPolygons())
        R = R.xored(QRegion(Poly.toPolygon(), Qt::OddEvenFill));
    return R;
}

} // namespace

TGPRegion::TGPRegion() = default;

TGPRegion::TGPRegion(const TGPRectF& Rect) : FArea(RectArea(Rect.X, Rect.Y, Rect.Width, Rect.Height)), FInfinite(false)
{}

TGPRegion::TGPRegion(const TGPRect& Rect) : FArea(RectArea(Rect.X, Rect.Y, Rect.Width, Rect.Height)), FInfinite(false)
{}

// A null path leaves an empty region, not an infinite one, with InvalidParameter as its status.
TGPRegion::TGPRegion(const TGPGraphicsPath* Path) : FInfinite(false)
{
    if (!Path)
        SetStatus(InvalidParameter);
    else
        FArea = Path->ToQPainterPath();
}

TGPRegion::TGPRegion(const QPainterPath& Area) : FArea(Area), FInfinite(false) {}

// The caller owns the returned object and must delete it.
TGPRegion* TGPRegion::Clone() const { return new TGPRegion(*this); }

Status TGPRegion::MakeInfinite()
{
    // The path is dropped so that an infinite region never carries a stale area.
    FArea = QPainterPath();
    FInfinite = true;
    return Ok;
}

Status TGPRegion::MakeEmpty()
{
    FArea = QPainterPath();
    FInfinite = false;
    return Ok;
}

// Changes this region in place and leaves Other alone. While FInfinite is set FArea is empty, so
// each case must either deal with the flag first or read the area through ToQPainterPath; a raw
// FArea would make an infinite operand look empty. Each result that is a plain path must also
// leave the flag cleared.
Status TGPRegion::Combine(const TGPRegion& Other, CombineMode Mode)
{
    switch (Mode) {
    case CombineModeReplace:
        FArea = Other.FArea;
        FInfinite = Other.FInfinite;
        return Ok;
    case CombineModeIntersect:
        if (Other.FInfinite)
            return Ok;
        // Everything cut with Other is Other itself, so its path is taken exactly, without a pass
        // through the finite square.
        if (FInfinite) {
            FArea = Other.FArea;
            FInfinite = false;
        } else {
            FArea = FArea.intersected(Other.FArea);
        }
        return Ok;
    case CombineModeUnion:
        if (FInfinite)
            return Ok;
        if (Other.FInfinite)
            return MakeInfinite();
        FArea = FArea.united(Other.FArea);
        return Ok;
    case CombineModeXor:
        // Union less intersection: 0 to 10 with 5 to 15 leaves 0 to 5 and 10 to 15. An infinite
        // operand enters as its square, so the result is always finite.
        FArea = ToQPainterPath()
                    .united(Other.ToQPainterPath())
                    .subtracted(ToQPainterPath().intersected(Other.ToQPainterPath()));
        FInfinite = false;
        return Ok;
    case CombineModeExclude:
        if (Other.FInfinite)
            return MakeEmpty();
        // Taking a part out of an infinite region yields the square with a hole, and the region is
        // no longer infinite. Other is known to be finite here, so its path can be read directly.
        FArea = ToQPainterPath().subtracted(Other.FArea);
        FInfinite = false;
        return Ok;
    case CombineModeComplement:
        // The part of Other outside this region.
        if (FInfinite)
            return MakeEmpty();
        // Other may still be infinite here, hence its square; this region is not, so its path
        // serves as it is.
        FArea = Other.ToQPainterPath().subtracted(FArea);
        FInfinite = false;
        return Ok;
    }
    // Reached only for a mode none of the cases takes; the area is left as it was.
    return SetStatus(InvalidParameter);
}

// Defines the four overloads of one operation. Rectangles and paths become temporary regions, so
// negative sizes are normalised by the constructors, and a null pointer returns before Combine
// with the area unchanged.
#define TGP_REGION_OPS(Name, Mode)                                                                                     \
    Status TGPRegion::Name(const TGPRectF& Rect) { return Combine(TGPRegion(Rect), Mode); }                            \
    Status TGPRegion::Name(const TGPRect& Rect) { return Combine(TGPRegion(Rect), Mode); }                             \
    Status TGPRegion::Name(const TGPGraphicsPath* Path)                                                                \
    {                                                                                                                  \
        if (!Path)                                                                                                     \
            return SetStatus(InvalidParameter);                                                                        \
        return Combine(TGPRegion(Path), Mode);                                                                         \
    }                                                                                                                  \
    Status TGPRegion::Name(const TGPRegion* Region)                                                                    \
    {                                                                                                                  \
        if (!Region)                                                                                                   \
            return SetStatus(InvalidParameter);                                                                        \
        return Combine(*Region, Mode);                                                                                 \
    }

TGP_REGION_OPS(Intersect, CombineModeIntersect)
TGP_REGION_OPS(Union, CombineModeUnion)
TGP_REGION_OPS(Xor, CombineModeXor)
TGP_REGION_OPS(Exclude, CombineModeExclude)
TGP_REGION_OPS(Complement, CombineModeComplement)

#undef TGP_REGION_OPS

Status TGPRegion::Translate(float DX, float DY)
{
    // An infinite region stays infinite wherever it is moved; its empty path needs no shift.
    if (!FInfinite)
        FArea.translate(DX, DY);
    return Ok;
}

Status TGPRegion::Transform(const TGPMatrix* Matrix)
{
    if (!Matrix)
        return SetStatus(InvalidParameter);
    // As with Translate, no matrix makes an infinite region finite.
    if (!FInfinite)
        FArea = Matrix->ToQTransform().map(FArea);
    return Ok;
}

Status TGPRegion::GetBounds(TGPRectF* Rect, const TGPGraphics*) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    if (FInfinite) {
        *Rect = {InfiniteMin, InfiniteMin, InfiniteSize, InfiniteSize};
        return Ok;
    }
    if (FArea.isEmpty()) {
        *Rect = {};
        return Ok;
    }
    // Bounds of what is covered, not of the path's points (an excluded part leaves no bounds).
    const QPainterPath Simple = FArea.simplified();
    const QRectF B = Simple.boundingRect();
    *Rect = {float(B.x()), float(B.y()), float(B.width()), float(B.height())};
    return Ok;
}

Status TGPRegion::GetBounds(TGPRect* Rect, const TGPGraphics* Graphics) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    TGPRectF F;
    if (const Status S = GetBounds(&F, Graphics); S != Ok)
        return S;
    // Rounds outwards so that the whole region stays inside: 1.2 to 3.5 gives a left edge of 1 and
    // a width of 4 - 1 = 3.
    const int32_t L = int32_t(std::floor(F.X)), T = int32_t(std::floor(F.Y));
    *Rect = {L, T, int32_t(std::ceil(F.GetRight())) - L, int32_t(std::ceil(F.GetBottom())) - T};
    return Ok;
}

bool TGPRegion::IsEmpty(const TGPGraphics*) const
{
    if (FInfinite)
        return false;
    if (FArea.isEmpty())
        return true;
    // A path can have elements and still cover nothing, so the cheap tests come first and the
    // simplified path decides. Bounds without width or height count as empty.
    const QPainterPath Simple = FArea.simplified();
    return Simple.isEmpty() || Simple.boundingRect().width() <= 0 || Simple.boundingRect().height() <= 0;
}

bool TGPRegion::IsInfinite(const TGPGraphics*) const { return FInfinite; }

bool TGPRegion::Equals(const TGPRegion* Region, const TGPGraphics* Graphics) const
{
    if (!Region)
        return false;
    // The flag alone decides here: an infinite region differs from a finite one even if that one
    // is the same huge square.
    if (FInfinite || Region->FInfinite)
        return FInfinite == Region->FInfinite;
    // Two areas are equal when their difference covers nothing. Xor works on a copy because it
    // changes its region.
    TGPRegion X(*this);
    return X.Xor(Region) == Ok && X.IsEmpty(Graphics);
}

bool TGPRegion::IsVisible(float X, float Y, const TGPGraphics*) const
{
    return FInfinite || FArea.contains(QPointF(X, Y));
}

bool TGPRegion::IsVisible(const TGPPointF& Point, const TGPGraphics* Graphics) const
{
    return IsVisible(Point.X, Point.Y, Graphics);
}

bool TGPRegion::IsVisible(const TGPRectF& Rect, const TGPGraphics*) const
{
    if (FInfinite)
        return true;
    // Partial overlap is enough. The rectangle is normalised as in RectArea, so a negative size
    // asks about the same area.
    return FArea.intersects(QRectF(Rect.X, Rect.Y, Rect.Width, Rect.Height).normalized());
}

namespace {

// The region as device scans after Matrix (none: as it is).
QRegion ScansOf(const TGPRegion& Region, const TGPMatrix* Matrix)
{
    return ToQRegion(Region.ToQPainterPath(), Matrix ? Matrix->ToQTransform() : QTransform());
}

// Writes the scans into Rects when given; returns how many there are.
template <class TRectOut>
int32_t WriteScans(const QRegion& Scans, TRectOut* Rects)
{
    using V = decltype(TRectOut::X);
    int32_t I = 0;
    for (const QRect& Q : Scans) {
        if (Rects)
            Rects[I] = {V(Q.x()), V(Q.y()), V(Q.width()), V(Q.height())};
        ++I;
    }
    return I;
}

} // namespace

int32_t TGPRegion::GetRegionScansCount(const TGPMatrix* Matrix) const
{
    return int32_t(ScansOf(*this, Matrix).rectCount());
}

Status TGPRegion::GetRegionScans(const TGPMatrix* Matrix, TGPRectF* Rects, int32_t* Count) const
{
    // Count is only written, never read as a limit; with null Rects the call just counts.
    if (!Count)
        return SetStatus(InvalidParameter);
    *Count = WriteScans(ScansOf(*this, Matrix), Rects);
    return Ok;
}

Status TGPRegion::GetRegionScans(const TGPMatrix* Matrix, TGPRect* Rects, int32_t* Count) const
{
    if (!Count)
        return SetStatus(InvalidParameter);
    *Count = WriteScans(ScansOf(*this, Matrix), Rects);
    return Ok;
}

QPainterPath TGPRegion::ToQPainterPath() const { return FInfinite ? InfiniteArea() : FArea; }
