/*
 * Paints a two-colour gradient into a GDI device context as a series of flat bands, each a region
 * filled with one solid brush. BlendFillRect turns its clip rectangle into a device region and
 * passes it to BlendFillRgn, which drops fills that would show nothing. Two opaque colours go to
 * PaintKind, which picks a band painter; the painters take their colours from BuildColorSteps and
 * may draw past the rectangle, so they rely on the clip. If one colour is the transparent marker,
 * PaintThroughMask calls BlendFillRect again for a black-and-white mask and blends the other
 * colour into the existing pixels.
 */
#include "foundation/styles/GdiBlendFill.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

// The single-colour kinds depend on their own colour alone; for every other kind one colour that
// is not the marker is enough.
bool HasVisibleColour(TBlendFillType Fill, TColor Color1, TColor Color2)
{
    if (Fill == bfColor1)
        return Color1 != GdiTransparentMarker;
    if (Fill == bfColor2)
        return Color2 != GdiTransparentMarker;
    return Color1 != GdiTransparentMarker || Color2 != GdiTransparentMarker;
}

// Returns N + 1 colours for N steps, both ends included, so callers recover N as size() - 1. Each
// channel is interpolated separately: from 0 to 255 in 3 steps it gives 0, 85, 170, 255.
std::vector<TColor> BuildColorSteps(TColor Color1, TColor Color2, int32_t Steps)
{
    // The lower bound also keeps N from being zero, since N is a divisor here and in the band
    // painters.
    const int32_t N = std::clamp(Steps, 3, 255);
    std::vector<TColor> T(size_t(N) + 1);
    // Only the three colour bytes are kept, as in the loop below, which stops at bit 24.
    T[0] = Color1 & 0xFFFFFF;
    for (int32_t i = 1; i <= N; ++i) {
        TColor C = 0;
        for (int Shift = 0; Shift < 24; Shift += 8) {
            const double A = double((Color1 >> Shift) & 0xFF);
            const double B = double((Color2 >> Shift) & 0xFF);
            C |= TColor(std::clamp<int64_t>(Round(A + i * (B - A) / N), 0, 255)) << Shift;
        }
        T[size_t(i)] = C;
    }
    return T;
}

namespace {

const QString SOSCallFailed = QStringLiteral("Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen");

// The cast to 32 bits has no range check, so the values passed in must stay within coordinate
// range.
int32_t R32(double V) { return int32_t(Round(V)); }

// Every band is a region filled with a brush of its own, both freed right after.
class TBands {
public:
    explicit TBands(TDeviceContext* DC) : FDC(DC) {}

    // Takes ownership of Rgn, so a caller must not use or delete it afterwards. A region that
    // could not be created arrives as null and its band is skipped.
    void Fill(HRGN Rgn, TColor Color)
    {
        if (!Rgn)
            return;
        HBRUSH Brush = CreateSolidBrush(Color & 0xFFFFFF);
        FillRgn(FDC, Rgn, Brush);
        DeleteObject(Brush);
        DeleteObject(Rgn);
    }
    void Rect(int32_t L, int32_t T, int32_t R, int32_t B, TColor Color) { Fill(CreateRectRgn(L, T, R, B), Color); }
    void Rect(const TRect& R, TColor Color) { Rect(R.Left, R.Top, R.Right, R.Bottom, Color); }
    void Ellipse(const TRect& R, TColor Color) { Fill(CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom), Color); }
    void RoundRect(const TRect& R, int32_t Corner, TColor Color)
    {
        Fill(CreateRoundRectRgn(R.Left, R.Top, R.Right, R.Bottom, Corner, Corner), Color);
    }
    // ALTERNATE makes no difference to the triangles and four-sided bands drawn here, as their
    // outlines do not cross themselves.
    void Polygon(const TPoint* P, int Count, TColor Color) { Fill(CreatePolygonRgn(P, Count, ALTERNATE), Color); }

private:
    TDeviceContext* FDC;
};

// Takes D off all four sides, so width and height each lose 2 * D. The rectangle can turn inside
// out, which is why the loops test IsEmpty after each call.
void Shrink(TRect& R, int32_t D)
{
    R.Left += D;
    R.Top += D;
    R.Right -= D;
    R.Bottom -= D;
}

