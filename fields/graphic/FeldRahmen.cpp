// TFeldRahmen, part 1: the field itself: its parts and defaults, copies, records of every layout
// generation, and the painters of the line, picture-frame and symbol kinds.
#include "fields/graphic/FeldRahmen.h"

#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/GPHatchInfo.h"
#include "foundation/styles/GPTextures.h"
#include "pictures/ImageInfos.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

#include <cmath>

namespace {

// Turns a stored number into an alignment; a number outside the enumeration becomes centred, so no
// invalid enum value reaches the picture's placement.
THAlignment HAlignOf(int32_t V) { return V >= halLeft && V <= halRight ? THAlignment(V) : halCenter; }
TVAlignment VAlignOf(int32_t V) { return V >= valTop && V <= valBottom ? TVAlignment(V) : valCenter; }

} // namespace

TFeldRahmen::TFeldRahmen(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftDynRahmen);
    SetCanRotate(true);
    CreateParts();
    InitDefaults();
}

// The parts must exist before AssignRahmen copies into them. InitDefaults is left out, since the
// lines come from the source; a source of another class leaves the parts as CreateParts made them.
TFeldRahmen::TFeldRahmen(const TFeldBasis* Source) : TFeldBasis(Source)
{
    CreateParts();
    if (const auto* s = dynamic_cast<const TFeldRahmen*>(Source))
        AssignRahmen(s);
}

TFeldRahmen::TFeldRahmen(const TFeldBasis* Source, float OffsetX, float OffsetY) : TFeldBasis(Source, OffsetX, OffsetY)
{
    CreateParts();
    if (const auto* s = dynamic_cast<const TFeldRahmen*>(Source))
        AssignRahmen(s);
}

TFeldRahmen::~TFeldRahmen() = default;

// Creates the parts that the rest of the class uses without a null check. The two metafile symbols
// are not among them: they stay null until set or read, and their users test for that.
void TFeldRahmen::CreateParts()
{
    FRahmenInfos = std::make_unique<TRahmenInfos>(ftRechteck);
    FRMusterInfos = std::make_unique<TRMusterInfos>();
    FInnerFill = std::make_unique<TFillInfo>(bfVert, 0xFFFFFF00, 0xFF008000, false, frtReadFirst);
    FInnerBild = std::make_unique<TImageInfos>();
    FRSFontCharH = std::make_unique<TRSFontChar>();
    FRSFontCharV = std::make_unique<TRSFontChar>();
    FRSShapeInfoH = std::make_unique<TShapeInfo>();
    FRSShapeInfoV = std::make_unique<TShapeInfo>();
}

void TFeldRahmen::InitDefaults()
{
    // A new frame shows a red line between two blue ones.
    FRahmenInfos->Add(rletEckig, 0xFF0000FF, 2, 5, 20);
    FRahmenInfos->Add(rletEckig, 0xFFFF0000, 4, 5, 20);
    FRahmenInfos->Add(rletEckig, 0xFF0000FF, 2, 5, 20);
}

