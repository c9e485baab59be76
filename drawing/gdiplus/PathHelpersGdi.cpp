// Replaying a GDI+ path on a device context. Kept apart from the other path helpers: the GDI
// declarations and the GDI+ font declarations both define LF_FACESIZE.
#include "drawing/gdiplus/PathHelpers.h"

#include "drawing/gdiplus/Makers.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>

void PathToGdiPath(HDC DC, const TGPGraphicsPath* Path)
{
    if (!DC || !Path)
        return;
    const std::vector<TGPPointF>& Pts = Path->Points();
    const std::vector<uint8_t>& Types = Path->Types();
    const size_t N = std::min(Pts.size(), Types.size());
    BeginPath(DC);
    struct TEnd {
        HDC DC;
        ~TEnd() { EndPath(DC); }
    } End{DC};
    size_t I = 0;
    while (I < N) {
        const TPoint P = PointFToPoint(Pts[I]);
        size_t Last = I;
        switch (Types[I] & PathPointTypePathTypeMask) {
        case PathPointTypeStart: MoveToEx(DC, P.X, P.Y, nullptr); break;
        case PathPointTypeLine: LineTo(DC, P.X, P.Y); break;
        case PathPointTypeBezier:
            // A Bézier needs all three of its points; a cut-off one ends the walk.
            if (I + 2 < N) {
                const TPoint Bz[3] = {P, PointFToPoint(Pts[I + 1]), PointFToPoint(Pts[I + 2])};
                PolyBezierTo(DC, Bz, 3);
                Last = I + 2;
            } else {
                Last = N - 1;
            }
            break;
        default: break;
        }
        if (Types[Last] & PathPointTypeCloseSubpath)
            CloseFigure(DC);
        I = Last + 1;
    }
}
