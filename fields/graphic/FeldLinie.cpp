/*
 * Draws, copies and stores a line field: one band across or down the field, or the four sides of a
 * frame, each with an optional row of pattern elements. Paint and PaintOnBitmap lead to
 * PaintLinie, which cuts the field rectangle into bands for PaintSide. That paints the band first
 * and the pattern over it, with AddHorzElements or AddVertElements gathering the outlines in one
 * path. Solid bands can go through the shared pen, so its settings must be put back after use.
 * _Write and _Read must keep the same order of values, since no names go with them.
 */
#include "fields/graphic/FeldLinie.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Math.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// Printing wins over the design view, so a printed layout gets its lines and not the field's name.
bool LinieDesignPaint() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

bool SolidFill(const TColorInfo& Info) { return Info.ciFill == bfColor1 || Info.ciFill == bfColor2; }

// Meaningful only when SolidFill holds; for a gradient it would return just the first colour.
ARGB SolidColor(const TColorInfo& Info)
{
    return Info.ciFill == bfColor2 ? RGBToARGB(Info.ciAlpha2, Info.ciColor2) : RGBToARGB(Info.ciAlpha1, Info.ciColor1);
}

// More elements than any label can show: a pattern step too small for the line draws none.
constexpr int64_t MaxElements = 100000;
// Elements a line takes at most for each device pixel along it, and however short it is: more are dust
// no device shows, and each one costs time and memory all the same.
constexpr double ElementsPerPixel = 4;
constexpr double LeastElements = 64;

// The most elements a line from the origin to (Dx, Dy) in world units takes on Graphics.
double ElementLimit(const TMyGraphics* Graphics, float Dx, float Dy)
{
    // Without a device there is no pixel length to go by, so only the fixed ceiling holds.
    if (!Graphics)
        return double(MaxElements);
    // Both ends are mapped, so zoom and rotation count, while a shift cancels out in the length.
    const double Pixels = Graphics->WorldToDevice().map(QLineF(0, 0, Dx, Dy)).length();
    if (!std::isfinite(Pixels))
        return double(MaxElements);
    // A line of 100 pixels takes 4 * 100 + 64 = 464 elements; from 24984 pixels on the ceiling of
    // 100000 applies.
    return std::min(double(MaxElements), ElementsPerPixel * Pixels + LeastElements);
}

void AddPoly(TGPGraphicsPath* Path, std::initializer_list<TGPPointF> Points)
{
    Path->AddPolygon(Points.begin(), int32_t(Points.size()));
}

// The order is part of the file format. ciUsed is not stored; ReadColorInfo sets it.
void WriteColorInfo(TWriter* Writer, const TColorInfo& Info)
{
    Writer->WriteInteger(int32_t(Info.ciColor1));
    Writer->WriteInteger(int32_t(Info.ciColor2));
    Writer->WriteInteger(int32_t(Info.ciAlpha1));
    Writer->WriteInteger(int32_t(Info.ciAlpha2));
    Writer->WriteInteger(int32_t(Info.ciFill));
}

// Sub-versions from 10 on, 3 to 9 and below 3 each have a reader of their own. ciUsed is set last,
// whichever of them ran.
void ReadColorInfo(TReader* Reader, TColorInfo& Info)
{
    const int32_t Sub = Reader->SubVersion();
    if (Sub >= 10)
        ReadColorInfoV10(Reader, Info);
    else if (Sub >= 3)
        ReadColorInfoV3(Reader, Info);
    else
        ReadColorInfoV2(Reader, Info);
    Info.ciUsed = true;
}

} // namespace

TFeldLinie::TFeldLinie(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftLinie);
    InitLinie();
    SetCanRotate(true);
}

// Defaults come first because CopyLinie leaves the values alone when Source is another kind of
// field.
TFeldLinie::TFeldLinie(const TFeldBasis* Source) : TFeldBasis(Source)
{
    InitLinie();
    CopyLinie(Source);
}

TFeldLinie::TFeldLinie(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    InitLinie();
    CopyLinie(Source);
}