// Copies the settings of all kinds, not just the active one. Parts are copied by value into the
// existing objects, while FRMusterImage is shared as a bare pointer, which this class never
// deletes. FInnerRect is left out, as it is a result of painting.
void TFeldRahmen::AssignRahmen(const TFeldRahmen* Source)
{
    if (Source == this)
        return;
    FRahmenType = Source->FRahmenType;
    FFuellInnen = Source->FFuellInnen;
    FInnerFill->Copy(Source->FInnerFill.get());
    FInnerBild->Assign(Source->FInnerBild.get());
    FZeigeBild = Source->FZeigeBild;
    FRahmenAnBild = Source->FRahmenAnBild;
    FHBildAusr = Source->FHBildAusr;
    FVBildAusr = Source->FVBildAusr;
    FRahmenInfos->Copy(*Source->FRahmenInfos);
    FRMusterInfos->Copy(Source->FRMusterInfos.get());
    FRahmenBreite = Source->FRahmenBreite;
    FRBRahmenType = Source->FRBRahmenType;
    FRFuellung = Source->FRFuellung;
    FRFarbe = Source->FRFarbe;
    FRMusterName = Source->FRMusterName;
    FRMusterImage = Source->FRMusterImage;
    FRSymbolArt = Source->FRSymbolArt;
    FRSFontVert = Source->FRSFontVert;
    FRSFontCharH->Assign(Source->FRSFontCharH.get());
    FRSFontCharV->Assign(Source->FRSFontCharV.get());
    // Null carries meaning here: a source without a metafile also removes the one this field had.
    FRSMetaInfoH = Source->FRSMetaInfoH ? std::make_unique<TRSMetaInfo>(Source->FRSMetaInfoH.get()) : nullptr;
    FRSMetaInfoV = Source->FRSMetaInfoV ? std::make_unique<TRSMetaInfo>(Source->FRSMetaInfoV.get()) : nullptr;
    FRSShapeVert = Source->FRSShapeVert;
    FRSShapeInfoH->Assign(Source->FRSShapeInfoH.get());
    FRSShapeInfoV->Assign(Source->FRSShapeInfoV.get());
    FRSSpiegeln = Source->FRSSpiegeln;
    FRSMinAbstand = Source->FRSMinAbstand;
    FRSFixAbstand = Source->FRSFixAbstand;
    FRSVarGroesse = Source->FRSVarGroesse;
    FRSMinGroesse = Source->FRSMinGroesse;
}

void TFeldRahmen::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    if (const auto* s = dynamic_cast<const TFeldRahmen*>(Source)) {
        // Keeps a paint on the other thread from seeing half-copied settings. The base class
        // values are copied before the lock is taken.
        const std::lock_guard<std::recursive_mutex> lock(FLock);
        AssignRahmen(s);
    }
}

QString TFeldRahmen::CalcFeldName() const
{
    switch (FRahmenType) {
    case rtLinien: return QStringLiteral("Linien-Rahmen");
    case rtBild: return QStringLiteral("Bilder-Rahmen");
    case rtSymbol: return QStringLiteral("Symbol-Rahmen");
    case rtMuster: return QStringLiteral("Muster-Rahmen");
    case rtSchmuck: return QStringLiteral("Schmuck-Rahmen");
    default: return TFeldBasis::CalcFeldName();
    }
}

void TFeldRahmen::SetRMusterName(const QString& Value)
{
    // An unchanged name also keeps the image without a new lookup; ReadBilderRahmen has to work
    // round this.
    if (Value == FRMusterName)
        return;
    FRMusterName = Value;
    // A name the library does not know stays: saving must not lose it, and the border stays unfilled.
    FRMusterImage = Value.isEmpty() ? nullptr : TextureImageByName(Value);
}

void TFeldRahmen::CreateMetaInfoH(const QByteArray& Graphic, int32_t Width, int32_t Height)
{
    FRSMetaInfoH = std::make_unique<TRSMetaInfo>(Graphic, Width, Height);
}

void TFeldRahmen::CreateMetaInfoV(const QByteArray& Graphic, int32_t Width, int32_t Height)
{
    FRSMetaInfoV = std::make_unique<TRSMetaInfo>(Graphic, Width, Height);
}

bool TFeldRahmen::HasFilling() const { return FInnerFill->DoFill(); }

void TFeldRahmen::NewFilling(const QString& Filename)
{
    FInnerFill->ChangeBGToImage(Filename);
    // Without this the new picture would not show: HasFilling and the line kind's painter both go
    // by DoFill.
    FInnerFill->SetDoFill(true);
}

void TFeldRahmen::ResetPaths() { FRahmenInfos->VoidPaths(); }

void TFeldRahmen::UpdateUsedResources() { FInnerFill->UpdateUsedStruktur(); }

