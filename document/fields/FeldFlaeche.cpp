/*
 * Paints a rectangular surface made of an inner fill and an optional line around it, and carries
 * both through copying and the field's stream record. Every constructor creates the two fill
 * objects before anything is copied or read into them, and the other methods use them without a
 * null check. Painting goes from the base class's transform to either the cached rendering or a
 * shared surface routine, over which callers can draw content of their own. Reading accepts three
 * record layouts, while writing produces only the newest.
 */
#include "document/fields/FeldFlaeche.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

namespace {

// Printing wins over the design view, so printed output shows the surface instead of the field's
// name.
bool DesignPaint() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

} // namespace

TFeldFlaeche::TFeldFlaeche(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, true)
{}

TFeldFlaeche::TFeldFlaeche(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY, bool Fill)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftFlaeche);
    InitFlaeche(Fill);
    SetCanRotate(true);
}

// Copying needs existing fill objects, so the defaults come first; a source of another kind leaves
// them in place, with the inner fill off.
TFeldFlaeche::TFeldFlaeche(const TFeldBasis* Source) : TFeldBasis(Source)
{
    InitFlaeche(false);
    CopyFlaeche(Source);
}

TFeldFlaeche::TFeldFlaeche(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    InitFlaeche(false);
    CopyFlaeche(Source);
}

TFeldFlaeche::~TFeldFlaeche() = default;

void TFeldFlaeche::InitFlaeche(bool Fill)
{
    FInnerFill = std::make_unique<TFillInfo>(bfVert, 0xFF0000FF, 0xFF00FFFF, Fill, frtNone);
    FOuterFill = std::make_unique<TLineInfo>(bfVert, 0xFF00FFFF, 0xFF0000FF, 5.0f);
    FDoOuterFill = false;
}

// The cast gives null for a null source or another field kind, and the fills then stay as they
// are. Otherwise each field remains the owner of its own two objects.
void TFeldFlaeche::CopyFlaeche(const TFeldBasis* Source)
{
    const auto* quelle = dynamic_cast<const TFeldFlaeche*>(Source);
    if (!quelle)
        return;
    FDoOuterFill = quelle->FDoOuterFill;
    FOuterFill->Copy(quelle->FOuterFill.get());
    FInnerFill->Copy(quelle->FInnerFill.get());
}

void TFeldFlaeche::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    CopyFlaeche(Source);
}

TGPRectF TFeldFlaeche::GetInnerRect() const
{
    TGPRectF r = OrgRect();
    InsetContentRect(r);
    return r;
}

// The line takes its width off each side: at width 5, a rectangle at 0, 0 sized 100 by 60 becomes
// one at 5, 5 sized 90 by 50.
void TFeldFlaeche::InsetContentRect(TGPRectF& Rect) const
{
    if (!FDoOuterFill)
        return;
    const float w = FOuterFill->LineWidth();
    Rect.X += w;
    Rect.Y += w;
    Rect.Width -= 2 * w;
    Rect.Height -= 2 * w;
}

bool TFeldFlaeche::HasFilling() const { return FInnerFill->DoFill(); }

void TFeldFlaeche::NewFilling(const QString& Filename)
{
    FInnerFill->ChangeBGToImage(Filename);
    // Without this, a field whose fill was off would not show its new image.
    FInnerFill->SetDoFill(true);
}

void TFeldFlaeche::RemoveImagePathInfos() { FInnerFill->RemoveImagePathInfos(); }

void TFeldFlaeche::UpdateUsedResources() { FInnerFill->UpdateUsedStruktur(); }

// Draws the fill first, so that the line lies on top. Angle is in degrees, and OutRect must be
// centred on the origin, because the graphics rotations turn about that point.
void TFeldFlaeche::PaintFlaeche(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle)
{
    TGPRectF fillRect = OutRect;
    if (FDoOuterFill)
        FOuterFill->UpdateFillRect(fillRect);
    if (FInnerFill->DoFill()) {
        // Limits the clip and rotation to this block; otherwise the line below would be clipped
        // and turned twice.
        TGraphicsStateGuard guard(Graphics);
        if (Angle != 0) {
            Graphics->RotateTransform(-Angle);
            Graphics->IntersectClip(fillRect);
            if (!RotateFilling()) {
                // The fill stays upright inside the turned outline.
                Graphics->RotateTransform(Angle);
                // The clip was set while turned and keeps that shape, so its bounds after turning
                // back are the upright box to fill. A 100 by 40 rectangle at 90 degrees gives 40
                // by 100 if nothing else clips it.
                Graphics->GetVisibleClipBounds(&fillRect);
            }
        } else {
            Graphics->IntersectClip(fillRect);
        }
        FInnerFill->Fill(Graphics, fillRect, false);
    }
    if (FDoOuterFill) {
        TGPGraphicsPath path;
        path.AddRectangle(FOuterFill->GetLineRect(OutRect));
        TGraphicsStateGuard guard(Graphics);
        if (Angle != 0) {
            if (RotateFilling()) {
                Graphics->RotateTransform(-Angle);
            } else {
                // Turning the path's points instead of the graphics tilts the outline but leaves
                // the line's own fill upright.
                TGPMatrix matrix;
                matrix.RotateAt(-Angle, TGPPointF{OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2});
                path.Transform(&matrix);
            }
        }
        FOuterFill->DrawPath(Graphics, &path);
    }
}

