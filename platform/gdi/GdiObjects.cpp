// GDI objects and their handles, stock objects, pens and brushes, and the calls on a device context.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/GdiShared.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

using namespace GdiShared;

namespace {

// Live objects: handles are checked here, so a stale or foreign handle is refused, not followed. The
// registry outlives every other static of the process (it is never destroyed): objects that statics own,
// such as the fonts of formatted text, are still deleted at the end, whatever order the statics go in.
std::mutex& RegistryLock()
{
    // The function-local static is built on first use, and C++ guards that first call, so an
    // object created while another file's statics are being set up still finds a working lock.
    static auto* M = new std::mutex;
    return *M;
}
std::unordered_set<const TGdiObject*>& Registry()
{
    // The set holds bare addresses and compares them by value, so a pointer to a deleted object
    // can be looked up without being read through.
    static auto* S = new std::unordered_set<const TGdiObject*>;
    return *S;
}

// COLORREF keeps red in its low byte, so 0x0000FF is pure red; the channels are taken out one by
// one because a QRgb has them in the opposite order.
QColor ToQColor(COLORREF C) { return QColor(GetRValue(C), GetGValue(C), GetBValue(C)); }

} // namespace

namespace GdiShared {

bool IsLive(const TGdiObject* Obj)
{
    // The lock covers the lookup only. A true answer holds for the moment of the call and does not
    // keep the object alive afterwards.
    if (!Obj)
        return false;
    std::lock_guard<std::mutex> Lock(RegistryLock());
    return Registry().count(Obj) != 0;
}

// Checks liveness only and relies on the static type for the kind, which is why SelectObject looks
// at ObjectType before it casts a handle to HRGN.
bool IsRegion(HRGN Rgn) { return IsLive(Rgn); }

int RoundI(double V)
{
    // NaN and the infinities become 0. Other values are clamped before lround, so 1e12 gives
    // 2147483647 instead of overflowing, and halves round away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    if (!std::isfinite(V))
        return 0;
    return int(std::lround(std::clamp(V, -2147483648.0, 2147483647.0)));
}

} // namespace GdiShared

TGdiObject::TGdiObject()
{
    // Registration sits in the base class, so pens, brushes, fonts and regions all enter the set
    // without code of their own.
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
        // The lambda runs once, on the first call. The braces null every slot, so an index that
        // gets no object below is answered with nullptr.
        std::array<TGdiObject*, 18> A{};
        A[WHITE_BRUSH] = new TGdiBrush(BS_SOLID, RGB(255, 255, 255), 0);
        A[LTGRAY_BRUSH] = new TGdiBrush(BS_SOLID, RGB(192, 192, 192), 0);
        A[GRAY_BRUSH] = new TGdiBrush(BS_SOLID, RGB(128, 128, 128), 0);
        A[DKGRAY_BRUSH] = new TGdiBrush(BS_SOLID, RGB(64, 64, 64), 0);
        A[BLACK_BRUSH] = new TGdiBrush(BS_SOLID, RGB(0, 0, 0), 0);
        A[NULL_BRUSH] = new TGdiBrush(BS_NULL, 0, 0);
        // Stock pens have width 0, which ToQPen turns into a cosmetic line one device pixel wide
        // at every scale.
        A[WHITE_PEN] = new TGdiPen(PS_SOLID, 0, RGB(255, 255, 255));
        A[BLACK_PEN] = new TGdiPen(PS_SOLID, 0, RGB(0, 0, 0));
        A[NULL_PEN] = new TGdiPen(PS_NULL, 0, 0);
        LOGFONTW System;
        System.lfHeight = 16;
        System.lfWeight = FW_BOLD;
        SetFaceName(System, QStringLiteral("Liberation Sans"));
        A[SYSTEM_FONT] = new TGdiFont(System);
        LOGFONTW Gui;
        // The sign matters: a negative height asks for the character height, while the positive 16
        // above asks for the height of the whole cell.
        Gui.lfHeight = -11;
        SetFaceName(Gui, QStringLiteral("Liberation Sans"));
        A[DEFAULT_GUI_FONT] = new TGdiFont(Gui);
        // The mark is set last, over the filled slots only; DeleteObject reads it through IsStock.
        for (TGdiObject* O : A)
            if (O)
                O->FStock = true;
        return A;
    }();
    // The index is tested as a signed number, because a negative one cast to size_t would turn
    // into a huge offset.
    return (Index >= 0 && Index < int(Stock.size())) ? Stock[size_t(Index)] : nullptr;
}

