/*
 * Paints a mat: an outer outline, an opening inside it, the filled frame between them, and
 * optionally a picture and a line on either outline. PaintPassepartout derives the geometry anew
 * each time: the outer rectangle first, then the opening through a TPPFormSize rule, then the
 * picture's rectangle through a second such rule. It leaves both rectangles and the frame path
 * behind, and the shadow and the selection outline draw from them. The lock over this shared state
 * is recursive because methods holding it call others that take it again. _Write and _Read have to
 * keep the same order of values.
 */
#include "fields/graphic/passepartout/FeldPassepartout.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/FocusOutline.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "pictures/ImageInfos.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// R with every side moved inwards by D (outwards for a negative D).
TGPRectF Eingerueckt(const TGPRectF& R, float D) { return InflatedRectF(R, -D, -D); }

// A Float of the record brought into Min .. Max, the ranges of the passe-partout dialog; a NaN
// takes Default.
float ReadInRange(TReader* Reader, float Min, float Max, float Default)
{
    // NaN is tested first because it would pass through std::clamp unchanged. Clamping happens in
    // double, before the narrowing, so a value too large for a float ends at Max instead of
    // overflowing.
    const double v = Reader->ReadFloat();
    return std::isnan(v) ? Default : float(std::clamp(v, double(Min), double(Max)));
}

} // namespace

// ---------------------------------------------------------------- TPPFormSize

void TPPFormSize::Assign(const TPPFormSize* Source)
{
    if (!Source || Source == this)
        return;
    FSizeType = Source->FSizeType;
    FRelative = Source->FRelative;
    FRelMarginLeft = Source->FRelMarginLeft;
    FRelMarginTop = Source->FRelMarginTop;
    FRelMarginRight = Source->FRelMarginRight;
    FRelMarginBottom = Source->FRelMarginBottom;
    FAbsMarginLeft = Source->FAbsMarginLeft;
    FAbsMarginTop = Source->FAbsMarginTop;
    FAbsMarginRight = Source->FAbsMarginRight;
    FAbsMarginBottom = Source->FAbsMarginBottom;
}

// Reads all nine sizes whatever the size type, since Write stores them all and the stream must
// stay in step. An unknown type number, such as 7, falls back to the default fstRelativ. Use
// changes the limits, not the layout.
void TPPFormSize::Read(TReader* Reader, TPPFormSizeUse Use)
{
    const TPPFormSize defaults;
    const int32_t typ = Reader->ReadInteger();
    FSizeType = typ >= fstRelativ && typ <= fstAbsAbstand ? TPPFormSizeType(typ) : defaults.FSizeType;
    const auto read = [&](float TPPFormSize::*Wert, float Min, float Max) {
        this->*Wert = ReadInRange(Reader, Min, Max, defaults.*Wert);
    };
    if (Use == ppsOpening) {
        // The dialog's ranges: 30 to 100 per cent, relative margins up to 40 per cent, absolute ones up
        // to 30 mm; so the inner form never reaches beyond the outer one.
        read(&TPPFormSize::FRelative, 0.3f, 1.0f);
        // Two opposite margins at the limit of 0.4 still leave the opening a fifth of the size: 1
        // - 0.4 - 0.4 = 0.2.
        for (auto wert : {&TPPFormSize::FRelMarginLeft, &TPPFormSize::FRelMarginTop, &TPPFormSize::FRelMarginRight,
                          &TPPFormSize::FRelMarginBottom})
            read(wert, 0.0f, 0.4f);
        for (auto wert : {&TPPFormSize::FAbsMarginLeft, &TPPFormSize::FAbsMarginTop, &TPPFormSize::FAbsMarginRight,
                          &TPPFormSize::FAbsMarginBottom})
            read(wert, 0.0f, 300.0f);
        return;
    }
    // The picture is clipped to the opening, so a picture larger than it (as stored layouts hold) stays as
    // it was written; only sizes no layout can mean are held, so that none asks for a picture of
    // unbounded size: up to ten times the opening, margins within ten times its size or 10 m.
    read(&TPPFormSize::FRelative, 0.0f, 10.0f);
    // Negative margins enlarge the picture beyond the opening. At the upper limit of 0.5 on both
    // sides nothing is left, and PaintPassepartout skips such an empty rectangle.
    for (auto wert : {&TPPFormSize::FRelMarginLeft, &TPPFormSize::FRelMarginTop, &TPPFormSize::FRelMarginRight,
                      &TPPFormSize::FRelMarginBottom})
        read(wert, -10.0f, 0.5f);
    for (auto wert : {&TPPFormSize::FAbsMarginLeft, &TPPFormSize::FAbsMarginTop, &TPPFormSize::FAbsMarginRight,
                      &TPPFormSize::FAbsMarginBottom})
        read(wert, -100000.0f, 100000.0f);
}