// The centred square whose side is about the mean of R's width and height.
void CentredSquare(TRect& R)
{
    const int32_t W = R.Width();
    const int32_t H = R.Height();
    // A 100 × 60 rectangle is first grown to 100 × 100 around its centre, then shrunk by 40 / 4 =
    // 10 on every side to 80 × 80, the mean of both sides. The result sticks out of R along the
    // shorter axis, and the clip cuts that off.
    const int32_t D = std::abs(H - W) / 4;
    if (H > W) {
        R.Left -= (H - W) / 2;
        R.Right += (H - W) / 2;
    } else {
        R.Top -= (W - H) / 2;
        R.Bottom += (W - H) / 2;
    }
    Shrink(R, D);
}

// Band thickness of the shrinking shapes; a zero factor counts as 1.
int32_t Thickness(double Side, int32_t N, int32_t Factor)
{
    // A larger factor gives thinner bands: side 300 with 20 steps and factor 5 gives 3 pixels. A
    // result that rounds to zero becomes 2, because with a thickness of 0 the shape would never
    // shrink.
    const int32_t T = R32(Side / N / std::max(Factor, 1));
    return T < 1 ? 2 : T;
}

// Colour stride for shapes smaller than the number of steps.
int32_t Stride(int32_t W, int32_t H, int32_t N)
{
    // A shape with few pixels has no room for every colour, so some are skipped: a shorter side of
    // 20 with 255 steps gives 255 / 21 = 12, and colours 0, 12, 24 and so on are used. The M + 1
    // avoids a division by zero.
    const int32_t M = std::min(W, H);
    return M < N ? std::max(N / (M + 1), 1) : 1;
}

enum class TBandMode { Vertical, VerticalMiddle, Horizontal, HorizontalMiddle };

void FillBands(TBands& B, const TRect& R, TColor C1, TColor C2, TBandMode Mode, int32_t Steps)
{
    const auto T = BuildColorSteps(C1, C2, Steps);
    const int32_t N = int32_t(T.size()) - 1;
    const int32_t W = R.Width();
    const int32_t H = R.Height();
    switch (Mode) {
    case TBandMode::Vertical:
    case TBandMode::VerticalMiddle: {
        const bool Middle = Mode == TBandMode::VerticalMiddle;
        // The middle variants run through all the colours in half the height, once from each edge,
        // so the second colour meets itself in the centre.
        const double P = Middle ? double(H) / (2 * N) : double(H) / N;
        // The extra pixel makes neighbouring bands overlap, so that rounding their positions
        // leaves no gaps; the next band paints over the surplus. With H = 100 and N = 10 the bands
        // are 11 high and start 10 apart.
        const int32_t BandH = R32(P) + 1;
        // There are N + 1 bands for N intervals, so in the plain variant the last one starts at
        // the bottom edge and falls outside the rectangle.
        for (int32_t i = 0; i <= N; ++i) {
            const int32_t Top = R32(R.Top + i * P);
            B.Rect(R.Left, Top, R.Left + W, Top + BandH, T[size_t(i)]);
            if (Middle) {
                // The mirrored bands climb from the bottom edge, but each still extends downwards
                // from its top, so it covers the upper surplus of the one before.
                const int32_t Top2 = R32(R.Bottom - i * P);
                B.Rect(R.Left, Top2, R.Left + W, Top2 + BandH, T[size_t(i)]);
            }
        }
        break;
    }
    case TBandMode::Horizontal:
    case TBandMode::HorizontalMiddle: {
        const bool Middle = Mode == TBandMode::HorizontalMiddle;
        // Same scheme as the vertical case, with columns in place of rows.
        const double P = Middle ? double(W) / (2 * N) : double(W) / N;
        const int32_t BandW = R32(P) + 1;
        for (int32_t i = 0; i <= N; ++i) {
            const int32_t Left = R32(R.Left + i * P);
            B.Rect(Left, R.Top, Left + BandW, R.Top + H, T[size_t(i)]);
            if (Middle) {
                const int32_t Left2 = R32(R.Right - i * P);
                B.Rect(Left2, R.Top, Left2 + BandW, R.Top + H, T[size_t(i)]);
            }
        }
        break;
    }
    }
}