BOOL DeleteObject(HGDIOBJ Obj)
{
    // Liveness comes first, since the tests below read the object. Null and already deleted
    // handles fail here.
    if (!IsLive(Obj))
        return 0;
    // Deleting a stock object reports success although nothing is freed, so a caller need not know
    // where its handle came from.
    if (Obj->IsStock())
        return 1;
    if (Obj->SelectCount() > 0)
        return 0; // still selected into a context
    // The destructor takes the registry lock itself. That lock is not recursive, so it must not be
    // held here; IsLive has already let it go.
    delete Obj;
    return 1;
}

int GetObjectW(HGDIOBJ Obj, int Size, void* Buffer)
{
    // Only fonts can be described; every other kind of object gives 0, like a dead handle.
    if (!IsLive(Obj) || Obj->ObjectType() != OBJ_FONT)
        return 0;
    const LOGFONTW& Lf = static_cast<TGdiFont*>(Obj)->LogFont();
    // A null buffer asks for the size needed, and Size is not looked at in that case.
    if (!Buffer)
        return int(sizeof(LOGFONTW));
    // A short buffer gets the leading bytes only: Size 10 copies 10 bytes and returns 10. Zero and
    // negative sizes stop before the cast to size_t.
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
    // The narrow form is a converted local copy, so the sizes returned here are those of LOGFONTA
    // and differ from the ones GetObjectW gives.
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
    // This must come before the width is used, because a null pen of width 0 would otherwise draw
    // as a hairline.
    if (FStyle == PS_NULL)
        return QPen(Qt::NoPen);
    QPen P(ToQColor(FColor));
    P.setWidth(FWidth);
    // Width 0 stays one device pixel under any transform, while a width of 3 is scaled along with
    // the drawing.
    P.setCosmetic(FWidth <= 0);
    // PS_SOLID and PS_INSIDEFRAME both take the default branch and draw solid.
    switch (FStyle) {
    case PS_DASH: P.setStyle(Qt::DashLine); break;
    case PS_DOT: P.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: P.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: P.setStyle(Qt::DashDotDotLine); break;
    default: P.setStyle(Qt::SolidLine); break;
    }
    // Qt's own defaults are square caps and bevel joins, so both have to be set.
    P.setCapStyle(Qt::RoundCap);
    P.setJoinStyle(Qt::RoundJoin);
    return P;
}

QBrush TGdiBrush::ToQBrush() const
{
    if (FStyle == BS_NULL)
        return QBrush(Qt::NoBrush);
    if (FStyle == BS_HATCHED) {
        // The table is indexed by the hatch number, so its order must follow the HS_ constants
        // from HS_HORIZONTAL to HS_DIAGCROSS. A number outside it falls back to the first pattern.
        static const Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int H = (FHatch >= 0 && FHatch < 6) ? FHatch : 0;
        return QBrush(ToQColor(FColor), Hatches[H]);
    }
    return QBrush(ToQColor(FColor));
}

HPEN CreatePen(int Style, int Width, COLORREF Color)
{
    // The range test relies on the style numbers running without gaps from PS_SOLID to
    // PS_INSIDEFRAME; PS_NULL lies within it.
    if (Style < PS_SOLID || Style > PS_INSIDEFRAME)
        return nullptr;
    // A negative width becomes 0, the hairline. The mask drops the top byte of the colour, so
    // 0x02112233 is stored as 0x112233. The caller owns the pen until DeleteObject.
    return new TGdiPen(Style, std::max(0, Width), Color & 0xFFFFFF);
}

