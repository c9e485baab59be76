// GDI paths and lines: path brackets, the current position, lines and Béziers, and painting paths.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/GdiShared.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace GdiShared;

// ---- paths and lines --------------------------------------------------------------------------

BOOL BeginPath(HDC Dc)
{
    if (!Dc)
        return 0;
    // From here until EndPath, the line and curve calls add to the context's path, in logical
    // units, and paint nothing.
    Dc->BeginPathBracket();
    return 1;
}

// The result is 0 for a null context and also when the context refuses to end the bracket.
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
    // An empty path has no figure to close, and the call still succeeds.
    if (P.elementCount() > 0) {
        P.closeSubpath();
        // Closing takes the path back to the start of its figure. The context's position has to
        // follow, or the next LineTo would see a mismatch in EnsureFigure and start from the old
        // point.
        const QPointF C = P.currentPosition();
        Dc->SetCurrentPos(TPoint(RoundI(C.x()), RoundI(C.y())));
    }
    return 1;
}

namespace {

// Starts a figure at the current position when the path has none open.
void EnsureFigure(TDeviceContext& Dc)
{
    // Qt starts a line on an empty path at (0, 0), so the figure must be opened explicitly. When
    // path and context agree on the position no move is added, and successive LineTo calls form
    // one connected figure.
    QPainterPath& P = Dc.PathRef();
    const TPoint C = Dc.CurrentPos();
    if (P.elementCount() == 0 || P.currentPosition() != QPointF(C.X, C.Y))
        P.moveTo(C.X, C.Y);
}

void StrokeLogical(TDeviceContext& Dc, const QPainterPath& Path)
{
    const TGdiPen* Pen = Dc.SelectedPen() ? Dc.SelectedPen() : static_cast<TGdiPen*>(GetStockObject(BLACK_PEN));
    // A null pen draws nothing, but the calling function still reports success.
    if (Pen->Style() == PS_NULL)
        return;
    QPainter* P = Dc.Painter();
    if (!P)
        return;
    // The painter is shared, so its state is saved and put back. The pen is set after
    // ApplyToPainter so that it is the one in force for the drawing.
    P->save();
    Dc.ApplyToPainter();
    P->setPen(Pen->ToQPen());
    // drawPath fills as well as strokes, so a brush left on the painter would fill the area under
    // an open line.
    P->setBrush(Qt::NoBrush);
    P->drawPath(Path);
    P->restore();
}

} // namespace

BOOL MoveToEx(HDC Dc, int X, int Y, TPoint* Old)
{
    if (!Dc)
        return 0;
    // The old position must be read before the next step overwrites it.
    if (Old)
        *Old = Dc->CurrentPos();
    Dc->SetCurrentPos(TPoint(X, Y));
    // Inside a bracket the move also starts a new figure in the path.
    if (Dc->InPathBracket())
        Dc->PathRef().moveTo(X, Y);
    return 1;
}

BOOL LineTo(HDC Dc, int X, int Y)
{
    if (!Dc)
        return 0;
    // Inside a bracket the segment is only recorded; outside, it is stroked at once as a path of
    // its own.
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
    // The position advances even when nothing was visible, as with a null pen or no painter.
    Dc->SetCurrentPos(TPoint(X, Y));
    return 1;
}

BOOL PolylineTo(HDC Dc, const TPoint* Points, DWORD Count)
{
    if (!Dc || (!Points && Count > 0))
        return 0;
    // Going through LineTo moves the position with each point. Outside a bracket every segment is
    // a separate stroke, so a dash pattern starts afresh at each point, unlike in Polyline.
    for (DWORD I = 0; I < Count; ++I)
        LineTo(Dc, Points[I].X, Points[I].Y);
    return 1;
}

BOOL PolyBezierTo(HDC Dc, const TPoint* Points, DWORD Count)
{
    // Each curve takes three points, two controls and an end, so 6 points make two curves and 5
    // are refused. A count of 0 succeeds and leaves the position alone.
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
    // Without the test, a count of 0 would wrap the unsigned index around.
    if (Count > 0)
        Dc->SetCurrentPos(Points[Count - 1]);
    return 1;
}

