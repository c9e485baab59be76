/*
 * Paints an area in layers: a background fill, a pattern whose elements may have a fill of their
 * own, and a structure on top. The object owns the two fills and the pattern and uses shared
 * "none" objects in place of null, so the painting and writing code can call through the pointers
 * without tests. The structure comes from a global list and is not freed here. FDoFill switches
 * the painting on or off, and FDoFillRead tells whether this flag stands first or last in the
 * record. Read and Write handle the present record; the other readers convert older forms into a
 * background fill.
 */
#include "fills/Fuellungen.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternBasic.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/Strukturen.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Math.h"

#include <QPainter>
#include <QRect>

std::function<TFillBasic*(TReader*)> ReadOldImageFillHook;

TFillBasic* ReadOldImageFill(TReader* Reader)
{
    // An empty std::function would throw when called, so it is tested first.
    return ReadOldImageFillHook ? ReadOldImageFillHook(Reader) : ReadOldPictureFill(Reader);
}

// The other constructors delegate to this one. It puts the shared "none" objects in place first,
// so the destructor can run properly if a later step throws.
TFillInfo::TFillInfo(bool Fill, TFillReadType ReadType)
    : FFillBG(TFillBasic::NoFill), FFillPF(TFillBasic::NoFill), FPattern(TPatternBasic::NoPattern),
      FStructure(NoStruktur), FDoFill(Fill), FDoFillRead(ReadType)
{}

TFillInfo::TFillInfo(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool Fill, TFillReadType ReadType)
    : TFillInfo(Fill, ReadType)
{
    FFillBG = new TFillBlending(FillType, Color1, Color2);
}

TFillInfo::TFillInfo(ARGB Color, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = new TFillBlending(Color);
}

TFillInfo::TFillInfo(const TImageInfos* Bild, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = new TFillImage(Bild);
}

TFillInfo::TFillInfo(const TColorInfo& ColorInfo, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = new TFillBlending(ColorInfo);
}

TFillInfo::TFillInfo(const QString& MusterName, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = new TFillTexture(MusterName);
}

TFillInfo::TFillInfo(const THatchInfo& HatchInfo, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = new TFillHatch(HatchInfo);
}

TFillInfo::TFillInfo(::HatchStyle Style, ARGB ForeColor, ARGB BackColor, bool Fill, TFillReadType ReadType)
    : TFillInfo(Fill, ReadType)
{
    FFillBG = new TFillHatch(Style, ForeColor, BackColor);
}

// Starts with FDoFill false, and that value stays if ReadType says that the record has no flag at
// either end.
TFillInfo::TFillInfo(TReader* Reader, TFillReadType ReadType) : TFillInfo(false, ReadType) { Read(Reader, ReadType); }

// Source may be null and then gives an empty, switched-off fill. FDoFillRead is set here because
// Copy does not take it over.
TFillInfo::TFillInfo(const TFillInfo* Source) : TFillInfo(false, Source ? Source->FDoFillRead : frtReadFirst)
{
    Copy(Source);
}

TFillInfo::~TFillInfo() { ClearLayers(); }

void TFillInfo::ClearLayers()
{
    SetFillBG(nullptr);
    SetFillPF(nullptr);
    FreePattern(FPattern);
    // Set back at once, so that the freed pattern cannot be used or freed a second time. The
    // structure and FDoFill are left alone.
    FPattern = TPatternBasic::NoPattern;
}

void TFillInfo::Copy(const TFillInfo* Source)
{
    // Without this test, copying onto itself would free FPattern below and then clone the freed
    // object.
    if (Source == this)
        return;
    if (!Source) {
        ClearLayers();
        FDrawStructure = false;
        FStructure = NoStruktur;
        FDoFill = false;
        return;
    }
    // Clones are made because each object frees its own layers; NoFill clones to itself.
    // FStructure is shared by pointer instead.
    SetFillBG(Source->FFillBG->Clone());
    SetFillPF(Source->FFillPF->Clone());
    FreePattern(FPattern);
    FPattern = Source->FPattern->Clone();
    FDrawStructure = Source->FDrawStructure;
    FStructure = Source->FStructure;
    FDoFill = Source->FDoFill;
}