// ---------------------------------------------------------------- records

void TFeldRahmen::_Write(TWriter* Writer)
{
    // The order of the values is the record format and must match ReadV13 as it reads sub-version
    // 36 and later. The kind goes first because it decides which block ends the record. Just that
    // block is written: a picture frame that once had symbol settings loses them on saving.
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    Writer->WriteInteger(FRahmenType);
    FInnerFill->Write(Writer);
    FInnerBild->Write(Writer);
    Writer->WriteBoolean(FZeigeBild);
    Writer->WriteBoolean(FRahmenAnBild);
    Writer->WriteInteger(int32_t(FHBildAusr));
    Writer->WriteInteger(int32_t(FVBildAusr));
    Writer->WriteBoolean(FFuellInnen);
    switch (FRahmenType) {
    case rtLinien: FRahmenInfos->Write(Writer); break;
    case rtBild:
        Writer->WriteInteger(FRBRahmenType);
        Writer->WriteInteger(FRahmenBreite);
        Writer->WriteInteger(FRFuellung);
        Writer->WriteInteger(int32_t(FRFarbe));
        Writer->WriteString(FRMusterName);
        break;
    case rtSymbol:
        Writer->WriteInteger(FRSymbolArt);
        Writer->WriteBoolean(FRSFontVert);
        FRSFontCharH->Write(Writer);
        FRSFontCharV->Write(Writer);
        // Horizontal before vertical, as ReadSymbole expects them. Each slot starts with a
        // Boolean: a metafile writes its own True, an empty slot is a lone False.
        for (const TRSMetaInfo* m : {FRSMetaInfoH.get(), FRSMetaInfoV.get()}) {
            if (m)
                m->Write(Writer);
            else
                Writer->WriteBoolean(false);
        }
        Writer->WriteBoolean(FRSShapeVert);
        FRSShapeInfoH->Write(Writer);
        FRSShapeInfoV->Write(Writer);
        Writer->WriteBoolean(FRSSpiegeln);
        Writer->WriteInteger(FRSMinAbstand);
        Writer->WriteBoolean(FRSFixAbstand);
        Writer->WriteInteger(FRSVarGroesse);
        Writer->WriteInteger(FRSMinGroesse);
        break;
    case rtMuster: FRMusterInfos->Write(Writer); break;
    default: break;
    }
}

void TFeldRahmen::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    const std::lock_guard<std::recursive_mutex> lock(FLock);
    // A record of another kind has no metafile slots, so symbols from an earlier state would
    // otherwise survive the read.
    FRSMetaInfoH.reset();
    FRSMetaInfoV.reset();
    const int32_t sub = Reader->SubVersion();
    if (sub >= 13)
        ReadV13(Reader);
    else
        ReadV12(Reader);
    // The flag below is set for every record before sub-version 36, whatever its frame kind, and
    // after the lines have been read.
    if (sub >= 36)
        return;
    FRahmenInfos->Form()->SetAlt6Eck(true);
}

// Reads one metafile slot: the Boolean is consumed here, the rest by the symbol's constructor.
// Null stands for an empty slot.
std::unique_ptr<TRSMetaInfo> TFeldRahmen::ReadMetaInfo(TReader* Reader)
{
    if (!Reader->ReadBoolean())
        return nullptr;
    return std::make_unique<TRSMetaInfo>(Reader);
}

void TFeldRahmen::ReadBilderRahmen(TReader* Reader)
{
    FRBRahmenType = Reader->ReadInteger();
    FRahmenBreite = Reader->ReadInteger();
    FRFuellung = Reader->ReadInteger();
    // The detour through uint32_t keeps the 32 bits of a negative number: -2147483643 becomes
    // 0x80000005.
    FRFarbe = TColor(uint32_t(Reader->ReadInteger()));
    // SetRMusterName returns early when the name is unchanged. Clearing name and image first
    // forces a new lookup for the same name, and for an empty name leaves no image behind.
    FRMusterName.clear();
    FRMusterImage = nullptr;
    SetRMusterName(Reader->ReadString());
}

