/*
 * Builds the outline of one frame form and, through its owner, the contours outside and inside it.
 * TFormBasis holds the three paths, creates each on first use and drops them together in
 * VoidPaths; TRahmenForm holds the kind and settings and voids the owner's paths when they change.
 * CreateOwnerPaths fills the form path first and, except for the plain rectangle, derives the
 * other two from it. Figures are appended, so the paths must be voided before they are built
 * again. The remaining methods work out the room that bulges take.
 */
#include "fields/graphic/frames/RahmenForm.h"

#include "drawing/gdiplus/PathHelpers.h"
#include "fields/graphic/ShapeFormen.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double FormDegToRad = std::numbers::pi / 180.0;

bool FormHasArea(const TGPRectF& R) { return R.Width > 0 && R.Height > 0; }

TGPPointF FormCirclePoint(const TGPPointF& C, double Radius, double Angle)
{
    return {float(C.X + Radius * std::cos(Angle * FormDegToRad)), float(C.Y - Radius * std::sin(Angle * FormDegToRad))};
}

// Offset of length L in the direction Angle degrees, in screen coordinates as they are.
TGPPointF Handle(const TGPPointF& P, double L, double Angle)
{
    // The sine is added here and subtracted in FormCirclePoint, so the same number means opposite
    // turns: 90 points down for a handle and up for a circle point.
    return {float(P.X + L * std::cos(Angle * FormDegToRad)), float(P.Y + L * std::sin(Angle * FormDegToRad))};
}

// The bulge a side keeps inside an inner frame: only bulges of the same sign overlap.
float SideDelta(bool Bulging, float Own, const TRahmenInfos* Inner, float InnerBulge)
{
    // With the same sign the inner frame follows part of the bulge and only the rest counts: 30
    // against 10 leaves 20, and 10 against 30 leaves 0. Opposite signs leave the full 30.
    const float D = std::fabs(Own);
    if (Bulging && Inner && std::signbit(Own) == std::signbit(InnerBulge))
        return std::max(D - std::fabs(InnerBulge), 0.0f);
    return D;
}

// The size of the inward bulge where one side bows out and its neighbour's facing side bows in.
float SideGap(bool Bulging, float Own, float Facing)
{
    if (!Bulging || Own == 0 || Facing == 0 || std::signbit(Own) == std::signbit(Facing))
        return 0;
    // The signs differ here, so the smaller value is the inward, negative one: 30 facing -12 gives
    // 12, and -8 facing 20 gives 8.
    return -std::min(Own, Facing);
}

} // namespace

// ---------------------------------------------------------------- cached paths

TFormBasis::~TFormBasis() = default;

// The path stays owned here and the pointer is valid only until VoidPaths; the next call then
// returns a new, empty path.
TGPGraphicsPath* TFormBasis::GetFormPath()
{
    if (!FFormPath)
        FFormPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    return FFormPath.get();
}

TGPGraphicsPath* TFormBasis::GetOuterPath()
{
    if (!FOuterPath)
        FOuterPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    return FOuterPath.get();
}

TGPGraphicsPath* TFormBasis::GetInnerPath()
{
    if (!FInnerPath)
        FInnerPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    return FInnerPath.get();
}

void TFormBasis::SetOuterPath(float Offset, bool OuterSubPath)
{
    // The form path must be complete by now; if it was never built, an empty one is created.
    // Without a positive offset the contour is a copy of the form itself.
    TGPGraphicsPath* Form = GetFormPath();
    if (Offset > 0)
        OuterContourPath(Form, GetOuterPath(), Offset, OuterSubPath);
    else
        GetOuterPath()->AddPath(Form, false);
}

void TFormBasis::SetInnerPath(float Offset, bool OuterSubPath)
{
    TGPGraphicsPath* Form = GetFormPath();
    if (Offset > 0)
        InnerContourPath(Form, GetInnerPath(), Offset, OuterSubPath);
    else
        GetInnerPath()->AddPath(Form, false);
}

