/*
 * Snaps moved or resized fields to a grid and to guide lines on a label page, draws both aids and
 * exchanges them with the layout file. A move arrives as a wished step dx/dy that is changed in
 * place: guide lines are tried first, and an axis they do not hold goes on to the grid of the
 * current page. The field keeps a move position that follows the raw steps while the field itself
 * is held back, and the snapping compares the two. A guide line stores pivot and angle;
 * UpdatePosition derives its end points and must run before drawing, hit tests and StartObjMoving,
 * which builds the catch bands.
 */
#include "workspace/Hilfslinien.h"

#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/rtl/SysUtils.h"

#include <QPainterPath>

#include <cmath>
#include <optional>

namespace {

// Rounds to whole hundredths so that grid tests compare integers; a float such as 49.999996 counts
// as 50.00.
int64_t Hundertstel(float V) { return std::llrint(static_cast<double>(V) * 100.0); }

// Lines are drawn on a white line of the same width so they show on any background.
void DrawOnWhite(TMyGraphics* Graphics, TGPPen* Pen, float X1, float Y1, float X2, float Y2)
{
    TGPPen white(0xFFFFFFFF, Pen->GetWidth());
    Graphics->DrawLine(&white, X1, Y1, X2, Y2);
    Graphics->DrawLine(Pen, X1, Y1, X2, Y2);
}

} // namespace

float GridRemainder(float a, float b)
{
    // A spacing below half a hundredth rounds to 0, and an integer modulo by 0 is undefined, hence
    // the early return.
    const int64_t bb = Hundertstel(b);
    if (bb == 0)
        return 0;
    // For 130 by 50 this is 13000 % 5000 = 3000, so 30; for -30 by 50 it is -30, as the integer
    // remainder takes the sign of the dividend.
    return static_cast<float>(static_cast<double>(Hundertstel(a) % bb) / 100.0);
}

// ---------------------------------------------------------------- grid

TGitter::TGitter(bool NeuSichtbar)
    : FNeuSichtbar(NeuSichtbar), FGitterPen(std::make_unique<TGPPen>(0xFF808080, 1)),
      FTouchPen(std::make_unique<TGPPen>(0xFF8B0000, 1))
{
    FGitterPen->SetDashStyle(DashStyleDot);
    const float muster[] = {4, 4};
    FTouchPen->SetDashPattern(muster, 2);
    Clear();
}

TGitter::~TGitter() = default;

// The constructor calls this too. Sichtbar returns to the value the grid was created with, so two
// grids can differ after Clear.
void TGitter::Clear()
{
    GitterX = GitterY = 50;
    RasterX = RasterY = 50;
    FangDeltaX = FangDeltaY = 20;
    Einfangen = false;
    Einrasten = false;
    Sichtbar = FNeuSichtbar;
}

void TGitter::Assign(const TGitter* Source)
{
    GitterX = Source->GitterX;
    GitterY = Source->GitterY;
    GVersatzX = Source->GVersatzX;
    GVersatzY = Source->GVersatzY;
    Sichtbar = Source->Sichtbar;
    Einfangen = Source->Einfangen;
    FangDeltaX = Source->FangDeltaX;
    FangDeltaY = Source->FangDeltaY;
    RasterX = Source->RasterX;
    RasterY = Source->RasterY;
    RVersatzX = Source->RVersatzX;
    RVersatzY = Source->RVersatzY;
    Einrasten = Source->Einrasten;
}

// The caller owns the copy. The true passed here matters only if Clear is later called on the
// copy, because Assign overwrites Sichtbar but leaves FNeuSichtbar alone.
TGitter* TGitter::Clone() const
{
    auto* gitter = new TGitter(true);
    gitter->Assign(this);
    return gitter;
}

// The values carry no tags, so the order of these reads is the record format and must match Write
// value for value.
void TGitter::Read(TReader* Reader)
{
    GitterX = static_cast<float>(Reader->ReadFloat());
    GitterY = static_cast<float>(Reader->ReadFloat());
    GVersatzX = static_cast<float>(Reader->ReadFloat());
    GVersatzY = static_cast<float>(Reader->ReadFloat());
    Sichtbar = Reader->ReadBoolean();
    Einfangen = Reader->ReadBoolean();
    FangDeltaX = static_cast<float>(Reader->ReadFloat());
    FangDeltaY = static_cast<float>(Reader->ReadFloat());
    RasterX = static_cast<float>(Reader->ReadFloat());
    RasterY = static_cast<float>(Reader->ReadFloat());
    RVersatzX = static_cast<float>(Reader->ReadFloat());
    RVersatzY = static_cast<float>(Reader->ReadFloat());
    Einrasten = Reader->ReadBoolean();
}

void TGitter::Write(TWriter* Writer) const
{
    for (float v : {GitterX, GitterY, GVersatzX, GVersatzY})
        Writer->WriteFloat(v);
    Writer->WriteBoolean(Sichtbar);
    Writer->WriteBoolean(Einfangen);
    for (float v : {FangDeltaX, FangDeltaY, RasterX, RasterY, RVersatzX, RVersatzY})
        Writer->WriteFloat(v);
    Writer->WriteBoolean(Einrasten);
}

void TGitter::DrawGitter(TMyGraphics* Graphics, int32_t Zoom, const TGPRectF& VisibleRect,
                         const TLayoutBereich* Bereich)
{
    // Zoom is a divisor below, so zero and negative values must leave here.
    if (!Sichtbar || Zoom <= 0)
        return;
    // The width shrinks as the zoom grows, 2 units at 100 percent and 0.5 at 400, which evens out
    // the scaling on screen.
    const float breite = 200.0f / static_cast<float>(Zoom);
    FGitterPen->SetWidth(breite);
    FTouchPen->SetWidth(breite);
    const float left = VisibleRect.X, top = VisibleRect.Y;
    const float right = left + VisibleRect.Width, bottom = top + VisibleRect.Height;
    // Goes back to the grid multiple at or before the visible edge, then adds the offset: left
    // 130, spacing 50 and offset 10 give 130 - 30 + 10 = 110. The region's corner is added after
    // that.
    float x0 = left - GridRemainder(left, GitterX) + GVersatzX;
    float y0 = top - GridRemainder(top, GitterY) + GVersatzY;
    if (Bereich) {
        x0 += Bereich->GitterRect().X;
        y0 += Bereich->GitterRect().Y;
    }
    // A spacing that rounds to nothing (a damaged file) gives the axis no lines.
    if (Hundertstel(GitterX) > 0)
        for (float x = x0; x <= right; x += GitterX)
            DrawOnWhite(Graphics, FGitterPen.get(), x, top, x, bottom);
    if (Hundertstel(GitterY) > 0)
        for (float y = y0; y <= bottom; y += GitterY)
            DrawOnWhite(Graphics, FGitterPen.get(), left, y, right, y);
}