void TPPFormSize::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FSizeType));
    for (float wert : {FRelative, FRelMarginLeft, FRelMarginTop, FRelMarginRight, FRelMarginBottom, FAbsMarginLeft,
                       FAbsMarginTop, FAbsMarginRight, FAbsMarginBottom})
        Writer->WriteFloat(wert);
}

// Margins enter with a minus sign because the helper inflates, and they go in the order top,
// right, bottom, left. For O of 200 x 100, fstRelativ with 0.9 gives 180 x 90; fstRelAbstand with
// 0.1 on every side takes 20 left and right and 10 above and below, leaving 160 x 80.
TGPRectF TPPFormSize::GetInnerRect(const TGPRectF& O) const
{
    switch (FSizeType) {
    case fstRelativ: return ScaledRectF(O, FRelative);
    case fstRelAbstand:
        return InflatedRectFMargins(O, -FRelMarginTop * O.Height, -FRelMarginRight * O.Width,
                                    -FRelMarginBottom * O.Height, -FRelMarginLeft * O.Width);
    case fstAbsAbstand:
        return InflatedRectFMargins(O, -FAbsMarginTop, -FAbsMarginRight, -FAbsMarginBottom, -FAbsMarginLeft);
    default: return O;
    }
}

// ---------------------------------------------------------------- construction

TFeldPassepartout::TFeldPassepartout(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftPassepartout);
    SetCanRotate(true);
    InitPassepartout();
}

// The parts must exist before CopyPassepartout assigns into them. If Source is a field of another
// kind, nothing is copied and the new field keeps the defaults of InitPassepartout.
TFeldPassepartout::TFeldPassepartout(const TFeldBasis* Source) : TFeldBasis(Source)
{
    InitPassepartout();
    CopyPassepartout(Source);
}

TFeldPassepartout::TFeldPassepartout(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    InitPassepartout();
    CopyPassepartout(Source);
}

TFeldPassepartout::~TFeldPassepartout()
{
    // A painting on another thread finishes before the parts go.
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    // The parts are released by hand because the guard ends with this body, before the members'
    // own destructors would free them.
    FOuterForm.reset();
    FInnerForm.reset();
    FInnerSize.reset();
    FFrameFill.reset();
    FOuterLine.reset();
    FInnerLine.reset();
    FInnerFill.reset();
    FInnerBild.reset();
    FFramePath.reset();
    FBildSize.reset();
}

// Creates every part once; the other methods use the pointers without testing them, so a new part
// has to be created here as well.
void TFeldPassepartout::InitPassepartout()
{
    FOuterForm = std::make_unique<TPassepartoutInfo>(pptRoundRect);
    FOuterForm->FormInfos()->SetSchaerfe(30);
    FInnerForm = std::make_unique<TPassepartoutInfo>(pptOval);
    FInnerForm->FormInfos()->SetSchaerfe(30);
    FInnerSize = std::make_unique<TPPFormSize>();
    FFrameFill = std::make_unique<TFillInfo>(bfToOuter, 0xFF5F9EA0, 0xFF008080, true, frtReadFirst);
    FOuterLine = std::make_unique<TLineStyle>(0xFF4682B4, 1.0f, edsSolid, false);
    FInnerLine = std::make_unique<TLineStyle>(0xFF4682B4, 1.0f, edsSolid, false);
    FInnerFill = std::make_unique<TFillInfo>(bfDiagForew, 0xFFFAFAD2, 0xFFF5F5F5, false, frtReadFirst);
    FInnerBild = std::make_unique<TImageInfos>();
    FBildSize = std::make_unique<TPPFormSize>();
    FFramePath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
}

