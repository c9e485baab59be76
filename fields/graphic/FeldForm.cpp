/*
 * Builds the outline of the chosen form as paths, paints fill, outline and text from them, and
 * stores the settings in a versioned record. Painting runs from Paint or PaintOnBitmap into
 * PaintForm, which sends the two boards to PaintBoard and the other drawable forms through a
 * builder to PaintOutline, and then lays out the text inside the inner path. The paths of the last
 * build stay in FFormInfos, where the shadow and the focus outline pick them up. PaintForm sets
 * FTextAbstand and resets FTxtRotate before a builder runs, since builders read the one and may
 * change the other. Painting, reading and copying hold FLock.
 */
#include "fields/graphic/FeldForm.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/gdiplus/GPExtPen.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/FocusOutline.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The table below is indexed by the form type's ordinal, so its rows must stay in the order of the
// enum. Both strings are UTF-8 and are decoded with fromUtf8.
struct TFormTypEintrag {
    const char* Name;
    const char* ListName;
};

// Display name and caption in the form list (empty: not offered), by form type.
constexpr std::array<TFormTypEintrag, FormTypCount> FormTypen{{
    {"Rechteck", "Rechteck"},
    {"Abger. Rechteck", "Abgerundetes Rechteck"},
    {"Achteck", "Abgeflachtes Rechteck (Achteck)"},
    {"Oval", "Oval"},
    {"Ellipse", "Ellipse"},
    {"Raute", "Raute"},
    {"Lieg. Sechseck", "Sechseck, liegend"},
    {"Steh. Sechseck", "Sechseck, stehend"},
    {"Polygon", "Polygon"},
    {"Stern", "Stern"},
    {"Stern-Polygon", "Polygon als Stern"},
    {"Kreuz (eckig)", "Kreuz (eckig)"},
    {"Kreuz (konkav)", "Kreuz (konkav)"},
    {"Kreuz (abgerundet)", "Kreuz (abgerundet)"},
    {"Parallelogramm", "Parallelogramm"},
    {"Trapez", "Trapez"},
    {"Erhöhte Tafel", "Tafel, erhöht"},
    {"Vertiefte Tafel", "Tafel, vertieft"},
    {"Diag. Streifen", "Diagonaler Streifen"},
    {"Abger. Stern", "Abgerundeter Stern"},
    {"Konkaver Stern", "Konkaver Stern"},
    {"3D-Stern", ""},
    {"Weihnachtsstern", "Weihnachtsstern"},
    {"Kissen", "Kissen (Seiten mit Aus-/Einbuchtungen)"},
    {"Zylinder (2D)", "Zylinder (2D)"},
}};

// The order of the form list.
constexpr std::array<TFormTyp, 24> FormListOrder{
    ftRechteck,  ftRoundRect, ftAchteck, ftKissen,   ftZylinder,  ftOval,       ftEllipse,     ftRaute,
    ftSechseckH, ftSechseckV, ftPolygon, ftStern,    ftSternPoly, ftSternAbger, ftSternKonkav, ftSternWeihn,
    ftKreuz1,    ftKreuz2,    ftKreuz3,  ftParallel, ftTrapez,    ftErhTafel,   ftVertTafel,   ftDiagStreifen};

bool FormHasText(const TFeldTextBasis& F) { return !F.Text().isEmpty(); }

// Printing overrides the design view, so a printed page gets the real form and not the design
// name.
bool FormDesignPaint() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

// Dash styles outside the five plain ones (a custom style has no pattern here) draw solid.
::DashStyle PlainDash(::DashStyle Style) { return Style <= DashStyleDashDotDot ? Style : DashStyleSolid; }


// The four bevels of a board of border width B round F: left and top (light on a raised board), then
// right and bottom.
std::array<std::array<TGPPointF, 4>, 4> BevelQuads(const TGPRectF& F, float B)
{
    // With F = (0, 0, 100, 60) and B = 10 the left bevel is (0,0), (10,10), (10,50), (0,60).
    // Neighbouring bevels share their slanted edge, so the four close up to a frame without gaps.
    const float x0 = F.X, y0 = F.Y, x1 = F.X + F.Width, y1 = F.Y + F.Height;
    return {{
        {TGPPointF{x0, y0}, {x0 + B, y0 + B}, {x0 + B, y1 - B}, {x0, y1}},
        {TGPPointF{x0, y0}, {x1, y0}, {x1 - B, y0 + B}, {x0 + B, y0 + B}},
        {TGPPointF{x1, y0}, {x1, y1}, {x1 - B, y1 - B}, {x1 - B, y0 + B}},
        {TGPPointF{x1, y1}, {x0, y1}, {x0 + B, y1 - B}, {x1 - B, y1 - B}},
    }};
}

} // namespace