void TFormBasis::VoidPaths()
{
    // Cleared before release, so that nothing reached from a path's destructor sees it half gone.
    std::unique_ptr<TGPGraphicsPath> Form = std::move(FFormPath);
    std::unique_ptr<TGPGraphicsPath> Outer = std::move(FOuterPath);
    std::unique_ptr<TGPGraphicsPath> Inner = std::move(FInnerPath);
}

// ---------------------------------------------------------------- form

TRahmenForm::TRahmenForm(TFormBasis* Parent, TFormTyp Form)
    : FForm(Form)
{
    SetDefaults();
    FParent = Parent;
}

TRahmenForm::TRahmenForm(TFormBasis* Parent, const TRahmenForm& Source)
    : TRahmenForm(Parent, Source.FForm)
{
    Copy(Source);
}

TRahmenForm::TRahmenForm(TFormBasis* Parent, TReader* Reader)
    : TRahmenForm(Parent, ftRechteck)
{
    Read(Reader);
}

void TRahmenForm::SetDefaults()
{
    FFormInfos.SetEcken(5);
    FFormInfos.SetDrehung(0);
    FFormInfos.SetSchaerfe(50);
    FFormInfos.SetAbrundung(0.2f);
    FFormInfos.SetRelativ(true);
    FFormInfos.SetRelValue(25);
    FRundungen.SetEckeOL(true);
    FRundungen.SetEckeOR(true);
    FRundungen.SetEckeUL(true);
    FRundungen.SetEckeUR(true);
    FRundungen.SetRundungG(true);
    FRundungen.SetRundungA(50);
    FRundungen.SetRundungH(50);
    FRundungen.SetRundungV(100);
    FBuchtungen.SetBuchtungO(50);
    FBuchtungen.SetBuchtungU(50);
    // The handler captures this and so fits this object only; Copy therefore puts it back and does
    // not take over the source's.
    const TNotifyEvent Changed = [this](TObject* Sender) { SettingsChanged(Sender); };
    FFormInfos.OnChanged = Changed;
    FRundungen.OnChanged = Changed;
    FBuchtungen.OnChanged = Changed;
}

void TRahmenForm::SettingsChanged(TObject*)
{
    if (FParent)
        FParent->VoidPaths();
}

void TRahmenForm::Read(TReader* Reader)
{
    // The order of the values must match Write. The kind is cut to one byte, so 257 would read as
    // 1; an unknown kind ends in the default branch of CreateFormPath and draws nothing.
    FForm = TFormTyp(uint8_t(Reader->ReadInteger()));
    FFormInfos.Read(Reader);
    FRundungen.Read(Reader);
    FBuchtungen.Read(Reader);
    // Streams up to sub-version 35 carry no flag here; reading one would consume the value that
    // follows.
    FAlt6EckForm = Reader->SubVersion() > 35 ? Reader->ReadBoolean() : true;
}

void TRahmenForm::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FForm));
    FFormInfos.Write(Writer);
    FRundungen.Write(Writer);
    FBuchtungen.Write(Writer);
    Writer->WriteBoolean(FAlt6EckForm);
}

void TRahmenForm::Copy(const TRahmenForm& Source)
{
    if (&Source == this)
        return;
    // Value by value: Assign would report through the source's handler and drop the source owner's paths.
    const TNotifyEvent Changed = FFormInfos.OnChanged;
    // Silenced while the values go in, so the owner's paths are dropped once at the end and not
    // after each value. One saved handler serves all three, as SetDefaults gave them the same.
    FFormInfos.OnChanged = nullptr;
    FRundungen.OnChanged = nullptr;
    FBuchtungen.OnChanged = nullptr;
    const TPolygonInfos& P = Source.FFormInfos;
    FFormInfos.SetEcken(P.Ecken());
    FFormInfos.SetDrehung(P.Drehung());
    FFormInfos.SetSchaerfe(P.Schaerfe());
    FFormInfos.SetAbrundung(P.Abrundung());
    FFormInfos.SetRelativ(P.Relativ());
    FFormInfos.SetRelValue(P.RelValue());
    const TRundungenInfos& R = Source.FRundungen;
    FRundungen.SetEckeOL(R.EckeOL());
    FRundungen.SetEckeOR(R.EckeOR());
    FRundungen.SetEckeUL(R.EckeUL());
    FRundungen.SetEckeUR(R.EckeUR());
    FRundungen.SetRundungG(R.RundungG());
    FRundungen.SetRundungA(R.RundungA());
    FRundungen.SetRundungH(R.RundungH());
    FRundungen.SetRundungV(R.RundungV());
    const TBuchtungenInfos& B = Source.FBuchtungen;
    FBuchtungen.SetBuchtungO(B.BuchtungO());
    FBuchtungen.SetBuchtungR(B.BuchtungR());
    FBuchtungen.SetBuchtungU(B.BuchtungU());
    FBuchtungen.SetBuchtungL(B.BuchtungL());
    FFormInfos.OnChanged = Changed;
    FRundungen.OnChanged = Changed;
    FBuchtungen.OnChanged = Changed;
    // FParent is not copied: the form stays with its own owner, whose paths are dropped even if
    // the values were equal.
    FForm = Source.FForm;
    FAlt6EckForm = Source.FAlt6EckForm;
    if (FParent)
        FParent->VoidPaths();
}