void TGitter::DrawTouched(TMyGraphics* Graphics, int32_t Zoom, const TGPRectF& VisibleRect,
                          const TLayoutBereich* Bereich, const TFeldBasis* Feld)
{
    if (!Sichtbar || Zoom <= 0 || !Feld)
        return;
    const float snapX = Feld->GetSnapPosX(), snapY = Feld->GetSnapPosY();
    // The spacing is tested first because GridRemainder also returns 0 for an axis without lines,
    // which would then count as touched. The same test keeps the loops below from stepping by 0
    // for ever.
    const bool aufX = Hundertstel(GitterX) > 0 && GridRemainder(snapX - GVersatzX, GitterX) == 0;
    const bool aufY = Hundertstel(GitterY) > 0 && GridRemainder(snapY - GVersatzY, GitterY) == 0;
    if (!aufX && !aufY)
        return;
    const float breite = 200.0f / static_cast<float>(Zoom);
    FTouchPen->SetWidth(breite);
    const float left = VisibleRect.X, top = VisibleRect.Y;
    const float right = left + VisibleRect.Width, bottom = top + VisibleRect.Height;
    float x0 = left - GridRemainder(left, GitterX) + GVersatzX;
    float y0 = top - GridRemainder(top, GitterY) + GVersatzY;
    if (Bereich) {
        x0 += Bereich->GitterRect().X;
        y0 += Bereich->GitterRect().Y;
    }
    if (aufX)
        for (float x = x0; x <= right; x += GitterX)
            if (x == snapX)
                DrawOnWhite(Graphics, FTouchPen.get(), x, top, x, bottom);
    if (aufY)
        for (float y = y0; y <= bottom; y += GitterY)
            if (y == snapY)
                DrawOnWhite(Graphics, FTouchPen.get(), left, y, right, y);
}

// Turns the wished step d into the step the field really takes, while M goes on by the raw step. P
// is where the field is now, so M and P drift apart while a line holds the field.
void TGitter::Einfangen1(const TAchse& A, float Origin, float& M, float P, float& d) const
{
    if (d == 0)
        return;
    // This is where the field would be without any snapping; the decisions below start from it
    // rather than from P.
    const float c = M + d;
    // The raster wins when both modes are on, and the grid's catching is then not looked at.
    if (Einrasten) {
        if (Hundertstel(A.Raster) <= 0)
            return;
        const float o = A.RVersatz + Origin;
        const float f = GridRemainder(c - o, A.Raster);
        if (f != 0) {
            // Picks the raster line ahead in the direction of movement: at raster 50 and c = 130,
            // moving right aims at 150 and moving left at 100.
            const float t = d < 0 ? c - f : c - f + A.Raster;
            const float g = GridRemainder(P - o, A.Raster);
            // Tells whether the raw position has still to cross the middle between two raster
            // lines, seen in the direction of movement.
            const bool vorHalbemSchritt = d < 0 ? f > A.Raster / 2 : f < A.Raster / 2;
            // A field on the raster waits until the raw position is past the middle. With raster
            // 50 and M = P = 100, a step of 10 gives c = 110 and d = 0; a further step of 20 gives
            // c = 130 and d = 150 - 100 = 50.
            d = g == 0 && vorHalbemSchritt ? 0 : t - P;
        }
        // M takes the raw step even when d became 0. Otherwise small steps would be lost one by
        // one and a slow drag could never leave the line.
        M = c;
    } else if (Einfangen) {
        if (Hundertstel(A.Gitter) <= 0)
            return;
        const float o = A.GVersatz + Origin;
        const float g = GridRemainder(P - o, A.Gitter);
        // A field sitting on a line stays there until the raw position has gone more than
        // FangDelta beyond it. With P = 100 and FangDelta 20, c = 115 holds the field and c = 125
        // lets it go.
        if (g == 0 && (d < 0 ? P - c : c - P) <= A.FangDelta) {
            d = 0;
        } else {
            const float m = GridRemainder(c - o, A.Gitter);
            const float t = d < 0 ? c - m : c - m + A.Gitter;
            // Measures the distance to the next line ahead: with spacing 50, FangDelta 20 and
            // movement to the right, c = 125 is 25 short of 150 and stays free, while c = 135 is
            // 15 short and is caught.
            const bool nah = d < 0 ? m <= A.FangDelta : t - c <= A.FangDelta;
            // Away from the lines c - P brings the field level with the raw position in one step,
            // making up for the steps swallowed while it was held.
            d = nah ? t - M : c - P;
        }
        M = c;
    }
}

// The result tells whether any movement is left after snapping; a hidden grid leaves the step as
// it is.
bool TGitter::FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy)
{
    if (Sichtbar) {
        FeldEinfangenHorz(Feld, dx);
        FeldEinfangenVert(Feld, dy);
    }
    return dx != 0 || dy != 0;
}

