/*
 * Paints a text field whose text sits inside a polygon form with its own line and fill. PaintShape
 * does the main work: it makes the form path, renews the outer and inner contours when their
 * inputs changed, paints the surface and then the text clipped to those contours. The surface
 * painter is also registered with SchriftInfo as a callback, and it relies on the paths and
 * FInnerRect that PaintShape left behind. FLock guards this state and is recursive, since the
 * methods call one another while holding it.
 */
#include "fields/graphic/FeldShape.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/FocusOutline.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeTypes.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"

namespace {

// Printing wins over design view: with both flags set this is false and Paint draws the real
// shape.
bool ShapeDesignPaint() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

// Moves all four sides in by D, so the size drops by twice that: {0, 0, 100, 50} with D = 3 gives
// {3, 3, 94, 44}. Nothing is clamped; a D above half the size gives a negative width or height.
TGPRectF Shrunk(const TGPRectF& R, float D) { return {R.X + D, R.Y + D, R.Width - 2 * D, R.Height - 2 * D}; }

} // namespace

TFeldShape::TFeldShape(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldTextBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftShape);
    SetCanRotate(true);
    InitShape();
    SetDoOuterFill(true);
    const TLineInfo Linie(bfColor1, 0xFFFF7F50, 0xFFBC8F8F, 3);
    OuterFill()->Copy(&Linie);
    InnerFill()->ChangeBGTo(bfHorz, 0xFFEE82EE, 0xFFD8BFD8);
    InnerFill()->SetDoFill(true);
}

// InitShape has to run first, because CopyShape copies into objects that must already exist. If
// Source is not a shape, the InitShape defaults remain.
TFeldShape::TFeldShape(const TFeldBasis* Source) : TFeldTextBasis(Source)
{
    InitShape();
    CopyShape(Source);
}

TFeldShape::TFeldShape(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldTextBasis(Source, OffsetX, OffsetY)
{
    InitShape();
    CopyShape(Source);
}

TFeldShape::~TFeldShape()
{
    // Guard is released at the end of this body, before members and base are destroyed, so the
    // mutex still exists when it is unlocked.
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    // The font-render info may outlive nothing of this field: its surface callback goes first.
    SchriftInfo()->SetDoPaintFlaeche(nullptr);
    FOuterPath.reset();
    FFormPath.reset();
    FInnerPath.reset();
}

void TFeldShape::InitShape()
{
    FOFPolygons = std::make_unique<TGPExtPolygons>(int32_t(esfFahne1));
    FIFPolygons = std::make_unique<TGPExtPolygons>(int32_t(esfEllipse));
    FUseInnerForm = false;
    FIFDoOuterFill = true;
    FIFOuterFill = std::make_unique<TLineInfo>(bfColor1, 0xFFBFBF00, 0xFF808000, 1);
    FIFInnerFill = std::make_unique<TFillInfo>(bfToOuter, 0xFF8A2BE2, 0xFF6495ED, true, frtReadFirst);
    FOuterPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    FFormPath = std::make_unique<TGPGraphicsPath>(FillModeWinding);
    FInnerPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    // The callback captures this, so a copied field needs its own; both copying constructors get
    // it by calling InitShape, and CopyShape leaves it alone.
    SchriftInfo()->SetDoPaintFlaeche(
        [this](TMyGraphics* Graphics, TGPRectF& R, float Angle) { PaintShapeSurface(Graphics, R, Angle); });
}

void TFeldShape::CopyShape(const TFeldBasis* Source)
{
    // The cast gives null for a null Source as well as for a field of another kind, so both leave
    // the shape values untouched.
    const auto* Q = dynamic_cast<const TFeldShape*>(Source);
    if (!Q || Q == this)
        return;
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    FOFPolygons->Copy(*Q->FOFPolygons);
    FIFPolygons->Copy(*Q->FIFPolygons);
    FUseInnerForm = Q->FUseInnerForm;
    FIFDoOuterFill = Q->FIFDoOuterFill;
    FIFOuterFill->Copy(Q->FIFOuterFill.get());
    FIFInnerFill->Copy(Q->FIFInnerFill.get());
    ResetPaths();
}

void TFeldShape::CopyValues(const TFeldBasis* Source)
{
    TFeldTextBasis::CopyValues(Source);
    CopyShape(Source);
}

int32_t TFeldShape::OuterForm() const { return FOFPolygons->ClipForm(); }

void TFeldShape::SetOuterForm(int32_t Value)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    // Just the low 16 bits are compared: with form 5 set, a Value of 65541 (65536 + 5) counts as
    // the same form and changes nothing.
    if (uint16_t(Value) == FOFPolygons->ClipForm())
        return;
    FOFPolygons->Clear();
    FOFPolygons->Add(Value);
    if (FOFPolygons->StandardTR())
        FOFPolygons->TextRectStandard();
    // The text was laid out for the old form. The contours need no reset here, because ContoursFit
    // compares the points of the newly made form path.
    ResetTextChars();
}

