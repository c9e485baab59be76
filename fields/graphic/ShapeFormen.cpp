/*
 * Computes the points, arcs and curves of rounded rectangles, polygons, stars, crosses and bulged
 * rectangles and appends them to the caller's path. The form builders check the rectangle, take
 * sizes from the settings objects and pass the geometry to the shared routines and local helpers.
 * Polygons and stars are sized by the smaller side and centred, whereas the ellipse polygon
 * stretches with both sides. No state is kept between calls.
 */
#include "fields/graphic/ShapeFormen.h"

#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/StyleTypes.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;
constexpr double RadToDeg = 57.29577951308232;

bool HasArea(const TGPRectF& Rect) { return Rect.Width > 0 && Rect.Height > 0; }

// Smaller of width and height.
double MinSide(const TGPRectF& Rect) { return Rect.Width < Rect.Height ? Rect.Width : Rect.Height; }

TGPPointF RectCenter(const TGPRectF& Rect)
{
    return {float(Rect.X + Rect.Width / 2.0), float(Rect.Y + Rect.Height / 2.0)};
}

// The point at Angle degrees (90 straight up) and Radius round Center.
TGPPointF CirclePoint(const TGPPointF& Center, double Radius, double Angle)
{
    // Screen y grows downwards, so the sine is subtracted to make angles run counter-clockwise:
    // radius 10 at angle 90 gives a point 10 above the centre.
    return {float(Center.X + Radius * std::cos(Angle * DegToRad)),
            float(Center.Y - Radius * std::sin(Angle * DegToRad))};
}

void AddPoints(TGPGraphicsPath* Path, const std::vector<TGPPointF>& Points)
{
    if (Points.size() >= 3)
        Path->AddPolygon(Points.data(), int32_t(Points.size()));
}

// A concave star into Path, its first point at Start degrees.
void AddKonkavStern(TGPGraphicsPath* Path, const TGPPointF& Center, int32_t N, double Ro, double Ri, double Start)
{
    const double H = 360.0 / N / 2.0;
    double Theta = Start;
    TGPPointF P = CirclePoint(Center, Ro, Theta);
    Path->StartFigure();
    for (int32_t I = 0; I < N; ++I) {
        // C serves as both control points, not as a corner: the middle of the curve lies three
        // quarters of the way from the midpoint of P and Q to C. A smaller Ri draws the sides
        // further in.
        const TGPPointF C = CirclePoint(Center, Ri, Theta + H);
        Theta += 2 * H;
        const TGPPointF Q = CirclePoint(Center, Ro, Theta);
        Path->AddBezier(P, C, C, Q);
        P = Q;
    }
    Path->CloseFigure();
}

bool StarUsable(const TGPRectF& Rect, const TPolygonInfos& Polygon)
{
    return HasArea(Rect) && Polygon.Ecken() >= 3;
}

struct TInsetRect {
    double L, T, R, B;
};

// The corners moved in on every side with an outward bulge.
TInsetRect BulgeInset(const TGPRectF& Rect, const TBuchtungenInfos& B)
{
    // An inward bulge needs no room and leaves its edge on the rectangle. For a rectangle from 0
    // to 100 with bulges of 10 on the left and -5 on the right, the corners lie at 10 and 100.
    return {Rect.X + std::max(0.0f, B.BuchtungL()), Rect.Y + std::max(0.0f, B.BuchtungO()),
            Rect.X + Rect.Width - std::max(0.0f, B.BuchtungR()), Rect.Y + Rect.Height - std::max(0.0f, B.BuchtungU())};
}

// One side of a cushion from P1 to P2: straight, or a circular arc bulging by Bulge (outwards when
// positive). Inward is the unit normal pointing into the form.
void AddKissenSeite(TGPGraphicsPath* Path, const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& Inward,
                    float Bulge)
{
    if (Bulge == 0) {
        Path->AddLine(P1, P2);
        return;
    }
    const float Chord = PointDistance(P1, P2);
    float Radius = 0, Alpha = 0;
    ArcFromChordHeight(std::fabs(Bulge), Chord, Radius, Alpha);
    // The centre lies on the perpendicular through the chord's middle; for a shallow outward bulge
    // it is inside the form, for an inward one outside. A chord of 80 and a bulge of 20 give
    // radius 50 and offset 30, so the arc peaks 20 beyond the chord.
    const double Off = (Radius - std::fabs(Bulge)) * (Bulge > 0 ? 1 : -1);
    const TGPPointF Center{float((P1.X + P2.X) / 2.0 + Inward.X * Off), float((P1.Y + P2.Y) / 2.0 + Inward.Y * Off)};
    const float Start = float(PointAngle(Center, P1) * RadToDeg);
    // The sides run clockwise round the form, so a positive sweep passes outside the chord and a
    // negative one inside.
    Path->AddArc(Center.X - Radius, Center.Y - Radius, 2 * Radius, 2 * Radius, Start, Bulge > 0 ? Alpha : -Alpha);
}