// Resizing variant: the edge being dragged is the reference point, so that edge lands on the line
// and not the snap point. Rotated fields keep the raw step, since their edges do not run along the
// grid axes.
bool TGitter::FeldEinfangen(TFeldBasis* Feld, TSizeTypeSet SizeTypes, float& dx, float& dy)
{
    if (Sichtbar && !Feld->Rotated()) {
        const TGPRectF& r = Feld->RotBounds();
        // Without a region the grid origin is 0/0, the same fallback as in FeldEinfangenHorz and
        // FeldEinfangenVert.
        const TGPRectF gitter = Feld->Bereich() ? Feld->Bereich()->GitterRect() : TGPRectF{};
        if (SizeTypes & (stLeft | stRight)) {
            float m = Feld->MovePosX();
            // The left edge takes precedence should both side flags be set; the top edge does so
            // below.
            const float p = SizeTypes & stLeft ? r.X : r.X + r.Width;
            Einfangen1(AchseX(), gitter.X, m, p, dx);
            Feld->SetMovePosX(m);
        }
        if (SizeTypes & (stTop | stBottom)) {
            float m = Feld->MovePosY();
            const float p = SizeTypes & stTop ? r.Y : r.Y + r.Height;
            Einfangen1(AchseY(), gitter.Y, m, p, dy);
            Feld->SetMovePosY(m);
        }
    }
    return dx != 0 || dy != 0;
}

void TGitter::FeldEinfangenHorz(TFeldBasis* Feld, float& dx)
{
    if (!Sichtbar)
        return;
    float m = Feld->MovePosX();
    Einfangen1(AchseX(), Feld->Bereich() ? Feld->Bereich()->GitterRect().X : 0, m, Feld->GetSnapPosX(), dx);
    // Einfangen1 changes a local copy of the move position, so it has to be written back or the
    // raw steps would not add up over the drag.
    Feld->SetMovePosX(m);
}

void TGitter::FeldEinfangenVert(TFeldBasis* Feld, float& dy)
{
    if (!Sichtbar)
        return;
    float m = Feld->MovePosY();
    Einfangen1(AchseY(), Feld->Bereich() ? Feld->Bereich()->GitterRect().Y : 0, m, Feld->GetSnapPosY(), dy);
    Feld->SetMovePosY(m);
}

// Returns a signed step to the left. From a snap position of 130 at raster 50 and no offset it is
// -30.
float TGitter::GetNextLeftRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const TGPRectF& b = Feld->RotBounds();
    const float r = GridRemainder((UseSnapPos ? Feld->GetSnapPosX() : b.X + b.Width) - RVersatzX, RasterX);
    // On a raster line the remainder is 0, so a whole step is returned; otherwise a field at 150
    // would not move at all.
    return r != 0 ? -r : -RasterX;
}

// Counterpart to the right: 130 at raster 50 gives 20, and 150 gives the whole step of 50 without
// a special case, as the remainder is 0.
float TGitter::GetNextRightRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const TGPRectF& b = Feld->RotBounds();
    const float r = GridRemainder((UseSnapPos ? Feld->GetSnapPosX() : b.X + b.Width) - RVersatzX, RasterX);
    return RasterX - r;
}

float TGitter::GetNextTopRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const TGPRectF& b = Feld->RotBounds();
    const float r = GridRemainder((UseSnapPos ? Feld->GetSnapPosY() : b.Y + b.Height) - RVersatzY, RasterY);
    return r != 0 ? -r : -RasterY;
}

float TGitter::GetNextBottomRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const TGPRectF& b = Feld->RotBounds();
    const float r = GridRemainder((UseSnapPos ? Feld->GetSnapPosY() : b.Y + b.Height) - RVersatzY, RasterY);
    return RasterY - r;
}

// Moves a single coordinate, without any notion of a movement direction. Unlike Einfangen1 it
// tries the grid first and uses the raster only if no grid line is within FangDelta.
void TGitter::KorrigiereAchse(const TAchse& A, float& V) const
{
    if (Einfangen && Hundertstel(A.Gitter) > 0) {
        const float r = GridRemainder(V - A.GVersatz, A.Gitter);
        // Checks the line below, then the line above. With spacing 50 and FangDelta 20, 57 goes
        // down to 50 and 88 has the remainder 38, is 12 short of the next line and goes up to 100;
        // 75 is caught by neither.
        if (r <= A.FangDelta) {
            V -= r;
            return;
        }
        if (A.Gitter - r <= A.FangDelta) {
            V += A.Gitter - r;
            return;
        }
    }
    if (Einrasten && Hundertstel(A.Raster) > 0) {
        const float r = GridRemainder(V - A.RVersatz, A.Raster);
        // Rounds to the nearest raster line, with the exact middle going down: at raster 50, 75
        // becomes 50 and 76 becomes 100.
        V = r > A.Raster / 2 ? V + A.Raster - r : V - r;
    }
}

void TGitter::KorrigierePos(float& X, float& Y) const
{
    KorrigiereAchse(AchseX(), X);
    KorrigiereAchse(AchseY(), Y);
}

QString TGitter::StatusMitHinweis(const QString& Text) const
{
    QStringList modi;
    if (Einfangen)
        modi << QStringLiteral("Einfangen");
    if (Einrasten)
        modi << QStringLiteral("Einrasten");
    // With both modes off there is nothing for the key to prevent, so the text stays without a
    // hint.
    if (modi.isEmpty())
        return Text;
    return Text + QStringLiteral(" ~Umschalt~ verhindert ") + modi.join('/') + '.';
}

void TGitter::ZeigeStatus(const QString& Text) const { SetStatusText(StatusMitHinweis(Text)); }

// ---------------------------------------------------------------- guide line

TFuehrungslinie::TFuehrungslinie(TFuehrungslinien* Owner, float X, float Y, float Winkel)
    : FOwner(Owner), FID(Owner ? Owner->NextID() : 0), FDrehPosX(X), FDrehPosY(Y)
{
    SetDrehung(Winkel);
}

// The ID is not part of the record; it comes from the owner's list, or is 0 without an owner. The
// end points stay at 0 until UpdatePosition runs.
TFuehrungslinie::TFuehrungslinie(TFuehrungslinien* Owner, TReader* Reader)
    : FOwner(Owner), FID(Owner ? Owner->NextID() : 0)
{
    Read(Reader);
}

TFuehrungslinie::TFuehrungslinie(const TFuehrungslinie* Source) { Assign(Source); }