int32_t TFeldShape::InnerForm() const { return FIFPolygons->ClipForm(); }

void TFeldShape::SetInnerForm(int32_t Value)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    if (uint16_t(Value) == FIFPolygons->ClipForm())
        return;
    FIFPolygons->Clear();
    FIFPolygons->Add(Value);
    FInnerPath->Reset();
}

// Clearing FContoursMade is what forces the next PaintShape to rebuild both contours. FFormPath is
// left out because PaintShape asks for it anew on each call.
void TFeldShape::ResetPaths()
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    FOuterPath->Reset();
    FInnerPath->Reset();
    FContoursMade = false;
}

void TFeldShape::UpdateUsedResources()
{
    TFeldTextBasis::UpdateUsedResources();
    if (FUseInnerForm)
        FIFInnerFill->UpdateUsedStruktur();
}

void TFeldShape::RemoveImagePathInfos()
{
    TFeldTextBasis::RemoveImagePathInfos();
    // Unlike UpdateUsedResources, this does not depend on FUseInnerForm: the inner form's fill is
    // handled even while that form is switched off.
    FIFInnerFill->RemoveImagePathInfos();
}

bool TFeldShape::CanEditTextRect() const { return TextInfo()->CanEditTextRect(); }

// With the line switched off its stored width must not count, so 0 is returned and PaintShape uses
// the form itself as outer contour.
float TFeldShape::OutlineWidth() const { return DoOuterFill() ? OuterFill()->LineWidth() : 0; }

// ---------------------------------------------------------------- painting

bool TFeldShape::ContoursFit(float W) const
{
    // The contours may be reused when line width, text distance and the form's points and types
    // all equal those they were built from. A new size or form shows up in the points. Exact float
    // comparison is enough, as the stored values are plain copies. FTextAbstand and FFormPath must
    // be up to date before the call.
    return FContoursMade && FContourWidth == W && FContourAbstand == FTextAbstand &&
        FContourForm == FFormPath->Points() && FContourTypes == FFormPath->Types();
}

// Angle is the rotation still to be applied: PaintShape passes 0 while its own rotation is active
// and Angle() once it has turned back. With a line, the geometry comes from FInnerRect and
// FFormPath as last set by PaintShape, and R is not used.
void TFeldShape::PaintShapeSurface(TMyGraphics* Graphics, const TGPRectF& R, float Angle)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    const TGraphicsStateGuard State(Graphics);
    if (Angle != 0)
        Graphics->RotateTransform(-Angle);
    // The fill narrows the clip it finds: mask text cut out of the clip stays cut out.
    if (DoOuterFill()) {
        if (InnerFill()->DoFill() && FOuterPath->GetPointCount() > 0) {
            if (OuterFill()->LineAlignment() == laCenter) {
                // A centred line lies half over the fill: the fill reaches the middle of the line along
                // every outline, around holes too. (The outer contour, drawn outline by outline, would
                // cut the fill back from the holes by half the line's width.)
                const TGraphicsStateGuard Fill(Graphics);
                Graphics->SetRepeatedAreas(true);
                InnerFill()->FillOutlines(Graphics, FInnerRect, FFormPath.get());
            } else {
                // A line beside the form adds its band to the fill or takes it away whole.
                InnerFill()->FillPath(Graphics, FInnerRect, FFormPath.get(), OuterFill()->LineWidth(),
                                      OuterFill()->LineAlignment());
            }
        }
        // The line follows the fill so that it covers the fill's edge; a centred line of width 3
        // overlaps it by 1.5.
        if (FFormPath->GetPointCount() > 0)
            OuterFill()->DrawPath(Graphics, FFormPath.get());
    } else if (InnerFill()->DoFill() && FOuterPath->GetPointCount() > 0) {
        // Without a line the outer path is the form itself.
        Graphics->SetRepeatedAreas(true);
        InnerFill()->FillOutlines(Graphics, R, FOuterPath.get());
    }
}

