/*
 * Keeps a two-colour gradient as two ARGB values and a kind, loads it from the current stream
 * layout or from three older ones, and paints it through GDI+. The older readers fill a TColorInfo
 * first, which Copy then turns into the TBlendInfo fields. GPBlendFillRect and GPBlendFillPath
 * both ask MakeBrush for a single brush and, when it returns null, go on to the conic,
 * path-centred and shape painters. The order of TBlendFillType ties together the names, the stored
 * ordinals and the range test in IsShapeKind, so moving a kind changes what saved data means.
 */
#include "foundation/styles/BlendInfo.h"

#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

// The position is the ordinal of the kind, so the entries must keep the order of TBlendFillType:
// index 20 is bfConic, index 27 bfToOuter. The literal at 27 is split because the hex escape would
// otherwise take in the e that follows as another hex digit.
const std::array<QString, BlendFillTypeCount> BlendFillNames = {
    QStringLiteral("einfarbig 1"),
    QStringLiteral("einfarbig 2"),
    QStringLiteral("vertikal"),
    QStringLiteral("vert. zur Mitte"),
    QStringLiteral("horizontal"),
    QStringLiteral("horiz. zur Mitte"),
    QStringLiteral("Quadrat mittig"),
    QStringLiteral("Q oben links"),
    QStringLiteral("Q oben rechts"),
    QStringLiteral("Q unten links"),
    QStringLiteral("Q unten rechts"),
    QStringLiteral("Rechteck mittig"),
    QStringLiteral("R oben links"),
    QStringLiteral("R oben rechts"),
    QStringLiteral("R unten links"),
    QStringLiteral("R unten rechts"),
    QStringLiteral("Kreis"),
    QStringLiteral("Ellipse"),
    QStringLiteral("Abger. Rechteck"),
    QStringLiteral("Oval"),
    QStringLiteral("konisch"),
    QStringLiteral("diag. von oben links"),
    QStringLiteral("diag. von oben rechts"),
    QStringLiteral("diag. von unten links"),
    QStringLiteral("diag. von unten rechts"),
    QStringLiteral("vertikal (umgekehrt)"),
    QStringLiteral("horizontal (umgekehrt)"),
    QString::fromUtf8("nach au\xC3\x9F"
                      "en"),
    QStringLiteral("nach innen"),
    QStringLiteral("diag. / nach innen"),
    QStringLiteral(" diag. \\ nach innen"),
};

TBlendFillType BlendFillFromOrdinal(int64_t Ordinal)
{
    // The range is tested on the full 64 bits before the cast to the one-byte enum; the other way
    // round 256 would wrap to 0 and pass for bfColor1.
    return Ordinal >= 0 && Ordinal < BlendFillTypeCount ? TBlendFillType(Ordinal) : bfInvalid;
}

// ---------------------------------------------------------------- TBlendInfo

TBlendInfo::TBlendInfo() : FColor1(0xFF0000FFu), FColor2(0xFF00FFFFu), FFill(bfVert) {}

TBlendInfo::TBlendInfo(TBlendFillType Fill, ARGB Color1, ARGB Color2) : FColor1(Color1), FColor2(Color2), FFill(Fill) {}

TBlendInfo::TBlendInfo(const TBlendInfo& Source)
    : TObject(), FColor1(Source.FColor1), FColor2(Source.FColor2), FFill(Source.FFill)
{}

TBlendInfo& TBlendInfo::operator=(const TBlendInfo& Source)
{
    Copy(Source);
    return *this;
}

void TBlendInfo::Copy(const TBlendInfo& Source)
{
    FColor1 = Source.FColor1;
    FColor2 = Source.FColor2;
    FFill = Source.FFill;
}

void TBlendInfo::Copy(const TColorInfo& Source)
{
    FColor1 = RGBToARGB(Source.ciAlpha1, Source.ciColor1);
    FColor2 = RGBToARGB(Source.ciAlpha2, Source.ciColor2);
    FFill = Source.ciFill;
}

bool TBlendInfo::IsSolidFill() const { return GetAlpha(FColor1) == 255 && GetAlpha(FColor2) == 255; }