// A cross of the notch size for Rect: Build gets the inner rect and the notch; without a notch the
// cross is the plain rectangle.
template <class FBuild>
void AddKreuz(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po, float Size, FBuild Build)
{
    if (!HasArea(Rect))
        return;
    const float X = KreuzNotchSize(Rect, Po, Size);
    if (X <= 0) {
        Path->AddRectangle(Rect);
        return;
    }
    Build(TGPRectF{Rect.X + X, Rect.Y + X, Rect.Width - 2 * X, Rect.Height - 2 * X}, X);
}

} // namespace

// ---------------------------------------------------------------- shared routines

std::vector<TGPPointF> CalcSternPunkte(const TGPPointF& Center, int32_t N, float Radius, float Drehung,
                                       float Schaerfe, bool Star)
{
    std::vector<TGPPointF> Points;
    if (N < 1)
        return Points;
    const double G = 360.0 / N;
    // The first corner lies one step beyond the top, which puts the last outer corner at the top
    // when Drehung is 0: five corners run from 162 to 450 degrees.
    double Theta = Drehung + G + 90.0;
    if (!Star) {
        Points.reserve(size_t(N));
        for (int32_t K = 0; K < N; ++K, Theta += G)
            Points.push_back(CirclePoint(Center, Radius, Theta));
        return Points;
    }
    // The sine term is the distance from the centre to the middle of a polygon side, so sharpness
    // 0 leaves the inner points on the sides and 100 puts them at the centre. Five corners, radius
    // 100 and sharpness 50 give about 40.
    const double Ri = Radius * std::sin((180.0 - G) / 2.0 * DegToRad) * (100.0 - Schaerfe) / 100.0;
    Points.reserve(size_t(N) * 2);
    for (int32_t K = 0; K < N; ++K) {
        Points.push_back(CirclePoint(Center, Radius, Theta));
        Theta += G / 2;
        Points.push_back(CirclePoint(Center, Ri, Theta));
        Theta += G / 2;
    }
    return Points;
}

void AddEllipsePolygon(TGPGraphicsPath* Path, const TGPRectF& Rect, int32_t N, float StartAngle)
{
    if (!HasArea(Rect) || N < 3)
        return;
    const TGPPointF C = RectCenter(Rect);
    const double A = Rect.Width / 2.0, B = Rect.Height / 2.0;
    std::vector<TGPPointF> Points;
    Points.reserve(size_t(N));
    for (int32_t K = 0; K < N; ++K) {
        // Theta is the angle before the circle is stretched to the half axes A and B, so the
        // corners are evenly spaced only in a square rectangle.
        const double Theta = (StartAngle + 90.0 + K * 360.0 / N) * DegToRad;
        Points.push_back({float(C.X + A * std::cos(Theta)), float(C.Y - B * std::sin(Theta))});
    }
    AddPoints(Path, Points);
}

void AddSternLinien(TGPGraphicsPath* Path, const TGPPointF& Center, int32_t N, float Radius, float Drehung,
                    float Schaerfe)
{
    if (N < 3)
        return;
    const std::vector<TGPPointF> Corners = CalcSternPunkte(Center, N, Radius, Drehung, Schaerfe, false);
    // The buffer holds as many points as there are corners, so any count draws its full star.
    std::vector<TGPPointF> Points;
    Points.reserve(Corners.size());
    // With an odd count, steps of two reach every corner in one closed line: for five the order is
    // 0, 2, 4, 1, 3 and back to 0.
    if (N % 2 == 1) {
        for (int32_t K = 0; K < N; K += 2)
            Points.push_back(Corners[size_t(K)]);
        for (int32_t K = 1; K < N; K += 2)
            Points.push_back(Corners[size_t(K)]);
        AddPoints(Path, Points);
        return;
    }
    // With an even count, steps of two are back at the start after half the corners, hence two
    // figures: 0, 2, 4 and 1, 3, 5 for six.
    for (int32_t First = 0; First < 2; ++First) {
        Points.clear();
        for (int32_t K = First; K < N; K += 2)
            Points.push_back(Corners[size_t(K)]);
        AddPoints(Path, Points);
    }
}