void TFuehrungslinie::Assign(const TFuehrungslinie* Source)
{
    // The catch band belongs to the old position and angle, so it is dropped rather than copied.
    FRgnCatch.reset();
    // Owner and ID are taken over as well; a list that copies lines from another list must set
    // itself as owner afterwards, as TFuehrungslinien::Assign does.
    FOwner = Source->FOwner;
    FID = Source->FID;
    FDrehPosX = Source->FDrehPosX;
    FDrehPosY = Source->FDrehPosY;
    FDrehung = Source->FDrehung;
    FSichtbar = Source->FSichtbar;
    FEinfangen = Source->FEinfangen;
    FTangenz = Source->FTangenz;
    FLineType = Source->FLineType;
    FStartX = Source->FStartX;
    FStartY = Source->FStartY;
    FEndeX = Source->FEndeX;
    FEndeY = Source->FEndeY;
    FDelta = Source->FDelta;
}

void TFuehrungslinie::SetDrehung(float Value)
{
    // Folded as often as needed: an angle from a damaged file may lie several turns out.
    if (!std::isfinite(Value))
        Value = 0;
    // After fmod the value lies between -180 and 180, so one turn of either loop is enough: 270
    // becomes 90, 170 becomes -10 and -60 becomes 120.
    Value = static_cast<float>(std::fmod(static_cast<double>(Value), 180.0));
    while (Value > 135)
        Value -= 180;
    while (Value < -45)
        Value += 180;
    FDrehung = Value;
    FTangenz = std::tan(static_cast<double>(Value) * 0.017453292519943295);
    // Only exactly 0 and exactly 90 count as straight. Both are kept away from the code for
    // diagonals, which divides by the tangent or multiplies by it.
    FLineType = Value == 0 ? ltHorizontal : Value == 90 ? ltVertikal : ltDiagonal;
}

QString TFuehrungslinie::Name() const
{
    // Positions are in tenths of a millimetre: 1234 is shown as 123.40 mm.
    if (FLineType == ltHorizontal)
        return Format("horizontal bei %.2f mm", {FDrehPosY / 10.0});
    if (FLineType == ltVertikal)
        return Format("vertikal bei %.2f mm", {FDrehPosX / 10.0});
    return Format("gedreht um %.2f° bei %.2f/%.2f mm", {FDrehung, FDrehPosX / 10.0, FDrehPosY / 10.0});
}

// The leading true from Write is not read here, because the list consumes it while testing whether
// another line follows.
void TFuehrungslinie::Read(TReader* Reader)
{
    FDrehPosX = static_cast<float>(Reader->ReadFloat());
    FDrehPosY = static_cast<float>(Reader->ReadFloat());
    SetDrehung(static_cast<float>(Reader->ReadFloat()));
    FSichtbar = Reader->ReadBoolean();
    FEinfangen = Reader->ReadBoolean();
}

void TFuehrungslinie::Write(TWriter* Writer) const
{
    // Marks that a line follows; the list ends its record with a false in the same place.
    Writer->WriteBoolean(true);
    Writer->WriteFloat(FDrehPosX);
    Writer->WriteFloat(FDrehPosY);
    Writer->WriteFloat(FDrehung);
    Writer->WriteBoolean(FSichtbar);
    Writer->WriteBoolean(FEinfangen);
}

// Cuts the endless line through the pivot to the rectangle from 0/0 to width/height; the
// rectangle's own X and Y do not enter. It also sets the directions in which IsHitLinie and
// CreateRgnCatch widen the ends. Call it again after a change of pivot or angle.
void TFuehrungslinie::UpdatePosition(const TGPRectF& OutRect)
{
    const double w = OutRect.Width, h = OutRect.Height, px = FDrehPosX, py = FDrehPosY, t = FTangenz;
    const auto setze = [this](double sx, double sy, double ex, double ey) {
        FStartX = static_cast<float>(sx);
        FStartY = static_cast<float>(sy);
        FEndeX = static_cast<float>(ex);
        FEndeY = static_cast<float>(ey);
    };
    if (FLineType == ltHorizontal) {
        setze(0, py, w, py);
        // The first two entries widen the start, the last two the end. Their order makes the four
        // corners run round the band, so that the polygon does not cross itself.
        FDelta = {QPointF(0, 1), QPointF(0, -1), QPointF(0, -1), QPointF(0, 1)};
        return;
    }
    if (FLineType == ltVertikal) {
        setze(px, 0, px, h);
        FDelta = {QPointF(-1, 0), QPointF(1, 0), QPointF(1, 0), QPointF(-1, 0)};
        return;
    }
    // For diagonals the widening runs along the edge on which the end lies. CreateRgnCatch later
    // reads the edge back from these vectors, so their axis and sign must stay distinct.
    const QPointF links(0, 2), rechts(0, -2), oben(-2, 0), unten(2, 0);
    QPointF start, ende;
    // Flat lines are first met with the left and right edges. At 45 degrees through 300/200 in a
    // 1000 by 500 rectangle, y0 is -100 and y1 is 900, so the ends move to the top at 100/0 and
    // the bottom at 600/500. If the line misses the rectangle, both ends fall on one point.
    if (FDrehung <= 45) {
        const double y0 = py - px * t, y1 = py + (w - px) * t;
        if (y0 < 0) {
            start = {px - py / t, 0};
            FDelta[0] = oben, FDelta[1] = -oben;
        } else if (y0 > h) {
            start = {px + (h - py) / t, h};
            FDelta[0] = unten, FDelta[1] = -unten;
        } else {
            start = {0, y0};
            FDelta[0] = links, FDelta[1] = -links;
        }
        if (y1 < 0) {
            ende = {px - py / t, 0};
            FDelta[2] = oben, FDelta[3] = -oben;
        } else if (y1 > h) {
            ende = {px + (h - py) / t, h};
            FDelta[2] = unten, FDelta[3] = -unten;
        } else {
            ende = {w, y1};
            FDelta[2] = rechts, FDelta[3] = -rechts;
        }
    } else {
        // Steep lines start from the top and bottom edges instead, which keeps the divisor's
        // magnitude above 1; the side edges step in when the crossing lies outside the width.
        const double x0 = px - py / t, x1 = px + (h - py) / t;
        if (x0 < 0) {
            start = {0, py - px * t};
            FDelta[0] = links, FDelta[1] = -links;
        } else if (x0 > w) {
            start = {w, py + (w - px) * t};
            FDelta[0] = rechts, FDelta[1] = -rechts;
        } else {
            start = {x0, 0};
            FDelta[0] = oben, FDelta[1] = -oben;
        }
        if (x1 < 0) {
            ende = {0, py - px * t};
            FDelta[2] = links, FDelta[3] = -links;
        } else if (x1 > w) {
            ende = {w, py + (w - px) * t};
            FDelta[2] = rechts, FDelta[3] = -rechts;
        } else {
            ende = {x1, h};
            FDelta[2] = unten, FDelta[3] = -unten;
        }
    }
    setze(start.x(), start.y(), ende.x(), ende.y());
}