// The list order comes from FormListOrder, not from the enum. ftStern3D has no caption and is
// missing there, so a user can't choose it, though a stored field may still carry it.
std::vector<std::pair<QString, TFormTyp>> FormTypeList()
{
    std::vector<std::pair<QString, TFormTyp>> List;
    for (const TFormTyp T : FormListOrder)
        List.emplace_back(QString::fromUtf8(FormTypen[T].ListName), T);
    return List;
}

QString FormTypName(int32_t Typ)
{
    // A type read from a file can be any byte value, so the range is checked before the table is
    // indexed.
    if (Typ < 0 || Typ >= FormTypCount)
        return {};
    return QString::fromUtf8(FormTypen[size_t(Typ)].Name);
}

// ---------------------------------------------------------------- life

TFeldForm::TFeldForm(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldTextBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftForm);
    SetCanRotate(true);
    InitForm();
    SetGleichseitig(false);
    SetDoOuterFill(true);
    const TLineInfo Linie(bfColor1, 0xFFFF0000, 0xFFFFFF00, 3);
    OuterFill()->Copy(&Linie);
    InnerFill()->ChangeBGTo(bfVert, 0xFF00FF00, 0xFF008000);
    InnerFill()->SetDoFill(true);
}

TFeldForm::TFeldForm(const TFeldBasis* Source) : TFeldTextBasis(Source)
{
    // CopyForm writes into an existing frame and returns early for a source of another class. The
    // default rectangle made here is then what the field keeps.
    InitForm();
    CopyForm(Source);
}

TFeldForm::TFeldForm(const TFeldBasis* Source, float OffsetX, float OffsetY) : TFeldTextBasis(Source, OffsetX, OffsetY)
{
    InitForm();
    CopyForm(Source);
}

TFeldForm::~TFeldForm()
{
    // Waits for a paint that holds the lock before the paths it draws from are released.
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    FFormInfos.reset();
}

void TFeldForm::InitForm() { FFormInfos = std::make_unique<TRahmenInfos>(ftRechteck); }

void TFeldForm::CopyForm(const TFeldBasis* Source)
{
    // A source that is no form field, or the field itself, changes nothing. FTxtRotate and
    // FTextAbstand are not copied because PaintForm sets them anew on each paint.
    const auto* Q = dynamic_cast<const TFeldForm*>(Source);
    if (!Q || Q == this)
        return;
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    FFormInfos->Copy(*Q->FFormInfos);
    SetGleichseitig(Q->Gleichseitig());
    FRahmenBreite = Q->FRahmenBreite;
    FRahmenAuto = Q->FRahmenAuto;
    FRahmenHell = Q->FRahmenHell;
    FRahmenDunkel = Q->FRahmenDunkel;
    FDStrPosition = Q->FDStrPosition;
    FDStrHoehe = Q->FDStrHoehe;
    FDStrWinkel = Q->FDStrWinkel;
    FTafelLinien = Q->FTafelLinien;
    FTLDicke = Q->FTLDicke;
    FTLColor = Q->FTLColor;
    FTLDashStyle = Q->FTLDashStyle;
}

void TFeldForm::CopyValues(const TFeldBasis* Source)
{
    TFeldTextBasis::CopyValues(Source);
    CopyForm(Source);
}

TFormBasis& TFeldForm::Paths() { return *FFormInfos; }

TRahmenForm* TFeldForm::RahmenForm() const { return FFormInfos->Form(); }

TFormTyp TFeldForm::FormTyp() const { return FFormInfos->Form()->Form(); }

void TFeldForm::SetFormTyp(TFormTyp Value)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    FFormInfos->Form()->SetFormTyp(Value);
    // PrepareText keeps existing text characters, so without this the text would stay laid out for
    // the previous form. The paths need no reset here, as PaintForm voids them before it builds.
    ResetTextChars();
}

QString TFeldForm::CalcFeldName() const { return FormTypName(FormTyp()); }

// Drops only the cached paths; the laid-out text characters stay.
void TFeldForm::ResetPaths()
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    FFormInfos->VoidPaths();
}

// Zero while the outline is switched off, whatever width its settings still hold, so that a hidden
// outline takes no room from the text.
float TFeldForm::OutlineWidth() const { return DoOuterFill() ? OuterFill()->LineWidth() : 0; }

// ---------------------------------------------------------------- builders