void TFeldShape::PaintShape(TMyGraphics* Graphics, const TGPRectF& R)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    const TGraphicsStateGuard State(Graphics);
    const float W = OutlineWidth();
    // Set before ContoursFit, which compares it. A line of 3 and an Abstand() of 5 give 8.
    FTextAbstand = W + Abstand();
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    // The form runs half a line width inside R, so a centred line ends at R's edge: for W = 3,
    // {-50, -25, 100, 50} becomes {-48.5, -23.5, 97, 47}.
    FInnerRect = Shrunk(R, W / 2);
    FOFPolygons->GetPath(FFormPath.get(), FInnerRect);
    if (!ContoursFit(W)) {
        FOuterPath->Reset();
        FInnerPath->Reset();
        if (W > 0)
            FOFPolygons->GetOuterPath(FFormPath.get(), FOuterPath.get(), FInnerRect, W);
        else
            FOuterPath->AddPath(FFormPath.get(), false);
        if (FTextAbstand > 0)
            FOFPolygons->GetInnerPath(FFormPath.get(), FInnerPath.get(), FInnerRect, FTextAbstand);
        else
            FInnerPath->AddPath(FFormPath.get(), false);
        // The inputs are kept beside the result, for ContoursFit to compare on the next paint.
        FContourForm = FFormPath->Points();
        FContourTypes = FFormPath->Types();
        FContourWidth = W;
        FContourAbstand = FTextAbstand;
        FContoursMade = true;
    }

    // Mask text needs the surface painted through the text, so it is held back here and left to
    // the callback set in InitShape. The branches below that draw no text have to paint it
    // themselves.
    const bool Maske = SchriftInfo()->TextFuellung() == tfMaske;
    if (!Maske)
        PaintShapeSurface(Graphics, R, 0);
    // Intersecting with an empty path would leave an empty clip and hide all that follows, hence
    // the point count test here and for the inner path below.
    if (FOuterPath->GetPointCount() > 0)
        Graphics->SetClip(FOuterPath.get(), CombineModeIntersect);

    const TGPRectF TextArea = FOFPolygons->GetTextRect(OuterFill()->GetInnerRect(R));
    // The text rectangle is set before BuildTextChars and is used again by PaintTextChars. Whether
    // the shape takes text is judged by TextArea, before Abstand() is taken off.
    SetTextRect(Shrunk(TextArea, Abstand()));
    // A shape without a text area (the leaves, the candle) takes no text at all.
    const bool TakesText = TextArea.Width > 0 && TextArea.Height > 0;
    if (TakesText)
        BuildTextChars(Graphics, FInnerPath.get());
    // TakesText is tested again because BuildTextChars was skipped without it, so TextChars() says
    // nothing about this pass. The rotation is still active here, so the surface gets angle 0.
    if (!TakesText || !TextChars()) {
        // Mask text with nothing to cut out leaves the plain surface.
        if (Maske)
            PaintShapeSurface(Graphics, R, 0);
        return;
    }
    if (FInnerPath->GetPointCount() > 0)
        Graphics->SetClip(FInnerPath.get(), CombineModeIntersect);
    // The rotation is taken back because PaintTextChars receives Angle() itself. The clips set
    // above stay turned, since a later transform does not move a clip already set.
    if (Angle() != 0)
        Graphics->RotateTransform(Angle());
    const TGPPointF Null{0, 0};
    if (TextInfo()->TextRichtung() == trDeformiert && FOFPolygons->CanDeform()) {
        TGPGraphicsPath Warped;
        // If the warp fails, no text is drawn. Mask text then still needs its surface, this time
        // with Angle(), because the rotation has already been undone.
        if (FOFPolygons->DeformPath(R, TextPath(), &Warped))
            SchriftInfo()->PaintTextChars(Graphics, TextChars(), &Warped, TextBounds(), R, TextRect(), TextFont(),
                                          TextInfo(), Angle(), 0, Null, 0);
        else if (Maske)
            PaintShapeSurface(Graphics, R, Angle());
        return;
    }
    SchriftInfo()->PaintTextChars(Graphics, TextChars(), TextPath(), TextBounds(), R, TextRect(), TextFont(),
                                  TextInfo(), Angle(), 0, Null, 0);
}

