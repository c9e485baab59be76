// GDI objects and their handles, stock objects, pens and brushes, regions, clipping, the calls on
// a device context, and path brackets.
#include "platform/gdi/Gdi.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// Live objects: handles are checked here, so a stale or foreign handle is refused, not followed.
std::mutex& RegistryLock()
{
    static std::mutex M;
    return M;
}
std::unordered_set<const TGdiObject*>& Registry()
{
    static std::unordered_set<const TGdiObject*> S;
    return S;
}

bool IsLive(const TGdiObject* Obj)
{
    if (!Obj)
        return false;
    std::lock_guard<std::mutex> Lock(RegistryLock());
    return Registry().count(Obj) != 0;
}

bool IsRegion(HRGN Rgn) { return IsLive(Rgn); }

QColor ToQColor(COLORREF C) { return QColor(GetRValue(C), GetGValue(C), GetBValue(C)); }

int RoundI(double V)
{
    if (!std::isfinite(V))
        return 0;
    return int(std::lround(std::clamp(V, -2147483648.0, 2147483647.0)));
}

} // namespace

TGdiObject::TGdiObject()
{
    std::lock_guard<std::mutex> Lock(RegistryLock());
    Registry().insert(this);
}

TGdiObject::~TGdiObject()
{
    std::lock_guard<std::mutex> Lock(RegistryLock());
    Registry().erase(this);
}

HGDIOBJ GetStockObject(int Index)
{
    // Made once, never freed; DeleteObject leaves them alone.
    static const std::array<TGdiObject*, 18> Stock = [] {
        std::array<TGdiObject*, 18> A{};
        A[WHITE_BRUSH] = new TGdiBrush(BS_SOLID, RGB(255, 255, 255), 0);
        A[LTGRAY_BRUSH] = new TGdiBrush(BS_SOLID, RGB(192, 192, 192), 0);
        A[GRAY_BRUSH] = new TGdiBrush(BS_SOLID, RGB(128, 128, 128), 0);
        A[DKGRAY_BRUSH] = new TGdiBrush(BS_SOLID, RGB(64, 64, 64), 0);
        A[BLACK_BRUSH] = new TGdiBrush(BS_SOLID, RGB(0, 0, 0), 0);
        A[NULL_BRUSH] = new TGdiBrush(BS_NULL, 0, 0);
        A[WHITE_PEN] = new TGdiPen(PS_SOLID, 0, RGB(255, 255, 255));
        A[BLACK_PEN] = new TGdiPen(PS_SOLID, 0, RGB(0, 0, 0));
        A[NULL_PEN] = new TGdiPen(PS_NULL, 0, 0);
        LOGFONTW System;
        System.lfHeight = 16;
        System.lfWeight = FW_BOLD;
        SetFaceName(System, QStringLiteral("Liberation Sans"));
        A[SYSTEM_FONT] = new TGdiFont(System);
        LOGFONTW Gui;
        Gui.lfHeight = -11;
        SetFaceName(Gui, QStringLiteral("Liberation Sans"));
        A[DEFAULT_GUI_FONT] = new TGdiFont(Gui);
        for (TGdiObject* O : A)
            if (O)
                O->FStock = true;
        return A;
    }();
    return (Index >= 0 && Index < int(Stock.size())) ? Stock[size_t(Index)] : nullptr;
}

BOOL DeleteObject(HGDIOBJ Obj)
{
    if (!IsLive(Obj))
        return 0;
    if (Obj->IsStock())
        return 1;
    if (Obj->SelectCount() > 0)
        return 0; // still selected into a context
    delete Obj;
    return 1;
}

int GetObjectW(HGDIOBJ Obj, int Size, void* Buffer)
{
    if (!IsLive(Obj) || Obj->ObjectType() != OBJ_FONT)
        return 0;
    const LOGFONTW& Lf = static_cast<TGdiFont*>(Obj)->LogFont();
    if (!Buffer)
        return int(sizeof(LOGFONTW));
    const int N = std::min<int>(Size, int(sizeof(LOGFONTW)));
    if (N <= 0)
        return 0;
    std::memcpy(Buffer, &Lf, size_t(N));
    return N;
}