TFeldForm::TBuilder TFeldForm::BuilderFor(TFormTyp Typ, float OutlineW)
{
    // The stripe depends only on the path rectangle and ignores the outer one.
    if (Typ == ftDiagStreifen)
        return [this](const TGPRectF&, const TGPRectF& P) { BuildStripe(P); };
    const float DeltaO = Typ == ftRechteck ? 0 : OutlineW;
    // DeltaO is fixed when the builder is made, while FTextAbstand is read through this when it
    // runs. The builder must not outlive the field.
    return [this, DeltaO](const TGPRectF& O, const TGPRectF& P) {
        FFormInfos->Form()->CreateOwnerPaths(O, P, DeltaO, FTextAbstand);
    };
}

void TFeldForm::BuildStripe(const TGPRectF& P)
{
    // The stripe is cut from a square of the shorter side s in the chosen corner: a is its extent
    // along each side and g the gap left to the corner. A 200 x 100 rectangle with FDStrHoehe 33
    // gives s = 100, a = 33, g = 67.
    const float s = std::min(P.Width, P.Height);
    const float a = s * float(FDStrHoehe) / 100, g = s - a;
    const float x0 = P.X, y0 = P.Y, x1 = P.X + P.Width, y1 = P.Y + P.Height;
    std::array<TGPPointF, 4> C{};
    switch (FDStrPosition) {
    case fdspObenLinks:
        // With those numbers and the origin at the upper left corner, the points are (67,0),
        // (100,0), (0,100) and (0,67).
        C = {TGPPointF{x0 + g, y0}, {x0 + s, y0}, {x0, y0 + s}, {x0, y0 + g}};
        // Positive angles turn clockwise on screen. This stripe rises to the right, so 45 lays it
        // level; the corner diagonally opposite has the same slope, the other two need -45.
        FTxtRotate = 45;
        break;
    case fdspObenRechts:
        C = {TGPPointF{x1 - s, y0}, {x1 - g, y0}, {x1, y0 + g}, {x1, y0 + s}};
        FTxtRotate = -45;
        break;
    case fdspUntenLinks:
        C = {TGPPointF{x0, y1 - s}, {x0 + s, y1}, {x0 + g, y1}, {x0, y1 - g}};
        FTxtRotate = -45;
        break;
    case fdspUntenRechts:
        C = {TGPPointF{x1, y1 - s}, {x1, y1 - g}, {x1 - g, y1}, {x1 - s, y1}};
        FTxtRotate = 45;
        break;
    default: break; // an unknown corner: four points at the origin
    }
    // AddPolygon appends to the path, so the caller must have voided the paths first or the
    // previous stripe would remain in it.
    Paths().GetFormPath()->AddPolygon(C.data(), int32_t(C.size()));
    FFormInfos->SetInnerPath(FTextAbstand, false);
    FFormInfos->SetOuterPath(OutlineWidth(), true);

    // The text runs along the stripe: the inner path turned upright gives its length and height.
    TGPGraphicsPath Turned(*Paths().GetInnerPath());
    const TGPRectF IB = PathBounds(&Turned);
    TGPMatrix M;
    // The centre of this turn doesn't matter: only width and height of the result are used, X and
    // Y are set again below.
    M.RotateAt(FTxtRotate, {IB.X + IB.Width / 2, IB.Y + IB.Height / 2});
    Turned.Transform(&M);
    TGPRectF T = PathBounds(&Turned);
    // Level, the stripe is a trapezoid whose ends slope at 45 degrees, so each end uses up one
    // height and the rest is the short edge. For s = 100 and a = 33, before any inset, the long
    // edge is 141.4 and the height 23.3, which leaves 94.7. A stripe of 100 percent is a triangle
    // and leaves 0.
    T.Width = std::max(0.0f, T.Width - 2 * T.Height);
    // The mean of the four corners, whatever their order: (41.75, 41.75) in the example. The text
    // is centred and turned about this point, which lies in the middle of the band.
    const TGPPointF m{((C[0].X + C[3].X) / 2 + (C[1].X + C[2].X) / 2) / 2,
                      ((C[0].Y + C[3].Y) / 2 + (C[1].Y + C[2].Y) / 2) / 2};
    T.X = m.X - T.Width / 2;
    T.Y = m.Y - T.Height / 2;
    SetTextRect(T);
    SetTxtRotCenter(m);
}

// Supplies the paths of a board without painting it, for the focus outline during scaling. The
// inset FTextAbstand is the one from the last paint.
void TFeldForm::BuildBoardPaths(const TGPRectF& R, const TGPRectF& F)
{
    TGPGraphicsPath* Form = Paths().GetFormPath();
    const auto Bevels = BevelQuads(F, FRahmenBreite);
    for (const auto& Bevel : Bevels)
        Form->AddPolygon(Bevel.data(), 4);
    Paths().GetOuterPath()->AddRectangle(R);
    const TGPRectF I{F.X + FTextAbstand, F.Y + FTextAbstand, F.Width - 2 * FTextAbstand, F.Height - 2 * FTextAbstand};
    // A board too small for the inset gets no inner rectangle instead of one with negative sides.
    if (I.Width > 0 && I.Height > 0)
        Paths().GetInnerPath()->AddRectangle(I);
}