void TRahmenForm::SetFormTyp(TFormTyp Value)
{
    if (Value == FForm)
        return;
    FForm = Value;
    if (FParent)
        FParent->VoidPaths();
}

void TRahmenForm::SetAlt6Eck(bool Value)
{
    if (Value == FAlt6EckForm)
        return;
    FAlt6EckForm = Value;
    if (FParent)
        FParent->VoidPaths();
}

int32_t TRahmenForm::WinkelQuadrant() const
{
    // Each border belongs to one quarter: 45 gives 0 and 46 gives 1. Negative angles match their
    // positive counterparts, so -90 and 270 both give 3. Angles below -180 or above 315 give 0.
    const float A = FFormInfos.Drehung();
    if (A > 45 && A <= 135)
        return 1;
    if ((A > 135 && A <= 225) || (A >= -180 && A < -135))
        return 2;
    if ((A > 225 && A <= 315) || (A >= -135 && A < -45))
        return 3;
    return 0;
}

// ---------------------------------------------------------------- outlines

void TRahmenForm::CreateParallel(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& R) const
{
    const int32_t Q = WinkelQuadrant();
    // How far the two parallel edges are shifted against each other: a width of 200 and RelValue
    // 25 give 150, so top and bottom keep 50, a quarter. It is taken from O, so the shift stays
    // the same when R is a smaller rectangle.
    const float C = (Q % 2 == 0 ? O.Width : O.Height) * (100 - FFormInfos.RelValue()) / 100.0f;
    const float L = R.X, T = R.Y, Ri = R.X + R.Width, B = R.Y + R.Height;
    TGPPointF P[4];
    switch (Q) {
    case 0: P[0] = {L, B}; P[1] = {L + C, T}; P[2] = {Ri, T}; P[3] = {Ri - C, B}; break;
    case 1: P[0] = {L, T}; P[1] = {Ri, T + C}; P[2] = {Ri, B}; P[3] = {L, B - C}; break;
    case 2: P[0] = {L + C, B}; P[1] = {L, T}; P[2] = {Ri - C, T}; P[3] = {Ri, B}; break;
    default: P[0] = {L, B}; P[1] = {L, T + C}; P[2] = {Ri, T}; P[3] = {Ri, B - C}; break;
    }
    Path->AddPolygon(P, 4);
}

void TRahmenForm::CreateTrapez(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& R) const
{
    const int32_t Q = WinkelQuadrant();
    // Divided by 200 because both ends of the narrow side move in: a width of 200 and RelValue 25
    // give 75 at each end and leave 50. The narrow side is at the top, right, bottom or left for
    // quadrants 0 to 3.
    const float C = (Q % 2 == 0 ? O.Width : O.Height) * (100 - FFormInfos.RelValue()) / 200.0f;
    const float L = R.X, T = R.Y, Ri = R.X + R.Width, B = R.Y + R.Height;
    TGPPointF P[4];
    switch (Q) {
    case 0: P[0] = {L, B}; P[1] = {L + C, T}; P[2] = {Ri - C, T}; P[3] = {Ri, B}; break;
    case 1: P[0] = {L, T}; P[1] = {Ri, T + C}; P[2] = {Ri, B - C}; P[3] = {L, B}; break;
    case 2: P[0] = {L, T}; P[1] = {Ri, T}; P[2] = {Ri - C, B}; P[3] = {L + C, B}; break;
    default: P[0] = {L, B - C}; P[1] = {L, T + C}; P[2] = {Ri, T}; P[3] = {Ri, B}; break;
    }
    Path->AddPolygon(P, 4);
}