// Modes: 0 centred square, 1-4 squares at the corners TL, TR, BL, BR, 5 centred rectangle,
// 6-9 rectangles anchored at the corners TL, TR, BL, BR.
void FillRectBands(TBands& B, TRect R, TColor C1, TColor C2, int32_t Mode, int32_t Steps, int32_t Factor)
{
    const auto T = BuildColorSteps(C1, C2, Steps);
    const int32_t N = int32_t(T.size()) - 1;
    // The squares may leave parts of R uncovered, so the whole rectangle first gets the outermost
    // colour.
    B.Rect(R, T[0]);
    int32_t W = R.Width();
    int32_t H = R.Height();
    if (Mode >= 1 && Mode <= 4)
        W = H = std::min(W, H);
    int32_t Th = 0;
    TPoint Anchor(R.Left, R.Top);
    switch (Mode) {
    case 0:
        CentredSquare(R);
        W = R.Width();
        H = R.Height();
        // Factor affects only the two centred modes, 0 and 5; the corner modes get their thickness
        // below with a factor of 1.
        Th = Thickness(W, N, Factor);
        break;
    case 1:
        R = TRect(R.Left, R.Top, R.Left + W, R.Top + W);
        Anchor = TPoint(R.Left, R.Top);
        break;
    case 2:
        R = TRect(R.Right - W, R.Top, R.Right, R.Top + W);
        Anchor = TPoint(R.Right, R.Top);
        break;
    case 3:
        R = TRect(R.Left, R.Bottom - W, R.Left + W, R.Bottom);
        Anchor = TPoint(R.Left, R.Bottom);
        break;
    case 4:
        R = TRect(R.Right - W, R.Bottom - W, R.Right, R.Bottom);
        Anchor = TPoint(R.Right, R.Bottom);
        break;
    // The shorter side sets the thickness, and both axes then shrink by the same number of pixels.
    case 5: Th = Thickness(std::min(W, H), N, Factor); break;
    case 6: Anchor = TPoint(R.Left, R.Top); break;
    case 7: Anchor = TPoint(R.Right, R.Top); break;
    case 8: Anchor = TPoint(R.Left, R.Bottom); break;
    case 9: Anchor = TPoint(R.Right, R.Bottom); break;
    default: return;
    }
    if (Mode >= 1 && Mode <= 4)
        Th = Thickness(W, N, 1);
    else if (Mode >= 6)
        Th = Thickness(std::min(W, H), N, 1);
    if (R.IsEmpty() || W <= 0 || H <= 0)
        return;
    const int32_t S = Stride(W, H, N);
    // Bands are painted from the largest to the smallest, each over the one before, so only a rim
    // of each stays visible. Reversing the order would leave just the first colour.
    for (int32_t k = 0; k <= N; k += S) {
        TRect Band;
        switch (Mode) {
        case 0:
        case 5: Band = TRect(R.Left, R.Top, R.Left + W, R.Top + H); break;
        case 1:
        case 6: Band = TRect(Anchor.X, Anchor.Y, Anchor.X + W, Anchor.Y + H); break;
        case 2:
        case 7: Band = TRect(Anchor.X - W, Anchor.Y, Anchor.X, Anchor.Y + H); break;
        case 3:
        case 8: Band = TRect(Anchor.X, Anchor.Y - H, Anchor.X + W, Anchor.Y); break;
        default: Band = TRect(Anchor.X - W, Anchor.Y - H, Anchor.X, Anchor.Y); break;
        }
        B.Rect(Band, T[size_t(k)]);
        // In the corner modes R serves only to work out the next W and H, while the band stays
        // fixed to Anchor. A square of 100 with thickness 10 is drawn with sides 100, 80, 60, 40
        // and 20; then R is empty and the loop ends.
        Shrink(R, Th);
        if (R.IsEmpty())
            break;
        W = R.Width();
        H = R.Height();
    }
}