bool TFillInfo::CanPatternFill() const { return FPattern->CanPatternFill(); }

bool TFillInfo::PlainColour() const
{
    // Asks about the settings, not the switch: FDoFill has no influence on the answer.
    return FFillBG && FFillBG->SolidFill() && FPattern->PatternType() == ptNone && !FDrawStructure;
}

// Compares addresses with the shared "none" objects. A gradient switched off by FDoFill still
// counts as a filling, and FillPaintBox then shows its bare checkerboard.
bool TFillInfo::NoFilling() const
{
    return FFillBG == TFillBasic::NoFill && FFillPF == TFillBasic::NoFill && FPattern == TPatternBasic::NoPattern &&
        FStructure == NoStruktur;
}

namespace {
// Stores an owned fill in Slot; nil stands for the shared "no fill".
void ReplaceFill(TFillBasic*& Slot, TFillBasic* Value)
{
    if (!Value)
        Value = TFillBasic::NoFill;
    // Storing the same pointer again must not free it, as Slot would then hold a deleted fill.
    // Otherwise Slot takes ownership of Value.
    if (Value != Slot) {
        FreeFill(Slot);
        Slot = Value;
    }
}
} // namespace

void TFillInfo::SetFillBG(TFillBasic* Value) { ReplaceFill(FFillBG, Value); }

void TFillInfo::SetFillPF(TFillBasic* Value) { ReplaceFill(FFillPF, Value); }

void TFillInfo::SetPattern(const TPatternBasic* Value)
{
    if (!Value)
        Value = TPatternBasic::NoPattern;
    // Unlike the setters for the fills, this one stores a clone and leaves Value to the caller.
    // Passing the current pattern has to end here, or it would be freed before being cloned.
    if (Value == FPattern)
        return;
    FreePattern(FPattern);
    FPattern = Value->Clone();
}

namespace {
// Copies NewFill's settings into a fill of the same kind in Slot, else replaces it by a copy.
void ChangeFillTo(TFillBasic*& Slot, const TFillBasic* NewFill)
{
    // A fill of the same kind is changed in place, so pointers to the object in Slot stay valid;
    // in the other cases the old object is freed. NewFill remains the caller's.
    if (!NewFill || NewFill == TFillBasic::NoFill)
        ReplaceFill(Slot, nullptr);
    else if (NewFill->FillType() == Slot->FillType())
        Slot->Copy(NewFill);
    else
        ReplaceFill(Slot, NewFill->Clone());
}

// Makes the gradient in Slot solid in Color, or replaces Slot by a solid gradient.
void SetFillColor(TFillBasic*& Slot, ARGB Color)
{
    // Changing the gradient in place keeps the object, but its two colours and its kind are
    // replaced: a vertical gradient becomes plain Color.
    if (Slot->FillType() == ftBlending)
        static_cast<TFillBlending*>(Slot)->SetSolidColor(Color);
    else
        ReplaceFill(Slot, new TFillBlending(Color));
}
} // namespace

void TFillInfo::ChangeBGTo(const TFillBasic* NewFill) { ChangeFillTo(FFillBG, NewFill); }

void TFillInfo::ChangeBGTo(TBlendFillType FillType, ARGB Color1, ARGB Color2)
{
    SetFillBG(new TFillBlending(FillType, Color1, Color2));
}

void TFillInfo::ChangeBGToImage(const QString& Filename)
{
    if (FFillBG->FillType() == ftImage)
        static_cast<TFillImage*>(FFillBG)->LoadFromFile(Filename);
    else
        SetFillBG(new TFillImage(Filename));
}

void TFillInfo::SetBGColor(ARGB Color) { SetFillColor(FFillBG, Color); }

void TFillInfo::ChangePFTo(const TFillBasic* NewFill) { ChangeFillTo(FFillPF, NewFill); }

void TFillInfo::ChangePFTo(TBlendFillType FillType, ARGB Color1, ARGB Color2)
{
    SetFillPF(new TFillBlending(FillType, Color1, Color2));
}