void AddKreuzEckig(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& I)
{
    const float OL = O.X, OT = O.Y, OR = O.X + O.Width, OB = O.Y + O.Height;
    const float IL = I.X, IT = I.Y, IR = I.X + I.Width, IB = I.Y + I.Height;
    // Clockwise from the left end of the top arm. Each arm has two corners on the outer rectangle,
    // and the inner rectangle supplies the four inside corners.
    const TGPPointF Points[] = {{IL, OT}, {IR, OT}, {IR, IT}, {OR, IT}, {OR, IB}, {IR, IB},
                                {IR, OB}, {IL, OB}, {IL, IB}, {OL, IB}, {OL, IT}, {IL, IT}};
    Path->AddPolygon(Points, 12);
}

void AddKreuzRund(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& I, float R)
{
    const float OL = O.X, OT = O.Y, OR = O.X + O.Width, OB = O.Y + O.Height;
    const float IL = I.X, IT = I.Y, IR = I.X + I.Width, IB = I.Y + I.Height;
    // Runs down the left side and on counter-clockwise. Each corner is scooped out by a quarter
    // circle centred on the outer corner, so R must equal the distance between outer and inner
    // edges for the arcs to meet the straight ends.
    Path->StartFigure();
    Path->AddLine(OL, IT, OL, IB);
    AddArc90(Path, OL, OB, R, 270);
    Path->AddLine(IL, OB, IR, OB);
    AddArc90(Path, OR, OB, R, 180);
    Path->AddLine(OR, IB, OR, IT);
    AddArc90(Path, OR, OT, R, 90);
    Path->AddLine(IR, OT, IL, OT);
    AddArc90(Path, OL, OT, R, 0);
    Path->CloseFigure();
}

void AddKreuzDoppelRund(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& I, float R)
{
    const float OL = O.X, OT = O.Y, OR = O.X + O.Width, OB = O.Y + O.Height;
    const float IL = I.X, IT = I.Y, IR = I.X + I.Width, IB = I.Y + I.Height;
    // Each notch is two quarter circles that meet in its middle, each centred on an outer edge at
    // distance R from the corner. Together they span 2 * R, so R must be half the notch: 10 for a
    // notch of 20.
    Path->StartFigure();
    Path->AddLine(OL, IT, OL, IB);
    AddArc90(Path, OL, OB - R, R, 270);
    AddArc90(Path, OL + R, OB, R, 270);
    Path->AddLine(IL, OB, IR, OB);
    AddArc90(Path, OR - R, OB, R, 180);
    AddArc90(Path, OR, OB - R, R, 180);
    Path->AddLine(OR, IB, OR, IT);
    AddArc90(Path, OR, OT + R, R, 90);
    AddArc90(Path, OR - R, OT, R, 90);
    Path->AddLine(IR, OT, IL, OT);
    AddArc90(Path, OL + R, OT, R, 0);
    AddArc90(Path, OL, OT + R, R, 0);
    Path->CloseFigure();
}

float KreuzNotchSize(const TGPRectF& Rect, const TPolygonInfos& Polygon, float Size)
{
    const double M = MinSide(Rect);
    // In a 200 by 80 rectangle a relative value of 25 gives 20, while a fixed Size of 50 exceeds
    // half of 80 and becomes 36. Negative values end as 0, which AddKreuz turns into a plain
    // rectangle.
    double X = Polygon.Relativ() ? M * Polygon.RelValue() / 100.0 : Size;
    // A notch of half the side or more would turn the cross inside out, whichever way it was given.
    if (2 * X > M)
        X = M * 45.0 / 100.0;
    return float(std::max(0.0, X));
}

// ---------------------------------------------------------------- form builders