enum class TShape { Circle, Ellipse, Round };

void FillShapes(TBands& B, TRect R, TColor C1, TColor C2, TShape Shape, int32_t CornerDiv, int32_t Steps,
                int32_t Factor)
{
    const auto T = BuildColorSteps(C1, C2, Steps);
    const int32_t N = int32_t(T.size()) - 1;
    // Ellipses and rounded rectangles leave the corners of R free, so these get the first colour
    // here.
    B.Rect(R, T[0]);
    int32_t Th;
    int32_t Corner = 0;
    if (Shape == TShape::Circle) {
        CentredSquare(R);
        Th = Thickness(R.Height(), N, Factor);
    } else {
        const int32_t M = std::min(R.Width(), R.Height());
        Th = Thickness(M, N, Factor);
        // The corner size is the diameter of the rounding and stays the same while the shape
        // shrinks. With a shorter side of 100, a divisor of 10 gives 10 and a divisor of 2 gives
        // 50. CornerDiv must not be zero for this shape.
        if (Shape == TShape::Round)
            Corner = M / CornerDiv;
    }
    if (R.IsEmpty())
        return;
    const int32_t S = Stride(R.Width(), R.Height(), N);
    for (int32_t k = 0; k <= N; k += S) {
        if (Shape == TShape::Round)
            B.RoundRect(R, Corner, T[size_t(k)]);
        else
            B.Ellipse(R, T[size_t(k)]);
        Shrink(R, Th);
        if (R.IsEmpty())
            break;
    }
}

void FillConic(TBands& B, const TRect& R, TColor C1, TColor C2, int32_t Steps)
{
    // The colours are swapped, so the sweep starts next to Color2 on the right and ends with
    // Color1 on the left.
    const auto T = BuildColorSteps(C2, C1, Steps);
    const int32_t N = int32_t(T.size()) - 1;
    const double M = std::max(R.Width(), R.Height());
    // The radius is twice the half-diagonal of the enclosing square, so even the flat outer edges
    // of the widest wedges, at 3 steps, lie beyond the corners of R.
    const int32_t Radius = R32(std::sqrt(2 * M * M));
    const TPoint C(R32((R.Left + R.Right) / 2.0), R32((R.Top + R.Bottom) / 2.0));
    TPoint PrevUpper(R32(C.X + Radius / 2.0), C.Y);
    TPoint PrevLower = PrevUpper;
    // Position 0 gives three points on one line and so no area; it only moves the previous points
    // out to the full radius. The visible wedges are positions 1 to N.
    for (int32_t Pos = 0; Pos <= N; ++Pos) {
        // The angle is negative because y grows downwards: the upper wedges run from the right
        // over the top to the left, and the lower ones mirror them at the horizontal axis.
        const double A = -Pos * std::numbers::pi / N;
        const TPoint P(C.X + R32(std::cos(A) * Radius), C.Y + R32(std::sin(A) * Radius));
        const TPoint Upper[3] = {C, PrevUpper, P};
        B.Polygon(Upper, 3, T[size_t(Pos)]);
        const TPoint Q(P.X, C.Y - R32(std::sin(A) * Radius));
        const TPoint Lower[3] = {C, PrevLower, Q};
        B.Polygon(Lower, 3, T[size_t(Pos)]);
        PrevUpper = P;
        PrevLower = Q;
    }
}