int GetObjectA(HGDIOBJ Obj, int Size, void* Buffer)
{
    if (!IsLive(Obj) || Obj->ObjectType() != OBJ_FONT)
        return 0;
    const LOGFONTA Lf = LogFontWToA(static_cast<TGdiFont*>(Obj)->LogFont());
    if (!Buffer)
        return int(sizeof(LOGFONTA));
    const int N = std::min<int>(Size, int(sizeof(LOGFONTA)));
    if (N <= 0)
        return 0;
    std::memcpy(Buffer, &Lf, size_t(N));
    return N;
}

// ---- pens and brushes -------------------------------------------------------------------------

QPen TGdiPen::ToQPen() const
{
    if (FStyle == PS_NULL)
        return QPen(Qt::NoPen);
    QPen P(ToQColor(FColor));
    P.setWidth(FWidth);
    P.setCosmetic(FWidth <= 0);
    switch (FStyle) {
    case PS_DASH: P.setStyle(Qt::DashLine); break;
    case PS_DOT: P.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: P.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: P.setStyle(Qt::DashDotDotLine); break;
    default: P.setStyle(Qt::SolidLine); break;
    }
    P.setCapStyle(Qt::RoundCap);
    P.setJoinStyle(Qt::RoundJoin);
    return P;
}

QBrush TGdiBrush::ToQBrush() const
{
    if (FStyle == BS_NULL)
        return QBrush(Qt::NoBrush);
    if (FStyle == BS_HATCHED) {
        static const Qt::BrushStyle Hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int H = (FHatch >= 0 && FHatch < 6) ? FHatch : 0;
        return QBrush(ToQColor(FColor), Hatches[H]);
    }
    return QBrush(ToQColor(FColor));
}

HPEN CreatePen(int Style, int Width, COLORREF Color)
{
    if (Style < PS_SOLID || Style > PS_INSIDEFRAME)
        return nullptr;
    return new TGdiPen(Style, std::max(0, Width), Color & 0xFFFFFF);
}

HBRUSH CreateSolidBrush(COLORREF Color) { return new TGdiBrush(BS_SOLID, Color & 0xFFFFFF, 0); }

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color)
{
    if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS)
        return nullptr;
    return new TGdiBrush(BS_HATCHED, Color & 0xFFFFFF, Hatch);
}

// ---- regions ----------------------------------------------------------------------------------