bool TFuehrungslinie::IsHitLinie(float X, float Y) const
{
    if (!FSichtbar)
        return false;
    // The tolerance shrinks with the zoom: the factor is 5 at 100 percent and 2.5 at 200. A
    // straight line thus catches 5 units to either side at 100 percent.
    const double k = 500.0 / (FOwner ? FOwner->AktZoom() : 100);
    const auto rund = [](QPointF p) { return QPointF(std::nearbyint(p.x()), std::nearbyint(p.y())); };
    const QPointF s(FStartX, FStartY), e(FEndeX, FEndeY);
    const QPolygonF band{rund(s + k * FDelta[0]), rund(s + k * FDelta[1]), rund(e + k * FDelta[2]),
                         rund(e + k * FDelta[3])};
    return band.containsPoint(QPointF(std::nearbyint(X), std::nearbyint(Y)), Qt::OddEvenFill);
}

bool TFuehrungslinie::IsHitPunkt(float X, float Y) const
{
    // The radius about the pivot is 8 units at 100 percent and 2 at 400, so the target shrinks in
    // the drawing as the view is enlarged.
    const double r = 800.0 / (FOwner ? FOwner->AktZoom() : 100);
    QPainterPath kreis;
    kreis.addEllipse(QRectF(QPointF(std::nearbyint(FDrehPosX - r), std::nearbyint(FDrehPosY - r)),
                            QPointF(std::nearbyint(FDrehPosX + r), std::nearbyint(FDrehPosY + r))));
    return kreis.contains(QPointF(std::nearbyint(X), std::nearbyint(Y)));
}

// Shifts the pivot alone; the drawn and hit-tested ends stay behind until UpdatePosition is
// called.
void TFuehrungslinie::MoveLine(float dx, float dy)
{
    if (dx != 0)
        FDrehPosX += dx;
    if (dy != 0)
        FDrehPosY += dy;
}

// Builds the band from the current end points, so UpdatePosition must have run for the current
// pivot and angle.
void TFuehrungslinie::CreateRgnCatch(const TGPRectF&, float FangDelta)
{
    const double d = FangDelta;
    if (FLineType == ltHorizontal) {
        FRgnCatch = std::make_shared<TGPRegion>(TGPRectF{FStartX, FStartY - FangDelta, FEndeX - FStartX, 2 * FangDelta});
        return;
    }
    if (FLineType == ltVertikal) {
        FRgnCatch = std::make_shared<TGPRegion>(TGPRectF{FStartX - FangDelta, FStartY, 2 * FangDelta, FEndeY - FStartY});
        return;
    }
    const double winkel = static_cast<double>(FDrehung) * 0.017453292519943295;
    // Converts the distance at right angles to the line into a distance along an edge. For d = 20
    // at 30 degrees that is 20 / 0.5 = 40 along the top or bottom and about 23.1 along the sides.
    const double laengsX = d / std::abs(std::sin(winkel)), laengsY = d / std::abs(std::cos(winkel));
    // The end point shifted along its edge onto the parallel at +D; the edge is told by the band's widening.
    const auto parallele = [&](QPointF Delta, bool Start) {
        if (Delta.y() == 0) // top (-2, 0) or bottom (2, 0) edge
            return QPointF((Delta.x() < 0) == Start ? laengsX : -laengsX, 0);
        return QPointF(0, (Delta.y() > 0) == Start ? -laengsY : laengsY); // left (0, 2) or right (0, -2)
    };
    const QPointF s(FStartX, FStartY), e(FEndeX, FEndeY);
    // Both shifts lead to the same side of the line, so adding them gives one parallel and
    // subtracting them the other.
    const QPointF as = parallele(FDelta[0], true), ae = parallele(FDelta[2], false);
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addPolygon(QPolygonF{s, s + as, e + ae, e, e - ae, s - as});
    band.closeSubpath();
    FRgnCatch = std::make_shared<TGPRegion>(band);
}

void TFuehrungslinie::ClearRgnCatch() { FRgnCatch.reset(); }

// Tries to hold the field on this line. Either the snap point is used, tested by the raw move
// position, or the field itself reports which of its nine points touches the band.
bool TFuehrungslinie::FeldEinfangen(TFeldBasis* Feld, bool CheckSnapPos, float& dx, float& dy, TTouchPos& TouchPos)
{
    if (!FSichtbar || !FEinfangen)
        return false;
    if (CheckSnapPos) {
        // The band exists only between StartObjMoving and EndObjMoving, hence the null test.
        const bool gefangen = FRgnCatch && FRgnCatch->IsVisible(Feld->MovePosX() + dx, Feld->MovePosY() + dy);
        if (gefangen)
            UpdateMovingPos(Feld, Feld->GetSnapPosX(), Feld->GetSnapPosY(), dx, dy);
        TouchPos = Feld->SnapPos();
        return gefangen;
    }
    TouchPos = Feld->LineIsTouched(FRgnCatch.get(), FLineType);
    if (TouchPos == tpNone)
        return false;
    const TGPRectF& b = Feld->RotBounds();
    // The nine points are numbered from 1, row by row: value 6 gives i = 5, column 2 and row 1,
    // which is the middle of the right side.
    const int32_t i = TouchPos - 1;
    UpdateMovingPos(Feld, b.X + b.Width * float(i % 3) / 2, b.Y + b.Height * float(i / 3) / 2, dx, dy);
    return true;
}

