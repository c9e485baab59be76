// GDI regions: creating, combining, querying and painting regions, and clipping a device context.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/GdiShared.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace GdiShared;

// ---- regions ----------------------------------------------------------------------------------

int TGdiRegion::Complexity() const
{
    // An empty region has no rectangles, so it must be told apart before the count. An L shape
    // takes two rectangles and is therefore complex.
    if (FRegion.isEmpty())
        return NULLREGION;
    return FRegion.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

QRect NormRect(int Left, int Top, int Right, int Bottom)
{
    // Corners may come in any order: (10, 10, 0, 0) gives the same rectangle as (0, 0, 10, 10).
    const TRect R = TRect(Left, Top, Right, Bottom).Normalized();
    return R.ToQRect();
}

} // namespace

namespace GdiShared {

// Polygon regions take the pixels whose centres lie inside, as a filled polygon would.
QRegion PolygonRegion(const std::vector<QPolygon>& Polys, int FillMode)
{
    // The path supplies the bounding box, and so the range of rows to scan; the spans themselves
    // are worked out from Polys.
    QPainterPath Path;
    Path.setFillRule(FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    for (const QPolygon& P : Polys) {
        if (P.size() < 2)
            continue;
        Path.moveTo(P.first());
        for (int I = 1; I < P.size(); ++I)
            Path.lineTo(P.at(I));
        Path.closeSubpath();
    }
    QRegion R;
    const QRectF B = Path.boundingRect();
    // A shape with no width or no height covers no pixel centre, so the region stays empty.
    if (B.isEmpty())
        return R;
    // Scan each pixel row at its centre; spans come from the path's crossings.
    const int Y0 = int(std::floor(B.top())), Y1 = int(std::ceil(B.bottom()));
    std::vector<QRect> Rects;
    for (int Y = Y0; Y < Y1; ++Y) {
        // Corners are whole numbers, so a scan line at a half never runs through one, and each
        // edge is either crossed or missed.
        const double Cy = Y + 0.5;
        struct TCross {
            double X;
            int Dir;
        };
        std::vector<TCross> Crossings;
        for (const QPolygon& P : Polys) {
            const int N = int(P.size());
            if (N < 2)
                continue;
            for (int I = 0; I < N; ++I) {
                // The modulus joins the last point to the first, so open point lists are treated
                // as closed.
                const QPoint A = P.at(I), C = P.at((I + 1) % N);
                // A horizontal edge cannot cross the scan line, and the slope below would divide
                // by zero.
                if (A.y() == C.y())
                    continue;
                const bool Up = C.y() > A.y();
                const double Ya = A.y(), Yc = C.y();
                if ((Cy < std::min(Ya, Yc)) || (Cy >= std::max(Ya, Yc)))
                    continue;
                // Linear interpolation along the edge: from (0,0) to (10,20), the row with centre
                // 5.5 is crossed at 0 + 5.5 * 10 / 20 = 2.75.
                const double X = A.x() + (Cy - Ya) * (C.x() - A.x()) / (Yc - Ya);
                Crossings.push_back({X, Up ? 1 : -1});
            }
        }
        // The spans lie between neighbouring crossings, so these must run from left to right,
        // whichever polygon they came from.
        std::sort(Crossings.begin(), Crossings.end(), [](const TCross& A, const TCross& B) { return A.X < B.X; });
        int Wind = 0;
        for (size_t I = 0; I + 1 < Crossings.size() + 1 && I < Crossings.size(); ++I) {
            Wind += Crossings[I].Dir;
            // Take a square inside another, both drawn the same way round. Wind runs 1, 2, 1, 0,
            // so WINDING fills the inner square too. The alternate rule is inside after crossings
            // 1 and 3 only, which leaves a hole.
            const bool Inside = FillMode == WINDING ? Wind != 0 : ((I + 1) % 2) == 1;
            // The last crossing has no right neighbour and so starts no span.
            if (!Inside || I + 1 >= Crossings.size())
                continue;
            // Pixels whose centres lie in [X0, X1).
            const int Xa = int(std::ceil(Crossings[I].X - 0.5));
            // Crossings at 2.5 and 7.5 give 2 and 7, which is pixels 2 to 6. The centre of pixel 2
            // lies on the left edge and counts, that of pixel 7 lies on the right edge and does
            // not, so shapes that share an edge do not both claim a pixel.
            const int Xb = int(std::ceil(Crossings[I + 1].X - 0.5));
            // A span that holds no pixel centre is dropped: 3.1 to 3.4 gives 3 and 3.
            if (Xb > Xa)
                Rects.emplace_back(Xa, Y, Xb - Xa, 1);
        }
    }
    // setRects expects rectangles sorted by row and then from left to right, without overlap. The
    // scan produces them in that order, so the loops must keep their direction.
    R.setRects(Rects.data(), int(Rects.size()));
    return R;
}

} // namespace GdiShared

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom)
{
    // The caller owns the new region and frees it with DeleteObject.
    return new TGdiRegion(QRegion(NormRect(Left, Top, Right, Bottom)));
}