int TGdiRegion::Complexity() const
{
    if (FRegion.isEmpty())
        return NULLREGION;
    return FRegion.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

QRect NormRect(int Left, int Top, int Right, int Bottom)
{
    const TRect R = TRect(Left, Top, Right, Bottom).Normalized();
    return R.ToQRect();
}

// Polygon regions take the pixels whose centres lie inside, as a filled polygon would.
QRegion PolygonRegion(const std::vector<QPolygon>& Polys, int FillMode)
{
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
    if (B.isEmpty())
        return R;
    // Scan each pixel row at its centre; spans come from the path's crossings.
    const int Y0 = int(std::floor(B.top())), Y1 = int(std::ceil(B.bottom()));
    std::vector<QRect> Rects;
    for (int Y = Y0; Y < Y1; ++Y) {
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
                const QPoint A = P.at(I), C = P.at((I + 1) % N);
                if (A.y() == C.y())
                    continue;
                const bool Up = C.y() > A.y();
                const double Ya = A.y(), Yc = C.y();
                if ((Cy < std::min(Ya, Yc)) || (Cy >= std::max(Ya, Yc)))
                    continue;
                const double X = A.x() + (Cy - Ya) * (C.x() - A.x()) / (Yc - Ya);
                Crossings.push_back({X, Up ? 1 : -1});
            }
        }
        std::sort(Crossings.begin(), Crossings.end(), [](const TCross& A, const TCross& B) { return A.X < B.X; });
        int Wind = 0;
        for (size_t I = 0; I + 1 < Crossings.size() + 1 && I < Crossings.size(); ++I) {
            Wind += Crossings[I].Dir;
            const bool Inside = FillMode == WINDING ? Wind != 0 : ((I + 1) % 2) == 1;
            if (!Inside || I + 1 >= Crossings.size())
                continue;
            // Pixels whose centres lie in [X0, X1).
            const int Xa = int(std::ceil(Crossings[I].X - 0.5));
            const int Xb = int(std::ceil(Crossings[I + 1].X - 0.5));
            if (Xb > Xa)
                Rects.emplace_back(Xa, Y, Xb - Xa, 1);
        }
    }
    R.setRects(Rects.data(), int(Rects.size()));
    return R;
}

} // namespace

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom)
{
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
    if (R.isEmpty())
        return new TGdiRegion();
    const int Ew = std::clamp(std::abs(WidthEllipse), 0, R.width());
    const int Eh = std::clamp(std::abs(HeightEllipse), 0, R.height());
    if (Ew < 2 || Eh < 2)
        return new TGdiRegion(QRegion(R));
    // Centre cross plus four corner ellipses.
    QRegion Rg(R.adjusted(Ew / 2, 0, -(Ew / 2), 0));
    Rg += QRegion(R.adjusted(0, Eh / 2, 0, -(Eh / 2)));
    Rg += QRegion(QRect(R.left(), R.top(), Ew, Eh), QRegion::Ellipse);
    Rg += QRegion(QRect(R.right() + 1 - Ew, R.top(), Ew, Eh), QRegion::Ellipse);
    Rg += QRegion(QRect(R.left(), R.bottom() + 1 - Eh, Ew, Eh), QRegion::Ellipse);
    Rg += QRegion(QRect(R.right() + 1 - Ew, R.bottom() + 1 - Eh, Ew, Eh), QRegion::Ellipse);
    return new TGdiRegion(Rg & QRegion(R));
}

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode)
{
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
    int At = 0;
    for (int I = 0; I < PolyCount; ++I) {
        if (Counts[I] < 2)
            return nullptr;
        QPolygon P;
        for (int K = 0; K < Counts[I]; ++K)
            P << Points[At + K].ToQPoint();
        At += Counts[I];
        Polys.push_back(P);
    }
    return new TGdiRegion(PolygonRegion(Polys, FillMode));
}

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode)
{
    if (!IsRegion(Dest) || !IsRegion(Src1))
        return ERROR;
    if (Mode == RGN_COPY) {
        Dest->SetRegion(Src1->Region());
        return Dest->Complexity();
    }
    if (!IsRegion(Src2))
        return ERROR;
    const QRegion& A = Src1->Region();
    const QRegion& B = Src2->Region();
    switch (Mode) {
    case RGN_AND: Dest->SetRegion(A.intersected(B)); break;
    case RGN_OR: Dest->SetRegion(A.united(B)); break;
    case RGN_XOR: Dest->SetRegion(A.xored(B)); break;
    case RGN_DIFF: Dest->SetRegion(A.subtracted(B)); break;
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
    const QRect Q = R->Normalized().ToQRect();
    return (!Q.isEmpty() && Rgn->Region().intersects(Q)) ? 1 : 0;
}

int GetRgnBox(HRGN Rgn, TRect* R)
{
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
    if (!Data || Count == 0)
        return Needed;
    if (Count < Needed)
        return 0;
    RGNDATAHEADER H;
    H.nCount = DWORD(Rects.size());
    H.nRgnSize = DWORD(Rects.size() * sizeof(TRect));
    H.rcBound = Rgn->Region().isEmpty() ? TRect() : TRect::FromQRect(Rgn->Region().boundingRect());
    std::memcpy(&Data->rdh, &H, sizeof H);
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
    TGdiBrush* Brush = Dc->SelectedBrush() ? Dc->SelectedBrush() : static_cast<TGdiBrush*>(GetStockObject(WHITE_BRUSH));
    return FillRgn(Dc, Rgn, Brush);
}

BOOL FrameRgn(HDC Dc, HRGN Rgn, HBRUSH Brush, int Width, int Height)
{
    if (!Dc || !IsRegion(Rgn) || !IsLive(Brush) || Width <= 0 || Height <= 0)
        return 0;
    // The frame is the region less the region shrunk by the frame width on every side.
    const QRegion& R = Rgn->Region();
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
        P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        P.fillPath(T.map(Path), Qt::white);
    });
}