void TFeldLinie::InitLinie()
{
    FLinienType = ltHLinie;
    FDicke = 50;
    FHintergrund = true;
    FHFuellung = TColorInfo{0x0000FF, 255, 0x00FFFF, 255, bfHorz, true};
    FMuster = false;
    FMusterType = mtKeins;
    // The band's two colours the other way round, so a default pattern runs against the gradient
    // of the band beneath it.
    FMFuellung = TColorInfo{0x00FFFF, 255, 0x0000FF, 255, bfHorz, true};
    // With the default thickness of 50, these percentages give elements 50 thick and 100 long with
    // gaps of 100.
    FMDicke = 100;
    FMLaenge = 200;
    FMAbstand = 200;
}

// A Source that is null or not a line changes nothing here, so CopyValues from another kind of
// field takes over only what TFeldBasis copies.
void TFeldLinie::CopyLinie(const TFeldBasis* Source)
{
    const auto* Q = dynamic_cast<const TFeldLinie*>(Source);
    if (!Q)
        return;
    FLinienType = Q->FLinienType;
    FDicke = Q->FDicke;
    FHintergrund = Q->FHintergrund;
    FHFuellung = Q->FHFuellung;
    FMuster = Q->FMuster;
    FMusterType = Q->FMusterType;
    FMFuellung = Q->FMFuellung;
    FMDicke = Q->FMDicke;
    FMLaenge = Q->FMLaenge;
    FMAbstand = Q->FMAbstand;
}

void TFeldLinie::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    CopyLinie(Source);
}

QString TFeldLinie::CalcFeldName() const
{
    switch (FLinienType) {
    case ltRahmen: return QStringLiteral("Linie: Rahmen");
    case ltHLinie: return QStringLiteral("horiz. Linie");
    case ltVLinie: return QStringLiteral("vert. Linie");
    default: return {};
    }
}

// ---------------------------------------------------------------- pattern elements

bool TFeldLinie::AddHorzElements(TGPGraphicsPath* Path, const TGPRectF& P, const TGPRectF& L, TMusterType Muster,
                                 bool Reverse, const TMyGraphics* Graphics) const
{
    // Both lengths are percentages of the pattern's thickness: with P.Height 50, FMLaenge 200 and
    // FMAbstand 200, C and G are 100 each and Step is 200.
    const float C = P.Height * float(FMLaenge) / 100, G = P.Height * float(FMAbstand) / 100;
    const float Step = C + G;
    // A step of zero or less would keep the loop from ending, and the negated comparisons catch
    // NaN as well. Such input, like an unknown shape, returns true with nothing added: true means
    // only that the step was not too fine.
    if (!(Step > 0) || !(C > 0) || Muster < mtRechteck || Muster > mtSchraeg2)
        return true;
    // Tested before the first element is added, so a false result leaves Path as it was.
    if (!(double(L.Width) / Step <= ElementLimit(Graphics, L.Width, 0)))
        return false;
    const float LRight = L.X + L.Width;
    // Forwards the first element starts flush with the left end; backwards it ends flush with the
    // right end.
    float X = Reverse ? P.X + P.Width - C : P.X;
    for (;;) {
        // Forwards, an element that begins inside the line is kept whole and may run past its end;
        // backwards, one that would begin before the line is dropped. With width 850, C 100 and
        // Step 200 the starts are 0, 200, 400, 600 and 800 forwards, but 750, 550, 350 and 150
        // backwards.
        if (Reverse ? X < L.X : !(X < LRight))
            break;
        const float Ex = X, Ey = P.Y, Ew = C, Eh = P.Height;
        const float Cx = Ex + Ew / 2, Cy = Ey + Eh / 2;
        // Backwards the slanted bars swap, so the bottom of a frame mirrors its top.
        TMusterType Kind = Muster;
        if (Reverse && Kind == mtSchraeg1)
            Kind = mtSchraeg2;
        else if (Reverse && Kind == mtSchraeg2)
            Kind = mtSchraeg1;
        switch (Kind) {
        case mtRechteck: Path->AddRectangle(TGPRectF{Ex, Ey, Ew, Eh}); break;
        case mtOval: Path->AddEllipse(Ex, Ey, Ew, Eh); break;
        case mtRaute: AddPoly(Path, {{Cx, Ey}, {Ex + Ew, Cy}, {Cx, Ey + Eh}, {Ex, Cy}}); break;
        case mtSechseck:
            // Each tip is half the thickness long: for Ew 100 and Eh 50 the corners lie at 25 and
            // 75. In an element shorter than its thickness, min and max pull both corners to the
            // centre, which makes a diamond instead of crossing edges.
            AddPoly(Path, {{Ex, Cy}, {std::min(Cx, Ex + Eh / 2), Ey}, {std::max(Ex + Ew - Eh / 2, Cx), Ey},
                           {Ex + Ew, Cy}, {std::max(Ex + Ew - Eh / 2, Cx), Ey + Eh}, {std::min(Cx, Ex + Eh / 2), Ey + Eh}});
            break;
        case mtSchraeg1:
            // The top edge is shifted right by the full thickness, a slant of 45 degrees that
            // reaches beyond the element's own cell. Neighbours shift alike, so the gap between
            // them stays G.
            AddPoly(Path, {{Ex + Eh, Ey}, {Ex + Ew + Eh, Ey}, {Ex + Ew, Ey + Eh}, {Ex, Ey + Eh}});
            break;
        case mtSchraeg2:
            AddPoly(Path, {{Ex, Ey}, {Ex + Ew, Ey}, {Ex + Ew + Eh, Ey + Eh}, {Ex + Eh, Ey + Eh}});
            break;
        default: break;
        }
        X += Reverse ? -Step : Step;
    }
    return true;
}