void AddFormRoundRect(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Ru)
{
    if (!HasArea(Rect))
        return;
    const float Rx = Ru.RundungG() ? Ru.RundungA() : Ru.RundungH();
    const float Ry = Ru.RundungG() ? Ru.RundungA() : Ru.RundungV();
    // A corner without a positive size stays square.
    const bool Round = Rx > 0 && Ry > 0;
    const bool OL = Round && Ru.EckeOL(), OR = Round && Ru.EckeOR();
    const bool UL = Round && Ru.EckeUL(), UR = Round && Ru.EckeUR();
    const float L = Rect.X, T = Rect.Y, R = Rect.X + Rect.Width, B = Rect.Y + Rect.Height;
    Path->StartFigure();
    if (OL)
        Path->AddArc(L, T, 2 * Rx, 2 * Ry, 180, 90);
    // Each line starts where the arc before it ended and stops where the next begins: with Rx 10
    // on a width of 100 the top edge runs from 10 to 90.
    Path->AddLine(OL ? L + Rx : L, T, OR ? R - Rx : R, T);
    if (OR)
        Path->AddArc(R - 2 * Rx, T, 2 * Rx, 2 * Ry, 270, 90);
    Path->AddLine(R, OR ? T + Ry : T, R, UR ? B - Ry : B);
    if (UR)
        Path->AddArc(R - 2 * Rx, B - 2 * Ry, 2 * Rx, 2 * Ry, 0, 90);
    Path->AddLine(UR ? R - Rx : R, B, UL ? L + Rx : L, B);
    if (UL)
        Path->AddArc(L, B - 2 * Ry, 2 * Rx, 2 * Ry, 90, 90);
    Path->AddLine(L, UL ? B - Ry : B, L, OL ? T + Ry : T);
    Path->CloseFigure();
}

void AddFormAchteck(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Ru)
{
    if (!HasArea(Rect))
        return;
    const float Rx = Ru.RundungG() ? Ru.RundungA() : Ru.RundungH();
    const float Ry = Ru.RundungG() ? Ru.RundungA() : Ru.RundungV();
    const float L = Rect.X, T = Rect.Y, R = Rect.X + Rect.Width, B = Rect.Y + Rect.Height;
    const TGPPointF C = RectCenter(Rect);
    std::vector<TGPPointF> P;
    P.reserve(8);
    if (Ru.EckeOL()) {
        // A cut stops at the centre line, so large sizes cannot make neighbouring cuts overlap: on
        // a width of 60 an Rx of 50 cuts only 30. A corner that is switched off adds a single
        // point.
        P.push_back({L, std::min(T + Ry, C.Y)});
        P.push_back({std::min(L + Rx, C.X), T});
    } else {
        P.push_back({L, T});
    }
    if (Ru.EckeOR()) {
        P.push_back({std::max(R - Rx, C.X), T});
        P.push_back({R, std::min(T + Ry, C.Y)});
    } else {
        P.push_back({R, T});
    }
    if (Ru.EckeUR()) {
        P.push_back({R, std::max(B - Ry, C.Y)});
        P.push_back({std::max(R - Rx, C.X), B});
    } else {
        P.push_back({R, B});
    }
    if (Ru.EckeUL()) {
        P.push_back({std::min(L + Rx, C.X), B});
        P.push_back({L, std::max(B - Ry, C.Y)});
    } else {
        P.push_back({L, B});
    }
    AddPoints(Path, P);
}

void AddFormOval(TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    if (!HasArea(Rect))
        return;
    const float Half = float(MinSide(Rect) / 2.0);
    Path->StartFigure();
    AddRoundRect(Path, Rect, Half, Half);
}

void AddFormRaute(TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    if (!HasArea(Rect))
        return;
    const TGPPointF C = RectCenter(Rect);
    AddPoints(Path, {{C.X, Rect.Y}, {Rect.X + Rect.Width, C.Y}, {C.X, Rect.Y + Rect.Height}, {Rect.X, C.Y}});
}

// Corners left and right, flat edges above and below. The flat edges lie at about 0.866 of the
// half height, so the form does not reach the top and bottom of the rectangle.
void AddFormSechseckH(TGPGraphicsPath* Path, const TGPRectF& Rect) { AddEllipsePolygon(Path, Rect, 6, 90); }

void AddFormSechseckV(TGPGraphicsPath* Path, const TGPRectF& Rect) { AddEllipsePolygon(Path, Rect, 6, 0); }

void AddFormPolygon(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po)
{
    if (!StarUsable(Rect, Po))
        return;
    AddPoints(Path, CalcSternPunkte(RectCenter(Rect), Po.Ecken(), float(MinSide(Rect) / 2), Po.Drehung(), 0, false));
}

void AddFormStern(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po)
{
    if (!StarUsable(Rect, Po))
        return;
    AddSternLinien(Path, RectCenter(Rect), Po.Ecken(), float(MinSide(Rect) / 2), Po.Drehung(), Po.Schaerfe());
}

void AddFormSternPoly(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po)
{
    if (!StarUsable(Rect, Po))
        return;
    AddPoints(Path, CalcSternPunkte(RectCenter(Rect), Po.Ecken(), float(MinSide(Rect) / 2), Po.Drehung(),
                                    Po.Schaerfe(), true));
}