// ---------------------------------------------------------------- painting

void TFeldForm::FillForm(TMyGraphics* Graphics, const TGPRectF& F, const TGPGraphicsPath* Path)
{
    // A missing or empty path stands for a form without area and is not filled.
    if (!Path || Path->GetPointCount() == 0)
        return;
    const TGraphicsStateGuard State(Graphics);
    // The fill is painted over the whole rectangle F and gets its shape only from this clip, so a
    // gradient spans F and not the path. The guard removes the clip again.
    Graphics->SetClip(Path, CombineModeIntersect);
    InnerFill()->Fill(Graphics, F, false);
}

void TFeldForm::PaintInnerFill(TMyGraphics* Graphics, const TGPRectF& F, const TGPGraphicsPath* Area)
{
    if (SchriftInfo()->TextFuellung() != tfMaske) {
        FillForm(Graphics, F, Area);
        return;
    }
    // Mask text: the text is cut out of the fill, the margin round the text area stays filled.
    PrepareText(Graphics);
    // Taken after PrepareText, which needs the inner path of the build that has just run.
    const TGPGraphicsPath* Inner = FFormInfos->InnerPath();
    {
        const TGraphicsStateGuard State(Graphics);
        // Text that fills the form itself is not held to the inner path, so in that case the fill
        // is not limited to it either.
        if (TextInfo()->TextRichtung() != trFormFuellung && Inner)
            Graphics->SetClip(Inner, CombineModeIntersect);
        if (TextChars() && TextPath()->GetPointCount() > 0) {
            // PaintForm has turned the canvas by -Angle for the form, but the text is painted with
            // that turn undone. The text path is clipped in the same state, so the hole lies where
            // the text would. The clip stays in place when the canvas is turned back for the fill.
            Graphics->RotateTransform(Angle());
            Graphics->SetClip(TextPath(), CombineModeExclude);
            Graphics->RotateTransform(-Angle());
        }
        FillForm(Graphics, F, Area);
    }
    // The pass above was clipped to the inner path, so the ring between it and the edge of the
    // form is filled separately here.
    if (Abstand() > 0 && Area && Area->GetPointCount() > 0) {
        const TGraphicsStateGuard State(Graphics);
        Graphics->SetClip(Area, CombineModeIntersect);
        if (Inner && Inner->GetPointCount() > 0)
            Graphics->SetClip(Inner, CombineModeExclude);
        InnerFill()->Fill(Graphics, F, false);
    }
}

// The form is built twice because fill and line need different rectangles: once at the fill
// rectangle, once at the rectangle on which the line is drawn. The second build is the one that
// stays cached for text, shadow and focus outline.
void TFeldForm::PaintOutline(TMyGraphics* Graphics, const TGPRectF& R, const TBuilder& Build)
{
    FFormInfos->VoidPaths();
    if (InnerFill()->DoFill()) {
        const TGPRectF F = DoOuterFill() ? OuterFill()->GetFillRect(R) : R;
        Build(R, F);
        PaintInnerFill(Graphics, F, FFormInfos->FormPath());
        // The paths of the fill must go before the next build, since a builder such as BuildStripe
        // adds to what is there.
        FFormInfos->VoidPaths();
    }
    if (DoOuterFill()) {
        Build(R, OuterFill()->GetLineRect(R));
        if (const TGPGraphicsPath* Form = FFormInfos->FormPath(); Form && Form->GetPointCount() > 0)
            OuterFill()->DrawPath(Graphics, Form);
    } else {
        // Nothing is drawn without an outline, but text, shadow and focus outline still need the
        // paths.
        Build(R, R);
    }
}