void TFillInfo::SetPFColor(ARGB Color) { SetFillColor(FFillPF, Color); }

// Empties all layers but leaves FDoFillRead, so the place of the flag in the record does not
// change.
void TFillInfo::Reset(bool Fill)
{
    FDoFill = Fill;
    FStructure = NoStruktur;
    FDrawStructure = false;
    ClearLayers();
}

void TFillInfo::Reset(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool Fill)
{
    // Has to come first, since it clears the layers and would free a background set before it. The
    // overloads below follow the same order.
    Reset(Fill);
    SetFillBG(new TFillBlending(FillType, Color1, Color2));
}

void TFillInfo::Reset(ARGB Color, bool Fill)
{
    Reset(Fill);
    SetFillBG(new TFillBlending(Color));
}

void TFillInfo::Reset(::HatchStyle Style, ARGB ForeColor, ARGB BackColor, bool Fill)
{
    Reset(Fill);
    SetFillBG(new TFillHatch(Style, ForeColor, BackColor));
}

void TFillInfo::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    if (!FDoFill)
        return;
    // The return above comes before any change to the graphics; from here on, the guard undoes the
    // clip even if a layer throws.
    TGraphicsStateGuard guard(Graphics);
    Graphics->SetClip(FillRect, CombineModeIntersect);
    FFillBG->Fill(Graphics, FillRect, Streifen);
    // The pattern gets the second fill just when it can use one and one is set. With NoFill in
    // FFillPF the type is ftNone, so the pattern is handed null.
    const bool elementFill = FPattern->CanPatternFill() && FFillPF->FillType() != ftNone;
    FPattern->Paint(Graphics, FillRect, elementFill ? FFillPF : nullptr);
    // Painted last, so it lies over the background and the pattern.
    if (FDrawStructure)
        FStructure->Fill(Graphics, FillRect, false);
}

void TFillInfo::FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
{
    // Fill sets a guard and a clip of its own inside this one. Its clip also intersects, so what
    // gets painted is the part of FillRect that lies within Path.
    TGraphicsStateGuard guard(Graphics);
    Graphics->SetClip(Path, CombineModeIntersect);
    Fill(Graphics, FillRect, false);
}

void TFillInfo::FillOutlines(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
{
    if (!FDoFill)
        return;
    // A pattern or a structure cannot fill Path directly and needs it as a clip. The short way
    // below is left for a background alone.
    if (FPattern->PatternType() != ptNone || FDrawStructure) {
        FillPath(Graphics, FillRect, Path);
        return;
    }
    TGraphicsStateGuard guard(Graphics);
    // The background may fill Path without clipping to it, so this keeps parts of Path outside
    // FillRect unpainted, just as Fill does.
    Graphics->SetClip(FillRect, CombineModeIntersect);
    FFillBG->FillOutlines(Graphics, FillRect, Path);
}

// Fits the filled area to the edge line. For laCenter the area ends at Path; for laInner it grows
// by the outer half of the line; for the remaining alignment it shrinks by the inner half. With
// LineWidth 4, half is 2, and the rectangle is inflated or deflated by 2.
void TFillInfo::FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path, float LineWidth,
                         TLineAlignment LineAlignment)
{
    TGraphicsStateGuard guard(Graphics);
    Graphics->SetClip(Path, CombineModeIntersect);
    TGPRectF rect = FillRect;
    if (LineAlignment != laCenter) {
        // The band the line covers; a pen of its own, so that no other painter's pen changes.
        TGPGraphicsPath band(*Path);
        // Widen takes the pen's width; its colour has no effect on the outline. The path is copied
        // because Widen changes it in place.
        const TGPPen pen(0xFF000000, LineWidth);
        band.Widen(&pen, nullptr, 0.25f);
        const float half = LineWidth / 2;
        if (LineAlignment == laInner) {
            Graphics->SetClip(&band, CombineModeUnion);
            // The rectangle must grow with the clip, because Fill clips to it again and would cut
            // off the outer half of the band.
            rect = InflatedRectF(rect, half, half);
        } else {
            Graphics->SetClip(&band, CombineModeExclude);
            rect = DeflatedRectF(rect, half, half);
        }
    }
    Fill(Graphics, rect, false);
}

