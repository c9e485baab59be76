// TFeldBasis: the marks of a selected field, the hit test, outlines while dragging, the dragged image,
// alignment lines and guide-line contact.
//
// Marks are not inverted onto the screen: the workspace draws them from the field's state at every
// paint, so the mark rectangles are refreshed with each paint and never go stale.
#include "document/fields/FeldBasis.h"

#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/Regions.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/rtl/Math.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The index is a TMarkPos, so the entries must stay in the order of that enum. Entry 0 stands for
// no mark; the other eight run clockwise from the top left corner.
constexpr std::array<THitArea, 9> MarkAreas{haNoHit,  haTLeft,  haTop,   haTRight, haRight,
                                            haBRight, haBottom, haBLeft, haLeft};

int32_t RoundInt(double V) { return static_cast<int32_t>(Round(V)); }

// Left and top are rounded once and the other edges follow by adding S, so the side is exactly S
// however the centre rounds. Centre (100, 50) with S = 28 gives 86, 36 to 114, 64.
TRect Square(const TPoint& C, int32_t S)
{
    const int32_t l = RoundInt(C.X - S / 2.0), t = RoundInt(C.Y - S / 2.0);
    return TRect(l, t, l + S, t + S);
}

// An entry without a mark, with no width or height. PaintMarks resets all entries to it first, so
// that rotation mode, which sets only the corners, keeps no edge marks from an earlier paint.
const TRect NoMark(-1, -1, -1, -1);

// The sizing mark: a small square, grey for a fixed field.
void DrawSizeMark(QPainter& Canvas, const QRectF& R, bool Fixed)
{
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.setBrush(Fixed ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white));
    // A one pixel pen is centred on its path; the half pixel inset keeps the outline inside R.
    Canvas.drawRect(R.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The sizing arrow of a rotated field, turned by Angle degrees; highlighted in red.
void DrawSizeArrow(QPainter& Canvas, const QRectF& R, double Angle, bool Highlighted)
{
    Canvas.save();
    Canvas.translate(R.center());
    Canvas.rotate(Angle);
    const double h = R.width() / 2 - 1;
    QPainterPath arrow;
    arrow.moveTo(-h, 0);
    // The heads are 5 long and 8 wide at their base, with the tips at -h and h. A mark 28 wide has
    // h = 13, so its left head runs from -13 to -8.
    arrow.lineTo(-h + 5, -4);
    arrow.lineTo(-h + 5, 4);
    arrow.closeSubpath();
    arrow.moveTo(h, 0);
    arrow.lineTo(h - 5, -4);
    arrow.lineTo(h - 5, 4);
    arrow.closeSubpath();
    const QColor color = Highlighted ? QColor(Qt::red) : QColor(Qt::black);
    // The wider white line goes underneath and leaves a light rim, so the shaft shows on dark
    // content too.
    Canvas.setPen(QPen(Qt::white, 4));
    Canvas.drawLine(QPointF(-h, 0), QPointF(h, 0));
    Canvas.setPen(QPen(color, 2));
    // The coloured shaft stops 4 short of each tip and so ends inside the heads; drawn to full
    // length, its blunt end would cover the points.
    Canvas.drawLine(QPointF(-h + 4, 0), QPointF(h - 4, 0));
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(color);
    Canvas.drawPath(arrow);
    Canvas.restore();
}

// The rotation mark: a quarter arc with arrow heads, turned by Angle degrees.
void DrawRotateMark(QPainter& Canvas, const QRectF& R, double Angle)
{
    Canvas.save();
    Canvas.translate(R.center());
    Canvas.rotate(Angle);
    const double r = R.width() / 2 - 2;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(0, 0, 2 * r, 2 * r), 180);
    arc.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, 90);
    Canvas.translate(-r / 2, -r / 2);
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(Qt::white, 4));
    Canvas.drawPath(arc);
    Canvas.setPen(QPen(Qt::black, 2));
    Canvas.drawPath(arc);
    Canvas.restore();
}

// Adds the region's offset before mapping. mapRect returns the bounding rectangle, so a mapping
// turned by 180 degrees still gives positive width and height.
QRectF MappedRect(const QTransform& Mapping, const TRect& R, int32_t Dx, int32_t Dy)
{
    return Mapping.mapRect(QRectF(R.Left + Dx, R.Top + Dy, R.Width(), R.Height()));
}

} // namespace