void TFeldFlaeche::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    if (DesignPaint()) {
        if (PaintsDesignName())
            PaintDesignName(Graphics);
    } else if (PaintsFlaeche()) {
        const bool gruppeGewaehlt = Gruppe() && Gruppe()->Selected();
        // A selected field or group member is drawn directly only while it has no cached
        // rendering; printing draws directly even when one exists.
        if (((Selected() || gruppeGewaehlt) && !ShowBitmap()) || AnsichtFlags.Printing)
            PaintFlaeche(Graphics, RelRect(), Angle());
        else
            PaintShowBitmap(Graphics);
    }
    Graphics->Restore(state);
}

// Makes the same choice as Paint with the condition reversed. Content is drawn over the surface,
// and is not called in design view or when the cached rendering is used.
void TFeldFlaeche::PaintSurfaceWith(TMyGraphics* Graphics,
                                    const std::function<void(TMyGraphics*, const TGPRectF&, float)>& Content)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    try {
        PaintPrologue(Graphics);
        if (!(AnsichtFlags.DesignView && !AnsichtFlags.Printing)) {
            const bool gewaehlt = Selected() || (Gruppe() && Gruppe()->Selected());
            if (!AnsichtFlags.Printing && (!gewaehlt || ShowBitmap())) {
                PaintShowBitmap(Graphics);
            } else {
                PaintFlaeche(Graphics, RelRect(), Angle());
                Content(Graphics, RelRect(), Angle());
            }
        }
    } catch (...) {
        // Content may throw, and the state saved by BeginPaintTransform has to be restored on that
        // way out too.
        Graphics->Restore(state);
        throw;
    }
    Graphics->Restore(state);
}

// Neither sets up a transform nor refreshes RelRect, so the caller must have done both.
void TFeldFlaeche::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    if (PaintsFlaeche())
        PaintFlaeche(Graphics, RelRect(), Angle());
}

void TFeldFlaeche::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    const int32_t sub = Reader->SubVersion();
    // From 13 on, both flags precede the two fills, in the order _Write uses.
    if (sub >= 13) {
        FDoOuterFill = Reader->ReadBoolean();
        FInnerFill->SetDoFill(Reader->ReadBoolean());
        FOuterFill->Read(Reader);
        FInnerFill->Read(Reader, frtNone);
    } else if (sub < 3) {
        FDoOuterFill = Reader->ReadBoolean();
        FOuterFill->SetLineWidth(static_cast<float>(Reader->ReadInteger()));
        FOuterFill->ReadV2(Reader);
        FInnerFill->SetDoFill(Reader->ReadBoolean());
        FInnerFill->ReadV2(Reader);
    } else {
        // Records 3 to 12 hold no separate flags here, so both are derived from the fills just
        // read; a missing line fill counts as off.
        FOuterFill->ReadV12(Reader);
        FDoOuterFill = FOuterFill->FillLine() && FOuterFill->FillLine()->DoFill();
        FInnerFill->ReadV12(Reader, frtNone);
        FInnerFill->SetDoFill(FInnerFill->FillBG() != TFillBasic::NoFill);
    }
}

void TFeldFlaeche::_Write(TWriter* Writer)
{
    // A derived kind has another type and writes its own head first. For this one the type code is
    // 0xFEFF + 5 = 0xFF04.
    if (FeldType() == ftFlaeche)
        WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    Writer->WriteBoolean(FDoOuterFill);
    Writer->WriteBoolean(FInnerFill->DoFill());
    FOuterFill->Write(Writer);
    FInnerFill->Write(Writer);
}

void RegisterFeldFlaeche()
{
    DescribeFieldKind(ftFlaeche).ToolAction = QStringLiteral("AcFelderFlaeche");
    RegisterFeldKlasse(ftFlaeche,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldFlaeche(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldFlaeche(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldFlaeche(S, X, Y); },
                        {}});
}