void TFeldPassepartout::CopyPassepartout(const TFeldBasis* Source)
{
    // Null or another kind of field leaves the values untouched. The rectangles and the frame path
    // of the last painting are not copied: they belong to the source's painting, and this field
    // gets its own when it is next painted.
    const auto* q = dynamic_cast<const TFeldPassepartout*>(Source);
    if (!q || q == this)
        return;
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    FOuterForm->Assign(q->FOuterForm.get());
    FInnerForm->Assign(q->FInnerForm.get());
    FInnerSize->Assign(q->FInnerSize.get());
    FFrameFill->Copy(q->FFrameFill.get());
    FOuterLine->Assign(q->FOuterLine.get());
    FInnerLine->Assign(q->FInnerLine.get());
    FFrameRaised = q->FFrameRaised;
    FRaisedWidth = q->FRaisedWidth;
    FInnerFill->Copy(q->FInnerFill.get());
    FInnerBild->Assign(q->FInnerBild.get());
    FZeigeBild = q->FZeigeBild;
    FBildAspect = q->FBildAspect;
    FBildHAusr = q->FBildHAusr;
    FBildVAusr = q->FBildVAusr;
    FBildSize->Assign(q->FBildSize.get());
    ResetPaths();
}

void TFeldPassepartout::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    CopyPassepartout(Source);
}

// Drops the cached outlines, which the next GetFormPath rebuilds. The rectangles of the last
// painting stay, so the shadow can still be placed.
void TFeldPassepartout::ResetPaths()
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    FOuterForm->Invalidate();
    FInnerForm->Invalidate();
}

void TFeldPassepartout::InvalidateBild()
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    FInnerBild->Invalidate();
}

bool TFeldPassepartout::HasFilling() const { return FFrameFill->DoFill() || FInnerFill->DoFill(); }

void TFeldPassepartout::UpdateUsedResources()
{
    FFrameFill->UpdateUsedStruktur();
    FInnerFill->UpdateUsedStruktur();
}

void TFeldPassepartout::RemoveImagePathInfos()
{
    FFrameFill->RemoveImagePathInfos();
    FInnerFill->RemoveImagePathInfos();
    FInnerBild->RemovePathInfo();
}

TGPRectF TFeldPassepartout::OuterRect() const
{
    // Returned as a copy under the lock, since a painting on another thread may be changing the
    // rectangle.
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    return FOuterRect;
}

TGPRectF TFeldPassepartout::InnerRect() const
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    return FInnerRect;
}

// ---------------------------------------------------------------- painting