// Takes the values in the order Write puts them out. The colours need the 64-bit read because an
// opaque blue, 0xFF0000FF, is 4278190335 and exceeds a signed 32-bit integer. The cast keeps the
// low 32 bits, so a stored -16776961 gives the same colour.
void TBlendInfo::Read(TReader* Reader)
{
    FColor1 = ARGB(uint64_t(Reader->ReadInt64()));
    FColor2 = ARGB(uint64_t(Reader->ReadInt64()));
    FFill = BlendFillFromOrdinal(Reader->ReadInteger());
}

// The record goes into a local first and Copy runs last, so an exception from the reader leaves
// this object as it was. ReadV3 and ReadV10 work the same way.
void TBlendInfo::ReadV2(TReader* Reader)
{
    TColorInfo Info;
    ReadColorInfoV2(Reader, Info);
    Copy(Info);
}

void TBlendInfo::ReadV3(TReader* Reader)
{
    TColorInfo Info;
    ReadColorInfoV3(Reader, Info);
    Copy(Info);
}

void TBlendInfo::ReadV10(TReader* Reader)
{
    TColorInfo Info;
    ReadColorInfoV10(Reader, Info);
    Copy(Info);
}

void TBlendInfo::Write(TWriter* Writer) const
{
    // Widened so that colours of alpha 128 and more keep their sign-free value.
    Writer->WriteInteger(int64_t(FColor1));
    Writer->WriteInteger(int64_t(FColor2));
    // bfInvalid goes out as 255, which BlendFillFromOrdinal turns into bfInvalid again on reading.
    Writer->WriteInteger(int32_t(FFill));
}

// ---------------------------------------------------------------- older records

void ReadColorInfoV2(TReader* Reader, TColorInfo& Info)
{
    // Indexed by the stored code, whose numbering differs from today's ordinals: code 3 is bfHorz,
    // now 4, and code 5 is bfRectM, now 11.
    static constexpr TBlendFillType OldCodes[8] = {bfColor1,  bfColor2, bfVert,     bfHorz,
                                                   bfSquareM, bfRectM,  bfCircular, bfElliptic};
    Info.ciColor1 = TColor(Reader->ReadInteger());
    Info.ciColor2 = TColor(Reader->ReadInteger());
    const int32_t Code = Reader->ReadInteger();
    Info.ciAlpha1 = 255;
    Info.ciAlpha2 = 255;
    // Codes the old table never had: the plain first colour, so the field still shows something.
    Info.ciFill = Code >= 0 && Code < 8 ? OldCodes[Code] : bfColor1;
    Info.ciUsed = true;
}

void ReadColorInfoV3(TReader* Reader, TColorInfo& Info)
{
    constexpr TColor TransparentMarker = 0x10FFFFFF;
    auto Take = [](TColor C, TColor& Color, uint8_t& Alpha) {
        if (C == TransparentMarker) {
            Color = 0xFFFFFF;
            Alpha = 0;
        } else {
            Color = C;
            Alpha = 255;
        }
    };
    const TColor C1 = TColor(Reader->ReadInteger());
    const TColor C2 = TColor(Reader->ReadInteger());
    Take(C1, Info.ciColor1, Info.ciAlpha1);
    Take(C2, Info.ciColor2, Info.ciAlpha2);
    // Unlike in ReadColorInfoV2, the number is already an ordinal of TBlendFillType, and an
    // unknown one becomes bfInvalid, so nothing is painted for it.
    Info.ciFill = BlendFillFromOrdinal(Reader->ReadInteger());
    Info.ciUsed = true;
}

void ReadColorInfoV10(TReader* Reader, TColorInfo& Info)
{
    // Both colours come before both alphas, unlike the member order of TColorInfo; reading in
    // member order would put the second colour into the first alpha.
    Info.ciColor1 = TColor(Reader->ReadInteger());
    Info.ciColor2 = TColor(Reader->ReadInteger());
    Info.ciAlpha1 = uint8_t(Reader->ReadInteger());
    Info.ciAlpha2 = uint8_t(Reader->ReadInteger());
    Info.ciFill = BlendFillFromOrdinal(Reader->ReadInteger());
    Info.ciUsed = true;
}

// ---------------------------------------------------------------- painters

bool IsShapeKind(TBlendFillType Fill) { return Fill >= bfSquareM && Fill <= bfOval; }