HBRUSH CreateSolidBrush(COLORREF Color) { return new TGdiBrush(BS_SOLID, Color & 0xFFFFFF, 0); }

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color)
{
    if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS)
        return nullptr;
    return new TGdiBrush(BS_HATCHED, Color & 0xFFFFFF, Hatch);
}

// ---- device contexts --------------------------------------------------------------------------

HDC GetDC(void*) { return new TDeviceContext(); }

int ReleaseDC(void*, HDC Dc)
{
    // GetDC makes a new context on each call, so releasing one destroys it. A handle may be given
    // back once only; the first argument is ignored.
    if (!Dc)
        return 0;
    delete Dc;
    return 1;
}

HDC CreateCompatibleDC(HDC Dc)
{
    // Only the capabilities are carried over from Dc; selections, mapping and clip are not. A null
    // Dc leaves the default capabilities in place.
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
    // The physical page figures are reported only when Technology is 2. DeviceSurface, used for
    // clipping, reads the same width and height without this condition.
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
    // The registry is asked before ObjectType is read, so null and stale handles give nullptr and
    // leave the context as it was.
    if (!Dc || !IsLive(Obj))
        return nullptr;
    if (Obj->ObjectType() == OBJ_REGION) {
        // The platform answers with the region's kind in place of a handle.
        const int Kind = SelectClipRgn(Dc, static_cast<HRGN>(Obj));
        // The result is a small number dressed as a pointer and must not be followed. Passed back
        // here or to DeleteObject, it is refused because the registry does not hold it.
        return reinterpret_cast<HGDIOBJ>(intptr_t(Kind));
    }
    return Dc->Select(Obj);
}

HGDIOBJ GetCurrentObject(HDC Dc, UINT Type)
{
    if (!Dc)
        return nullptr;
    switch (Type) {
    // A context with nothing selected answers with the stock object. The pen and brush fallbacks
    // match those that StrokeLogical, PaintPath and PaintRgn draw with.
    case OBJ_FONT: return Dc->SelectedFont() ? Dc->SelectedFont() : GetStockObject(SYSTEM_FONT);
    case OBJ_PEN: return Dc->SelectedPen() ? Dc->SelectedPen() : GetStockObject(BLACK_PEN);
    case OBJ_BRUSH: return Dc->SelectedBrush() ? Dc->SelectedBrush() : GetStockObject(WHITE_BRUSH);
    default: return nullptr;
    }
}

int SetMapMode(HDC Dc, int Mode) { return Dc ? Dc->SetMapMode(Mode) : 0; }
int GetMapMode(HDC Dc) { return Dc ? Dc->MapMode() : 0; }
// In this group a null context ends the expression before the call, so the result is 0 and Old is
// not written.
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
    // A count of 0 succeeds even with null Points. Points are converted in place, each on its own.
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
// Failure is CLR_INVALID and not 0, because 0 is a valid colour, black.
COLORREF SetTextColor(HDC Dc, COLORREF Color) { return Dc ? Dc->SetTextColor(Color) : CLR_INVALID; }
COLORREF GetTextColor(HDC Dc) { return Dc ? Dc->TextColor() : CLR_INVALID; }
COLORREF SetBkColor(HDC Dc, COLORREF Color) { return Dc ? Dc->SetBkColor(Color) : CLR_INVALID; }
COLORREF GetBkColor(HDC Dc) { return Dc ? Dc->BkColor() : CLR_INVALID; }
// An alignment of 0 is valid too (left and top), hence GDI_ERROR for a null context.
UINT SetTextAlign(HDC Dc, UINT Align) { return Dc ? Dc->SetTextAlign(Align) : GDI_ERROR; }
UINT GetTextAlign(HDC Dc) { return Dc ? Dc->TextAlign() : GDI_ERROR; }
int SetPolyFillMode(HDC Dc, int Mode) { return Dc ? Dc->SetPolyFillMode(Mode) : 0; }
int GetPolyFillMode(HDC Dc) { return Dc ? Dc->PolyFillMode() : 0; }