void FillDiagBands(TBands& B, const TRect& R, TColor C1, TColor C2, double Angle, int32_t Steps)
{
    Angle = std::clamp(Angle, -180.0, 180.0);
    if (Angle == 0)
        return FillBands(B, R, C1, C2, TBandMode::Vertical, Steps);
    if (Angle == 180 || Angle == -180)
        return FillBands(B, R, C2, C1, TBandMode::Vertical, Steps);
    if (Angle == 90)
        return FillBands(B, R, C2, C1, TBandMode::Horizontal, Steps);
    if (Angle == -90)
        return FillBands(B, R, C1, C2, TBandMode::Horizontal, Steps);
    const auto T = BuildColorSteps(C1, C2, Steps);
    const int32_t N = int32_t(T.size()) - 1;
    TPoint O;
    double Al;
    // O becomes the corner where the gradient starts, and Al the angle needed to measure the
    // rectangle along the gradient. At 45 degrees the start is the bottom left corner and the
    // bands move up and to the right.
    if (Angle > 0 && Angle < 90) {
        O = TPoint(R.Left, R.Bottom);
        Al = 90 - Angle;
    } else if (Angle > 90) {
        O = TPoint(R.Right, R.Bottom);
        Al = Angle - 90;
    } else if (Angle > -90) {
        O = TPoint(R.Left, R.Top);
        Al = Angle + 90;
    } else {
        O = TPoint(R.Right, R.Top);
        Al = -90 - Angle;
    }
    const double W = R.Width();
    const double H = R.Height();
    const double AlR = Al * std::numbers::pi / 180;
    // D is the extent of the rectangle along the gradient, so N bands of D / N reach exactly from
    // O to the opposite corner. For 300 × 400 at 45 degrees it is about 495.
    const double D = std::sin(AlR) * W + std::cos(AlR) * H;
    // At least the diagonal, rounded up: 501 for 300 × 400. P1 and P2 lie this far from O on
    // either side, at right angles to the gradient, so every band spans the whole rectangle.
    const double L = double(R32(std::sqrt(W * W + H * H)) + 1);
    const double Th = double(float(Angle * std::numbers::pi / 180));
    const double HalfPi = std::numbers::pi / 2;
    const TPoint P1(O.X + R32(L * std::cos(-HalfPi - Th)), O.Y + R32(L * std::sin(-HalfPi - Th)));
    const TPoint P2(O.X + R32(L * std::cos(HalfPi - Th)), O.Y + R32(L * std::sin(HalfPi - Th)));
    const double Dx = std::cos(-Th) * D / N;
    const double Dy = std::sin(-Th) * D / N;
    for (int32_t i = 1; i <= N; ++i) {
        // The far edge of one band and the near edge of the next come from the same rounded
        // expression, so they match to the pixel. Rounding a band's width instead would open gaps.
        const TPoint A(R32((i - 1) * Dx), R32((i - 1) * Dy));
        const TPoint Z(R32(i * Dx), R32(i * Dy));
        const TPoint Quad[4] = {TPoint(P2.X + A.X, P2.Y + A.Y), TPoint(P1.X + A.X, P1.Y + A.Y),
                                TPoint(P1.X + Z.X, P1.Y + Z.Y), TPoint(P2.X + Z.X, P2.Y + Z.Y)};
        B.Polygon(Quad, 4, T[size_t(i)]);
    }
}

// Paints the kind with two opaque colours; the DC's clip is already set.
void PaintKind(TDeviceContext* DC, const TRect& R, TColor C1, TColor C2, TBlendFillType Fill, int32_t Steps,
               int32_t Factor)
{
    TBands B(DC);
    switch (Fill) {
    case bfColor1: B.Rect(R, C1); break;
    case bfColor2: B.Rect(R, C2); break;
    case bfVert: FillBands(B, R, C1, C2, TBandMode::Vertical, Steps); break;
    case bfVertM: FillBands(B, R, C1, C2, TBandMode::VerticalMiddle, Steps); break;
    case bfHorz: FillBands(B, R, C1, C2, TBandMode::Horizontal, Steps); break;
    case bfHorzM: FillBands(B, R, C1, C2, TBandMode::HorizontalMiddle, Steps); break;
    case bfVertR: FillBands(B, R, C2, C1, TBandMode::Vertical, Steps); break;
    case bfHorzR: FillBands(B, R, C2, C1, TBandMode::Horizontal, Steps); break;
    // The same shape as bfToInner with the colours swapped, so Color2 lies outside and Color1 in
    // the centre.
    case bfToOuter: FillRectBands(B, R, C2, C1, 0, Steps, Factor); break;
    case bfToInner: FillRectBands(B, R, C1, C2, 0, Steps, Factor); break;
    case bfCircular: FillShapes(B, R, C1, C2, TShape::Circle, 1, Steps, Factor); break;
    case bfElliptic: FillShapes(B, R, C1, C2, TShape::Ellipse, 1, Steps, Factor); break;
    case bfRounded: FillShapes(B, R, C1, C2, TShape::Round, 10, Steps, Factor); break;
    case bfOval: FillShapes(B, R, C1, C2, TShape::Round, 2, Steps, Factor); break;
    case bfConic: FillConic(B, R, C1, C2, Steps); break;
    case bfDiagTL: FillDiagBands(B, R, C1, C2, -45, Steps); break;
    case bfDiagTR: FillDiagBands(B, R, C1, C2, -135, Steps); break;
    case bfDiagBL: FillDiagBands(B, R, C1, C2, 45, Steps); break;
    case bfDiagBR: FillDiagBands(B, R, C1, C2, 135, Steps); break;
    default:
        // The distance from bfSquareM is used directly as the mode of FillRectBands, so the order
        // of these kinds must match its mode numbers.
        if (Fill >= bfSquareM && Fill <= bfRectBR)
            FillRectBands(B, R, C1, C2, int32_t(Fill) - int32_t(bfSquareM), Steps, Factor);
        break;
    }
}