void TFeldShape::PaintSchatten(TMyGraphics* Graphics)
{
    if (!Schatten() || Schatten()->Art() == saKeine)
        return;
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    // A local path is used so that FFormPath, which belongs to the contour check, stays as
    // PaintShape left it. It is built on the full RelRect() without rotation; TFeldSchatten::Paint
    // takes the angle.
    TGPGraphicsPath Path;
    FOFPolygons->GetPath(&Path, RelRect());
    Schatten()->Paint(Graphics, &Path, Angle());
}

void TFeldShape::Paint(TMyGraphics* Graphics)
{
    const GraphicsState State = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    if (ShapeDesignPaint()) {
        PaintDesignName(Graphics);
    } else {
        const bool GruppeGewaehlt = Gruppe() && Gruppe()->Selected();
        // The shape is painted when it or its group is selected and ShowBitmap() is off, when
        // printing, or when there is text. An unselected field with empty text goes to
        // PaintShowBitmap on screen, but to PaintShape in print.
        if (((Selected() || GruppeGewaehlt) && !ShowBitmap()) || AnsichtFlags.Printing || !Text().isEmpty())
            PaintShape(Graphics, RelRect());
        else
            PaintShowBitmap(Graphics);
    }
    Graphics->Restore(State);
}

void TFeldShape::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldTextBasis::PaintOnBitmap(Graphics);
    PaintShape(Graphics, RelRect());
}

// ---------------------------------------------------------------- text rectangle and outline

void TFeldShape::DrawEditTextRect(TMyGraphics* Graphics, float Scale, bool ShowText)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    const GraphicsState State = BeginPaintTransform(Graphics);
    // EditTextRectLineMove works with the same rectangle, so the frame drawn here and the dragged
    // lines agree.
    const TGPRectF I = OuterFill()->GetInnerRect(RelRect());
    if (ShowText && !Text().trimmed().isEmpty()) {
        // The guard ends with this block and drops the text clip, which would otherwise cut off
        // the frame drawn afterwards.
        const TGraphicsStateGuard Text(Graphics);
        SetTextRect(Shrunk(FOFPolygons->GetTextRect(I), Abstand()));
        // Rotated just for the clip, so that it turns with the shape, then turned back because
        // CreateTextChars is given Angle() itself.
        Graphics->RotateTransform(-Angle());
        Graphics->IntersectClip(TextRect());
        Graphics->RotateTransform(Angle());
        TGPGraphicsPath Path;
        TGPRectF Bounds{};
        // Characters, path and bounds are local, so this preview does not replace the field's own
        // text characters.
        const auto Chars =
            SchriftInfo()->CreateTextChars(Graphics, GetText(0, false), TextRect(), TextFont(), TextInfo(), Angle(),
                                           &Path, RectCenterF(RelRect()), TxtRotCenter(), Bounds);
        TGPSolidBrush Blue(0xFF0000FF);
        Graphics->FillPath(&Blue, &Path);
    }
    Graphics->RotateTransform(-Angle());
    // Dividing by Scale keeps the line one unit wide after scaling: at Scale 4 the pen is 0.25.
    // Zero or a negative Scale falls back to 1.
    TGPPen Pen(0xFF0000FF, Scale > 0 ? 1.0f / Scale : 1.0f);
    Pen.SetDashStyle(DashStyleDot);
    Graphics->DrawRectangle(&Pen, I);
    FOFPolygons->DrawEditTextRect(Graphics, I);
    Graphics->Restore(State);
}