// Works from the inside out: text area, inner fill, bevels, ruled lines, outline. F comes by value
// because it is shrunk for the ruled lines and grown back later.
void TFeldForm::PaintBoard(TMyGraphics* Graphics, const TGPRectF& R, TGPRectF F)
{
    const bool Erhoeht = FormTyp() == ftErhTafel;
    // The automatic colours are white and black with alpha 0x30, so the inner fill shows through
    // the bevels. Chosen colours are Windows colours and must be converted to ARGB.
    const ARGB Hell = FRahmenAuto ? 0x30FFFFFF : ColorRefToARGB(FRahmenHell);
    const ARGB Dunkel = FRahmenAuto ? 0x30000000 : ColorRefToARGB(FRahmenDunkel);
    // A sunken board is a raised one with light and shade swapped.
    const ARGB ObenLinks = Erhoeht ? Hell : Dunkel, UntenRechts = Erhoeht ? Dunkel : Hell;
    const float B = FRahmenBreite;

    float t = Abstand() + B;
    std::unique_ptr<TGPPen> Pen;
    if (FTafelLinien) {
        Pen = std::make_unique<TGPPen>(FTLColor, FTLDicke);
        Pen->SetDashStyle(PlainDash(FTLDashStyle));
        Pen->SetLineJoin(LineJoinMiterClipped);
        // The pen draws centred on the path, so F shrinks by half a line on each side to keep the
        // line inside the old F. With F from 0 to 300, a bevel of 50, a line of 5 and no text
        // distance, F becomes 2.5 to 297.5, t becomes 52.5 and the text area starts at 55, just
        // past the inner line.
        F = TGPRectF{F.X + FTLDicke / 2, F.Y + FTLDicke / 2, F.Width - FTLDicke, F.Height - FTLDicke};
        t += FTLDicke / 2;
    }
    const TGPRectF TR{F.X + t, F.Y + t, F.Width - 2 * t, F.Height - 2 * t};
    SetTextRect(TR);
    // Inner path first: mask text in PaintInnerFill is laid out in it.
    Paths().GetInnerPath()->AddRectangle(TR);
    Paths().GetOuterPath()->AddRectangle(R);

    if (InnerFill()->DoFill()) {
        TGPGraphicsPath Area;
        Area.AddRectangle(F);
        PaintInnerFill(Graphics, F, &Area);
    }

    TGPGraphicsPath* Form = Paths().GetFormPath();
    Form->Reset();
    const auto Bevels = BevelQuads(F, B);
    for (size_t I = 0; I < Bevels.size(); ++I) {
        // BevelQuads delivers left and top first, so the first two take the upper left colour.
        TGPSolidBrush Brush(I < 2 ? ObenLinks : UntenRechts);
        Graphics->FillPolygon(&Brush, Bevels[I].data(), 4);
        Form->AddPolygon(Bevels[I].data(), 4);
    }
    if (Pen) {
        // Back to the size before the shrinking, used as a clip so that no line corner reaches
        // beyond the board.
        F = TGPRectF{F.X - FTLDicke / 2, F.Y - FTLDicke / 2, F.Width + FTLDicke, F.Height + FTLDicke};
        const TGraphicsStateGuard State(Graphics);
        Graphics->IntersectClip(F);
        Graphics->DrawPath(Pen.get(), Form);
    }
    // The outline is drawn last, over the board's edge, and from a path of its own so that the
    // form path keeps the bevels.
    if (DoOuterFill()) {
        TGPGraphicsPath Linie;
        Linie.AddRectangle(OuterFill()->GetLineRect(R));
        OuterFill()->DrawPath(Graphics, &Linie);
    }
}

void TFeldForm::PrepareText(TMyGraphics* Graphics)
{
    // Existing characters are reused until ResetTextChars drops them; blank text never gets any.
    // After mask text the call from PaintForm therefore ends here.
    if (TextChars() || Text().trimmed().isEmpty())
        return;
    // BuildStripe has already set the text rectangle along the stripe. The bounds of the slanted
    // inner path, used for the other forms, would be wrong for it.
    if (FormTyp() == ftDiagStreifen) {
        BuildTextCharsRotated(Graphics, FFormInfos->InnerPath(), FTxtRotate);
        return;
    }
    SetTextRect(PathBounds(FFormInfos->InnerPath()));
    BuildTextChars(Graphics, Paths().GetInnerPath());
}