// Paints a preview into a box; Info may be null. A missing or empty filling is drawn as a white
// box with a caption, and save and restore keep the pen change from reaching the caller.
void TFillInfo::FillPaintBox(TFillInfo* Info, QPainter& Canvas, const QRect& Rect)
{
    if (!Info || Info->NoFilling()) {
        Canvas.save();
        Canvas.fillRect(Rect, Qt::white);
        // The cross is meant for large boxes: 251 by 51 pixels gets it, 250 by 50 does not.
        if (Rect.width() > 250 && Rect.height() > 50) {
            Canvas.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 5));
            Canvas.drawLine(Rect.topLeft(), Rect.bottomRight());
            Canvas.drawLine(Rect.bottomLeft(), Rect.topRight());
        }
        Canvas.setPen(QColor(0x80, 0x80, 0x80));
        Canvas.drawText(Rect, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Keine Füllung"));
        Canvas.restore();
        return;
    }
    constexpr float Scale = 0.4f;
    TMyGraphics graphics(&Canvas, false, true);
    graphics.SetFaktor(Scale);
    graphics.SetPageScale(Scale);
    // Converts from pixels to page units. For a box at x 0 with width 100, right is 100 / 0.4 =
    // 250, which the page scale of 0.4 brings back to 100 pixels.
    const float right = float(Round((Rect.x() + Rect.width()) / Scale));
    const float bottom = float(Round((Rect.y() + Rect.height()) / Scale));
    const TGPRectF area{float(Rect.x()), float(Rect.y()), right - float(Rect.x()), bottom - float(Rect.y())};
    // Laid under the fill so that transparent parts can be recognised.
    graphics.FillRectangle(SharedCheckerBrush(), area);
    Info->Fill(&graphics, area, false);
}

// The order of the calls is the record format and must match Write. DoFillRead must also match the
// FDoFillRead in force when the record was written, or the flag is taken from the wrong place.
void TFillInfo::Read(TReader* Reader, TFillReadType DoFillRead)
{
    if (DoFillRead == frtReadFirst)
        FDoFill = Reader->ReadBoolean();
    FDrawStructure = Reader->ReadBoolean();
    SetFillBG(TFillBasic::Load(Reader));
    SetFillPF(TFillBasic::Load(Reader));
    FreePattern(FPattern);
    // Load can throw; with the shared pattern in place, the destructor would not free the old one
    // twice.
    FPattern = TPatternBasic::NoPattern;
    FPattern = TPatternBasic::Load(Reader);
    FStructure = GlobalStrukturen->GetItem(Reader);
    if (DoFillRead == frtReadLast)
        FDoFill = Reader->ReadBoolean();
}

// The old record holds the settings of all kinds side by side, so each part is read whatever the
// code says, and the code picks one at the end. Just the background and possibly FDoFill are set;
// the other layers keep their state.
void TFillInfo::ReadV12(TReader* Reader, TFillReadType DoFillRead)
{
    if (DoFillRead == frtReadFirst)
        FDoFill = Reader->ReadBoolean();
    const TFillType type = OldFillCodeToFillType(Reader->ReadInteger());
    TColorInfo colorInfo;
    if (Reader->SubVersion() >= 10)
        ReadColorInfoV10(Reader, colorInfo);
    else
        ReadColorInfoV3(Reader, colorInfo);
    const QString musterName = Reader->ReadString();
    THatchInfo hatchInfo;
    const bool hasHatch = Reader->SubVersion() >= 10;
    if (hasHatch)
        ReadHatchInfoRec(Reader, hatchInfo);
    // FreeFill serves as deleter because the reader may return the shared NoFill. If another kind
    // is chosen below, the picture read here is freed on leaving.
    std::unique_ptr<TFillBasic, void (*)(TFillBasic*)> picture(ReadOldImageFill(Reader), FreeFill);
    if (DoFillRead == frtReadLast)
        FDoFill = Reader->ReadBoolean();
    switch (type) {
    case ftImage: SetFillBG(picture.release()); break;
    case ftBlending: SetFillBG(new TFillBlending(colorInfo)); break;
    case ftTexture: SetFillBG(new TFillTexture(musterName)); break;
    // Records below sub-version 10 hold no hatch settings: the hatch keeps its defaults.
    case ftHatched: SetFillBG(hasHatch ? new TFillHatch(hatchInfo) : new TFillHatch()); break;
    default: SetFillBG(nullptr); break;
    }
}