namespace {

// The origin moves by one and the size grows by two, so each edge moves out by one: {10, 10, 20,
// 20} becomes {9, 9, 22, 22}.
TGPRectF Grown(const TGPRectF& R) { return TGPRectF{R.X - 1, R.Y - 1, R.Width + 2, R.Height + 2}; }

// The linear, angle and band brushes; null for the kinds that need no single brush.
std::unique_ptr<TGPBrush> MakeBrush(const TGPRectF& R, ARGB C1, ARGB C2, TBlendFillType Fill)
{
    switch (Fill) {
    case bfColor1: return std::make_unique<TGPSolidBrush>(C1);
    case bfColor2: return std::make_unique<TGPSolidBrush>(C2);
    case bfVert:
    case bfVertM:
    case bfHorz:
    case bfHorzM:
    case bfVertR:
    case bfHorzR: {
        const bool Vertical = Fill == bfVert || Fill == bfVertM || Fill == bfVertR;
        const bool Reversed = Fill == bfVertR || Fill == bfHorzR;
        auto B = std::make_unique<TGPLinearGradientBrush>(R, Reversed ? C2 : C1, Reversed ? C1 : C2,
                                                          Vertical ? LinearGradientModeVertical
                                                                   : LinearGradientModeHorizontal);
        if (Fill == bfVertM || Fill == bfHorzM) {
            // A factor is the share of the end colour at its position: C1 at both edges, C2 in the
            // middle, an even mix a quarter of the way in.
            const float Factors[3] = {0, 1, 0};
            const float Positions[3] = {0, 0.5f, 1};
            B->SetBlend(Factors, Positions, 3);
        }
        return B;
    }
    case bfDiagTL:
    case bfDiagTR:
    case bfDiagBL:
    case bfDiagBR: {
        // GDI+ counts angles clockwise from the x axis, so C1 starts in the corner the kind is
        // named after: 45 runs from top left down to the right, 225 from bottom right up to the
        // left.
        const float Angle = Fill == bfDiagTL ? 45.0f : Fill == bfDiagTR ? 135.0f : Fill == bfDiagBL ? -45.0f : 225.0f;
        return std::make_unique<TGPLinearGradientBrush>(R, C1, C2, Angle, false);
    }
    case bfDiagForew:
    case bfDiagBackw: {
        auto B = std::make_unique<TGPLinearGradientBrush>(
            R, C1, C2, Fill == bfDiagForew ? LinearGradientModeForwardDiagonal : LinearGradientModeBackwardDiagonal);
        // A band across the diagonal: C1 in two opposite corners, rising to 80 % C2 in the middle,
        // so C2 is not reached in full. A channel going from 0 to 255 peaks at 204.
        const float Factors[5] = {0, 0.5f, 0.8f, 0.5f, 0};
        const float Positions[5] = {0, 0.2f, 0.5f, 0.8f, 1};
        B->SetBlend(Factors, Positions, 5);
        return B;
    }
    // Null sends the callers on to their conic, path and shape branches. bfInvalid also ends here
    // and matches none of those.
    default: return nullptr;
    }
}

// The outline of a shape kind (6 to 19) laid into R.
std::unique_ptr<TGPGraphicsPath> ShapePath(const TGPRectF& R, TBlendFillType Fill)
{
    auto Path = std::make_unique<TGPGraphicsPath>();
    const int32_t L = int32_t(Round(R.X));
    const int32_t T = int32_t(Round(R.Y));
    const int32_t Rt = L + int32_t(Round(R.Width));
    const int32_t B = T + int32_t(Round(R.Height));
    const int32_t S = std::min(Rt - L, B - T);
    // The square takes the shorter side: in a 100 by 40 area at the origin, S is 40 and the square
    // starts at x = 30, y = 0.
    const TGPRect Centred{(L + Rt - S) / 2, (T + B - S) / 2, S, S};
    switch (Fill) {
    case bfSquareM: Path->AddRectangle(Centred); break;
    case bfSquareTL: Path->AddRectangle(TGPRect{L, T, S, S}); break;
    case bfSquareTR: Path->AddRectangle(TGPRect{Rt - S, T, S, S}); break;
    case bfSquareBL: Path->AddRectangle(TGPRect{L, B - S, S, S}); break;
    case bfSquareBR: Path->AddRectangle(TGPRect{Rt - S, B - S, S, S}); break;
    case bfRectM:
    case bfRectTL:
    case bfRectTR:
    case bfRectBL:
    case bfRectBR: Path->AddRectangle(TGPRect{L, T, Rt - L, B - T}); break;
    case bfCircular: Path->AddEllipse(Centred); break;
    case bfElliptic: Path->AddEllipse(R); break;
    case bfRounded:
    case bfOval: {
        const float Radius = std::min(R.Width, R.Height) / (Fill == bfRounded ? 10.0f : 2.0f);
        AddRoundRect(Path.get(), R, Radius, Radius);
        break;
    }
    default: break;
    }
    return Path;
}

// C1 outside the shape, the path gradient (C2 at the centre point, C1 at the outline) inside.
void FillShape(TGPGraphics* G, const TGPRectF& R, ARGB C1, ARGB C2, TBlendFillType Fill, bool UseFocusScales,
               float FocusX, float FocusY)
{
    const auto Path = ShapePath(R, Fill);
    if (Fill != bfRectM) {
        const GraphicsState S = G->Save();
        // The shape is cut out so that C1 does not lie beneath the gradient, where it would show
        // through translucent colours. Restore must come before the intersecting clip further
        // down, or the two clips together would leave nothing to paint.
        G->SetClip(Path.get(), CombineModeExclude);
        const TGPSolidBrush Solid(C1);
        G->FillRectangle(&Solid, R);
        G->Restore(S);
    }
    TGPPathGradientBrush Brush(Path.get());
    Brush.SetCenterColor(C2);
    Brush.SetSurroundColors(&C1, 1);
    const float Right = R.X + R.Width;
    const float Bottom = R.Y + R.Height;
    // The corner kinds move C2 from the middle to the corner of R that their square or rectangle
    // touches. With R at the origin, 100 by 40, bfSquareTR covers x 60 to 100 and has its centre
    // point at (100, 0).
    switch (Fill) {
    case bfSquareTL:
    case bfRectTL: Brush.SetCenterPoint(TGPPointF{R.X, R.Y}); break;
    case bfSquareTR:
    case bfRectTR: Brush.SetCenterPoint(TGPPointF{Right, R.Y}); break;
    case bfSquareBL:
    case bfRectBL: Brush.SetCenterPoint(TGPPointF{R.X, Bottom}); break;
    case bfSquareBR:
    case bfRectBR: Brush.SetCenterPoint(TGPPointF{Right, Bottom}); break;
    default: break;
    }
    if (UseFocusScales)
        Brush.SetFocusScales(FocusX, FocusY);
    const GraphicsState S = G->Save();
    if (Fill != bfRectM)
        G->SetClip(Path.get(), CombineModeIntersect);
    G->FillRectangle(&Brush, R);
    G->Restore(S);
}

TGPGraphicsPath RectPath(const TGPRectF& R)
{
    TGPGraphicsPath P;
    P.AddRectangle(R);
    return P;
}

} // namespace