// Current stands for records from sub-version 36 on. Older ones hold one font character and no
// shapes, so the vertical character, both shapes and the two Vert flags keep the values the field
// already had.
void TFeldRahmen::ReadSymbole(TReader* Reader, bool Current)
{
    FRSymbolArt = Reader->ReadInteger();
    if (Current) {
        FRSFontVert = Reader->ReadBoolean();
        FRSFontCharH->Read(Reader);
        FRSFontCharV->Read(Reader);
    } else {
        FRSFontCharH->Read(Reader);
    }
    FRSMetaInfoH = ReadMetaInfo(Reader);
    FRSMetaInfoV = ReadMetaInfo(Reader);
    if (Current) {
        FRSShapeVert = Reader->ReadBoolean();
        FRSShapeInfoH->Read(Reader);
        FRSShapeInfoV->Read(Reader);
    }
    FRSSpiegeln = Reader->ReadBoolean();
    FRSMinAbstand = Reader->ReadInteger();
    FRSFixAbstand = Reader->ReadBoolean();
    FRSVarGroesse = Reader->ReadInteger();
    FRSMinGroesse = Reader->ReadInteger();
}

void TFeldRahmen::ReadV13(TReader* Reader)
{
    // From sub-version 36 on the picture has its later record, and the symbols their vertical ones.
    const int32_t sub = Reader->SubVersion();
    const bool current = sub >= 36;
    FRahmenType = Reader->ReadInteger();
    FInnerFill->Read(Reader);
    if (current)
        FInnerBild->Read(Reader, sub, false, false);
    else
        FInnerBild->ReadBis35(Reader, sub, false, false);
    FZeigeBild = Reader->ReadBoolean();
    FRahmenAnBild = Reader->ReadBoolean();
    // The alignments are brought into range here, while the kind above is kept as read, so that
    // _Write gives back an unknown kind unchanged.
    FHBildAusr = HAlignOf(Reader->ReadInteger());
    FVBildAusr = VAlignOf(Reader->ReadInteger());
    FFuellInnen = Reader->ReadBoolean();
    // No block follows for rtSchmuck or an unknown kind, just as _Write leaves none.
    switch (FRahmenType) {
    case rtLinien: FRahmenInfos->Read(Reader); break;
    case rtBild: ReadBilderRahmen(Reader); break;
    case rtSymbol: ReadSymbole(Reader, current); break;
    case rtMuster: FRMusterInfos->Read(Reader); break;
    default: break;
    }
}