// There is no range check: Pos must be a valid index from 0 to 8.
THitArea MarkHitArea(TMarkPos Pos) { return MarkAreas[Pos]; }

// The reverse of MarkHitArea. Areas that belong to no sizing mark, such as haCenter, haFixed or
// haRotate, give mpNone.
TMarkPos HitAreaMark(THitArea Area)
{
    for (size_t i = 1; i < MarkAreas.size(); ++i)
        if (MarkAreas[i] == Area)
            return TMarkPos(i);
    return mpNone;
}

// ---------------------------------------------------------------- marks

void TFeldBasis::PaintMarks(QPainter& Canvas, const QTransform& Mapping, bool Drehen)
{
    FMarks.fill(NoMark);
    QTransform mapping = Mapping;
    // Qt applies the left factor first: the point is turned by 180 degrees within the region, then
    // mapped to the screen. In a region of 1000 by 600, (100, 50) becomes (900, 550). Only the
    // drawing is turned; FMarks keeps the unturned coordinates.
    if (Drehen && FBereich && FBereich->FlipShow())
        mapping = QTransform(-1, 0, 0, -1, RoundInt(FBereich->Breite()), RoundInt(FBereich->Hoehe())) * Mapping;
    // Page units per screen pixel, so marks keep their size in pixels at every zoom.
    const double k = std::max(1 / std::max(std::abs(mapping.m11()), 1e-9), 1 / std::max(std::abs(mapping.m22()), 1e-9));
    // The offset is used for drawing only. FMarks stays in the coordinates of FWinRect, because
    // HitArea compares the same X and Y with both.
    const int32_t dx = FBereich ? FBereich->BeschnittL() : 0, dy = FBereich ? FBereich->BeschnittO() : 0;
    const TGPRectF& w = FWinRect;
    // Turns a point of the unrotated frame about FCenter. With centre (100, 100), FCos = 0 and
    // FSin = 1, the point (110, 100) goes to (100, 110).
    const auto turn = [this](double X, double Y) {
        const double ddx = X - FCenter.X, ddy = Y - FCenter.Y;
        return TPoint(RoundInt(ddx * FCos - ddy * FSin + FCenter.X), RoundInt(ddx * FSin + ddy * FCos + FCenter.Y));
    };
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, true);
    if (FShowRotMarks) {
        const int32_t s = RoundInt(28 * k);
        // The square centres lie half a side outside the frame, so each mark touches its corner
        // from outside. With w.X = 100 and s = 28 the centre is at 86 and the unturned square
        // spans 72 to 100.
        const double x0 = Round(w.X - s / 2.0), y0 = Round(w.Y - s / 2.0);
        const double x1 = Round(w.X + w.Width + s / 2.0), y1 = Round(w.Y + w.Height + s / 2.0);
        FMarks[mpTopLeft] = Square(turn(x0, y0), s);
        FMarks[mpTopRight] = Square(turn(x1, y0), s);
        FMarks[mpBottomRight] = Square(turn(x1, y1), s);
        FMarks[mpBottomLeft] = Square(turn(x0, y1), s);
        const std::array<std::pair<TMarkPos, double>, 4> corners{
            {{mpTopLeft, 0}, {mpTopRight, 90}, {mpBottomRight, 180}, {mpBottomLeft, -90}}};
        // QPainter turns clockwise for positive angles while FAngle counts the other way, hence
        // the subtraction. The top right mark of a field at 30 degrees is turned by 90 - 30 = 60.
        for (const auto& [pos, angle] : corners)
            DrawRotateMark(Canvas, MappedRect(mapping, FMarks[pos], dx, dy), angle - FAngle);
        Canvas.restore();
        return;
    }
    if (!FRotated) {
        // The side is 14 screen pixels in page units. At a scale of 0.5, k is 2 and s is 28, which
        // maps back to 14 pixels.
        const int32_t s = RoundInt(14 * k);
        const int32_t x0 = RoundInt(w.X), y0 = RoundInt(w.Y), x1 = RoundInt(w.X + w.Width),
                      y1 = RoundInt(w.Y + w.Height);
        // Here cx and cy are the left and top edges of the middle marks, not their centres. With
        // w.X = 100, Width = 200 and s = 14, cx is 193 and the mark spans 193 to 207 around the
        // middle at 200.
        const int32_t cx = RoundInt(w.X + (w.Width - s) / 2), cy = RoundInt(w.Y + (w.Height - s) / 2);
        // All eight marks lie outside the frame and touch it, which leaves the whole inside of the
        // field free for haCenter.
        FMarks[mpTopLeft] = TRect(x0 - s, y0 - s, x0, y0);
        FMarks[mpTopMiddle] = TRect(cx, y0 - s, cx + s, y0);
        FMarks[mpTopRight] = TRect(x1, y0 - s, x1 + s, y0);
        FMarks[mpMiddleRight] = TRect(x1, cy, x1 + s, cy + s);
        FMarks[mpBottomRight] = TRect(x1, y1, x1 + s, y1 + s);
        FMarks[mpBottomMiddle] = TRect(cx, y1, cx + s, y1 + s);
        FMarks[mpBottomLeft] = TRect(x0 - s, y1, x0, y1 + s);
        FMarks[mpMiddleLeft] = TRect(x0 - s, cy, x0, cy + s);
        for (int32_t i = mpTopLeft; i <= mpMiddleLeft; ++i)
            DrawSizeMark(Canvas, MappedRect(mapping, FMarks[i], dx, dy), FFixiert);
        Canvas.restore();
        return;
    }
    // Rotated: a fixed field shows grey squares outside its corners, a movable one sizing arrows.
    const int32_t s = RoundInt((FFixiert ? 14 : 28) * k);
    // Only the grey squares are pushed outwards. The arrows are centred on the frame itself, so
    // half of an arrow's square overlaps the field; HitArea therefore has to test marks before the
    // rotated area.
    const double off = FFixiert ? s / 2.0 : 0;
    const double x0 = Round(w.X - off), y0 = Round(w.Y - off), x1 = Round(w.X + w.Width + off),
                 y1 = Round(w.Y + w.Height + off);
    // Unlike in the unrotated case, these are true centres, since Square builds the mark around
    // the turned point.
    const double cx = Round(w.X + w.Width / 2), cy = Round(w.Y + w.Height / 2);
    FMarks[mpTopLeft] = Square(turn(x0, y0), s);
    FMarks[mpTopMiddle] = Square(turn(cx, y0), s);
    FMarks[mpTopRight] = Square(turn(x1, y0), s);
    FMarks[mpMiddleRight] = Square(turn(x1, cy), s);
    FMarks[mpBottomRight] = Square(turn(x1, y1), s);
    FMarks[mpBottomMiddle] = Square(turn(cx, y1), s);
    FMarks[mpBottomLeft] = Square(turn(x0, y1), s);
    FMarks[mpMiddleLeft] = Square(turn(x0, cy), s);
    for (int32_t i = mpTopLeft; i <= mpMiddleLeft; ++i) {
        const QRectF r = MappedRect(mapping, FMarks[i], dx, dy);
        if (FFixiert) {
            DrawSizeMark(Canvas, r, true);
            continue;
        }
        // Diagonal arrows at the corners, straight ones at the edge middles.
        const TMarkPos pos = TMarkPos(i);
        // DrawSizeArrow starts from a horizontal arrow, and 45 degrees clockwise makes it run from
        // top left to bottom right. The field's own rotation is then taken off: the top middle
        // arrow of a field at 30 degrees gets 90 - 30 = 60.
        const double base = (pos == mpTopLeft || pos == mpBottomRight) ? 45
            : (pos == mpTopMiddle || pos == mpBottomMiddle)            ? 90
            : (pos == mpTopRight || pos == mpBottomLeft)               ? -45
                                                                       : 0;
        DrawSizeArrow(Canvas, r, base - FAngle, pos == FOverMarkPos);
    }
    Canvas.restore();
}