void TFeldPassepartout::PaintPassepartout(TMyGraphics* Graphics, const TGPRectF& R)
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    // Restores the graphics state on leaving, so the rotation set below does not reach what the
    // caller draws next.
    const TGraphicsStateGuard state(Graphics);
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    const bool bild = FZeigeBild && !FInnerBild->Empty();

    FOuterRect = R;
    if (bild && FBildAspect == iarÄußere)
        FOuterRect = FInnerBild->AlignOutRect(R, FBildHAusr, FBildVAusr);
    // outerPath and innerPath are borrowed from the one-path caches of their forms. Other
    // rectangles further down therefore go through CreatePath: GetFormPath with a new rectangle
    // would free a path still in use.
    TGPGraphicsPath* outerPath = FOuterForm->GetFormPath(FOuterRect);

    TGPRectF innen = FOuterRect;
    if (FOuterLine->Used())
        innen = Eingerueckt(innen, 0.8f * FOuterLine->Width());
    if (FInnerLine->Used())
        innen = Eingerueckt(innen, 0.8f * FInnerLine->Width());
    innen = FInnerSize->GetInnerRect(innen);
    // The picture's aspect ratio is applied after the size rule, which would otherwise distort it
    // again when its margins are uneven.
    if (bild && FBildAspect == iarInnere)
        innen = FInnerBild->AlignOutRect(innen, halCenter, valCenter);
    FInnerRect = innen;
    TGPGraphicsPath* innerPath = FInnerForm->GetFormPath(FInnerRect);

    // Kept for DrawFocusRect, which runs outside this painting. Both paths are non-null even for
    // an empty rectangle, so they can be added untested.
    FFramePath->Reset();
    FFramePath->AddPath(outerPath, false);
    FFramePath->AddPath(innerPath, false);

    if (FInnerFill->DoFill() && !FInnerRect.IsEmptyArea())
        FInnerFill->FillPath(Graphics, FInnerRect, innerPath);

    // No picture loaded draws nothing in its place: the opening keeps its fill.
    if (bild) {
        // The picture's rule starts one unit outside the opening, so a picture at full size leaves
        // no gap along the rim. An opening of 100 x 60 gives 102 x 62; the clip below cuts the
        // excess.
        TGPRectF p = FBildSize->GetInnerRect(Eingerueckt(FInnerRect, -1));
        if (FBildAspect == iarImage)
            p = FInnerBild->AlignOutRect(p, halCenter, valCenter);
        if (!p.IsEmptyArea()) {
            // The opening's outline fitted to the picture, and never beyond the opening itself: a
            // picture larger than the opening would else show past the mat's outer outline too.
            const std::unique_ptr<TGPGraphicsPath> clip = FInnerForm->CreatePath(p);
            // Ends the clip with this block. Otherwise it would still apply to the frame and the
            // outer line, which lie outside the opening.
            const TGraphicsStateGuard bildClip(Graphics);
            // Intersecting keeps whatever clip the caller has set, where replacing it could let
            // the picture out of the caller's area.
            Graphics->SetClip(clip.get(), CombineModeIntersect);
            Graphics->SetClip(innerPath, CombineModeIntersect);
            FInnerBild->Paint(Graphics, p, false);
        }
    }

    // The frame: the outer outline with the opening as a second figure, which the alternate fill
    // leaves out. It comes after the picture, so a picture larger than the opening is covered.
    if (FFrameFill->DoFill() && !FOuterRect.IsEmptyArea()) {
        const TGPRectF a = FOuterLine->Used() ? Eingerueckt(FOuterRect, 0.8f * FOuterLine->Width()) : FOuterRect;
        std::unique_ptr<TGPGraphicsPath> rahmen = FOuterForm->CreatePath(a);
        const std::unique_ptr<TGPGraphicsPath> loch = FInnerForm->CreatePath(FInnerRect);
        rahmen->SetFillMode(FillModeAlternate);
        rahmen->AddPath(loch.get(), false);
        FFrameFill->FillPath(Graphics, FOuterRect, rahmen.get());
    }

    if (FOuterLine->Used()) {
        // Half a line width inwards keeps a stroke centred on this path within FOuterRect.
        const std::unique_ptr<TGPGraphicsPath> linie =
            FOuterForm->CreatePath(Eingerueckt(FOuterRect, 0.5f * FOuterLine->Width()));
        FOuterLine->Draw(Graphics, linie.get());
    }
    if (FInnerLine->Used()) {
        const std::unique_ptr<TGPGraphicsPath> linie =
            FInnerForm->CreatePath(Eingerueckt(FInnerRect, -0.2f * FInnerLine->Width()));
        FInnerLine->Draw(Graphics, linie.get());
    }
}

void TFeldPassepartout::PaintSchatten(TMyGraphics* Graphics)
{
    if (!Schatten() || Schatten()->Art() == saKeine)
        return;
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    // The outer outline of the last painting; a field not painted yet has its whole rectangle.
    const TGPRectF r = !FOuterRect.IsEmptyArea() ? FOuterRect : RelRect();
    // After a painting this rectangle is usually the cached one, so no new path is built. The path
    // itself is unrotated, because PaintPassepartout turns the graphics instead; that is why the
    // angle is passed along.
    if (TGPGraphicsPath* path = FOuterForm->GetFormPath(r); path && path->GetPointCount() > 0)
        Schatten()->Paint(Graphics, path, Angle());
}