// Reads the older record, in which the fill was stored as a code plus separate colour, texture and
// hatch data. The parts are read first and the fill is built from them afterwards.
void TFeldRahmen::ReadV12(TReader* Reader)
{
    const int32_t sub = Reader->SubVersion();
    const bool version8 = Reader->FileVersion() >= 8;
    FRahmenType = Reader->ReadInteger();
    const TFillType typ = OldFillCodeToFillType(Reader->ReadInteger());
    // Colours, texture name and hatch are read whatever the fill type is, because the record holds
    // them in any case; skipping an unused one would shift all later reads.
    TColorInfo colorInfo;
    if (sub >= 10)
        ReadColorInfoV10(Reader, colorInfo);
    else
        ReadColorInfoV3(Reader, colorInfo);
    const QString musterName = Reader->ReadString();
    THatchInfo hatchInfo;
    if (sub >= 10)
        ReadHatchInfoRec(Reader, hatchInfo);
    switch (typ) {
    case ftBlending: FInnerFill->SetFillBG(new TFillBlending(colorInfo)); break;
    case ftTexture: FInnerFill->SetFillBG(new TFillTexture(musterName)); break;
    // Before sub-version 10 the record has no hatch data, so a hatched fill gets the default
    // hatch.
    case ftHatched: FInnerFill->SetFillBG(sub >= 10 ? new TFillHatch(hatchInfo) : new TFillHatch()); break;
    default: FInnerFill->SetFillBG(nullptr); break;
    }
    // A fill code that leads to none of the three types above leaves no background, and the fill
    // is switched off.
    FInnerFill->SetDoFill(FInnerFill->FillBG() != nullptr);
    FInnerBild->Read(Reader, sub, false, false);
    // The four picture settings exist from file version 8 on. In older files just a picture fill
    // switches the inner picture on; the alignments keep their present values.
    if (version8) {
        FZeigeBild = Reader->ReadBoolean();
        FRahmenAnBild = Reader->ReadBoolean();
        FHBildAusr = HAlignOf(Reader->ReadInteger());
        FVBildAusr = VAlignOf(Reader->ReadInteger());
    } else if (typ == ftImage) {
        // The old picture fill becomes the shown inner picture.
        FZeigeBild = true;
    }
    FFuellInnen = Reader->ReadBoolean();
    switch (FRahmenType) {
    case rtLinien: FRahmenInfos->Read(Reader); break;
    case rtBild: ReadBilderRahmen(Reader); break;
    case rtSymbol: ReadSymbole(Reader, false); break;
    case rtMuster:
        // Older records hold no strips for this kind; the strips the field already has stay.
        if (sub >= 9)
            FRMusterInfos->Read(Reader);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- painting

void TFeldRahmen::Paint(TMyGraphics* Graphics)
{
    // The saved state has to be restored on both ways out, so the handler restores it before
    // passing the exception on.
    const GraphicsState state = BeginPaintTransform(Graphics);
    try {
        PaintPrologue(Graphics);
        // The design view shows just the field's name; printing goes past it to the real frame.
        if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
            PaintDesignName(Graphics);
        } else {
            // Selecting the group counts as selecting the field. A selected field is painted
            // directly as long as it has no kept picture; once it has one, that picture is used
            // unless the device is finer or the output is printed.
            const bool gewaehlt = Selected() || (Gruppe() && Gruppe()->Selected());
            // A device finer than the kept picture is painted at its own resolution.
            if ((gewaehlt && !ShowBitmap()) || AnsichtFlags.Printing || FinerThanShowBitmap(Graphics))
                PaintRahmen(Graphics, RelRect());
            else
                PaintShowBitmap(Graphics);
        }
    } catch (...) {
        Graphics->Restore(state);
        throw;
    }
    Graphics->Restore(state);
}

void TFeldRahmen::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    PaintRahmen(Graphics, RelRect());
}

void TFeldRahmen::PaintRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // Held for the whole paint: it reads settings that _Read and CopyValues change and writes
    // FInnerRect. The mutex is recursive, so a caller on the same thread may already hold it.
    const std::lock_guard<std::recursive_mutex> lock(FLock);
    const float a = Abstand();
    // The distance comes off on both sides: with 5, a rectangle of 200 x 100 at (-100, -50)
    // becomes 190 x 90 at (-95, -45).
    TGPRectF r{OutRect.X + a, OutRect.Y + a, OutRect.Width - 2 * a, OutRect.Height - 2 * a};
    if (FZeigeBild && FRahmenAnBild && FRahmenType != rtSymbol) {
        // The frame is fitted to the picture instead of the field. delta is the border's width and
        // counts only when the inside begins within the border; otherwise the picture reaches
        // under the border and delta stays 0.
        float delta = 0;
        if (FFuellInnen) {
            switch (FRahmenType) {
            case rtLinien: delta = FRahmenInfos->Breite(); break;
            case rtBild: delta = float(FRahmenBreite); break;
            case rtMuster: delta = MusterInset(); break;
            default: break;
            }
        }
        r = FInnerBild->AlignOutRect(r, delta, FHBildAusr, FVBildAusr);
    }
    TGraphicsStateGuard guard(Graphics);
    // The rectangle is centred on the origin, so this turns the frame about the field's centre.
    if (FldAngle() != 0)
        Graphics->RotateTransform(-FldAngle());
    switch (FRahmenType) {
    case rtLinien: PaintLinienRahmen(Graphics, r); break;
    case rtBild: PaintBilderRahmen(Graphics, r); break;
    case rtSymbol: PaintSymbolRahmen(Graphics, r); break;
    case rtMuster: PaintMusterRahmen(Graphics, r); break;
    // This kind has no border and paints nothing, but still reports the whole rectangle as its
    // inner area. An unknown kind leaves FInnerRect from the paint before.
    case rtSchmuck: FInnerRect = r; break;
    default: break;
    }
}