HRGN CreateRectRgnIndirect(const TRect* R)
{
    if (!R)
        return nullptr;
    return CreateRectRgn(R->Left, R->Top, R->Right, R->Bottom);
}

HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom)
{
    const QRect R = NormRect(Left, Top, Right, Bottom);
    // An empty rectangle gives an empty region, not a null handle.
    return new TGdiRegion(R.isEmpty() ? QRegion() : QRegion(R, QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const TRect* R)
{
    if (!R)
        return nullptr;
    return CreateEllipticRgn(R->Left, R->Top, R->Right, R->Bottom);
}

HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int WidthEllipse, int HeightEllipse)
{
    const QRect R = NormRect(Left, Top, Right, Bottom);
    // The clamps below need a width and height of at least 1, so empty rectangles leave here.
    if (R.isEmpty())
        return new TGdiRegion();
    // The sign of the ellipse size is dropped, and the size is limited to the rectangle: 30 on a
    // rectangle 20 wide becomes 20.
    const int Ew = std::clamp(std::abs(WidthEllipse), 0, R.width());
    const int Eh = std::clamp(std::abs(HeightEllipse), 0, R.height());
    // With a size below 2 the half is 0 and there is no corner to round.
    if (Ew < 2 || Eh < 2)
        return new TGdiRegion(QRegion(R));
    // Centre cross plus four corner ellipses.
    QRegion Rg(R.adjusted(Ew / 2, 0, -(Ew / 2), 0));
    // For 100 by 60 at the origin with a 20 by 10 ellipse, the upright bar covers columns 10 to 89
    // and this one rows 5 to 54. Only the four corners remain for the ellipses.
    Rg += QRegion(R.adjusted(0, Eh / 2, 0, -(Eh / 2)));
    Rg += QRegion(QRect(R.left(), R.top(), Ew, Eh), QRegion::Ellipse);
    // QRect::right is the last column inside, so 1 is added to get the outer edge: 99 + 1 - 20 =
    // 80, and the ellipse covers columns 80 to 99.
    Rg += QRegion(QRect(R.right() + 1 - Ew, R.top(), Ew, Eh), QRegion::Ellipse);
    Rg += QRegion(QRect(R.left(), R.bottom() + 1 - Eh, Ew, Eh), QRegion::Ellipse);
    Rg += QRegion(QRect(R.right() + 1 - Ew, R.bottom() + 1 - Eh, Ew, Eh), QRegion::Ellipse);
    return new TGdiRegion(Rg & QRegion(R));
}

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode)
{
    // Two points are accepted but enclose nothing, so they give an empty region and not a null
    // handle.
    if (!Points || Count < 2 || (FillMode != ALTERNATE && FillMode != WINDING))
        return nullptr;
    QPolygon P;
    P.reserve(Count);
    for (int I = 0; I < Count; ++I)
        P << Points[I].ToQPoint();
    return new TGdiRegion(PolygonRegion({P}, FillMode));
}

HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int PolyCount, int FillMode)
{
    if (!Points || !Counts || PolyCount < 1 || (FillMode != ALTERNATE && FillMode != WINDING))
        return nullptr;
    std::vector<QPolygon> Polys;
    // At is the start of the current polygon in the one shared point array: with counts 3 and 4,
    // the second polygon begins at Points[3].
    int At = 0;
    for (int I = 0; I < PolyCount; ++I) {
        // One count that is too small fails the whole call. No region has been allocated by then,
        // so there is nothing to free.
        if (Counts[I] < 2)
            return nullptr;
        QPolygon P;
        for (int K = 0; K < Counts[I]; ++K)
            P << Points[At + K].ToQPoint();
        At += Counts[I];
        Polys.push_back(P);
    }
    // All polygons are scanned together, so one inside another can cut a hole, depending on
    // FillMode.
    return new TGdiRegion(PolygonRegion(Polys, FillMode));
}

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode)
{
    // Dest must already be a live region; its old contents are replaced.
    if (!IsRegion(Dest) || !IsRegion(Src1))
        return ERROR;
    // Copying needs one source, so it is settled before Src2 is checked, and Src2 may then be
    // null.
    if (Mode == RGN_COPY) {
        Dest->SetRegion(Src1->Region());
        return Dest->Complexity();
    }
    if (!IsRegion(Src2))
        return ERROR;
    // These refer to the sources themselves. Dest may be one of them, because each result is
    // complete before SetRegion stores it.
    const QRegion& A = Src1->Region();
    const QRegion& B = Src2->Region();
    switch (Mode) {
    case RGN_AND: Dest->SetRegion(A.intersected(B)); break;
    case RGN_OR: Dest->SetRegion(A.united(B)); break;
    case RGN_XOR: Dest->SetRegion(A.xored(B)); break;
    case RGN_DIFF: Dest->SetRegion(A.subtracted(B)); break;
    // An unknown mode leaves Dest unchanged.
    default: return ERROR;
    }
    return Dest->Complexity();
}

BOOL EqualRgn(HRGN A, HRGN B)
{
    if (!IsRegion(A) || !IsRegion(B))
        return 0;
    return A->Region() == B->Region() ? 1 : 0;
}

int OffsetRgn(HRGN Rgn, int Dx, int Dy)
{
    if (!IsRegion(Rgn))
        return ERROR;
    Rgn->SetRegion(Rgn->Region().translated(Dx, Dy));
    return Rgn->Complexity();
}

BOOL PtInRegion(HRGN Rgn, int X, int Y)
{
    if (!IsRegion(Rgn))
        return 0;
    return Rgn->Region().contains(QPoint(X, Y)) ? 1 : 0;
}

BOOL RectInRegion(HRGN Rgn, const TRect* R)
{
    if (!IsRegion(Rgn) || !R)
        return 0;
    // The rectangle may have swapped corners. An empty one touches nothing, even when it lies
    // within the region.
    const QRect Q = R->Normalized().ToQRect();
    return (!Q.isEmpty() && Rgn->Region().intersects(Q)) ? 1 : 0;
}

int GetRgnBox(HRGN Rgn, TRect* R)
{
    // On an error R is not written. An empty region sets it to a default TRect and returns
    // NULLREGION.
    if (!IsRegion(Rgn) || !R)
        return ERROR;
    *R = Rgn->Region().isEmpty() ? TRect() : TRect::FromQRect(Rgn->Region().boundingRect());
    return Rgn->Complexity();
}

BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom)
{
    if (!IsRegion(Rgn))
        return 0;
    Rgn->SetRegion(QRegion(NormRect(Left, Top, Right, Bottom)));
    return 1;
}

std::vector<TRect> RegionRects(HRGN Rgn)
{
    std::vector<TRect> Out;
    // A dead handle gives an empty list, just as an empty region does.
    if (!IsRegion(Rgn))
        return Out;
    for (const QRect& R : Rgn->Region())
        Out.push_back(TRect::FromQRect(R));
    return Out;
}

DWORD GetRegionData(HRGN Rgn, DWORD Count, RGNDATA* Data)
{
    if (!IsRegion(Rgn))
        return 0;
    const std::vector<TRect> Rects = RegionRects(Rgn);
    const DWORD Needed = DWORD(sizeof(RGNDATAHEADER) + Rects.size() * sizeof(TRect));
    // The call is meant to be made twice: first without a buffer to learn the size, then with one.
    // A buffer that is too small gives 0 and nothing is written.
    if (!Data || Count == 0)
        return Needed;
    if (Count < Needed)
        return 0;
    RGNDATAHEADER H;
    H.nCount = DWORD(Rects.size());
    // This counts the bytes of the rectangles alone, while the returned size includes the header.
    H.nRgnSize = DWORD(Rects.size() * sizeof(TRect));
    H.rcBound = Rgn->Region().isEmpty() ? TRect() : TRect::FromQRect(Rgn->Region().boundingRect());
    std::memcpy(&Data->rdh, &H, sizeof H);
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!Rects.empty())
        std::memcpy(Data->Buffer, Rects.data(), Rects.size() * sizeof(TRect));
    return Needed;
}