// ---- clipping ---------------------------------------------------------------------------------

namespace {

int ClipComplexity(const TDeviceContext& Dc)
{
    if (!Dc.ClipRegion())
        return SIMPLEREGION;
    const QRegion& R = *Dc.ClipRegion();
    return R.isEmpty() ? NULLREGION : (R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

QRegion DeviceSurface(const TDeviceContext& Dc)
{
    return QRegion(QRect(0, 0, std::max(0, Dc.Caps().PhysicalWidth), std::max(0, Dc.Caps().PhysicalHeight)));
}

QRegion LogicalRectToDevice(const TDeviceContext& Dc, int Left, int Top, int Right, int Bottom)
{
    const TPoint A = Dc.LPtoDP(TPoint(Left, Top));
    const TPoint B = Dc.LPtoDP(TPoint(Right, Bottom));
    return QRegion(TRect(A, B).Normalized().ToQRect());
}

} // namespace

int ExtSelectClipRgn(HDC Dc, HRGN Rgn, int Mode)
{
    if (!Dc)
        return ERROR;
    if (!Rgn) {
        if (Mode != RGN_COPY)
            return ERROR;
        Dc->SetClipRegion(std::nullopt);
        return SIMPLEREGION;
    }
    if (!IsRegion(Rgn))
        return ERROR;
    const QRegion Current = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    const QRegion& R = Rgn->Region();
    switch (Mode) {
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
    const QRegion Current = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    Dc->SetClipRegion(Current.intersected(LogicalRectToDevice(*Dc, Left, Top, Right, Bottom)));
    return ClipComplexity(*Dc);
}

int ExcludeClipRect(HDC Dc, int Left, int Top, int Right, int Bottom)
{
    if (!Dc)
        return ERROR;
    const QRegion Current = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    Dc->SetClipRegion(Current.subtracted(LogicalRectToDevice(*Dc, Left, Top, Right, Bottom)));
    return ClipComplexity(*Dc);
}

int GetClipBox(HDC Dc, TRect* R)
{
    if (!Dc || !R)
        return ERROR;
    const QRegion Area = Dc->ClipRegion() ? *Dc->ClipRegion() : DeviceSurface(*Dc);
    if (Area.isEmpty()) {
        *R = TRect();
        return NULLREGION;
    }
    const TRect D = TRect::FromQRect(Area.boundingRect());
    *R = TRect(Dc->DPtoLP(D.TopLeft()), Dc->DPtoLP(D.BottomRight())).Normalized();
    return ClipComplexity(*Dc);
}

int GetClipRgn(HDC Dc, HRGN Rgn)
{
    if (!Dc || !IsRegion(Rgn))
        return -1;
    if (!Dc->ClipRegion())
        return 0;
    Rgn->SetRegion(*Dc->ClipRegion());
    return 1;
}

// ---- device contexts --------------------------------------------------------------------------

HDC GetDC(void*) { return new TDeviceContext(); }

int ReleaseDC(void*, HDC Dc)
{
    if (!Dc)
        return 0;
    delete Dc;
    return 1;
}

HDC CreateCompatibleDC(HDC Dc)
{
    auto* New = new TDeviceContext();
    if (Dc) {
        TDeviceCaps Caps = Dc->Caps();
        New->SetCaps(Caps);
    }
    return New;
}

BOOL DeleteDC(HDC Dc)
{
    if (!Dc)
        return 0;
    delete Dc;
    return 1;
}

int GetDeviceCaps(HDC Dc, int Index)
{
    if (!Dc)
        return 0;
    const TDeviceCaps& C = Dc->Caps();
    switch (Index) {
    case HORZSIZE: return C.HorzSizeMM();
    case VERTSIZE: return C.VertSizeMM();
    case HORZRES: return C.HorzRes;
    case VERTRES: return C.VertRes;
    case BITSPIXEL: return C.BitsPixel;
    case PLANES: return C.Planes;
    case TECHNOLOGY: return C.Technology;
    case LOGPIXELSX: return C.LogPixelsX;
    case LOGPIXELSY: return C.LogPixelsY;
    case PHYSICALWIDTH: return C.Technology == 2 ? C.PhysicalWidth : 0;
    case PHYSICALHEIGHT: return C.Technology == 2 ? C.PhysicalHeight : 0;
    case PHYSICALOFFSETX: return C.Technology == 2 ? C.PhysicalOffsetX : 0;
    case PHYSICALOFFSETY: return C.Technology == 2 ? C.PhysicalOffsetY : 0;
    default: return 0;
    }
}

int SaveDC(HDC Dc) { return Dc ? Dc->Save() : 0; }
BOOL RestoreDC(HDC Dc, int SavedDC) { return (Dc && Dc->Restore(SavedDC)) ? 1 : 0; }

HGDIOBJ SelectObject(HDC Dc, HGDIOBJ Obj)
{
    if (!Dc || !IsLive(Obj))
        return nullptr;
    if (Obj->ObjectType() == OBJ_REGION) {
        // The platform answers with the region's kind in place of a handle.
        const int Kind = SelectClipRgn(Dc, static_cast<HRGN>(Obj));
        return reinterpret_cast<HGDIOBJ>(intptr_t(Kind));
    }
    return Dc->Select(Obj);
}

HGDIOBJ GetCurrentObject(HDC Dc, UINT Type)
{
    if (!Dc)
        return nullptr;
    switch (Type) {
    case OBJ_FONT: return Dc->SelectedFont() ? Dc->SelectedFont() : GetStockObject(SYSTEM_FONT);
    case OBJ_PEN: return Dc->SelectedPen() ? Dc->SelectedPen() : GetStockObject(BLACK_PEN);
    case OBJ_BRUSH: return Dc->SelectedBrush() ? Dc->SelectedBrush() : GetStockObject(WHITE_BRUSH);
    default: return nullptr;
    }
}

int SetMapMode(HDC Dc, int Mode) { return Dc ? Dc->SetMapMode(Mode) : 0; }
int GetMapMode(HDC Dc) { return Dc ? Dc->MapMode() : 0; }
BOOL SetWindowExtEx(HDC Dc, int Cx, int Cy, TSize* Old) { return Dc && Dc->SetWindowExt(Cx, Cy, Old); }
BOOL SetViewportExtEx(HDC Dc, int Cx, int Cy, TSize* Old) { return Dc && Dc->SetViewportExt(Cx, Cy, Old); }
BOOL SetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old) { return Dc && Dc->SetWindowOrg(X, Y, Old); }
BOOL SetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old) { return Dc && Dc->SetViewportOrg(X, Y, Old); }
BOOL OffsetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old) { return Dc && Dc->OffsetWindowOrg(X, Y, Old); }
BOOL OffsetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old) { return Dc && Dc->OffsetViewportOrg(X, Y, Old); }
BOOL ScaleWindowExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old)
{
    return Dc && Dc->ScaleWindowExt(XNum, XDenom, YNum, YDenom, Old);
}
BOOL ScaleViewportExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old)
{
    return Dc && Dc->ScaleViewportExt(XNum, XDenom, YNum, YDenom, Old);
}
BOOL GetWindowExtEx(HDC Dc, TSize* Size)
{
    if (!Dc || !Size)
        return 0;
    *Size = Dc->WindowExt();
    return 1;
}
BOOL GetViewportExtEx(HDC Dc, TSize* Size)
{
    if (!Dc || !Size)
        return 0;
    *Size = Dc->ViewportExt();
    return 1;
}
BOOL GetWindowOrgEx(HDC Dc, TPoint* P)
{
    if (!Dc || !P)
        return 0;
    *P = Dc->WindowOrg();
    return 1;
}
BOOL GetViewportOrgEx(HDC Dc, TPoint* P)
{
    if (!Dc || !P)
        return 0;
    *P = Dc->ViewportOrg();
    return 1;
}
BOOL LPtoDP(HDC Dc, TPoint* Points, int Count)
{
    if (!Dc || (!Points && Count > 0) || Count < 0)
        return 0;
    for (int I = 0; I < Count; ++I)
        Points[I] = Dc->LPtoDP(Points[I]);
    return 1;
}
BOOL DPtoLP(HDC Dc, TPoint* Points, int Count)
{
    if (!Dc || (!Points && Count > 0) || Count < 0)
        return 0;
    for (int I = 0; I < Count; ++I)
        Points[I] = Dc->DPtoLP(Points[I]);
    return 1;
}