// Draws nothing itself and ignores the argument: it asks for a repaint, in which the overload with
// the painter draws the marks.
void TFeldBasis::PaintMarks(bool) { Invalidate(); }

void TFeldBasis::MouseOverHitArea(THitArea HitArea)
{
    // Only the arrows of a rotated field have a highlighted form, so other fields need neither the
    // state nor the repaint.
    if (!FRotated)
        return;
    const TMarkPos mark = HitAreaMark(HitArea);
    // Mouse moves within the same mark end here and cause no repaint.
    if (mark == FOverMarkPos)
        return;
    FOverMarkPos = mark;
    Invalidate();
}

// Relies on the FMarks of the last PaintMarks. The order of the tests decides where areas overlap:
// fixed state, inside of an unrotated field, marks, and last the rotated area.
THitArea TFeldBasis::HitArea(int32_t X, int32_t Y) const
{
    // This comes before any look at the position, so haFixed does not say that the point lies on
    // the field; IsHit answers that.
    if (FFixiert)
        return haFixed;
    if (!FRotated && X >= FWinRect.X && X <= FWinRect.X + FWinRect.Width && Y >= FWinRect.Y &&
        Y <= FWinRect.Y + FWinRect.Height)
        return haCenter;
    const TPoint p(X, Y);
    // The first mark that contains the point wins, so where marks overlap on a small field the top
    // left one has priority. The loop needs the mark positions to be consecutive values.
    for (int32_t i = mpTopLeft; i <= mpMiddleLeft; ++i) {
        if (!FMarks[i].Contains(p))
            continue;
        if (!FShowRotMarks)
            return MarkAreas[i];
        // In rotation mode the corners start a rotation and the edge middles have no function.
        const bool corner = i == mpTopLeft || i == mpTopRight || i == mpBottomRight || i == mpBottomLeft;
        return corner ? haRotate : haNoHit;
    }
    if (FRotated && TRegion::PointIsInside(FRotRegion.get(), p))
        return haCenter;
    return haNoHit;
}