// One colour is the marker: a black-and-white mask of the kind blends the opaque colour into
// what the DC already shows.
void PaintThroughMask(TDeviceContext* DC, HRGN ClipRegion, const TRect& Rect, TColor C1, TColor C2, TBlendFillType Fill,
                      uint8_t Steps)
{
    const int32_t W = Rect.Width();
    const int32_t H = Rect.Height();
    if (W <= 0 || H <= 0)
        return;
    const bool FirstIsMarker = C1 == GdiTransparentMarker;
    const TColor Opaque = FirstIsMarker ? C2 : C1;
    QImage Mask(W, H, QImage::Format_RGB32);
    QImage Result(W, H, QImage::Format_RGB32);
    if (Mask.isNull() || Result.isNull())
        throw EOutOfMemory(QString::fromUtf8(RtlMsg::SOutOfMemory));
    // Pixels that the kind does not paint stay black and therefore receive the opaque colour in
    // full.
    Mask.fill(Qt::black);
    {
        TDeviceContext MaskDC(&Mask);
        const TRect Whole(0, 0, W, H);
        // The marker colour is drawn white and the opaque one black. Neither may equal the marker
        // itself, or BlendFillRgn would lead back here without end. The mask has a fixed factor of
        // 5, whatever factor the caller gave.
        BlendFillRect(&MaskDC, Whole, Whole, FirstIsMarker ? 0xFFFFFF : 0, FirstIsMarker ? 0 : 0xFFFFFF, Fill, Steps,
                      5);
    }
    // Blending needs the pixels already drawn, so only a device that is a QImage is accepted; any
    // other raises an error.
    auto* Surface = dynamic_cast<QImage*>(DC->Device());
    if (!Surface || Surface->isNull())
        throw EOSError(SOSCallFailed);
    const TPoint Origin = DC->LPtoDP(TPoint(Rect.Left, Rect.Top));
    // The copy has the full W × H even where Rect runs past the surface, so the loops below can
    // read every row and column. The 32-bit format lets each row be read as QRgb values.
    const QImage Background = Surface->copy(Origin.X, Origin.Y, W, H).convertToFormat(QImage::Format_RGB32);
    if (Background.isNull())
        throw EOSError(SOSCallFailed);
    // The colour holds red in its lowest byte, so these three match the order of the qRed, qGreen
    // and qBlue arrays below.
    const int Oc[3] = {int(Opaque & 0xFF), int((Opaque >> 8) & 0xFF), int((Opaque >> 16) & 0xFF)};
    for (int y = 0; y < H; ++y) {
        const QRgb* M = reinterpret_cast<const QRgb*>(Mask.constScanLine(y));
        const QRgb* Bg = reinterpret_cast<const QRgb*>(Background.constScanLine(y));
        QRgb* Out = reinterpret_cast<QRgb*>(Result.scanLine(y));
        // Per channel, a mask value of 0 gives the opaque colour and 255 nearly the background:
        // opaque 0 over background 200 becomes 255 * 200 >> 8 = 199. A mask value of 128 gives
        // 100.
        for (int x = 0; x < W; ++x) {
            const int Mc[3] = {qRed(M[x]), qGreen(M[x]), qBlue(M[x])};
            const int Bc[3] = {qRed(Bg[x]), qGreen(Bg[x]), qBlue(Bg[x])};
            int Rc[3];
            for (int c = 0; c < 3; ++c)
                Rc[c] = Oc[c] + ((Mc[c] * (Bc[c] - Oc[c])) >> 8); // arithmetic shift: floor
            Out[x] = qRgb(Rc[0], Rc[1], Rc[2]);
        }
    }
    const std::optional<QRegion> Saved = DC->ClipRegion();
    ExtSelectClipRgn(DC, ClipRegion, RGN_AND);
    if (QPainter* P = DC->Painter()) {
        P->save();
        DC->ApplyToPainter();
        // Origin is already in device coordinates, so the base transform is set last; applying the
        // logical mapping as well would move the image a second time.
        P->setTransform(DC->BaseTransform());
        P->drawImage(QPoint(Origin.X, Origin.Y), Result);
        P->restore();
    }
    DC->SetClipRegion(Saved);
}

} // namespace