void TFeldPassepartout::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
        PaintPrologue(Graphics);
        PaintDesignName(Graphics);
    } else {
        const bool gruppeGewaehlt = Gruppe() && Gruppe()->Selected();
        // Paints directly while the field or its group is selected and ShowBitmap() is false.
        // Printing goes directly in every case, even when ShowBitmap() is true.
        if (((Selected() || gruppeGewaehlt) && !ShowBitmap()) || AnsichtFlags.Printing)
            PaintPassepartout(Graphics, RelRect());
        else
            PaintShowBitmap(Graphics);
        // The shadow follows the outline just painted and leaves the field's own area alone.
        PaintPrologue(Graphics);
    }
    Graphics->Restore(state);
}

void TFeldPassepartout::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    PaintPassepartout(Graphics, RelRect());
}

void TFeldPassepartout::DrawFocusRect(bool Scaling)
{
    if (!(Selected() || (Gruppe() && Gruppe()->Selected())))
        return;
    TFeldBasis::DrawFocusRect(Scaling);
    // The frame path is copied under the lock and drawn after its release, so a painting on
    // another thread neither changes it midway nor waits for the drawing. Before the first
    // painting it is empty and adds no outline.
    TGPGraphicsPath path(FillModeAlternate);
    {
        const std::lock_guard<std::recursive_mutex> guard(FLock);
        path.AddPath(FFramePath.get(), false);
    }
    // The frame path lies in the field's painting coordinates, centred on the origin like the outline.
    if (path.GetPointCount() > 0)
        DrawFieldOutline(this, &path);
}

// ---------------------------------------------------------------- record

void TFeldPassepartout::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    // From here on the order is the file format: _Read takes the same values in the same sequence,
    // so a value added or moved here must change there too.
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    FOuterForm->Write(Writer);
    FInnerForm->Write(Writer);
    FInnerSize->Write(Writer);
    FFrameFill->Write(Writer);
    FOuterLine->Write(Writer);
    FInnerLine->Write(Writer);
    Writer->WriteBoolean(FFrameRaised);
    Writer->WriteFloat(FRaisedWidth);
    FInnerFill->Write(Writer);
    FInnerBild->Write(Writer);
    Writer->WriteBoolean(FZeigeBild);
    Writer->WriteInteger(int32_t(FBildAspect));
    Writer->WriteInteger(int32_t(FBildHAusr));
    Writer->WriteInteger(int32_t(FBildVAusr));
    FBildSize->Write(Writer);
}

void TFeldPassepartout::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    FOuterForm->Read(Reader);
    FInnerForm->Read(Reader);
    // The use decides what a stored size may be: a relative size of 1.5 comes back as 1.0 for the
    // opening here, but stays 1.5 for the picture's size further down.
    FInnerSize->Read(Reader, ppsOpening);
    FFrameFill->Read(Reader);
    FOuterLine->Read(Reader);
    FInnerLine->Read(Reader);
    FFrameRaised = Reader->ReadBoolean();
    FRaisedWidth = ReadInRange(Reader, 1.0f, 50.0f, 5.0f); // 0.1 to 5 mm
    FInnerFill->Read(Reader);
    FInnerBild->Read(Reader, Reader->SubVersion(), false, false);
    FZeigeBild = Reader->ReadBoolean();
    // The low byte is taken as it comes. A number beyond iarImage matches none of the comparisons
    // in PaintPassepartout and so paints like iarKeine.
    FBildAspect = TPPImageAspectRatio(uint8_t(Reader->ReadInteger()));
    FBildHAusr = THAlignment(uint8_t(Reader->ReadInteger()));
    FBildVAusr = TVAlignment(uint8_t(Reader->ReadInteger()));
    FBildSize->Read(Reader, ppsPicture);
    // The cached outlines and picture bitmaps may stem from the values held before reading, so
    // both are dropped once the record is complete.
    ResetPaths();
    FInnerBild->Invalidate();
}

void RegisterFeldPassepartout()
{
    DescribeFieldKind(ftPassepartout).ToolAction = QStringLiteral("AcFelderPassepartout");
    // The three factories match the three constructors: a new field at a position, a copy, and a
    // copy moved by an offset.
    RegisterFeldKlasse(ftPassepartout,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldPassepartout(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldPassepartout(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldPassepartout(S, X, Y); },
                        {}});
}