void TFeldRahmen::PaintInnen(TMyGraphics* Graphics, const TGPRectF& Rect)
{
    // The fill goes first, so that the picture lies on top of it.
    FInnerFill->Fill(Graphics, Rect, false);
    if (FZeigeBild)
        FInnerBild->Paint(Graphics, Rect);
}

void TFeldRahmen::PaintLinienRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    const bool innen = FZeigeBild || FInnerFill->DoFill();
    // The clip is built from the first or last line, so a frame without lines paints no inside
    // either.
    if (innen && FRahmenInfos->Count() > 0) {
        TGPGraphicsPath clip;
        TGPRectF fillRect = OutRect;
        // The clip follows the outermost line, so the inside reaches under all lines, which are
        // drawn over it afterwards.
        if (!FFuellInnen) {
            const TRLinienInfo* first = FRahmenInfos->First();
            first->CreateClippingPath(&clip, first->DeflateRect(OutRect));
        } else {
            TGPRectF r = OutRect;
            // Takes every line's width off all four sides: widths of 2, 4 and 2 turn 100 x 60 at
            // (0, 0) into 84 x 44 at (8, 8).
            for (int32_t i = 0; i < FRahmenInfos->Count(); ++i) {
                const float b = FRahmenInfos->GetLinie(i)->Breite();
                r = TGPRectF{r.X + b, r.Y + b, r.Width - 2 * b, r.Height - 2 * b};
            }
            const TRLinienInfo* last = FRahmenInfos->Last();
            last->InflateRect(r);
            last->CreateClippingPath(&clip, r);
            // The same rectangle that shaped the clip is filled, so a gradient or picture fits the
            // inside and not the whole frame.
            fillRect = r;
        }
        // The guard ends with this block and takes the clip away; the lines drawn below would
        // otherwise be cut off at it.
        TGraphicsStateGuard guard(Graphics);
        Graphics->SetClip(&clip, CombineModeIntersect);
        PaintInnen(Graphics, fillRect);
    }
    FRahmenInfos->Draw(Graphics, OutRect, FInnerRect, false, false);
}