// Replaces the step so that the point X/Y comes to lie on a straight line. The raw step must be
// added to the move position first, because dx or dy is overwritten right after.
void TFuehrungslinie::UpdateMovingPos(TFeldBasis* Feld, float X, float Y, float& dx, float& dy)
{
    if (AktBereich)
        AktBereich->UpdateMousePos(X, Y);
    if (FLineType == ltHorizontal) {
        Feld->SetMovePosY(Feld->MovePosY() + dy);
        // dx is left alone, so the field can still slide along the horizontal line.
        dy = FDrehPosY - Y;
        return;
    }
    if (FLineType == ltVertikal) {
        Feld->SetMovePosX(Feld->MovePosX() + dx);
        dx = FDrehPosX - X;
        return;
    }
    Feld->SetMovePosX(Feld->MovePosX() + dx);
    Feld->SetMovePosY(Feld->MovePosY() + dy);
    const double t = FTangenz;
    if (std::abs(dx) > std::abs(dy))
        dx = static_cast<float>(FStartX + (Y - FStartY) / t - X);
    else if (std::abs(dy) > std::abs(dx))
        dy = static_cast<float>(FStartY + (X - FStartX) * t - Y);
    // Records the touched point in the list, from where MoveOnLine continues it on later steps.
    if (FOwner)
        FOwner->SetTouchPunkt(X + dx, Y + dy);
}

// Keeps a caught field on its diagonal: one axis follows the step, the other is computed from the
// line. With the pivot at 100/100, 45 degrees, the touched point at 120/120 and dx = 10, dy
// becomes 10 whatever it was.
void TFuehrungslinie::MoveOnLine(float& TouchX, float& TouchY, float& dx, float& dy) const
{
    const double t = FTangenz;
    // Flat lines follow X and steep ones follow Y, so a small step never turns into a much larger
    // one on the other axis.
    if (FDrehung >= -45 && FDrehung <= 45)
        dy = static_cast<float>(FDrehPosY + (TouchX + dx - FDrehPosX) * t - TouchY);
    else
        dx = static_cast<float>(FDrehPosX + (TouchY + dy - FDrehPosY) / t - TouchX);
    TouchX += dx;
    TouchY += dy;
}

// ---------------------------------------------------------------- guide-line list

TFuehrungslinien::TFuehrungslinien() = default;

TFuehrungslinien::TFuehrungslinien(const TFuehrungslinien* Source) { Assign(Source); }

TFuehrungslinien::~TFuehrungslinien() = default;

void TFuehrungslinien::Assign(const TFuehrungslinien* Source)
{
    // The line objects are about to be destroyed, so the active one is remembered by ID and looked
    // up again among the copies. 0 stands for none, as NextID starts at 1.
    const int32_t aktID = FAktLinie ? FAktLinie->ID() : 0;
    FAktLinie = nullptr;
    // Empties the list before Source is read, so Source must be a different list.
    FLinien.clear();
    for (const auto& linie : Source->FLinien)
        FLinien.push_back(std::make_unique<TFuehrungslinie>(linie.get()));
    for (auto& linie : FLinien) {
        // The copies still point to the source list and carry end points for its rectangle; both
        // are replaced by this list's own.
        linie->SetOwner(this);
        linie->UpdatePosition(FOutRect);
    }
    if (aktID)
        FAktLinie = FindLine(aktID);
    Sichtbar = Source->Sichtbar;
    Farbe = Source->Farbe;
    AktFarbe = Source->AktFarbe;
    BerFarbe = Source->BerFarbe;
    FangDelta = Source->FangDelta;
    Einfangen = Source->Einfangen;
    ObjRastPunkt = Source->ObjRastPunkt;
}

void TFuehrungslinien::Clear()
{
    FAktLinie = nullptr;
    FLinien.clear();
    Farbe = 0xFF0000FF;
    AktFarbe = 0xFFFF0000;
    BerFarbe = 0xFFFFA500;
    FangDelta = 20;
    Einfangen = true;
    Sichtbar = false;
    // Sets the zoom used by the hit tests back to 100 percent.
    UpdateZoom(100);
}

void TFuehrungslinien::Read(TReader* Reader)
{
    FAktLinie = nullptr;
    FLinien.clear();
    Sichtbar = Reader->ReadBoolean();
    // Colours go through 64 bits because an opaque one such as 0xFF0000FF exceeds the signed
    // 32-bit range.
    Farbe = static_cast<uint32_t>(Reader->ReadInt64());
    AktFarbe = static_cast<uint32_t>(Reader->ReadInt64());
    // Records before subversion 32 have no such colour; BerFarbe then keeps its current value and
    // the next read stays in step.
    if (Reader->SubVersion() >= 32)
        BerFarbe = static_cast<uint32_t>(Reader->ReadInt64());
    FangDelta = static_cast<float>(Reader->ReadFloat());
    Einfangen = Reader->ReadBoolean();
    ObjRastPunkt = Reader->ReadBoolean();
    // Each line is preceded by true and the list is closed by false. The lines get fresh IDs 1, 2,
    // 3 and so on, and need UpdatePosition before use.
    while (Reader->ReadBoolean())
        AddLinie(new TFuehrungslinie(this, Reader), false);
}

void TFuehrungslinien::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(Sichtbar);
    Writer->WriteInteger(static_cast<int64_t>(Farbe));
    Writer->WriteInteger(static_cast<int64_t>(AktFarbe));
    Writer->WriteInteger(static_cast<int64_t>(BerFarbe));
    Writer->WriteFloat(FangDelta);
    Writer->WriteBoolean(Einfangen);
    Writer->WriteBoolean(ObjRastPunkt);
    for (const auto& linie : FLinien)
        linie->Write(Writer);
    Writer->WriteBoolean(false);
}