std::array<ARGB, 129> BuildColorRamp(ARGB From, ARGB To)
{
    std::array<ARGB, 129> T{};
    T[0] = From;
    for (int i = 1; i <= 128; ++i) {
        ARGB C = 0;
        // Alpha is blended like the colour channels, each byte on its own, so no carry can cross
        // into a neighbour. From 0 to 255, entry 64 is 127.5 and rounds to 128.
        for (int Shift = 0; Shift < 32; Shift += 8) {
            const double A = double((From >> Shift) & 0xFF);
            const double B = double((To >> Shift) & 0xFF);
            C |= ARGB(std::clamp<int64_t>(Round(A + i * (B - A) / 128.0), 0, 255)) << Shift;
        }
        T[i] = C;
    }
    return T;
}

void GPConicBlendFill(TGPGraphics* Graphics, const TGPRectF& Rect, ARGB Color1, ARGB Color2,
                      const TGPGraphicsPath* Path)
{
    // Drawing starts at the right, where Color2 belongs, so the ramp runs from Color2 to Color1.
    const auto Ramp = BuildColorRamp(Color2, Color1);
    TGPSolidBrush Brush(Ramp[0]);
    const GraphicsState S = Graphics->Save();
    // Without anti-aliasing, neighbouring wedges meet without blended seams; Restore brings the
    // former mode back.
    Graphics->SetSmoothingMode(SmoothingModeHighSpeed);
    if (Path)
        Graphics->SetClip(Path, CombineModeIntersect);
    else
        Graphics->IntersectClip(Rect);
    const double M = double(Round(std::max(Rect.Width, Rect.Height)));
    // The radius is the diagonal of a square on the longer side, well past the corners of Rect:
    // 100 by 40 gives 141, while a corner is about 54 from the centre.
    const double Radius = double(Round(std::sqrt(2 * M * M)));
    const double Cx = Rect.X + Rect.Width / 2.0;
    const double Cy = Rect.Y + Rect.Height / 2.0;
    const double Step = std::numbers::pi / 128;
    const TGPPointF Centre{float(Cx), float(Cy)};
    // This start point lies on the same ray as the first P and Q, so the pair drawn for i = 0 has
    // no area; it merely sets the previous points to the full radius.
    TGPPointF PrevUpper{float(Cx + Radius / 2), float(Cy)};
    TGPPointF PrevLower = PrevUpper;
    for (int i = 0; i <= 128; ++i) {
        // With y growing downwards, a negative angle goes up. P walks the upper half and Q mirrors
        // it below; at i = 64 they are straight above and below the centre, at 128 both meet at
        // the left.
        const double A = -i * Step;
        Brush.SetColor(Ramp[i]);
        const TGPPointF P{float(Cx + std::cos(A) * Radius), float(Cy + std::sin(A) * Radius)};
        const TGPPointF Upper[3] = {Centre, PrevUpper, P};
        Graphics->FillPolygon(&Brush, Upper, 3);
        const TGPPointF Q{float(Cx + std::cos(A) * Radius), float(Cy - std::sin(A) * Radius)};
        const TGPPointF Lower[3] = {Centre, PrevLower, Q};
        Graphics->FillPolygon(&Brush, Lower, 3);
        PrevUpper = P;
        PrevLower = Q;
    }
    Graphics->Restore(S);
}