void TRahmenForm::CreateSternAbger(TGPGraphicsPath* Path, const TGPRectF& R) const
{
    const int32_t N = FFormInfos.Ecken();
    if (N < 3)
        return;
    const TGPPointF C{R.X + R.Width / 2, R.Y + R.Height / 2};
    const double Ro = std::min(R.Width, R.Height) / 2.0;
    const double Ri = Ro * (100.0 - FFormInfos.Schaerfe()) / 100.0;
    // Length of the curve handles: 0.2 with Ro 100 gives 20, and 0 makes the sides straight.
    const double L = Ro * FFormInfos.Abrundung();
    const double H = 360.0 / N / 2.0;
    double Theta = FFormInfos.Drehung() + 90.0;
    TGPPointF P = FormCirclePoint(C, Ro, Theta);
    Path->StartFigure();
    for (int32_t I = 0; I < N; ++I) {
        // The handles stand at right angles to the radius: 270 - Theta points onwards round the
        // star, 90 - Theta back. Both handles of a point lie on one line, so tips and valleys are
        // rounded without a kink. At Theta 90 the first handle points left, the way the corners
        // run.
        const TGPPointF A = Handle(P, L, 270 - Theta);
        Theta += H;
        const TGPPointF V = FormCirclePoint(C, Ri, Theta);
        Path->AddBezier(P, A, Handle(V, L, 90 - Theta), V);
        const TGPPointF A2 = Handle(V, L, 270 - Theta);
        Theta += H;
        const TGPPointF P2 = FormCirclePoint(C, Ro, Theta);
        Path->AddBezier(V, A2, Handle(P2, L, 90 - Theta), P2);
        P = P2;
    }
    Path->CloseFigure();
}

void TRahmenForm::CreateStern3D(TGPGraphicsPath* Path, const TGPRectF& R) const
{
    const int32_t N = FFormInfos.Ecken();
    if (N < 3)
        return;
    const TGPPointF C{R.X + R.Width / 2, R.Y + R.Height / 2};
    const double Ro = std::min(R.Width, R.Height) / 2.0;
    const double Ri = Ro * (100.0 - FFormInfos.Schaerfe()) / 100.0;
    const double H = 360.0 / N / 2.0;
    double Theta = FFormInfos.Drehung() + 90.0;
    TGPPointF P = FormCirclePoint(C, Ro, Theta);
    // Each facet is a figure of its own, so that stroking draws the ridges of a raised star.
    for (int32_t I = 0; I < N; ++I) {
        Theta += H;
        const TGPPointF V = FormCirclePoint(C, Ri, Theta);
        const TGPPointF T1[] = {C, P, V};
        Path->AddPolygon(T1, 3);
        Theta += H;
        const TGPPointF P2 = FormCirclePoint(C, Ro, Theta);
        const TGPPointF T2[] = {C, V, P2};
        Path->AddPolygon(T2, 3);
        P = P2;
    }
}