int SetBkMode(HDC Dc, int Mode) { return Dc ? Dc->SetBkMode(Mode) : 0; }
int GetBkMode(HDC Dc) { return Dc ? Dc->BkMode() : 0; }
COLORREF SetTextColor(HDC Dc, COLORREF Color) { return Dc ? Dc->SetTextColor(Color) : CLR_INVALID; }
COLORREF GetTextColor(HDC Dc) { return Dc ? Dc->TextColor() : CLR_INVALID; }
COLORREF SetBkColor(HDC Dc, COLORREF Color) { return Dc ? Dc->SetBkColor(Color) : CLR_INVALID; }
COLORREF GetBkColor(HDC Dc) { return Dc ? Dc->BkColor() : CLR_INVALID; }
UINT SetTextAlign(HDC Dc, UINT Align) { return Dc ? Dc->SetTextAlign(Align) : GDI_ERROR; }
UINT GetTextAlign(HDC Dc) { return Dc ? Dc->TextAlign() : GDI_ERROR; }
int SetPolyFillMode(HDC Dc, int Mode) { return Dc ? Dc->SetPolyFillMode(Mode) : 0; }
int GetPolyFillMode(HDC Dc) { return Dc ? Dc->PolyFillMode() : 0; }

// ---- paths and lines --------------------------------------------------------------------------