// Unlike the horizontal row, this one takes a whole number of steps and centres them, so both ends
// of the line look alike.
bool TFeldLinie::AddVertElements(TGPGraphicsPath* Path, const TGPRectF& P, TMusterType Muster, bool Reverse,
                                 const TMyGraphics* Graphics) const
{
    const float C = P.Width * float(FMLaenge) / 100, G = P.Width * float(FMAbstand) / 100;
    const float Step = C + G;
    if (!(Step > 0) || !(C > 0) || Muster < mtRechteck || Muster > mtSchraeg2)
        return true;
    const double Count = double(P.Height) / Step;
    // A count that is NaN or too large stops here, before Round turns it into the integer that
    // drives the loop.
    if (!(Count < ElementLimit(Graphics, 0, P.Height)))
        return false;
    const int64_t N = Round(Count);
    // For P.Height 950 with C and G of 100, 4.75 steps round to 5 and Top lies 25 above P.Y. The
    // elements then start at 25, 225 and so on up to 825, leaving 25 free at either end.
    const float Top = P.Y + (P.Height - float(N) * Step) / 2;
    // Half a gap goes before the first element and after the last. Reverse visits the same places
    // from the bottom up, and the slants are not swapped here.
    float Y = Reverse ? Top + float(N) * Step - G / 2 - C : Top + G / 2;
    for (int64_t I = 0; I < N; ++I, Y += Reverse ? -Step : Step) {
        const float Ex = P.X, Ey = Y, Ew = P.Width, Eh = C;
        const float Cx = Ex + Ew / 2, Cy = Ey + Eh / 2;
        switch (Muster) {
        case mtRechteck: Path->AddRectangle(TGPRectF{Ex, Ey, Ew, Eh}); break;
        case mtOval: Path->AddEllipse(Ex, Ey, Ew, Eh); break;
        case mtRaute: AddPoly(Path, {{Cx, Ey}, {Ex + Ew, Cy}, {Cx, Ey + Eh}, {Ex, Cy}}); break;
        case mtSechseck:
            // The tips point up and down and are half the width long, held at the centre in the
            // same way when the element is short.
            AddPoly(Path, {{Cx, Ey}, {Ex + Ew, std::min(Ey + Ew / 2, Cy)}, {Ex + Ew, std::max(Ey + Eh - Ew / 2, Cy)},
                           {Cx, Ey + Eh}, {Ex, std::max(Ey + Eh - Ew / 2, Cy)}, {Ex, std::min(Ey + Ew / 2, Cy)}});
            break;
        case mtSchraeg1:
            AddPoly(Path, {{Ex, Ey}, {Ex + Ew, Ey + Ew}, {Ex + Ew, Ey + Eh + Ew}, {Ex, Ey + Eh}});
            break;
        case mtSchraeg2:
            AddPoly(Path, {{Ex, Ey + Ew}, {Ex + Ew, Ey}, {Ex + Ew, Ey + Eh}, {Ex, Ey + Eh + Ew}});
            break;
        default: break;
        }
    }
    return true;
}

// ---------------------------------------------------------------- painting