void TRahmenForm::CreateFormPath(TGPGraphicsPath* Path, const TGPRectF& OuterRect, const TGPRectF& R) const
{
    // OuterRect matters only to the parallelogram and the trapezoid; the other forms are fitted
    // into R alone.
    if (!FormHasArea(R))
        return;
    const float L = R.X, T = R.Y, Ri = R.X + R.Width, B = R.Y + R.Height;
    const float Cx = L + R.Width / 2, Cy = T + R.Height / 2;
    switch (FForm) {
    case ftRechteck: Path->AddRectangle(R); break;
    case ftRoundRect: AddFormRoundRect(Path, R, FRundungen); break;
    case ftAchteck: AddFormAchteck(Path, R, FRundungen); break;
    case ftOval: AddFormOval(Path, R); break;
    case ftEllipse: Path->AddEllipse(R); break;
    case ftRaute: AddFormRaute(Path, R); break;
    case ftSechseckH:
        // The tips slope at 45 degrees over the full height until the centre line caps them: 200
        // by 80 gives a flat edge from 40 to 160, while 60 by 80 caps E from 40 to 30 and becomes
        // a rhombus. The other branch keeps the proportions of the ellipse polygon.
        if (FAlt6EckForm) {
            const float E = R.Height / 2;
            const TGPPointF P[] = {{L, Cy}, {std::min(L + E, Cx), T}, {std::max(Ri - E, Cx), T},
                                   {Ri, Cy}, {std::max(Ri - E, Cx), B}, {std::min(L + E, Cx), B}};
            Path->AddPolygon(P, 6);
        } else {
            AddFormSechseckH(Path, R);
        }
        break;
    case ftSechseckV:
        if (FAlt6EckForm) {
            const float E = R.Width / 2;
            const TGPPointF P[] = {{Cx, T}, {Ri, std::min(T + E, Cy)}, {Ri, std::max(B - E, Cy)},
                                   {Cx, B}, {L, std::max(B - E, Cy)},  {L, std::min(T + E, Cy)}};
            Path->AddPolygon(P, 6);
        } else {
            AddFormSechseckV(Path, R);
        }
        break;
    case ftPolygon: AddFormPolygon(Path, R, FFormInfos); break;
    case ftStern: AddFormStern(Path, R, FFormInfos); break;
    case ftSternPoly: AddFormSternPoly(Path, R, FFormInfos); break;
    // The crosses empty the path first, so figures the caller added earlier are lost. RundungA is
    // the notch size when the settings are not relative.
    case ftKreuz1: Path->Reset(); AddFormKreuz1(Path, R, FFormInfos, FRundungen.RundungA()); break;
    case ftKreuz2: Path->Reset(); AddFormKreuz2(Path, R, FFormInfos, FRundungen.RundungA()); break;
    case ftKreuz3: Path->Reset(); AddFormKreuz3(Path, R, FFormInfos, FRundungen.RundungA()); break;
    case ftParallel: CreateParallel(Path, OuterRect, R); break;
    case ftTrapez: CreateTrapez(Path, OuterRect, R); break;
    case ftSternAbger: CreateSternAbger(Path, R); break;
    case ftSternKonkav: AddFormSternKonkav(Path, R, FFormInfos); break;
    case ftStern3D: CreateStern3D(Path, R); break;
    case ftSternWeihn: AddFormSternWeihn(Path, R, FFormInfos); break;
    case ftKissen: AddFormKissen(Path, R, FBuchtungen); break;
    case ftZylinder: AddFormZylinder(Path, R, FBuchtungen); break;
    default: break; // the tablets and the stripe, and kinds this program does not know
    }
}

void TRahmenForm::CreateOwnerPaths(const TGPRectF& OutRect, const TGPRectF& PathRect, float DeltaO, float DeltaI)
{
    if (!FParent)
        return;
    switch (FForm) {
    case ftRechteck: {
        if (!FormHasArea(PathRect))
            return;
        FParent->GetFormPath()->AddRectangle(PathRect);
        FParent->GetOuterPath()->AddRectangle(OutRect);
        // The inner contour is measured from OutRect, not from PathRect: 100 by 60 with DeltaI 10
        // leaves 80 by 40. If nothing is left, no inner path is created here.
        const TGPRectF I{OutRect.X + DeltaI, OutRect.Y + DeltaI, OutRect.Width - 2 * DeltaI,
                         OutRect.Height - 2 * DeltaI};
        if (FormHasArea(I))
            FParent->GetInnerPath()->AddRectangle(I);
        return;
    }
    case ftKreuz1:
    case ftKreuz2:
    case ftKreuz3:
        CreateFormPath(FParent->GetFormPath(), OutRect, PathRect);
        // Kreuz1 gets the same flags as the forms that reach the end of the method; the two
        // crosses with arcs get them the other way round.
        FParent->SetInnerPath(DeltaI, FForm != ftKreuz1);
        FParent->SetOuterPath(DeltaO, FForm == ftKreuz1);
        return;
    case ftStern3D:
        // Its outline for filling and clipping is the rounded rectangle; the facets are drawn apart.
        AddFormRoundRect(FParent->GetFormPath(), PathRect, FRundungen);
        break;
    case ftErhTafel:
    case ftVertTafel:
    case ftDiagStreifen: return;
    default:
        // Unknown kinds must leave here, since the contours below would otherwise be made from an
        // empty form path.
        if (int32_t(FForm) >= FormTypCount)
            return;
        CreateFormPath(FParent->GetFormPath(), OutRect, PathRect);
        break;
    }
    FParent->SetOuterPath(DeltaO, true);
    FParent->SetInnerPath(DeltaI, false);
}