// The last entry has the highest ID because AddLinie keeps the list sorted. Deleting the last line
// therefore frees its ID: after 1, 2, 3 without 3, the next is 3 again.
int32_t TFuehrungslinien::NextID() const { return FLinien.empty() ? 1 : FLinien.back()->ID() + 1; }

// Takes ownership of Linie, so the caller must not delete it.
void TFuehrungslinien::AddLinie(TFuehrungslinie* Linie, bool NewID)
{
    if (NewID)
        Linie->SetID(NextID());
    // Inserts in ID order: 2 goes between 1 and 3, and an ID already present goes after its equal.
    // NextID and the order of hit tests rely on this.
    auto it = std::ranges::upper_bound(FLinien, Linie->ID(), {}, [](const auto& l) { return l->ID(); });
    FLinien.emplace(it, Linie);
}

TFuehrungslinie* TFuehrungslinien::CreateNewLine(float X, float Y, float Winkel)
{
    auto* linie = new TFuehrungslinie(this, X, Y, Winkel);
    AddLinie(linie, false);
    // Without this the new line would keep both ends at 0/0 and be neither visible nor hit.
    linie->UpdatePosition(FOutRect);
    FAktLinie = linie;
    LayoutModified = true;
    return linie;
}

bool TFuehrungslinien::DeleteAktLinie()
{
    if (!FAktLinie)
        return false;
    // The ID is read before the pointer is given up, as DelLinie destroys the object.
    const int32_t id = FAktLinie->ID();
    FAktLinie = nullptr;
    DelLinie(id);
    LayoutModified = true;
    return true;
}

void TFuehrungslinien::DelLinie(int32_t ID)
{
    auto it = std::ranges::find_if(FLinien, [ID](const auto& l) { return l->ID() == ID; });
    if (it == FLinien.end())
        return;
    // The active line is a plain pointer into the list and must be cleared before erase destroys
    // its target.
    if (FAktLinie == it->get())
        FAktLinie = nullptr;
    FLinien.erase(it);
}

TFuehrungslinie* TFuehrungslinien::FindLine(int32_t ID) const
{
    auto it = std::ranges::find_if(FLinien, [ID](const auto& l) { return l->ID() == ID; });
    return it == FLinien.end() ? nullptr : it->get();
}

TFuehrungslinie* TFuehrungslinien::ActivateLine(int32_t ID)
{
    // An unknown ID deselects the line that was active and shows the text for an empty selection.
    FAktLinie = FindLine(ID);
    SetStatusText(FAktLinie ? FAktLinie->GetBezeichnung()
                            : QStringLiteral("Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen."));
    return FAktLinie;
}

bool TFuehrungslinien::IsHitLinie(float X, float Y)
{
    if (!Sichtbar)
        return false;
    for (const auto& linie : FLinien)
        if (linie->IsHitLinie(X, Y)) {
            FAktLinie = linie.get();
            SetStatusText(linie->GetBezeichnung());
            FDeltaX = X - linie->DrehPosX();
            FDeltaY = Y - linie->DrehPosY();
            return true;
        }
    FAktLinie = nullptr;
    return false;
}

void TFuehrungslinien::UpdatePosition(const TGPRectF& OutRect)
{
    // Kept so that lines created or assigned later, and the catch bands, use the same rectangle.
    FOutRect = OutRect;
    for (const auto& linie : FLinien)
        linie->UpdatePosition(OutRect);
}

template <typename F>
void TFuehrungslinien::ImBereich(TMyGraphics* Graphics, const TLayoutBereich* Bereich, bool DoOffset, F Zeichne)
{
    // The guard must outlive the drawing call at the end, so it sits outside the if block. Without
    // a region neither transform nor clip is changed and none is needed.
    std::optional<TGraphicsStateGuard> guard;
    if (Bereich) {
        guard.emplace(Graphics);
        if (DoOffset)
            Graphics->TranslateTransform(-Bereich->OffsetX(), -Bereich->OffsetY());
        const float l = static_cast<float>(Bereich->BeschnittL()), o = static_cast<float>(Bereich->BeschnittO());
        // Widens the region by its bleed on all sides: a width of 1000 with 30 left and 30 right
        // clips from offset - 30 over a width of 1060.
        Graphics->SetClip(TGPRectF{Bereich->OffsetX() - l, Bereich->OffsetY() - o,
                                   Bereich->Breite() + l + static_cast<float>(Bereich->BeschnittR()),
                                   Bereich->Hoehe() + o + static_cast<float>(Bereich->BeschnittU())});
    }
    Zeichne();
}

void TFuehrungslinien::DrawLines(TMyGraphics* Graphics, int32_t Zoom, const TLayoutBereich* Bereich, bool DoOffset)
{
    if (!Sichtbar)
        return;
    // Also replaces a zoom of 0 or less by 100, so the divisions below are valid, and sets the
    // tolerance for later hit tests.
    UpdateZoom(Zoom);
    const float z = static_cast<float>(FAktZoom);
    // At 100 percent the white line is 5 wide and the coloured one 3, which leaves a white rim of
    // 1 on each side; at 200 percent both are halved.
    TGPPen weiss(0xFFFFFFFF, 5 * 100 / z), linie(Farbe, 3 * 100 / z), aktiv(AktFarbe, 3 * 100 / z);
    ImBereich(Graphics, Bereich, DoOffset, [&] {
        for (const auto& l : FLinien)
            if (l->Sichtbar()) {
                Graphics->DrawLine(&weiss, l->StartX(), l->StartY(), l->EndeX(), l->EndeY());
                Graphics->DrawLine(l.get() == FAktLinie ? &aktiv : &linie, l->StartX(), l->StartY(), l->EndeX(),
                                   l->EndeY());
            }
    });
}