// ---------------------------------------------------------------- point and rectangle tests

bool TFeldBasis::IsHit(const TPoint& HitPos) const { return IsHit(float(HitPos.X), float(HitPos.Y)); }

// All four edges count as hit: a field from 10 to 50 is hit at 10 and at 50. For a rotated field
// the point is rounded first, because the region is tested with whole numbers.
bool TFeldBasis::IsHit(float X, float Y) const
{
    if (FRotated)
        return TRegion::PointIsInside(FRotRegion.get(), RoundInt(X), RoundInt(Y));
    return X >= FWinRect.X && X <= FWinRect.X + FWinRect.Width && Y >= FWinRect.Y && Y <= FWinRect.Y + FWinRect.Height;
}

bool TFeldBasis::IsHit(float X, float Y, const TLayoutBereich* AktBereich) const
{
    // A null AktBereich means no restriction. With a region given, a field that has no region is
    // never hit.
    if (AktBereich && !(FBereich && FBereich->InBereich(AktBereich)))
        return false;
    return IsHit(X, Y);
}

bool TFeldBasis::IsHit(float X, float Y, const TLayoutBereich* AktBereich1, const TLayoutBereich* AktBereich2) const
{
    // Here null is no wildcard, unlike in the overload with one region: the field's region must be
    // one of the two pointers, so a null matches only a field without a region.
    return (FBereich == AktBereich1 || FBereich == AktBereich2) && IsHit(X, Y);
}

bool TFeldBasis::IsInRect(const TGPRectF& SelRect) const
{
    // The field must lie completely inside, though touching edges are enough. SelRect needs a
    // width and height that are not negative; a rectangle dragged to the left must be normalised
    // first.
    if (!FRotated)
        return FWinRect.X >= SelRect.X && FWinRect.Y >= SelRect.Y &&
            FWinRect.X + FWinRect.Width <= SelRect.X + SelRect.Width &&
            FWinRect.Y + FWinRect.Height <= SelRect.Y + SelRect.Height;
    const TRect r(RoundInt(SelRect.X), RoundInt(SelRect.Y), RoundInt(SelRect.X + SelRect.Width),
                  RoundInt(SelRect.Y + SelRect.Height));
    return TRegion::RectIsInside(FRotRegion.get(), r);
}

// ---------------------------------------------------------------- outlines

void TFeldBasis::DrawFocusRect(bool)
{
    // Members show their outline with a selected group even when they are not selected themselves.
    if (FSelected || (FGruppe && FGruppe->Selected()))
        DrawMovingRect();
}