void GPFillPathToCenter(TGPGraphics* Graphics, const TGPGraphicsPath* Path, ARGB OuterColor, ARGB CenterColor)
{
    TGPPathGradientBrush Brush(Path);
    const ARGB Colors[2] = {OuterColor, CenterColor};
    const float Positions[2] = {0, 1};
    Brush.SetInterpolationColors(Colors, Positions, 2);
    Graphics->FillPath(&Brush, Path);
}

bool GPBlendFillPaths(TGPGraphics* Graphics, const std::vector<const TGPGraphicsPath*>& Paths, const TBlendInfo& Info)
{
    const TBlendFillType Fill = Info.Fill();
    if (!Graphics || (Fill != bfToOuter && Fill != bfToInner))
        return false;
    const ARGB Outer = Fill == bfToOuter ? Info.Color2() : Info.Color1();
    const ARGB Center = Fill == bfToOuter ? Info.Color1() : Info.Color2();
    const ARGB Colors[2] = {Outer, Center};
    const float Positions[2] = {0, 1};
    // brushes owns the objects and must outlive FillPathGradients; refs holds plain pointers to
    // them in the order of Paths, so that equal indexes belong together.
    std::vector<std::unique_ptr<TGPPathGradientBrush>> brushes;
    std::vector<const TGPPathGradientBrush*> refs;
    brushes.reserve(Paths.size());
    refs.reserve(Paths.size());
    for (const TGPGraphicsPath* Path : Paths) {
        brushes.push_back(std::make_unique<TGPPathGradientBrush>(Path));
        brushes.back()->SetInterpolationColors(Colors, Positions, 2);
        refs.push_back(brushes.back().get());
    }
    Graphics->FillPathGradients(refs, Paths);
    return true;
}