BOOL BeginPath(HDC Dc)
{
    if (!Dc)
        return 0;
    Dc->BeginPathBracket();
    return 1;
}

BOOL EndPath(HDC Dc) { return (Dc && Dc->EndPathBracket()) ? 1 : 0; }

BOOL AbortPath(HDC Dc)
{
    if (!Dc)
        return 0;
    Dc->AbortPathBracket();
    return 1;
}

BOOL CloseFigure(HDC Dc)
{
    if (!Dc || !Dc->InPathBracket())
        return 0;
    QPainterPath& P = Dc->PathRef();
    if (P.elementCount() > 0) {
        P.closeSubpath();
        const QPointF C = P.currentPosition();
        Dc->SetCurrentPos(TPoint(RoundI(C.x()), RoundI(C.y())));
    }
    return 1;
}

namespace {

// Starts a figure at the current position when the path has none open.
void EnsureFigure(TDeviceContext& Dc)
{
    QPainterPath& P = Dc.PathRef();
    const TPoint C = Dc.CurrentPos();
    if (P.elementCount() == 0 || P.currentPosition() != QPointF(C.X, C.Y))
        P.moveTo(C.X, C.Y);
}

void StrokeLogical(TDeviceContext& Dc, const QPainterPath& Path)
{
    const TGdiPen* Pen = Dc.SelectedPen() ? Dc.SelectedPen() : static_cast<TGdiPen*>(GetStockObject(BLACK_PEN));
    if (Pen->Style() == PS_NULL)
        return;
    QPainter* P = Dc.Painter();
    if (!P)
        return;
    P->save();
    Dc.ApplyToPainter();
    P->setPen(Pen->ToQPen());
    P->setBrush(Qt::NoBrush);
    P->drawPath(Path);
    P->restore();
}

} // namespace

BOOL MoveToEx(HDC Dc, int X, int Y, TPoint* Old)
{
    if (!Dc)
        return 0;
    if (Old)
        *Old = Dc->CurrentPos();
    Dc->SetCurrentPos(TPoint(X, Y));
    if (Dc->InPathBracket())
        Dc->PathRef().moveTo(X, Y);
    return 1;
}