void TFeldLinie::PaintSide(TMyGraphics* Graphics, const TGPRectF& O, const TGPRectF& L, TMusterType Muster,
                           bool FramePart, bool Reverse, bool Vertical, bool SkipBand) const
{
    if (BandShown() && !SkipBand) {
        // The stroke runs through the middle of O, so it lies on L only if L is centred there, as
        // PaintLinie places a single line. A frame side sits at the edge and is therefore filled
        // as the rectangle L.
        if (!FramePart && SolidFill(FHFuellung)) {
            SetSharedPen(SolidColor(FHFuellung), Vertical ? FDicke : L.Height, DashStyleSolid);
            if (Vertical)
                Graphics->DrawLine(SharedPen(), O.X + O.Width / 2, O.Y, O.X + O.Width / 2, O.Y + O.Height);
            else
                Graphics->DrawLine(SharedPen(), O.X, O.Y + O.Height / 2, O.X + O.Width, O.Y + O.Height / 2);
        } else {
            FillRectWithColorInfo(Graphics, L, O, FHFuellung);
        }
    }
    if (!FMuster)
        return;
    // Along the line P keeps the extent of L; across it the pattern is centred on the band.
    // FMDicke 50 on a band of 50 gives a strip of 25, set in by 12.5; above 100 it sticks out on
    // both sides.
    TGPRectF P = L;
    if (Vertical) {
        const float Pw = L.Width * float(FMDicke) / 100;
        P.X += (L.Width - Pw) / 2;
        P.Width = Pw;
    } else {
        const float Ph = L.Height * float(FMDicke) / 100;
        P.Y += (L.Height - Ph) / 2;
        P.Height = Ph;
    }
    if (Muster == mtKeins) {
        FillRectWithColorInfo(Graphics, P, O, FMFuellung);
        return;
    }
    // All elements share one path, so a single fill carries one gradient through the whole row.
    TGPGraphicsPath Path;
    const bool Elements = Vertical ? AddVertElements(&Path, P, Muster, Reverse, Graphics)
                                   : AddHorzElements(&Path, P, L, Muster, Reverse, Graphics);
    if (!Elements) {
        // Elements too fine to tell apart merge into the band, as light as the share of it they cover.
        const float Length = float(FMLaenge), Share = std::clamp(Length / (Length + float(FMAbstand)), 0.0f, 1.0f);
        TColorInfo Mean = FMFuellung;
        // Length 200 and gap 200 give a share of 0.5, so an alpha of 255 becomes 128. A negative
        // gap would push the share above 1; the clamp keeps the result from exceeding the original
        // alpha.
        Mean.ciAlpha1 = uint8_t(std::lround(Mean.ciAlpha1 * Share));
        Mean.ciAlpha2 = uint8_t(std::lround(Mean.ciAlpha2 * Share));
        FillRectWithColorInfo(Graphics, P, O, Mean);
    } else if (Path.GetPointCount() > 0) {
        FillPathWithColorInfo(Graphics, &Path, O, FMFuellung);
    }
}

void TFeldLinie::PaintHorzLine(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect,
                               TMusterType Muster, bool FramePart, bool Reverse) const
{
    PaintSide(Graphics, OutRect, LineRect, Muster, FramePart, Reverse, false, false);
}

void TFeldLinie::PaintVertLine(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect,
                               TMusterType Muster, bool FramePart, bool Reverse) const
{
    PaintSide(Graphics, OutRect, LineRect, Muster, FramePart, Reverse, true, false);
}