BOOL Polyline(HDC Dc, const TPoint* Points, int Count)
{
    // At least two points are needed. Unlike PolylineTo, this neither uses nor moves the current
    // position.
    if (!Dc || !Points || Count < 2)
        return 0;
    QPainterPath Line;
    Line.moveTo(Points[0].X, Points[0].Y);
    for (int I = 1; I < Count; ++I)
        Line.lineTo(Points[I].X, Points[I].Y);
    // The added line brings its own starting move. The path's end then differs from the context's
    // position, which is the mismatch EnsureFigure looks for before the next LineTo.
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
        // The close flag is masked off so that the bare type can be compared.
        const BYTE T = Types[I] & ~PT_CLOSEFIGURE;
        if (T == PT_BEZIERTO) {
            // A curve needs two more points of the same type. With Count 3 and a curve starting at
            // index 1, 1 + 2 >= 3, so the list is refused. The drawing loop relies on this and
            // does not check again.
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
    // One loop serves both cases: P is the context's path inside a bracket and a local one
    // outside, stroked as a whole at the end.
    QPainterPath& P = Bracket ? Dc->PathRef() : Local;
    TPoint Cur = Dc->CurrentPos();
    // The same rule as EnsureFigure, but measured against Cur, because the context's position is
    // not updated until the loop is over.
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
            // For a curve the close flag is read from its third point; a flag on the first two has
            // no effect.
            Last = I + 2;
            I += 3;
        }
        if (Types[Last] & PT_CLOSEFIGURE) {
            P.closeSubpath();
            const QPointF C = P.currentPosition();
            // The next line or curve continues from the start of the closed figure.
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
    // The fill rule is set on the copy, from the mode in force now and not the one at BeginPath.
    P.setFillRule(Dc->PolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return P;
}

namespace {

BOOL PaintPath(HDC Dc, bool Fill, bool Stroke)
{
    if (!Dc || !Dc->HasPath())
        return 0;
    // The copy is made before TakePath, and all painting uses the copy.
    QPainterPath Path = GetPathAsQPainterPath(Dc);
    Dc->TakePath();
    if (Fill) {
        const TGdiBrush* Brush =
            Dc->SelectedBrush() ? Dc->SelectedBrush() : static_cast<TGdiBrush*>(GetStockObject(WHITE_BRUSH));
        // With no painter the fill is skipped and the call still returns 1.
        if (QPainter* P = Dc->Painter()) {
            P->save();
            Dc->ApplyToPainter();
            P->fillPath(Path, Brush->ToQBrush());
            P->restore();
        }
    }
    // The stroke comes second so that the outline lies on top of the fill.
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
    // The flat path is built apart and then assigned, so the old one is not changed while it is
    // read. It stays in the context, where GetPath or StrokePath can use it.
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
    // toPolygon rounds the device points to whole pixels. Polygons carry no fill rule, so the
    // context's mode is handed to PolygonRegion separately. The caller owns the result.
    std::vector<QPolygon> Polys;
    for (const QPolygonF& Poly : Device.toSubpathPolygons())
        Polys.push_back(Poly.toPolygon());
    return new TGdiRegion(PolygonRegion(Polys, Dc->PolyFillMode()));
}

int GetPath(HDC Dc, TPoint* Points, BYTE* Types, int Count)
{
    // Errors give -1, since 0 could be a genuine count.
    if (!Dc || !Dc->HasPath())
        return -1;
    const QPainterPath& P = Dc->PathRef();
    std::vector<std::pair<TPoint, BYTE>> Out;
    // A figure that ends where it began was closed; the last figure as well as the others.
    const auto FoldClose = [&Out] {
        // For (0,0), (10,0), (10,10), (0,0), the search goes back to the move at index 0. The end
        // equals the start and 4 entries are more than 2, so the last line is dropped and the one
        // to (10,10) gets the close flag. A move with a single line is left as it is.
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
        // Qt stores a cubic as three elements, one curve element and two data elements. All three
        // reach the last branch, which gives the three PT_BEZIERTO points of a curve.
        const QPainterPath::Element E = P.elementAt(I);
        const TPoint Pt(RoundI(E.x), RoundI(E.y));
        if (E.isMoveTo()) {
            // The finished figure must be folded before the next move is added, because FoldClose
            // works on the end of the list.
            FoldClose();
            Out.emplace_back(Pt, PT_MOVETO);
        } else if (E.isLineTo()) {
            Out.emplace_back(Pt, PT_LINETO);
        } else {
            Out.emplace_back(Pt, PT_BEZIERTO);
        }
    }
    FoldClose();
    // Without arrays, or with a count of 0, the call reports how many entries are needed.
    if (!Points || !Types || Count == 0)
        return int(Out.size());
    // Arrays that are too small are refused whole; nothing is written to them.
    if (Count < int(Out.size()))
        return -1;
    for (size_t I = 0; I < Out.size(); ++I) {
        Points[I] = Out[I].first;
        Types[I] = Out[I].second;
    }
    return int(Out.size());
}
