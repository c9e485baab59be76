/*
 * Turns a copy of a path built about the origin into straight-edged polygons at the field's place
 * and angle, and hands each figure to the focus polygon hook.
 */
#include "fields/graphic/FocusOutline.h"

#include "document/fields/FeldBasis.h"
#include "document/layout/LayoutBasis.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/rtl/Math.h"

#include <cstdint>
#include <vector>

void DrawFieldOutline(const TFeldBasis* Feld, const TGPGraphicsPath* Path)
{
    if (!FeldHooks.DrawFocusPolygon || !Feld || !Path || Path->GetPointCount() == 0)
        return;
    const TGPRectF& W = Feld->WinRect();
    const TLayoutBereich* B = Feld->Bereich();
    const float dx = B ? float(B->BeschnittL()) : 0, dy = B ? float(B->BeschnittO()) : 0;
    const TGPPointF C{W.X + W.Width / 2 + dx, W.Y + W.Height / 2 + dy};
    TGPGraphicsPath P(*Path);
    TGPMatrix M;
    M.Translate(C.X, C.Y);
    M.Rotate(-Feld->Angle());
    P.Flatten(&M);
    const auto& Pts = P.Points();
    const auto& Types = P.Types();
    std::vector<TPoint> Poly;
    // A start point ends the figure before it, so the last figure needs its own call after the
    // loop. A figure of one point is dropped.
    const auto Flush = [&] {
        if (Poly.size() > 1) {
            Poly.push_back(Poly.front());
            FeldHooks.DrawFocusPolygon(Feld->Preview(), Poly, nullptr);
        }
        Poly.clear();
    };
    for (size_t I = 0; I < Pts.size(); ++I) {
        if ((Types[I] & PathPointTypePathTypeMask) == PathPointTypeStart)
            Flush();
        Poly.emplace_back(int32_t(Round(Pts[I].X)), int32_t(Round(Pts[I].Y)));
    }
    Flush();
}