// ClipRegion is in device coordinates and remains the caller's, while Rect is in logical ones.
void BlendFillRgn(TDeviceContext* DC, TGdiRegion* ClipRegion, const TRect& Rect, TColor Color1, TColor Color2,
                  TBlendFillType Fill, uint8_t Steps, uint8_t Factor)
{
    if (!DC || !ClipRegion)
        return;
    const bool M1 = Color1 == GdiTransparentMarker;
    const bool M2 = Color2 == GdiTransparentMarker;
    // The mask would otherwise still tint the background a little for a kind that shows only
    // its transparent colour.
    if (!HasVisibleColour(Fill, Color1, Color2))
        return;
    // Kinds without a GDI form paint nothing; through the mask they would flood Rect with the
    // opaque colour.
    if (Fill == bfDiagForew || Fill == bfDiagBackw || Fill >= BlendFillTypeCount)
        return;
    // Both being the marker was ruled out above, so equal flags here mean two opaque colours.
    if (M1 != M2) {
        PaintThroughMask(DC, ClipRegion, Rect, Color1, Color2, Fill, Steps);
        return;
    }
    // The DC's own clip comes back as it was, also when it had none.
    const std::optional<QRegion> Saved = DC->ClipRegion();
    // The region is intersected with the existing clip, so a fill cannot reach beyond what the DC
    // already allowed.
    ExtSelectClipRgn(DC, ClipRegion, RGN_AND);
    TRect R = Rect;
    // An empty Rect stands for the bounding box of the region. This holds only for two opaque
    // colours, since PaintThroughMask returns on an empty Rect.
    if (R.IsEmpty())
        GetRgnBox(ClipRegion, &R);
    PaintKind(DC, R, Color1, Color2, Fill, std::max<int32_t>(Steps, 3), Factor);
    DC->SetClipRegion(Saved);
}

void BlendFillRect(TDeviceContext* DC, const TRect& ClipRect, const TRect& Rect, TColor Color1, TColor Color2,
                   TBlendFillType Fill, uint8_t Steps, uint8_t Factor)
{
    if (!DC || !HasVisibleColour(Fill, Color1, Color2))
        return;
    // Clip regions are in device units, so the corners are converted first; Rect is passed on
    // unconverted.
    const TPoint P1 = DC->LPtoDP(TPoint(ClipRect.Left, ClipRect.Top));
    const TPoint P2 = DC->LPtoDP(TPoint(ClipRect.Right, ClipRect.Bottom));
    HRGN Rgn = CreateRectRgn(P1.X, P1.Y, P2.X, P2.Y);
    if (!Rgn)
        throw EOSError(SOSCallFailed);
    // The mask path can throw, so the region is deleted on both ways out.
    try {
        BlendFillRgn(DC, Rgn, Rect, Color1, Color2, Fill, Steps, Factor);
    } catch (...) {
        DeleteObject(Rgn);
        throw;
    }
    DeleteObject(Rgn);
}
