// Glyph outlines drawn as text: a PDF file then holds each font subset once and per glyph only its
// position, where outlines cost their path commands per letter and page.
#include "platform/gdiplus/Graphics.h"

#include "platform/gdi/PageInk.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

bool TGPGraphics::CanDrawGlyphText(const TGPGraphicsPath* Path) const
{
    const std::vector<TGPGlyphPlacement>* Glyphs = Path ? Path->GlyphPlacements() : nullptr;
    if (!FPainter || !Glyphs)
        return false;
    for (const TGPGlyphPlacement& G : *Glyphs)
        if (!G.Shape->Source())
            return false;
    const QPaintEngine* Engine = FPainter->paintEngine();
    return Engine && Engine->type() == QPaintEngine::Pdf;
}

Status TGPGraphics::DrawGlyphText(const TGPGraphicsPath* Path, ARGB Color)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    const std::vector<TGPGlyphPlacement>* Placements = Path->GlyphPlacements();
    if (!Placements)
        return SetStatus(InvalidParameter);
    // Each glyph's place from the raw font's glyph space into the path: the font layer's place of
    // the outline, then the outline's place in the path (an affine product, written out: this runs
    // for every printed letter). The letters' ink lies within their outlines' boxes on the way.
    struct TPlaced {
        const QRawFont* Font;
        quint32 Index;
        double M11, M12, M21, M22, DX, DY;
    };
    thread_local std::vector<TPlaced> Glyphs; // kept from call to call (nothing here calls back in)
    Glyphs.clear();
    Glyphs.reserve(Placements->size());
    double X0 = std::numeric_limits<double>::infinity(), Y0 = X0, X1 = -X0, Y1 = -X0;
    for (const TGPGlyphPlacement& G : *Placements) {
        const std::optional<TGPGlyphSource>& Source = G.Shape->Source();
        if (!Source || !Source->Font)
            return SetStatus(InvalidParameter);
        const QTransform& S = Source->Place;
        if (!S.isAffine())
            return SetStatus(InvalidParameter);
        Glyphs.push_back({&Source->Font->Raw(), Source->Index, S.m11() * G.M11 + S.m12() * G.M21,
                          S.m11() * G.M12 + S.m12() * G.M22, S.m21() * G.M11 + S.m22() * G.M21,
                          S.m21() * G.M12 + S.m22() * G.M22, S.dx() * G.M11 + S.dy() * G.M21 + G.DX,
                          S.dx() * G.M12 + S.dy() * G.M22 + G.DY});
        const QRectF& B = G.Shape->Bounds();
        if (B.isNull())
            continue; // no outline (a space)
        for (const QPointF& C : {B.topLeft(), B.topRight(), B.bottomLeft(), B.bottomRight()}) {
            const double X = G.M11 * C.x() + G.M21 * C.y() + G.DX, Y = G.M12 * C.x() + G.M22 * C.y() + G.DY;
            X0 = std::min(X0, X);
            X1 = std::max(X1, X);
            Y0 = std::min(Y0, Y);
            Y1 = std::max(Y1, Y);
        }
    }
    const QTransform World = WorldToPainter();
    const bool Bounded = std::isfinite(X0) && std::isfinite(Y0) && std::isfinite(X1) && std::isfinite(Y1);
    const QRectF Ink = Bounded ? World.mapRect(QRectF(QPointF(X0, Y0), QPointF(X1, Y1))) : QRectF();
    QPainter* P = SyncPainter(Bounded ? &Ink : nullptr, true);
    if (!P)
        return SetStatus(WrongState);
    if (Bounded)
        NotePageInk(FPainter, Ink);
    else if (!Glyphs.empty())
        NotePageInkAnywhere(FPainter);
    P->setPen(QColor::fromRgba(Color));
    // Glyphs of one font and one shape of placement (size, slant, turn) share a run: the painter
    // takes that shape, each glyph keeps its own origin.
    size_t I = 0;
    QList<quint32> Indexes;
    QList<QPointF> Positions;
    while (I < Glyphs.size()) {
        const TPlaced& First = Glyphs[I];
        const QTransform Linear(First.M11, First.M12, First.M21, First.M22, 0, 0);
        bool Invertible = false;
        const QTransform Inverse = Linear.inverted(&Invertible);
        size_t J = I;
        Indexes.clear();
        Positions.clear();
        Indexes.reserve(qsizetype(Glyphs.size() - I));
        Positions.reserve(qsizetype(Glyphs.size() - I));
        // Origins on the font's design grid: a PDF then carries whole numbers, and no glyph moves by
        // more than half a design unit.
        const double Unit = First.Font->unitsPerEm() > 0 ? First.Font->pixelSize() / First.Font->unitsPerEm() : 0;
        const auto OnGrid = [Unit](double V) { return Unit > 0 ? std::round(V / Unit) * Unit : V; };
        while (J < Glyphs.size() && (Glyphs[J].Font == First.Font || *Glyphs[J].Font == *First.Font) &&
               Glyphs[J].M11 == First.M11 && Glyphs[J].M12 == First.M12 && Glyphs[J].M21 == First.M21 &&
               Glyphs[J].M22 == First.M22) {
            Indexes.append(Glyphs[J].Index);
            // The origin through the inverse of the run's shape (affine: no transform object per letter).
            const double X = Glyphs[J].DX, Y = Glyphs[J].DY;
            Positions.append(QPointF(OnGrid(Inverse.m11() * X + Inverse.m21() * Y + Inverse.dx()),
                                     OnGrid(Inverse.m12() * X + Inverse.m22() * Y + Inverse.dy())));
            ++J;
        }
        if (Invertible) {
            QGlyphRun Run;
            Run.setRawFont(*First.Font);
            Run.setGlyphIndexes(Indexes);
            Run.setPositions(Positions);
            P->setTransform(Linear * World);
            P->drawGlyphRun(QPointF(0, 0), Run);
        }
        I = J;
    }
    // The painter keeps the last run's transform: whatever draws next through Painter() is given its
    // own again, and a painter given the same transform twice would only mark its state changed.
    return Ok;
}