namespace {

// Runs Paint with the painter in the context's device pixels and its clip; the painter's own
// state is left as it was.
template <class Fn>
BOOL OnDevice(HDC Dc, Fn&& Paint)
{
    if (!Dc)
        return 0;
    QPainter* P = Dc->Painter();
    if (!P)
        return 1; // an information context draws nothing
    P->save();
    // ApplyToPainter goes first and the transform is replaced after it. Callers pass shapes
    // already mapped to device units, so a logical transform left on the painter would map them
    // twice.
    Dc->ApplyToPainter();
    P->setTransform(Dc->BaseTransform());
    Paint(*P);
    P->restore();
    return 1;
}

} // namespace

// Region calls take the region in logical units of the context.
BOOL FillRgn(HDC Dc, HRGN Rgn, HBRUSH Brush)
{
    if (!Dc || !IsRegion(Rgn) || !IsLive(Brush))
        return 0;
    // The region's rectangles become a path and are mapped as a path, so they can be scaled
    // without first being rounded to whole pixels.
    const QTransform T = Dc->LogicalToDevice();
    return OnDevice(Dc, [&](QPainter& P) {
        QPainterPath Path;
        Path.addRegion(Rgn->Region());
        P.fillPath(T.map(Path), Brush->ToQBrush());
    });
}

BOOL PaintRgn(HDC Dc, HRGN Rgn)
{
    if (!Dc)
        return 0;
    // The region is not tested here because FillRgn does that.
    TGdiBrush* Brush = Dc->SelectedBrush() ? Dc->SelectedBrush() : static_cast<TGdiBrush*>(GetStockObject(WHITE_BRUSH));
    return FillRgn(Dc, Rgn, Brush);
}

BOOL FrameRgn(HDC Dc, HRGN Rgn, HBRUSH Brush, int Width, int Height)
{
    if (!Dc || !IsRegion(Rgn) || !IsLive(Brush) || Width <= 0 || Height <= 0)
        return 0;
    // The frame is the region less the region shrunk by the frame width on every side.
    const QRegion& R = Rgn->Region();
    // A pixel stays in Inner only if its neighbours at Width to both sides and at Height above and
    // below are in the region. For 10 by 10 pixels with Width 2 and Height 1, columns 2 to 7 and
    // rows 1 to 8 remain, so the frame has 100 - 48 = 52 pixels.
    QRegion Inner = R;
    Inner &= R.translated(Width, 0);
    Inner &= R.translated(-Width, 0);
    Inner &= R.translated(0, Height);
    Inner &= R.translated(0, -Height);
    const QRegion Frame = R.subtracted(Inner);
    const QTransform T = Dc->LogicalToDevice();
    return OnDevice(Dc, [&](QPainter& P) {
        QPainterPath Path;
        Path.addRegion(Frame);
        P.fillPath(T.map(Path), Brush->ToQBrush());
    });
}

BOOL InvertRgn(HDC Dc, HRGN Rgn)
{
    if (!Dc || !IsRegion(Rgn))
        return 0;
    const QTransform T = Dc->LogicalToDevice();
    return OnDevice(Dc, [&](QPainter& P) {
        QPainterPath Path;
        Path.addRegion(Rgn->Region());
        // Exclusive-or with white flips every colour bit, so inverting the same region twice
        // brings the picture back. OnDevice restores the old composition mode afterwards.
        P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        P.fillPath(T.map(Path), Qt::white);
    });
}

// ---- clipping ---------------------------------------------------------------------------------