void TFeldForm::PaintForm(TMyGraphics* Graphics, const TGPRectF& R)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    const float W = OutlineWidth();
    // Must be set before any build, as the builders inset the inner path by it: outline width plus
    // the user's text distance.
    FTextAbstand = W + Abstand();
    const TGraphicsStateGuard State(Graphics);
    // R is centred on the origin, so this turns the form about the middle of the field.
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    // Only BuildStripe sets another value; without the reset a field changed from a stripe to
    // another form would keep its turned text.
    FTxtRotate = 0;
    SetTxtRotCenter(RectCenterF(R));
    const TFormTyp Typ = FormTyp();
    // Written as a negation so that a size that is not a number also ends up here.
    if (!(R.Width > 0 && R.Height > 0)) {
        // A field without area has no form, and no room for text.
        Paths().VoidPaths();
        return;
    }
    switch (Typ) {
    case ftErhTafel:
    case ftVertTafel: {
        FFormInfos->VoidPaths();
        TGPRectF F = R;
        if (DoOuterFill())
            OuterFill()->UpdateFillRect(F);
        PaintBoard(Graphics, R, F);
        break;
    }
    case ftStern3D: FFormInfos->VoidPaths(); break;
    default:
        // An unknown type from a file leaves empty paths, so it shows neither form, text nor
        // shadow.
        if (int32_t(Typ) >= FormTypCount) {
            FFormInfos->VoidPaths();
            break;
        }
        PaintOutline(Graphics, R, BuilderFor(Typ, W));
        break;
    }
    PrepareText(Graphics);
    if (TextChars()) {
        if (const TGPGraphicsPath* Inner = FFormInfos->InnerPath(); Inner && Inner->GetPointCount() > 0)
            Graphics->SetClip(Inner, CombineModeIntersect);
        else
            return; // no room inside the form: the text is clipped away
        // The clip was set in the form's turned state and stays where it is. The text painter
        // receives the angle as an argument, so the canvas goes back to its unturned state first.
        if (Angle() != 0)
            Graphics->RotateTransform(Angle());
        SchriftInfo()->PaintTextChars(Graphics, TextChars(), TextPath(), TextBounds(), R, TextRect(), TextFont(),
                                      TextInfo(), Angle(), FTxtRotate, TxtRotCenter(), 0);
    }
}

void TFeldForm::PaintSchatten(TMyGraphics* Graphics)
{
    if (!Schatten() || Schatten()->Art() == saKeine)
        return;
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    // Uses the outer path of the last build, so a field that has not been painted yet, or has no
    // area, casts no shadow.
    if (const TGPGraphicsPath* Outer = FFormInfos->OuterPath(); Outer && Outer->GetPointCount() > 0)
        Schatten()->Paint(Graphics, Outer, Angle());
}

void TFeldForm::Paint(TMyGraphics* Graphics)
{
    const GraphicsState State = BeginPaintTransform(Graphics);
    if (FormDesignPaint()) {
        PaintPrologue(Graphics);
        PaintDesignName(Graphics);
    } else {
        const bool GruppeGewaehlt = Gruppe() && Gruppe()->Selected();
        // A selected field (alone or through its group) without a show bitmap, any printed field
        // and any field with text are painted directly; the others come from the show bitmap.
        if (((Selected() || GruppeGewaehlt) && !ShowBitmap()) || AnsichtFlags.Printing || FormHasText(*this))
            PaintForm(Graphics, RelRect());
        else
            PaintShowBitmap(Graphics);
        // The shadow lies under the form: it is painted from the paths just built, behind it.
        PaintPrologue(Graphics);
    }
    Graphics->Restore(State);
}

void TFeldForm::PaintOnBitmap(TMyGraphics* Graphics) { PaintForm(Graphics, RelRect()); }

void TFeldForm::DrawFocusRect(bool Scaling)
{
    if (!(Selected() || (Gruppe() && Gruppe()->Selected())))
        return;
    TFeldTextBasis::DrawFocusRect(Scaling);
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    // While scaling, the paths of the last paint no longer fit the rectangle, so they are rebuilt
    // at the current size without painting. Otherwise the cached ones are used.
    if (Scaling) {
        const TGPRectF& O = WinRect();
        TGPRectF F = DoOuterFill() ? OuterFill()->GetFillRect(O) : O;
        // Paths are kept relative to the field's centre, as in PaintForm.
        F.X = -F.Width / 2;
        F.Y = -F.Height / 2;
        FTxtRotate = 0;
        FFormInfos->VoidPaths();
        const TFormTyp Typ = FormTyp();
        if (Typ == ftErhTafel || Typ == ftVertTafel)
            BuildBoardPaths(F, F);
        else if (Typ == ftStern3D || Typ == ftDiagStreifen || int32_t(Typ) < FormTypCount)
            BuilderFor(Typ, OutlineWidth())(F, F);
    }
    DrawFieldOutline(this, FFormInfos->OuterPath());
}

// ---------------------------------------------------------------- record