void TFuehrungslinien::DrawTouched(TMyGraphics* Graphics, int32_t Zoom, const TLayoutBereich* Bereich, bool DoOffset)
{
    if (!Sichtbar)
        return;
    UpdateZoom(Zoom);
    // The touched pen keeps its width at every zoom.
    TGPPen weiss(0xFFFFFFFF, 5 * 100 / static_cast<float>(FAktZoom)), beruehrt(BerFarbe, 3);
    ImBereich(Graphics, Bereich, DoOffset, [&] {
        // These are the lines held by the last FeldEinfangen call; a direction without a catch is
        // null and is skipped.
        for (const TFuehrungslinie* l : {FTouchedHLine, FTouchedVLine, FTouchedDLine})
            if (l && l->Sichtbar()) {
                Graphics->DrawLine(&weiss, l->StartX(), l->StartY(), l->EndeX(), l->EndeY());
                Graphics->DrawLine(&beruehrt, l->StartX(), l->StartY(), l->EndeX(), l->EndeY());
            }
    });
}

// Must be called before the first step of a drag: it builds the bands from the current end points
// and releases a diagonal held since an earlier drag.
void TFuehrungslinien::StartObjMoving()
{
    if (Sichtbar && Einfangen)
        for (const auto& l : FLinien)
            l->CreateRgnCatch(FOutRect, FangDelta);
    FTouchPos = tpNone;
    FTouchedDLine = nullptr;
}

void TFuehrungslinien::EndObjMoving()
{
    if (Sichtbar && Einfangen)
        for (const auto& l : FLinien)
            l->ClearRgnCatch();
}

// Returns false if guide-line catching does not apply, with dx and dy untouched. Otherwise it
// returns true even if no line holds the field, because the step has then already been through the
// grid, if the page has one.
bool TFuehrungslinien::FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy, bool ShiftKey)
{
    FTouchedHLine = FTouchedVLine = nullptr;
    if (!Sichtbar || !Einfangen || FLinien.empty())
        return false;
    // Shift lets go of a diagonal and skips the search for a new one; vertical and horizontal
    // lines still catch.
    if (ShiftKey) {
        FTouchedDLine = nullptr;
        FTouchPos = tpNone;
    } else {
        // A diagonal once caught keeps the field on later steps, without a new test against its
        // band.
        if (FTouchedDLine) {
            FTouchedDLine->MoveOnLine(FTouchPosX, FTouchPosY, dx, dy);
            return true;
        }
        for (const auto& l : FLinien)
            if (l->LineType() == ltDiagonal && l->FeldEinfangen(Feld, ObjRastPunkt, dx, dy, FTouchPos)) {
                FTouchedDLine = l.get();
                return true;
            }
    }
    // One vertical and one horizontal line can hold the field together, as each fixes a different
    // axis. Within a direction the first catch in ID order wins.
    TTouchPos v = tpNone, h = tpNone;
    for (const auto& l : FLinien)
        if (l->IstVertikal() && l->FeldEinfangen(Feld, ObjRastPunkt, dx, dy, v)) {
            FTouchedVLine = l.get();
            break;
        }
    for (const auto& l : FLinien)
        if (l->IstHorizontal() && l->FeldEinfangen(Feld, ObjRastPunkt, dx, dy, h)) {
            FTouchedHLine = l.get();
            break;
        }
    if (FTouchedVLine && FTouchedHLine) {
        const bool spalte = v == tpTopLeft || v == tpTopCenter || v == tpTopRight;
        const bool zeile = h == tpTopLeft || h == tpMiddleLeft || h == tpBottomLeft;
        // Joins the column from the vertical line with the row from the horizontal one. Top right
        // is 3 and middle left is 4, so 3 + 4 - 1 = 6, the middle of the right side.
        if (spalte && zeile)
            FTouchPos = TTouchPos(v + h - 1);
    } else if (FTouchedVLine) {
        FTouchPos = v;
    } else if (FTouchedHLine) {
        FTouchPos = h;
    } else {
        FTouchPos = tpNone;
    }
    TGitter* gitter = AktSeite ? static_cast<TGitter*>(AktSeite->Gitter()) : nullptr;
    if (!FTouchedVLine) {
        // An earlier catch may have left the snap point behind the move position; the gap is added
        // so the field catches up. At move position 130 and snap point 120, a dx of 5 becomes 15.
        dx += Feld->MovePosX() - Feld->GetSnapPosX();
        if (gitter)
            gitter->FeldEinfangenHorz(Feld, dx);
    }
    if (!FTouchedHLine) {
        dy += Feld->MovePosY() - Feld->GetSnapPosY();
        if (gitter)
            gitter->FeldEinfangenVert(Feld, dy);
    }
    return true;
}

// Has to run before pages use these hooks. The casts from TObject are unchecked, so the objects
// passed in must be the ones made by the two Create hooks.
void RegisterSeitenHilfen()
{
    SeitenHilfen.CreateGitter = [](bool Sichtbar) -> TObject* { return new TGitter(Sichtbar); };
    SeitenHilfen.CreateFLinien = []() -> TObject* { return new TFuehrungslinien(); };
    SeitenHilfen.Read = [](TObject* Gitter, TObject* FLinien, TReader* Reader) {
        // The grid's record comes before that of the guide lines, as in the Write hook; swapping
        // one side alone would make the file unreadable.
        static_cast<TGitter*>(Gitter)->Read(Reader);
        static_cast<TFuehrungslinien*>(FLinien)->Read(Reader);
    };
    SeitenHilfen.Write = [](TObject* Gitter, TObject* FLinien, TWriter* Writer) {
        static_cast<TGitter*>(Gitter)->Write(Writer);
        static_cast<TFuehrungslinien*>(FLinien)->Write(Writer);
    };
    SeitenHilfen.Clear = [](TObject* Gitter, TObject* FLinien) {
        static_cast<TGitter*>(Gitter)->Clear();
        static_cast<TFuehrungslinien*>(FLinien)->Clear();
    };
    SeitenHilfen.FitFLinien = [](TObject* FLinien, const TGPRectF& OutRect) {
        static_cast<TFuehrungslinien*>(FLinien)->UpdatePosition(OutRect);
    };
    // A new field's position follows the grid of the page shown.
    FeldHooks.KorrigierePos = [](float& X, float& Y) {
        // Without a current page or without a grid the position stays as given.
        if (AktSeite && AktSeite->Gitter())
            static_cast<TGitter*>(AktSeite->Gitter())->KorrigierePos(X, Y);
    };
}