namespace {

int ClipComplexity(const TDeviceContext& Dc)
{
    // No clip means the whole surface is open, which counts as one rectangle. A clip that is set
    // but empty is a different case and lets nothing through.
    if (!Dc.ClipRegion())
        return SIMPLEREGION;
    const QRegion& R = *Dc.ClipRegion();
    return R.isEmpty() ? NULLREGION : (R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

QRegion DeviceSurface(const TDeviceContext& Dc)
{
    // Stands in for the clip when none is set. Negative sizes are raised to 0 and give an empty
    // region.
    return QRegion(QRect(0, 0, std::max(0, Dc.Caps().PhysicalWidth), std::max(0, Dc.Caps().PhysicalHeight)));
}

QRegion LogicalRectToDevice(const TDeviceContext& Dc, int Left, int Top, int Right, int Bottom)
{
    // Both corners are mapped first and put in order afterwards, because a mapping with an upward
    // y axis swaps top and bottom.
    const TPoint A = Dc.LPtoDP(TPoint(Left, Top));
    const TPoint B = Dc.LPtoDP(TPoint(Right, Bottom));
    return QRegion(TRect(A, B).Normalized().ToQRect());
}

} // namespace

int ExtSelectClipRgn(HDC Dc, HRGN Rgn, int Mode)
{
    if (!Dc)
        return ERROR;
    // A null region removes the clip, which makes sense for RGN_COPY only; with other modes it is
    // an error and the clip stays.
    if (!Rgn) {
        if (Mode != RGN_COPY)
            return ERROR;
        Dc->SetClipRegion(std::nullopt);
        return SIMPLEREGION;
    }
    if (!IsRegion(Rgn))
        return ERROR;
    // With no clip set, the modes combine with the full surface, so RGN_DIFF has something to
    // subtract from. The region is already in device units and is not mapped, unlike the
    // rectangles of IntersectClipRect.
    const QRegion Current = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    const QRegion& R = Rgn->Region();
    switch (Mode) {
    // A copied region is not cut to the surface, so the clip may reach beyond it.
    case RGN_COPY: Dc->SetClipRegion(R); break;
    case RGN_AND: Dc->SetClipRegion(Current.intersected(R)); break;
    case RGN_OR: Dc->SetClipRegion(Current.united(R)); break;
    case RGN_XOR: Dc->SetClipRegion(Current.xored(R)); break;
    case RGN_DIFF: Dc->SetClipRegion(Current.subtracted(R)); break;
    default: return ERROR;
    }
    return ClipComplexity(*Dc);
}

int SelectClipRgn(HDC Dc, HRGN Rgn) { return ExtSelectClipRgn(Dc, Rgn, RGN_COPY); }

int IntersectClipRect(HDC Dc, int Left, int Top, int Right, int Bottom)
{
    if (!Dc)
        return ERROR;
    // The current clip is in device units and the arguments are logical, so the rectangle is
    // mapped before the two are combined.
    const QRegion Current = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    Dc->SetClipRegion(Current.intersected(LogicalRectToDevice(*Dc, Left, Top, Right, Bottom)));
    return ClipComplexity(*Dc);
}

int ExcludeClipRect(HDC Dc, int Left, int Top, int Right, int Bottom)
{
    if (!Dc)
        return ERROR;
    const QRegion Current = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    // Excluding from an unclipped context leaves the surface less the rectangle, usually a region
    // of several rectangles.
    Dc->SetClipRegion(Current.subtracted(LogicalRectToDevice(*Dc, Left, Top, Right, Bottom)));
    return ClipComplexity(*Dc);
}

int GetClipBox(HDC Dc, TRect* R)
{
    if (!Dc || !R)
        return ERROR;
    const QRegion Area = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    // An empty clip is answered with a default TRect, and no corners are mapped back.
    if (Area.isEmpty()) {
        *R = TRect();
        return NULLREGION;
    }
    // The box is found in device units and its corners are then mapped back to logical ones. They
    // are put in order again, since the mapping may flip an axis.
    const TRect D = TRect::FromQRect(Area.boundingRect());
    *R = TRect(Dc->DPtoLP(D.TopLeft()), Dc->DPtoLP(D.BottomRight())).Normalized();
    return ClipComplexity(*Dc);
}

int GetClipRgn(HDC Dc, HRGN Rgn)
{
    if (!Dc || !IsRegion(Rgn))
        return -1;
    // The answers differ: -1 for a bad handle, 0 for no clip, with Rgn left as it was, and 1 when
    // Rgn has received the clip in device units.
    if (!Dc->ClipRegion())
        return 0;
    Rgn->SetRegion(*Dc->ClipRegion());
    return 1;
}