void TFeldForm::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldTextBasis::_Write(Writer);
    // Holds the form type, which the reader must know before it reaches the stripe values below.
    FFormInfos->Write(Writer);
    Writer->WriteBoolean(Gleichseitig());
    Writer->WriteFloat(FRahmenBreite);
    Writer->WriteBoolean(FRahmenAuto);
    Writer->WriteInteger(int32_t(FRahmenHell));
    Writer->WriteInteger(int32_t(FRahmenDunkel));
    // Only a stripe has these three values in its record; ReadBoardValues tests the same condition
    // and both must change together.
    if (FormTyp() == ftDiagStreifen) {
        Writer->WriteInteger(int32_t(FDStrPosition));
        Writer->WriteInteger(FDStrHoehe);
        Writer->WriteInteger(FDStrWinkel);
    }
    Writer->WriteBoolean(FTafelLinien);
    Writer->WriteFloat(FTLDicke);
    // Going through uint32_t keeps the number positive: 0xFFFF0000 is written as 4294901760. It
    // doesn't fit a signed 32-bit integer, so it is read back with ReadInt64.
    Writer->WriteInteger(int64_t(uint32_t(FTLColor)));
    Writer->WriteInteger(int32_t(FTLDashStyle));
}

namespace {

// A length stored as an Integer (older layouts) or a Float; beyond the model's extent it is a broken file.
float ReadLength(TReader* Reader, bool AsFloat)
{
    const double V = AsFloat ? Reader->ReadFloat() : double(Reader->ReadInteger());
    // The negated comparison also rejects a value that is not a number, which would pass a plain
    // test for being too large.
    if (!(std::abs(V) <= MaxModelExtent))
        TReader::ReadError();
    return float(V);
}

} // namespace

void TFeldForm::_Read(TReader* Reader)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    const int32_t Sub = Reader->SubVersion();
    // From 33 on the frame reads its own settings; the older branches fill it value by value. The
    // order of the reads is the file format in each of them.
    if (Sub >= 33) {
        TFeldTextBasis::_Read(Reader);
        FFormInfos->Read(Reader);
        SetGleichseitig(Reader->ReadBoolean());
        ReadBoardValues(Reader, true, true);
    } else if (Sub >= 23) {
        ReadInlineForm(Reader);
    } else {
        ReadOldForm(Reader);
    }
    // Whatever branch ran, paths built from the former settings must not be drawn or cast a
    // shadow.
    FFormInfos->VoidPaths();
}

void TFeldForm::ReadBoardValues(TReader* Reader, bool FloatWidth, bool WithRuledLines)
{
    FRahmenBreite = ReadLength(Reader, FloatWidth);
    FRahmenAuto = Reader->ReadBoolean();
    FRahmenHell = TColor(Reader->ReadInteger());
    FRahmenDunkel = TColor(Reader->ReadInteger());
    // Relies on the form type having been read already, by the frame or by ReadFormHead.
    if (FormTyp() == ftDiagStreifen) {
        FDStrPosition = TFormDStrPos(uint8_t(Reader->ReadInteger()));
        FDStrHoehe = Reader->ReadInteger();
        FDStrWinkel = Reader->ReadInteger();
    }
    // Records of the old layouts hold the ruled lines only after the text, where ReadOldForm reads
    // them itself.
    if (!WithRuledLines)
        return;
    FTafelLinien = Reader->ReadBoolean();
    FTLDicke = ReadLength(Reader, true);
    FTLColor = ARGB(uint32_t(Reader->ReadInt64()));
    FTLDashStyle = ::DashStyle(uint8_t(Reader->ReadInteger()));
}

void TFeldForm::ReadFormHead(TReader* Reader, bool WithRelative)
{
    TRahmenForm* Form = RahmenForm();
    // The type is taken unchecked; PaintForm and FormTypName deal with values outside the table.
    Form->SetFormTyp(TFormTyp(uint8_t(Reader->ReadInteger())));
    SetGleichseitig(Reader->ReadBoolean());
    Form->Rundungen().SetRundungA(float(Reader->ReadInteger()));
    TPolygonInfos& Polygon = Form->FormInfos();
    Polygon.SetEcken(ReadPolygonEcken(Reader));
    Polygon.SetDrehung(float(Reader->ReadInteger()));
    Polygon.SetSchaerfe(float(Reader->ReadInteger()));
    if (WithRelative) {
        Polygon.SetRelativ(Reader->ReadBoolean());
        Polygon.SetRelValue(Reader->ReadInteger());
    }
}

void TFeldForm::ReadRoundCorners(TReader* Reader)
{
    TRundungenInfos& Rundungen = RahmenForm()->Rundungen();
    Rundungen.SetRundungG(Reader->ReadBoolean());
    Rundungen.SetRundungH(float(Reader->ReadInteger()));
    Rundungen.SetRundungV(float(Reader->ReadInteger()));
    Rundungen.SetEckeOL(Reader->ReadBoolean());
    Rundungen.SetEckeOR(Reader->ReadBoolean());
    Rundungen.SetEckeUL(Reader->ReadBoolean());
    Rundungen.SetEckeUR(Reader->ReadBoolean());
}