void TFeldBasis::DrawMovingRect()
{
    if (FRotated) {
        DrawRotFocusRect();
        return;
    }
    if (!FeldHooks.DrawFocusPolygon)
        return;
    const int32_t dx = FBereich ? FBereich->BeschnittL() : 0, dy = FBereich ? FBereich->BeschnittO() : 0;
    const TRect r = GetWinRect();
    // The first corner is repeated at the end to close the outline.
    const std::vector<TPoint> points{TPoint(r.Left + dx, r.Top + dy), TPoint(r.Right + dx, r.Top + dy),
                                     TPoint(r.Right + dx, r.Bottom + dy), TPoint(r.Left + dx, r.Bottom + dy),
                                     TPoint(r.Left + dx, r.Top + dy)};
    // The points are handed over unmirrored. For a flipped region the hook gets the rectangle to
    // mirror in, otherwise null.
    if (FBereich && FBereich->FlipShow() && !AktBereich) {
        const TRect mirror(dx, dy, RoundInt(FBereich->Breite()), RoundInt(FBereich->Hoehe()));
        FeldHooks.DrawFocusPolygon(FPreview, points, &mirror);
    } else {
        FeldHooks.DrawFocusPolygon(FPreview, points, nullptr);
    }
}

void TFeldBasis::DrawRotFocusRect()
{
    if (!FeldHooks.DrawFocusPolygon)
        return;
    const int32_t dx = FBereich ? FBereich->BeschnittL() : 0, dy = FBereich ? FBereich->BeschnittO() : 0;
    std::vector<TPoint> points;
    for (const TPoint& p : FRotRect)
        points.emplace_back(p.X + dx, p.Y + dy);
    // Closes the outline, as DrawMovingRect does with its fifth point.
    points.push_back(points.front());
    if (FBereich && FBereich->FlipShow() && !AktBereich) {
        const TRect mirror(dx, dy, RoundInt(FBereich->Breite()), RoundInt(FBereich->Hoehe()));
        FeldHooks.DrawFocusPolygon(FPreview, points, &mirror);
    } else {
        FeldHooks.DrawFocusPolygon(FPreview, points, nullptr);
    }
}

// ---------------------------------------------------------------- dragged image

void TFeldBasis::CreateMoveBitmap(TMyGraphics* Graphics, bool LineMoving)
{
    // LineMoving lets a field get its image although neither it nor its group is selected.
    if (!(FSelected || (FGruppe && FGruppe->Selected()) || LineMoving))
        return;
    if (!FShowBitmap)
        CreateBitmap(Graphics);
    // The clone belongs to FMoveBitmap alone, so the shown image can be dropped or rebuilt during
    // the drag. If CreateBitmap made no image, FMoveBitmap stays as it was.
    if (FShowBitmap)
        FMoveBitmap.reset(static_cast<TGPBitmap*>(FShowBitmap->Clone()));
}

void TFeldBasis::PaintMoveBitmap(TMyGraphics* Graphics, int32_t Zoom)
{
    if (!FMoveBitmap)
        return;
    // Zoom divides the pen widths below, so zero and negative values are raised to 1. The white
    // line is 7 wide at Zoom 100 and 3.5 at 200.
    Zoom = std::max(1, Zoom);
    if (FRotated) {
        // The solid white line lies under the dotted one and fills its gaps.
        SetSharedPen(0xFFFFFFFF, 700.0f / Zoom, DashStyleSolid);
        Graphics->DrawRectangle(SharedPen(), FRotBounds);
        TGPPen dotted(0xFF800000, 300.0f / Zoom);
        dotted.SetDashStyle(DashStyleDot);
        Graphics->DrawRectangle(&dotted, FRotBounds);
    }
    const GraphicsState state = Graphics->Save();
    // FBmpRect is relative to the centre of the field, so the origin is moved there. The saved
    // state is restored afterwards, or whatever is painted next would be shifted too.
    Graphics->TranslateTransform(FRotBounds.X + FRotBounds.Width / 2, FRotBounds.Y + FRotBounds.Height / 2);
    Graphics->DrawImage(FMoveBitmap.get(), FBmpRect);
    Graphics->Restore(state);
}

// ---------------------------------------------------------------- alignment and guide lines