void TFeldLinie::PaintLinie(TMyGraphics* Graphics, const TGPRectF& R) const
{
    const float X = R.X, Y = R.Y, W = R.Width, H = R.Height, T = FDicke;
    switch (FLinienType) {
    // The band is centred in the field: a thickness of 50 in a height of 200 starts 75 below the
    // top.
    case ltHLinie: PaintHorzLine(Graphics, R, MakeRect(X, Y + (H - T) / 2, W, T), FMusterType, false, false); break;
    case ltVLinie: PaintVertLine(Graphics, R, MakeRect(X + (W - T) / 2, Y, T, H), FMusterType, false, false); break;
    case ltRahmen: {
        // A solid band is painted once, by the stroke of the rectangle; the sides then add only their
        // pattern, so translucent colours do not darken where they would overlap.
        const bool Stroked = BandShown() && SolidFill(FHFuellung);
        if (Stroked) {
            SetSharedPen(SolidColor(FHFuellung), T, DashStyleSolid);
            // Inset keeps the stroke inside R, where the bands of the sides lie. The pen is
            // shared, so centre alignment is put back straight after the drawing.
            SharedPen()->SetAlignment(PenAlignmentInset);
            Graphics->DrawRectangle(SharedPen(), R);
            SharedPen()->SetAlignment(PenAlignmentCenter);
        }
        // Top and bottom take the full width, the upright sides only the height between them, so
        // the bands do not overlap at the corners: height 100 and T 10 leave 80. The Reverse flags
        // lead the row once round the frame: right along the top, down, left along the bottom, up.
        PaintSide(Graphics, R, MakeRect(X, Y, W, T), FMusterType, true, false, false, Stroked);
        PaintSide(Graphics, R, MakeRect(X + W - T, Y + T, T, H - 2 * T), FMusterType, true, false, true, Stroked);
        PaintSide(Graphics, R, MakeRect(X, Y + H - T, W, T), FMusterType, true, true, false, Stroked);
        PaintSide(Graphics, R, MakeRect(X, Y + T, T, H - 2 * T), FMusterType, true, true, true, Stroked);
        break;
    }
    default: break;
    }
}

void TFeldLinie::Paint(TMyGraphics* Graphics)
{
    // This state is restored at the end of every branch, so the rotation below does not carry over
    // to what is painted next.
    const GraphicsState State = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    if (LinieDesignPaint()) {
        PaintDesignName(Graphics);
    } else {
        const bool GruppeGewaehlt = Gruppe() && Gruppe()->Selected();
        // Printing draws directly in any case; on screen only a selected field, or one in a
        // selected group, does so, and only while ShowBitmap() is false.
        if (((Selected() || GruppeGewaehlt) && !ShowBitmap()) || AnsichtFlags.Printing) {
            if (Angle() != 0)
                Graphics->RotateTransform(-Angle());
            PaintLinie(Graphics, RelRect());
        } else {
            PaintShowBitmap(Graphics);
        }
    }
    Graphics->Restore(State);
}

// Saves no state: the rotation stays on Graphics when this returns, and undoing it is up to the
// caller.
void TFeldLinie::PaintOnBitmap(TMyGraphics* Graphics)
{
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    PaintLinie(Graphics, RelRect());
}

// ---------------------------------------------------------------- record

void TFeldLinie::_Write(TWriter* Writer)
{
    // The head goes before the base's values. _Read does not read it and starts with the base.
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    Writer->WriteInteger(int32_t(FLinienType));
    Writer->WriteFloat(FDicke);
    Writer->WriteBoolean(FHintergrund);
    WriteColorInfo(Writer, FHFuellung);
    Writer->WriteBoolean(FMuster);
    Writer->WriteInteger(int32_t(FMusterType));
    WriteColorInfo(Writer, FMFuellung);
    Writer->WriteInteger(FMDicke);
    Writer->WriteInteger(FMLaenge);
    Writer->WriteInteger(FMAbstand);
}

void TFeldLinie::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    // An unknown number such as 9 is kept as it is and later matches no case in PaintLinie.
    FLinienType = TLinienType(uint8_t(Reader->ReadInteger()));
    // Sub-versions below 30 hold the thickness as an integer; reading it as the wrong kind would
    // put the values after it out of step.
    FDicke = Reader->SubVersion() >= 30 ? float(Reader->ReadFloat()) : float(Reader->ReadInteger());
    FHintergrund = Reader->ReadBoolean();
    ReadColorInfo(Reader, FHFuellung);
    FMuster = Reader->ReadBoolean();
    FMusterType = TMusterType(uint8_t(Reader->ReadInteger()));
    ReadColorInfo(Reader, FMFuellung);
    FMDicke = Reader->ReadInteger();
    FMLaenge = Reader->ReadInteger();
    FMAbstand = Reader->ReadInteger();
}

void RegisterFeldLinie()
{
    DescribeFieldKind(ftLinie).ToolAction = QStringLiteral("AcFelderLinie");
    // The three functions build a new field, a copy and a copy with an offset. Each returns a
    // plain new object that the caller has to own.
    RegisterFeldKlasse(ftLinie, {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                                     return new TFeldLinie(Bereich, Preview, X, Y);
                                 },
                                 [](const TFeldBasis* S) { return new TFeldLinie(S); },
                                 [](const TFeldBasis* S, float X, float Y) { return new TFeldLinie(S, X, Y); },
                                 {}});
}