void GPBlendFillRect(TGPGraphics* Graphics, const TGPRectF& Rect, ARGB Color1, ARGB Color2, TBlendFillType Fill,
                     bool UseFocusScales, float FocusX, float FocusY)
{
    if (!Graphics)
        return;
    const GraphicsState S = Graphics->Save();
    // Rect itself stays the limit, so the enlarged layout below does not paint over neighbours.
    Graphics->IntersectClip(Rect);
    // Laid out one unit beyond Rect so that anti-aliased edges do not show the background.
    const TGPRectF R = Grown(Rect);
    if (auto Brush = MakeBrush(R, Color1, Color2, Fill)) {
        Graphics->FillRectangle(Brush.get(), R);
    } else if (Fill == bfConic) {
        GPConicBlendFill(Graphics, R, Color1, Color2, nullptr);
    } else if (Fill == bfToOuter || Fill == bfToInner) {
        const TGPGraphicsPath P = RectPath(R);
        if (Fill == bfToOuter)
            GPFillPathToCenter(Graphics, &P, Color2, Color1);
        else
            GPFillPathToCenter(Graphics, &P, Color1, Color2);
    } else if (IsShapeKind(Fill)) {
        FillShape(Graphics, R, Color1, Color2, Fill, UseFocusScales, FocusX, FocusY);
    }
    Graphics->Restore(S);
}

void GPBlendFillPath(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect, const TBlendInfo& Info)
{
    if (!Graphics || !Path)
        return;
    const ARGB C1 = Info.Color1();
    const ARGB C2 = Info.Color2();
    const TBlendFillType Fill = Info.Fill();
    // Rect just places the gradient and FillPath stops at the outline, so paths sharing one Rect
    // show parts of one continuous gradient.
    if (auto Brush = MakeBrush(Rect, C1, C2, Fill)) {
        Graphics->FillPath(Brush.get(), Path);
    } else if (Fill == bfConic) {
        GPConicBlendFill(Graphics, Rect, C1, C2, Path);
    } else if (Fill == bfToOuter) {
        // The two path-centred kinds follow Path and leave Rect unused.
        GPFillPathToCenter(Graphics, Path, C2, C1);
    } else if (Fill == bfToInner) {
        GPFillPathToCenter(Graphics, Path, C1, C2);
    } else if (IsShapeKind(Fill)) {
        const GraphicsState S = Graphics->Save();
        // FillShape fills rectangles, so the path has to be set as clip first. Focus scales are
        // off and the 0.75 values have no effect.
        Graphics->SetClip(Path, CombineModeIntersect);
        FillShape(Graphics, Rect, C1, C2, Fill, false, 0.75f, 0.75f);
        Graphics->Restore(S);
    }
}

void FillRectWithBlendInfo(TGPGraphics* Graphics, const TGPRectF& Rect, const TBlendInfo& Info)
{
    GPBlendFillRect(Graphics, Rect, Info.Color1(), Info.Color2(), Info.Fill(), false, 0.75f, 0.75f);
}

void FillPathWithColorInfo(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect,
                           const TColorInfo& Info)
{
    if (!Graphics || !Path)
        return;
    const GraphicsState S = Graphics->Save();
    // Path is a clip here rather than the filled figure, so bfToOuter and bfToInner run to the
    // centre of Rect and not of Path as in GPBlendFillPath.
    Graphics->SetClip(Path, CombineModeIntersect);
    GPBlendFillRect(Graphics, Rect, RGBToARGB(Info.ciAlpha1, Info.ciColor1), RGBToARGB(Info.ciAlpha2, Info.ciColor2),
                    Info.ciFill, false, 0.75f, 0.75f);
    Graphics->Restore(S);
}

void FillRectWithColorInfo(TGPGraphics* Graphics, const TGPRectF& ClipRect, const TGPRectF& Rect,
                           const TColorInfo& Info)
{
    if (!Graphics)
        return;
    const GraphicsState S = Graphics->Save();
    // ClipRect limits what is painted while Rect alone places the gradient: for bfHorz over x 0 to
    // 100, a ClipRect from x = 50 starts with the halfway colour.
    Graphics->IntersectClip(ClipRect);
    GPBlendFillRect(Graphics, Rect, RGBToARGB(Info.ciAlpha1, Info.ciColor1), RGBToARGB(Info.ciAlpha2, Info.ciColor2),
                    Info.ciFill, false, 0.75f, 0.75f);
    Graphics->Restore(S);
}