void TFeldShape::EditTextRectMouseDown(const TGPPointF& MousePos)
{
    const TGPPointF P = ToFieldCoords(MousePos);
    FOFPolygons->EditTextRectMouseDown(P.X, P.Y);
}

int32_t TFeldShape::EditTextRectMouseMove(const TGPPointF& MousePos)
{
    const TGPPointF P = ToFieldCoords(MousePos);
    return FOFPolygons->EditTextRectMouseMove(P.X, P.Y);
}

void TFeldShape::EditTextRectLineMove(const TGPPointF& MousePos)
{
    const TGPPointF P = ToFieldCoords(MousePos);
    FOFPolygons->EditTextRectLineMove(P.X, P.Y, OuterFill()->GetInnerRect(RelRect()));
    // Moving a line changes the text rectangle, so the text has to be laid out again before the
    // repaint.
    ResetTextChars();
    Invalidate();
}

void TFeldShape::DrawFocusRect(bool Scaling)
{
    if (!(Selected() || (Gruppe() && Gruppe()->Selected())))
        return;
    TFeldTextBasis::DrawFocusRect(Scaling);
    const TGPRectF& W = WinRect();
    TGPGraphicsPath Path;
    // The outline is made round the origin from the window size: 200 by 100 gives {-100, -50, 200,
    // 100}. It is drawn after the base's focus rectangle.
    FOFPolygons->GetPath(&Path, {-W.Width / 2, -W.Height / 2, W.Width, W.Height});
    DrawFieldOutline(this, &Path);
}

// ---------------------------------------------------------------- record

void TFeldShape::_Write(TWriter* Writer)
{
    // The head comes first, and _Read does not read it, so it must be consumed before _Read is
    // called. From the base part on, both methods keep the same order; a new value has to go in at
    // the same place in both. The inner form is written even when unused, which keeps the layout
    // constant.
    WriteFeldKopf(Writer);
    TFeldTextBasis::_Write(Writer);
    FOFPolygons->Write(Writer);
    Writer->WriteBoolean(FUseInnerForm);
    FIFPolygons->Write(Writer);
    Writer->WriteBoolean(FIFDoOuterFill);
    FIFOuterFill->Write(Writer);
    FIFInnerFill->Write(Writer);
}

void TFeldShape::_Read(TReader* Reader)
{
    const std::lock_guard<std::recursive_mutex> Guard(FLock);
    TFeldTextBasis::_Read(Reader);
    const int32_t Sub = Reader->SubVersion();
    FOFPolygons->Read(Reader, Sub);
    FUseInnerForm = Reader->ReadBoolean();
    FIFPolygons->Read(Reader, Sub);
    FIFDoOuterFill = Reader->ReadBoolean();
    FIFOuterFill->Read(Reader);
    FIFInnerFill->Read(Reader);
    // The contours still belong to the shape held before reading, so they are dropped.
    ResetPaths();
}

void RegisterFeldShape()
{
    DescribeFieldKind(ftShape).ToolAction = QStringLiteral("AcFelderShape");
    // Registers three ways to create the field: new at a position, as a copy, and as a copy with
    // an offset. The copying ones accept a field of another kind, whose shape values then come
    // from InitShape. Each returns an object made with new.
    RegisterFeldKlasse(ftShape,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldShape(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldShape(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldShape(S, X, Y); },
                        {}});
}