void TFeldRahmen::PaintBilderRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    const float x = OutRect.X, y = OutRect.Y, w = OutRect.Width, h = OutRect.Height;
    const float b = float(FRahmenBreite);
    // Set before the width is tested, so the inside is painted even when there is no border to
    // draw.
    FInnerRect = TGPRectF{x + b, y + b, w - 2 * b, h - 2 * b};
    // Four trapezoids that meet in slanted corners. For 100 x 60 at (0, 0) and b = 10 the left one
    // runs (0, 0), (10, 10), (10, 50), (0, 60). Their order, left, top, right, bottom, is relied
    // on by the texture and relief code below.
    const TGPPointF sides[4][4] = {
        {{x, y}, {x + b, y + b}, {x + b, y + h - b}, {x, y + h}},                 // left
        {{x, y}, {x + w, y}, {x + w - b, y + b}, {x + b, y + b}},                 // top
        {{x + w - b, y + b}, {x + w, y}, {x + w, y + h}, {x + w - b, y + h - b}}, // right
        {{x + b, y + h - b}, {x + w - b, y + h - b}, {x + w, y + h}, {x, y + h}}, // bottom
    };
    TGPGraphicsPath paths[4];
    for (int i = 0; i < 4; ++i)
        paths[i].AddPolygon(sides[i], 4);
    if (b > 0 && std::isfinite(b)) {
        if (FRFuellung == fueVerlauf) {
            // The alpha bits are forced on, so the border is opaque whatever the stored colour has
            // in its top byte.
            TGPSolidBrush brush(ColorToARGB(FRFarbe) | 0xFF000000u);
            for (const TGPGraphicsPath& p : paths)
                Graphics->FillPath(&brush, &p);
        } else if (FRFuellung == fueMuster && FRMusterImage) {
            TGPTextureBrush brush(FRMusterImage, WrapModeTile);
            Graphics->FillPath(&brush, &paths[1]);
            Graphics->FillPath(&brush, &paths[3]);
            // The brush is turned only after top and bottom are painted, so that the texture runs
            // along the left and right sides as well.
            brush.RotateTransform(90);
            Graphics->FillPath(&brush, &paths[0]);
            Graphics->FillPath(&brush, &paths[2]);
        }
        // The relief is a translucent layer over whatever fill the border has, and appears even
        // over an unfilled one. A flat border gets none.
        if (FRBRahmenType == brtErhoben || FRBRahmenType == brtVertieft) {
            const bool erhoben = FRBRahmenType == brtErhoben;
            const ARGB hell48 = 0x30FFFFFF, hell64 = 0x40FFFFFF, dunkel48 = 0x30000000, dunkel64 = 0x40000000;
            // One entry for each side in the order of paths. Raised means left and top lightened,
            // right and bottom darkened; sunken swaps the two. Alpha is 48 of 255 on the vertical
            // sides and 64 on the horizontal ones.
            const ARGB overlay[4] = {erhoben ? hell48 : dunkel48, erhoben ? hell64 : dunkel64,
                                     erhoben ? dunkel48 : hell48, erhoben ? dunkel64 : hell64};
            for (int i = 0; i < 4; ++i) {
                TGPSolidBrush brush(overlay[i]);
                Graphics->FillPath(&brush, &paths[i]);
            }
        }
    }
    PaintInnen(Graphics, FInnerRect);
}

void TFeldRahmen::PaintSymbolRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // Without FFuellInnen the inside covers the whole rectangle and must be painted first, or it
    // would hide the symbols.
    if (!FFuellInnen)
        PaintInnen(Graphics, OutRect);
    // The metafile kind needs at least the horizontal metafile. Without it, even when a vertical
    // one is set, and for an unknown kind, the font characters are drawn instead.
    if (FRSymbolArt == rsaShape)
        PaintShapeSymbole(Graphics, OutRect);
    else if (FRSymbolArt == rsaEMFImage && FRSMetaInfoH)
        PaintMetaSymbole(Graphics, OutRect);
    else
        PaintFontSymbole(Graphics, OutRect);
    // This has to follow the symbol painter: FInnerRect is not computed in this method, and read
    // earlier it would still be the area of the previous paint.
    if (FFuellInnen)
        PaintInnen(Graphics, FInnerRect);
}

void RegisterFeldRahmen()
{
    DescribeFieldKind(ftDynRahmen).ToolAction = QStringLiteral("AcFelderRahmen");
    // The empty fourth entry is the place where the object field registers its stream reader. The
    // frame needs none, because its record holds all its data, metafiles included.
    RegisterFeldKlasse(ftDynRahmen, {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                                         return new TFeldRahmen(Bereich, Preview, X, Y);
                                     },
                                     [](const TFeldBasis* S) { return new TFeldRahmen(S); },
                                     [](const TFeldBasis* S, float X, float Y) { return new TFeldRahmen(S, X, Y); },
                                     {}});
}