void AddFormSternKonkav(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po)
{
    if (!StarUsable(Rect, Po))
        return;
    const double Ro = MinSide(Rect) / 2;
    AddKonkavStern(Path, RectCenter(Rect), Po.Ecken(), Ro, Ro * (100.0 - Po.Schaerfe()) / 100.0, Po.Drehung() + 90.0);
}

void AddFormSternWeihn(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po)
{
    if (!StarUsable(Rect, Po))
        return;
    const TGPPointF C = RectCenter(Rect);
    const int32_t N = Po.Ecken();
    const double Factor = (100.0 - Po.Schaerfe()) / 100.0;
    const double Ro = MinSide(Rect) / 2, Ri = Ro * Factor;
    // The second star reaches halfway between the first star's tips and its control points and is
    // drawn in by the same factor: Ro 40 and sharpness 50 give Ri 20, Ro2 30 and Ri2 15. Turned by
    // half a step, its tips stand between the larger ones.
    const double Ro2 = (Ro - Ri) * 0.5 + Ri, Ri2 = Ro2 * Factor;
    TGPGraphicsPath First, Second;
    AddKonkavStern(&First, C, N, Ro, Ri, Po.Drehung() + 90.0);
    AddKonkavStern(&Second, C, N, Ro2, Ri2, Po.Drehung() + 360.0 / N / 2.0 + 90.0);
    Path->AddPath(&Second, false);
    Path->AddPath(&First, false);
    // Merges the overlapping stars into one contour, so that stroking shows no lines inside.
    Path->Outline(nullptr, 0.25f);
}

void AddFormKreuz1(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po, float Size)
{
    AddKreuz(Path, Rect, Po, Size, [&](const TGPRectF& I, float) { AddKreuzEckig(Path, Rect, I); });
}

void AddFormKreuz2(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po, float Size)
{
    AddKreuz(Path, Rect, Po, Size, [&](const TGPRectF& I, float X) { AddKreuzRund(Path, Rect, I, X); });
}

void AddFormKreuz3(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Po, float Size)
{
    AddKreuz(Path, Rect, Po, Size, [&](const TGPRectF& I, float X) { AddKreuzDoppelRund(Path, Rect, I, X / 2); });
}

void AddFormKissen(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Bu)
{
    if (!HasArea(Rect))
        return;
    const TInsetRect I = BulgeInset(Rect, Bu);
    const TGPPointF TL{float(I.L), float(I.T)}, TR{float(I.R), float(I.T)};
    const TGPPointF BR{float(I.R), float(I.B)}, BL{float(I.L), float(I.B)};
    Path->StartFigure();
    AddKissenSeite(Path, TL, TR, {0, 1}, Bu.BuchtungO());
    AddKissenSeite(Path, TR, BR, {-1, 0}, Bu.BuchtungR());
    AddKissenSeite(Path, BR, BL, {0, -1}, Bu.BuchtungU());
    AddKissenSeite(Path, BL, TL, {1, 0}, Bu.BuchtungL());
    Path->CloseFigure();
}

void AddFormZylinder(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Bu)
{
    if (!HasArea(Rect))
        return;
    const TInsetRect I = BulgeInset(Rect, Bu);
    const float L = float(I.L), T = float(I.T), R = float(I.R), B = float(I.B);
    const float W = R - L, H = B - T;
    Path->StartFigure();
    const float O = Bu.BuchtungO(), Ri = Bu.BuchtungR(), U = Bu.BuchtungU(), Li = Bu.BuchtungL();
    // Each bulge is half an ellipse whose box is centred on the edge, so its ends meet the
    // corners. With T at 20 and a bulge of 20 the box runs from 0 to 40 and the arc peaks at 0,
    // the top of the rectangle. A negative value sweeps the other way and dips into the form; zero
    // would give an empty box and is drawn as a line.
    if (O == 0)
        Path->AddLine(L, T, R, T);
    else
        Path->AddArc(L, T - std::fabs(O), W, 2 * std::fabs(O), 180, O > 0 ? 180 : -180);
    if (Ri == 0)
        Path->AddLine(R, T, R, B);
    else
        Path->AddArc(R - std::fabs(Ri), T, 2 * std::fabs(Ri), H, 270, Ri > 0 ? 180 : -180);
    if (U == 0)
        Path->AddLine(R, B, L, B);
    else
        Path->AddArc(L, B - std::fabs(U), W, 2 * std::fabs(U), 0, U > 0 ? 180 : -180);
    if (Li == 0)
        Path->AddLine(L, B, L, T);
    else
        Path->AddArc(L - std::fabs(Li), T, 2 * std::fabs(Li), H, 90, Li > 0 ? 180 : -180);
    Path->CloseFigure();
}