void TFeldBasis::GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                               float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS,
                               float& BottomE) const
{
    const float l = FRotBounds.X, t = FRotBounds.Y, r = l + FRotBounds.Width, b = t + FRotBounds.Height;
    // Narrows a segment to the nearest aligned field before (S) or after (E) the moving one.
    const auto narrow = [](float Before, float After, float Akt0, float Akt1, float& S, float& E) {
        // S and E carry over from field to field, so the caller starts them at the outer limits.
        // Moving from 100 to 150 with S = 0 and E = 500, a field from 20 to 60 sets S to 20, one
        // from 200 to 240 sets E to 240, and one from 300 to 340 then changes nothing. The segment
        // thus takes in the whole neighbour.
        if (S < Before && Before < Akt0)
            S = Before;
        else if (Akt1 < After && After < E)
            E = After;
    };
    // The edges are compared exactly, without tolerance, and separately, so one field can narrow
    // several lines.
    if (AktLeft == l)
        narrow(t, b, AktTop, AktBottom, LeftS, LeftE);
    if (AktTop == t)
        narrow(l, r, AktLeft, AktRight, TopS, TopE);
    if (AktRight == r)
        narrow(t, b, AktTop, AktBottom, RightS, RightE);
    if (AktBottom == b)
        narrow(l, r, AktLeft, AktRight, BottomS, BottomE);
}

TTouchPos TFeldBasis::LineIsTouched(const TGPRegion* LineRgn, TLineType LineType) const
{
    if (!LineRgn)
        return tpNone;
    // The corner where the mouse has taken the field, unsnapped: a caught field lets go once that leaves the band.
    float x = FRotBounds.X + FMovePosX - GetSnapPosX(), y = FRotBounds.Y + FMovePosY - GetSnapPosY();
    if (AktBereich)
        AktBereich->UpdateMousePos(x, y);
    // A rotated field is tested by its bounding rectangle, not by its turned corners.
    const float w = FRotBounds.Width, h = FRotBounds.Height;
    struct TTry {
        float X, Y;
        TTouchPos Pos;
    };
    // The order is a priority: the first point within the line's region decides the result.
    std::vector<TTry> tries;
    switch (LineType) {
    // Only the height matters for a horizontal line, so x stays at the left edge. With y = 100 and
    // h = 40 the heights tried are 100, 140 and 120.
    case ltHorizontal: tries = {{x, y, tpTopLeft}, {x, y + h, tpBottomLeft}, {x, y + h / 2, tpMiddleLeft}}; break;
    case ltVertikal: tries = {{x, y, tpTopLeft}, {x + w, y, tpTopRight}, {x + w / 2, y, tpTopCenter}}; break;
    default:
        // For the remaining line types the centre is tried first, then the corners, then the edge
        // middles.
        tries = {{x + w / 2, y + h / 2, tpMiddleCenter},
                 {x, y, tpTopLeft},
                 {x + w, y, tpTopRight},
                 {x + w, y + h, tpBottomRight},
                 {x, y + h, tpBottomLeft},
                 {x + w / 2, y, tpTopCenter},
                 {x + w, y + h / 2, tpMiddleRight},
                 {x + w / 2, y + h, tpBottomCenter},
                 {x, y + h / 2, tpMiddleLeft}};
        break;
    }
    for (const TTry& t : tries)
        if (LineRgn->IsVisible(t.X, t.Y))
            return t.Pos;
    return tpNone;
}

// Counts the positions row by row from 1, three to a row, so TTouchPos must keep that order.
// FSnapVPos = 1 and FSnapHPos = 2 give 1 + 3 + 2 = 6.
TTouchPos TFeldBasis::SnapPos() const { return TTouchPos(1 + 3 * FSnapVPos + FSnapHPos); }

// ---------------------------------------------------------------- selection

void TFeldBasis::Select(bool Only)
{
    // The selected state is not set here but left to the hook; without one, only a repaint
    // follows.
    if (FeldHooks.SelectNode)
        FeldHooks.SelectNode(this, true, Only);
    Invalidate();
}

void TFeldBasis::Deselect()
{
    // Otherwise the arrow last under the mouse would still be red when the field is selected
    // again.
    FOverMarkPos = mpNone;
    if (FeldHooks.SelectNode)
        FeldHooks.SelectNode(this, false, false);
    Invalidate();
}

void TFeldBasis::Invalidate()
{
    if (FeldHooks.InvalidatePreview)
        FeldHooks.InvalidatePreview(FPreview);
}