// ---------------------------------------------------------------- bulges

TGPRectF TRahmenForm::DeflateRect(const TGPRectF& Rect) const
{
    if (!HasBulges())
        return Rect;
    // Inward bulges take room as well, hence the absolute values: with 10 above and below and 5 at
    // each side, 100 by 60 shrinks to 90 by 40.
    const float O = std::fabs(FBuchtungen.BuchtungO()), R = std::fabs(FBuchtungen.BuchtungR());
    const float U = std::fabs(FBuchtungen.BuchtungU()), L = std::fabs(FBuchtungen.BuchtungL());
    return {Rect.X + L, Rect.Y + O, Rect.Width - L - R, Rect.Height - O - U};
}

TGPRectF TRahmenForm::DeflateRect(const TGPRectF& Rect, const TRahmenInfos* InnerFrame) const
{
    // An inner frame without bulges cannot follow any, so the full amount comes off.
    if (!InnerFrame || !InnerFrame->Form()->HasBulges())
        return DeflateRect(Rect);
    if (!HasBulges())
        return Rect;
    const float O = DeltaO(InnerFrame), R = DeltaR(InnerFrame), U = DeltaU(InnerFrame), L = DeltaL(InnerFrame);
    return {Rect.X + L, Rect.Y + O, Rect.Width - L - R, Rect.Height - O - U};
}

float TRahmenForm::DeltaO(const TRahmenInfos* F) const
{
    return SideDelta(HasBulges(), FBuchtungen.BuchtungO(), F, F ? F->Form()->Buchtungen().BuchtungO() : 0);
}

float TRahmenForm::DeltaR(const TRahmenInfos* F) const
{
    return SideDelta(HasBulges(), FBuchtungen.BuchtungR(), F, F ? F->Form()->Buchtungen().BuchtungR() : 0);
}

float TRahmenForm::DeltaU(const TRahmenInfos* F) const
{
    return SideDelta(HasBulges(), FBuchtungen.BuchtungU(), F, F ? F->Form()->Buchtungen().BuchtungU() : 0);
}

float TRahmenForm::DeltaL(const TRahmenInfos* F) const
{
    return SideDelta(HasBulges(), FBuchtungen.BuchtungL(), F, F ? F->Form()->Buchtungen().BuchtungL() : 0);
}

float TRahmenForm::GapTop(const TRahmenInfos* N) const
{
    // A side is compared with the neighbour's side that faces it, so the top goes with the
    // neighbour's bottom. No neighbour means no gap.
    return N ? SideGap(HasBulges(), FBuchtungen.BuchtungO(), N->Form()->Buchtungen().BuchtungU()) : 0;
}

float TRahmenForm::GapRight(const TRahmenInfos* N) const
{
    return N ? SideGap(HasBulges(), FBuchtungen.BuchtungR(), N->Form()->Buchtungen().BuchtungL()) : 0;
}

float TRahmenForm::GapBottom(const TRahmenInfos* N) const
{
    return N ? SideGap(HasBulges(), FBuchtungen.BuchtungU(), N->Form()->Buchtungen().BuchtungO()) : 0;
}

float TRahmenForm::GapLeft(const TRahmenInfos* N) const
{
    // SideGap gives the same result with its two values swapped, so the neighbour gets the same
    // width from its GapRight as long as both forms have bulges.
    return N ? SideGap(HasBulges(), FBuchtungen.BuchtungL(), N->Form()->Buchtungen().BuchtungR()) : 0;
}