BOOL LineTo(HDC Dc, int X, int Y)
{
    if (!Dc)
        return 0;
    if (Dc->InPathBracket()) {
        EnsureFigure(*Dc);
        Dc->PathRef().lineTo(X, Y);
    } else {
        QPainterPath Line;
        const TPoint C = Dc->CurrentPos();
        Line.moveTo(C.X, C.Y);
        Line.lineTo(X, Y);
        StrokeLogical(*Dc, Line);
    }
    Dc->SetCurrentPos(TPoint(X, Y));
    return 1;
}

BOOL PolylineTo(HDC Dc, const TPoint* Points, DWORD Count)
{
    if (!Dc || (!Points && Count > 0))
        return 0;
    for (DWORD I = 0; I < Count; ++I)
        LineTo(Dc, Points[I].X, Points[I].Y);
    return 1;
}

BOOL PolyBezierTo(HDC Dc, const TPoint* Points, DWORD Count)
{
    if (!Dc || (!Points && Count > 0) || Count % 3 != 0)
        return 0;
    QPainterPath Curve;
    const TPoint C = Dc->CurrentPos();
    Curve.moveTo(C.X, C.Y);
    for (DWORD I = 0; I + 2 < Count; I += 3)
        Curve.cubicTo(Points[I].X, Points[I].Y, Points[I + 1].X, Points[I + 1].Y, Points[I + 2].X, Points[I + 2].Y);
    if (Dc->InPathBracket()) {
        EnsureFigure(*Dc);
        for (DWORD I = 0; I + 2 < Count; I += 3)
            Dc->PathRef().cubicTo(Points[I].X, Points[I].Y, Points[I + 1].X, Points[I + 1].Y, Points[I + 2].X,
                                  Points[I + 2].Y);
    } else {
        StrokeLogical(*Dc, Curve);
    }
    if (Count > 0)
        Dc->SetCurrentPos(Points[Count - 1]);
    return 1;
}

BOOL Polyline(HDC Dc, const TPoint* Points, int Count)
{
    if (!Dc || !Points || Count < 2)
        return 0;
    QPainterPath Line;
    Line.moveTo(Points[0].X, Points[0].Y);
    for (int I = 1; I < Count; ++I)
        Line.lineTo(Points[I].X, Points[I].Y);
    if (Dc->InPathBracket())
        Dc->PathRef().addPath(Line);
    else
        StrokeLogical(*Dc, Line);
    return 1;
}