// This form holds nothing but a gradient, so FDoFill stays as the caller set it.
void TFillInfo::ReadV2(TReader* Reader)
{
    TColorInfo colorInfo;
    ReadColorInfoV2(Reader, colorInfo);
    SetFillBG(new TFillBlending(colorInfo));
}

// Reads a form without a picture, so the picture code 3 ends in the default branch and sets no
// background.
void TFillInfo::ReadOhneBild(TReader* Reader)
{
    const TFillType type = OldFillCodeToFillType(Reader->ReadInteger());
    TColorInfo colorInfo;
    colorInfo.ciColor1 = static_cast<TColor>(Reader->ReadInteger());
    colorInfo.ciColor2 = static_cast<TColor>(Reader->ReadInteger());
    if (Reader->SubVersion() >= 10) {
        colorInfo.ciAlpha1 = static_cast<uint8_t>(Reader->ReadInteger());
        colorInfo.ciAlpha2 = static_cast<uint8_t>(Reader->ReadInteger());
    } else {
        // Below sub-version 10 there is no stored alpha. The value 0x10FFFFFF marks a transparent
        // colour and becomes white with alpha 0; other colours become opaque. The pairs hold
        // pointers, so the loop changes colorInfo itself.
        for (auto [color, alpha] : {std::pair{&colorInfo.ciColor1, &colorInfo.ciAlpha1},
                                    std::pair{&colorInfo.ciColor2, &colorInfo.ciAlpha2}}) {
            if (*color == 0x10FFFFFF) {
                *color = 0xFFFFFF;
                *alpha = 0;
            } else {
                *alpha = 255;
            }
        }
    }
    colorInfo.ciFill = BlendFillFromOrdinal(Reader->ReadInteger());
    // An ordinal that names no blend kind falls back to a plain first colour instead of failing.
    if (colorInfo.ciFill == bfInvalid)
        colorInfo.ciFill = bfColor1;
    colorInfo.ciUsed = true;
    THatchInfo hatchInfo;
    ReadHatchInfoRec(Reader, hatchInfo);
    const QString musterName = Reader->ReadString();
    switch (type) {
    case ftBlending: SetFillBG(new TFillBlending(colorInfo)); break;
    case ftTexture: SetFillBG(new TFillTexture(musterName)); break;
    case ftHatched: SetFillBG(new TFillHatch(hatchInfo)); break;
    default: SetFillBG(nullptr); break;
    }
    // The record has no flag of its own, so the switch follows from the code.
    FDoFill = type != ftNone;
}

void TFillInfo::Write(TWriter* Writer) const
{
    // The flag is written at one end at most, as FDoFillRead says; for other values it is left
    // out, and the reader must then not expect it.
    if (FDoFillRead == frtReadFirst)
        Writer->WriteBoolean(FDoFill);
    Writer->WriteBoolean(FDrawStructure);
    FFillBG->Write(Writer);
    FFillPF->Write(Writer);
    FPattern->Write(Writer);
    FStructure->WriteIdent(Writer);
    if (FDoFillRead == frtReadLast)
        Writer->WriteBoolean(FDoFill);
}

void TFillInfo::RemoveImagePathInfos()
{
    // Reaches pictures in both fills; for the other kinds the base method does nothing.
    FFillBG->RemoveImagePathInfos();
    FFillPF->RemoveImagePathInfos();
}

void TFillInfo::UpdateUsedStruktur()
{
    // The structure is marked just when it would be painted. Textures differ: a texture fill marks
    // its texture as soon as it takes it.
    if (FDoFill && FDrawStructure)
        FStructure->SetUsed(true);
}