// Sub-versions 23 to 32: the text-base record, then the form's settings one by one.
void TFeldForm::ReadInlineForm(TReader* Reader)
{
    TFeldTextBasis::_Read(Reader);
    ReadFormHead(Reader, true);
    ReadBoardValues(Reader, true, true);
    ReadRoundCorners(Reader);
    // Sub-versions 23 to 28 end before this value, and reading it there would run into the next
    // data.
    if (Reader->SubVersion() > 28)
        RahmenForm()->FormInfos().SetAbrundung(float(Reader->ReadFloat()));
    RahmenForm()->SetAlt6Eck(true);
}

// Sub-versions 22 and lower: the base field record, then the form with its text, font and fills in one of
// three layouts (below 3, 3 to 12, 13 to 22).
void TFeldForm::ReadOldForm(TReader* Reader)
{
    // Calls the base field directly, not TFeldTextBasis, because font, text and text settings
    // stand between the form's own values here and are read one by one below.
    TFeldBasis::_Read(Reader);
    const int32_t Sub = Reader->SubVersion();
    const bool Oldest = Sub < 3;
    const bool Floats = Sub >= 13;
    ReadFormHead(Reader, !Oldest);
    if (!Oldest)
        ReadBoardValues(Reader, Floats, false);

    TFontInfo* Font = DefinedFontInfo();
    if (Floats)
        Font->Read(Reader);
    else
        Font->ReadAsFont(Reader);
    SetUseParentFont(Reader->ReadBoolean());
    if (!Oldest)
        SchriftInfo()->Read(Reader);
    PutText(Reader->ReadString());
    if (Oldest) {
        // The oldest layout stores the distance in tenths: 25 becomes 2.5.
        SetAbstand(ReadLength(Reader, false) / 10);
        TextInfo()->SetWordBreak(Reader->ReadBoolean());
        // Tenths of a degree, as in every old text record.
        TextInfo()->SetTxtAngle(float(Reader->ReadInteger()) / 10);
    } else {
        SetAbstand(ReadLength(Reader, Floats));
        TextInfo()->Read(Reader);
    }

    FTafelLinien = Reader->ReadBoolean();
    FTLDicke = ReadLength(Reader, Floats);
    // Sub-versions 13 and up store ARGB, older ones a Windows colour that has to be converted.
    FTLColor = Floats ? ARGB(uint32_t(Reader->ReadInt64())) : ColorToARGB(TColor(Reader->ReadInteger()));
    int32_t PenStyle = 0;
    // Below sub-version 10 no style is stored, so it stays 0 and nothing may be read.
    if (Floats || Sub >= 10)
        PenStyle = Reader->ReadInteger();
    FTLDashStyle = ::DashStyle(uint8_t(PenStyle));

    TFillInfo* Inner = InnerFill();
    if (Floats) {
        SetDoOuterFill(Reader->ReadBoolean());
        OuterFill()->Read(Reader);
        Inner->SetDoFill(Reader->ReadBoolean());
        Inner->Read(Reader, frtNone);
        // Sub-versions 13 to 15 have no corner settings.
        if (Sub >= 16)
            ReadRoundCorners(Reader);
    } else if (Oldest) {
        Inner->SetDoFill(Reader->ReadBoolean());
        Inner->ReadV2(Reader);
    } else {
        Inner->ReadV12(Reader, frtNone);
        // Sub-versions 3 to 12 store no separate switch for the fill, so it is derived from the
        // kind of background just read.
        Inner->SetDoFill(Inner->FillBG() != TFillBasic::NoFill);
    }
    RahmenForm()->SetAlt6Eck(true);
    ResetTextChars();

    // These layouts had no outline of their own: the ruled lines stand for it.
    if (!Floats) {
        // Boards are left out because PaintBoard draws ruled lines itself; for the other forms the
        // outline is on exactly when the ruled lines were.
        if (FormTyp() != ftErhTafel && FormTyp() != ftVertTafel)
            SetDoOuterFill(FTafelLinien);
        TLineInfo* Outline = OuterFill();
        Outline->SetLineWidth(FTLDicke);
        Outline->FillLine()->FillBlending()->BlendInfo().SetColor1(FTLColor);
        Outline->FillLine()->SetDoFill(true);
        // The oldest layout has no pen style to convert.
        if (!Oldest)
            Outline->SetDashStyle(PenStyleToExtDash(PenStyle));
    }
}

void RegisterFeldForm()
{
    DescribeFieldKind(ftForm).ToolAction = QStringLiteral("AcFelderForm");
    // Gives the factory three ways to make the field: new at a point, as a copy, and as a copy
    // moved by an offset.
    RegisterFeldKlasse(ftForm,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldForm(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldForm(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldForm(S, X, Y); },
                        {}});
}