BOOL PolyDraw(HDC Dc, const TPoint* Points, const BYTE* Types, int Count)
{
    if (!Dc || Count < 0 || (Count > 0 && (!Points || !Types)))
        return 0;
    // Checked first, so that a bad list draws nothing.
    for (int I = 0; I < Count;) {
        const BYTE T = Types[I] & ~PT_CLOSEFIGURE;
        if (T == PT_BEZIERTO) {
            if (I + 2 >= Count || (Types[I + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
                (Types[I + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return 0;
            I += 3;
        } else if (T == PT_LINETO || T == PT_MOVETO) {
            ++I;
        } else {
            return 0;
        }
    }
    const bool Bracket = Dc->InPathBracket();
    QPainterPath Local;
    QPainterPath& P = Bracket ? Dc->PathRef() : Local;
    TPoint Cur = Dc->CurrentPos();
    auto Ensure = [&]() {
        if (P.elementCount() == 0 || P.currentPosition() != QPointF(Cur.X, Cur.Y))
            P.moveTo(Cur.X, Cur.Y);
    };
    for (int I = 0; I < Count;) {
        const BYTE T = Types[I] & ~PT_CLOSEFIGURE;
        int Last = I;
        if (T == PT_MOVETO) {
            P.moveTo(Points[I].X, Points[I].Y);
            Cur = Points[I];
            ++I;
        } else if (T == PT_LINETO) {
            Ensure();
            P.lineTo(Points[I].X, Points[I].Y);
            Cur = Points[I];
            ++I;
        } else {
            Ensure();
            P.cubicTo(Points[I].X, Points[I].Y, Points[I + 1].X, Points[I + 1].Y, Points[I + 2].X, Points[I + 2].Y);
            Cur = Points[I + 2];
            Last = I + 2;
            I += 3;
        }
        if (Types[Last] & PT_CLOSEFIGURE) {
            P.closeSubpath();
            const QPointF C = P.currentPosition();
            Cur = TPoint(RoundI(C.x()), RoundI(C.y()));
        }
    }
    Dc->SetCurrentPos(Cur);
    if (!Bracket)
        StrokeLogical(*Dc, Local);
    return 1;
}

QPainterPath GetPathAsQPainterPath(HDC Dc)
{
    if (!Dc || !Dc->HasPath())
        return {};
    QPainterPath P = Dc->PathRef();
    P.setFillRule(Dc->PolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return P;
}

namespace {

BOOL PaintPath(HDC Dc, bool Fill, bool Stroke)
{
    if (!Dc || !Dc->HasPath())
        return 0;
    QPainterPath Path = GetPathAsQPainterPath(Dc);
    Dc->TakePath();
    if (Fill) {
        const TGdiBrush* Brush = Dc->SelectedBrush() ? Dc->SelectedBrush() : static_cast<TGdiBrush*>(GetStockObject(WHITE_BRUSH));
        if (QPainter* P = Dc->Painter()) {
            P->save();
            Dc->ApplyToPainter();
            P->fillPath(Path, Brush->ToQBrush());
            P->restore();
        }
    }
    if (Stroke)
        StrokeLogical(*Dc, Path);
    return 1;
}

} // namespace

BOOL StrokePath(HDC Dc) { return PaintPath(Dc, false, true); }
BOOL FillPath(HDC Dc) { return PaintPath(Dc, true, false); }
BOOL StrokeAndFillPath(HDC Dc) { return PaintPath(Dc, true, true); }

BOOL FlattenPath(HDC Dc)
{
    if (!Dc || !Dc->HasPath())
        return 0;
    QPainterPath Flat;
    for (const QPolygonF& Poly : Dc->PathRef().toSubpathPolygons()) {
        Flat.addPolygon(Poly);
    }
    Dc->PathRef() = Flat;
    return 1;
}

HRGN PathToRegion(HDC Dc)
{
    if (!Dc || !Dc->HasPath())
        return nullptr;
    // The region is in device units, like every region given to the clip calls.
    const QPainterPath Device = Dc->LogicalToDevice().map(GetPathAsQPainterPath(Dc));
    Dc->TakePath();
    std::vector<QPolygon> Polys;
    for (const QPolygonF& Poly : Device.toSubpathPolygons())
        Polys.push_back(Poly.toPolygon());
    return new TGdiRegion(PolygonRegion(Polys, Dc->PolyFillMode()));
}

int GetPath(HDC Dc, TPoint* Points, BYTE* Types, int Count)
{
    if (!Dc || !Dc->HasPath())
        return -1;
    const QPainterPath& P = Dc->PathRef();
    std::vector<std::pair<TPoint, BYTE>> Out;
    // A figure that ends where it began was closed; the last figure as well as the others.
    const auto FoldClose = [&Out] {
        if (!Out.empty() && Out.back().second != PT_MOVETO) {
            int Start = int(Out.size()) - 1;
            while (Start > 0 && Out[size_t(Start)].second != PT_MOVETO)
                --Start;
            if (Out[size_t(Start)].first == Out.back().first && Out.size() - size_t(Start) > 2) {
                Out.pop_back();
                Out.back().second |= PT_CLOSEFIGURE;
            }
        }
    };
    for (int I = 0; I < P.elementCount(); ++I) {
        const QPainterPath::Element E = P.elementAt(I);
        const TPoint Pt(RoundI(E.x), RoundI(E.y));
        if (E.isMoveTo()) {
            FoldClose();
            Out.emplace_back(Pt, PT_MOVETO);
        } else if (E.isLineTo()) {
            Out.emplace_back(Pt, PT_LINETO);
        } else {
            Out.emplace_back(Pt, PT_BEZIERTO);
        }
    }
    FoldClose();
    if (!Points || !Types || Count == 0)
        return int(Out.size());
    if (Count < int(Out.size()))
        return -1;
    for (size_t I = 0; I < Out.size(); ++I) {
        Points[I] = Out[I].first;
        Types[I] = Out[I].second;
    }
    return int(Out.size());
}
