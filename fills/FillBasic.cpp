/*
 * Paints rectangles and paths with a gradient, texture, picture or hatch, and moves these fills to
 * and from their stored records. Load reads the code, makes the matching object and lets ReadBody
 * take the rest; Write goes the same way back, code first and body after it, so the two must
 * change together. Copy takes settings over from a fill of the same kind and ignores other
 * sources. "No fill" is one shared static object, which is why fills from Load or Clone are
 * released through FreeFill and not with a bare delete.
 */
#include "fills/FillBasic.h"

#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/GPTextures.h"
#include "pictures/ImageInfos.h"

namespace {
// Has static storage, so it must never reach delete; FreeFill recognises it by its address.
TFillBasic NoFillInstance(ftNone);
}

// The address is a constant expression, so this pointer is already set when static objects of
// other units are constructed.
TFillBasic* TFillBasic::NoFill = &NoFillInstance;

std::function<TFillBasic*(TReader*)> LoadImageFillHook;

// Old codes must not be cast to TFillType, because the numbers differ: code 1 is a gradient here,
// while ordinal 1 is ftImage. Code 4 is the one that happens to match.
TFillType OldFillCodeToFillType(int32_t Code)
{
    switch (Code) {
    case 1: return ftBlending;
    case 2: return ftTexture;
    case 3: return ftImage;
    case 4: return ftHatched;
    default: return ftNone;
    }
}

void FreeFill(TFillBasic* Fill)
{
    // A null Fill passes this test too, and deleting null does nothing.
    if (Fill != TFillBasic::NoFill)
        delete Fill;
}

// The caller owns the result and gives it back through FreeFill, since an unknown code yields the
// shared NoFill. Example for the code: 258 is 0x102, its low byte is 2, so a gradient is read.
TFillBasic* TFillBasic::Load(TReader* Reader)
{
    // Old writers stored the code in a byte; only the low byte counts.
    switch (static_cast<uint8_t>(Reader->ReadInteger())) {
    case ftImage:
        // The hook gets the reader directly behind the code, so it has to consume the whole
        // picture body itself; otherwise the next record would be read from the wrong place.
        if (LoadImageFillHook)
            return LoadImageFillHook(Reader);
        return new TFillImage(Reader);
    case ftBlending: {
        // Held by a unique_ptr until the body is read, so that an exception in ReadBody frees the
        // half-read fill.
        auto fill = std::make_unique<TFillBlending>();
        fill->ReadBody(Reader);
        return fill.release();
    }
    case ftTexture: {
        auto fill = std::make_unique<TFillTexture>();
        fill->ReadBody(Reader);
        return fill.release();
    }
    case ftHatched: {
        auto fill = std::make_unique<TFillHatch>();
        fill->ReadBody(Reader);
        return fill.release();
    }
    default: return NoFill;
    }
}

void TFillBasic::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
{
    // The guard has to stand before SetClip, so that the state it restores is the one without this
    // clip. Intersecting keeps a clip set by the caller in force.
    TGraphicsStateGuard guard(Graphics);
    Graphics->SetClip(Path, CombineModeIntersect);
    Fill(Graphics, FillRect, false);
}

// Writes just the code; the kinds with a body call this first and append their own data. NoFill
// therefore stores 0 and nothing else, which is what Load expects for it.
void TFillBasic::Write(TWriter* Writer) const { Writer->WriteInteger(static_cast<int32_t>(FFillType)); }

// ---------------------------------------------------------------- gradient

TFillBlending::TFillBlending(const TColorInfo& ColorInfo) : TFillBasic(ftBlending) { FBlendInfo.Copy(ColorInfo); }

// A null source, or one whose FillType differs, leaves the default blend settings.
TFillBlending::TFillBlending(const TFillBasic* Source) : TFillBasic(ftBlending) { Copy(Source); }

// Replaces the whole blend info, so the former gradient kind is lost along with its colours.
void TFillBlending::SetSolidColor(ARGB Color) { FBlendInfo = TBlendInfo(bfColor1, Color, Color); }

void TFillBlending::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool)
{
    FillRectWithBlendInfo(Graphics, FillRect, FBlendInfo);
}

void TFillBlending::FillOutlines(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
{
    // A plain colour or a linear gradient lies over FillRect whatever is filled; the other kinds take
    // their form from the outline they fill (the rectangle's here) or are clipped anyway.
    switch (FBlendInfo.Fill()) {
    case bfColor1:
    case bfColor2:
    case bfVert:
    case bfVertM:
    case bfHorz:
    case bfHorzM:
    case bfVertR:
    case bfHorzR:
    case bfDiagTL:
    case bfDiagTR:
    case bfDiagBL:
    case bfDiagBR:
    case bfDiagForew:
    case bfDiagBackw: GPBlendFillPath(Graphics, Path, FillRect, FBlendInfo); break;
    // The base version clips to Path and then calls Fill, so the paint is laid out over FillRect
    // and cut to the outline.
    default: TFillBasic::FillOutlines(Graphics, FillRect, Path); break;
    }
}

void TFillBlending::ReadBody(TReader* Reader) { FBlendInfo.Read(Reader); }

void TFillBlending::Copy(const TFillBasic* Source)
{
    if (Source && Source->FillType() == ftBlending && Source != this)
        FBlendInfo = static_cast<const TFillBlending*>(Source)->FBlendInfo;
}

// The blend kind decides, not the colours: a bfVert gradient with two equal colours is not
// reported as solid.
bool TFillBlending::SolidFill() const { return FBlendInfo.Fill() == bfColor1 || FBlendInfo.Fill() == bfColor2; }

void TFillBlending::Write(TWriter* Writer) const
{
    TFillBasic::Write(Writer);
    FBlendInfo.Write(Writer);
}

void TFillBlending::ReadV2(TReader* Reader) { FBlendInfo.ReadV2(Reader); }

void TFillBlending::ReadV12(TReader* Reader)
{
    // Sub-version 9 still has the V3 form, 10 is the first with the V10 form.
    if (Reader->SubVersion() < 10)
        FBlendInfo.ReadV3(Reader);
    else
        FBlendInfo.ReadV10(Reader);
}

// ---------------------------------------------------------------- texture

TFillTexture::TFillTexture() : TFillBasic(ftTexture), FTexture(NoTexture) {}

TFillTexture::TFillTexture(const QString& MusterName) : TFillBasic(ftTexture), FTexture(NoTexture)
{
    // FTexture must already point to NoTexture here, because SetMusterName compares with the name
    // of the current texture.
    SetMusterName(MusterName);
}

TFillTexture::TFillTexture(const TFillBasic* Source) : TFillBasic(ftTexture), FTexture(NoTexture) { Copy(Source); }

void TFillTexture::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool)
{
    FTexture->Fill(Graphics, FillRect, false);
}

// Stores the pointer without freeing or unmarking the previous texture, which belongs to the
// library. The shared NoTexture is not marked as used.
void TFillTexture::Take(TGPTexture* Texture)
{
    FTexture = Texture;
    if (FTexture && FTexture != NoTexture)
        FTexture->SetUsed(true);
}

void TFillTexture::ReadBody(TReader* Reader) { Take(GlobalTextures->GetItem(Reader)); }

void TFillTexture::Copy(const TFillBasic* Source)
{
    // Both fills then point to the same texture object; nothing is duplicated.
    if (Source && Source->FillType() == ftTexture)
        Take(static_cast<const TFillTexture*>(Source)->FTexture);
}

void TFillTexture::Write(TWriter* Writer) const
{
    TFillBasic::Write(Writer);
    FTexture->WriteIdent(Writer);
}

QString TFillTexture::MusterName() const { return FTexture->Name(); }

void TFillTexture::SetMusterName(const QString& Value)
{
    // An unchanged name skips the library lookup and leaves the texture as it is.
    if (Value != FTexture->Name())
        Take(GlobalTextures->FindTexture(Value));
}

// ---------------------------------------------------------------- picture

TFillImage::TFillImage() : TFillBasic(ftImage), FBild(std::make_unique<TImageInfos>()) {}

// Delegating creates FBild before ReadBody needs it; if reading throws, the already completed
// object is destroyed properly. The other constructors rely on the same order.
TFillImage::TFillImage(TReader* Reader) : TFillImage() { ReadBody(Reader); }

TFillImage::TFillImage(const TImageInfos* Bild) : TFillImage() { FBild->Assign(Bild); }

TFillImage::TFillImage(const TFillBasic* Source) : TFillImage() { Copy(Source); }

TFillImage::TFillImage(const QString& Filename) : TFillImage() { LoadFromFile(Filename); }

TFillImage::~TFillImage() = default;

void TFillImage::LoadFromFile(const QString& Filename)
{
    FBild->LoadFromFile(Filename);
    FBild->Invalidate();
}

void TFillImage::ReadBody(TReader* Reader)
{
    const int32_t fileVers = Reader->SubVersion();
    // Sub-version 35 is the last with the old picture record, 36 the first with the present one.
    if (fileVers >= 36)
        FBild->Read(Reader, fileVers, false, false);
    else
        FBild->ReadBis35(Reader, fileVers, false, false);
}

void TFillImage::Copy(const TFillBasic* Source)
{
    // Assigns into the existing picture model instead of replacing it, so a pointer obtained from
    // Bild() stays valid.
    if (Source && Source->FillType() == ftImage)
        FBild->Assign(static_cast<const TFillImage*>(Source)->FBild.get());
}

void TFillImage::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool)
{
    FBild->Paint(Graphics, FillRect, false);
}

void TFillImage::RemoveImagePathInfos() { FBild->RemovePathInfo(); }

void TFillImage::Write(TWriter* Writer) const
{
    TFillBasic::Write(Writer);
    FBild->Write(Writer);
}

TFillBasic* ReadOldPictureFill(TReader* Reader)
{
    auto fill = std::make_unique<TFillImage>();
    // Uses the old form whatever the sub-version is, unlike ReadBody, which switches at 36. On the
    // early return below, the unique_ptr frees the unused fill.
    fill->Bild()->ReadBis35(Reader, Reader->SubVersion(), false, false);
    // A record that names no picture at all is no picture fill; a named file that is missing is kept.
    if (fill->Bild()->Empty() && fill->Bild()->Datei().isEmpty() && !fill->Bild()->IsSerDruckImage())
        return TFillBasic::NoFill;
    return fill.release();
}

// ---------------------------------------------------------------- hatch

TFillHatch::TFillHatch(const THatchInfo& HatchInfo)
    : TFillBasic(ftHatched), FHatchInfo(HatchInfo.hiHatchStyle, RGBToARGB(HatchInfo.hiForeAlpha, HatchInfo.hiForeColor),
                                        RGBToARGB(HatchInfo.hiBackAlpha, HatchInfo.hiBackColor))
{}

TFillHatch::TFillHatch(const TFillBasic* Source) : TFillBasic(ftHatched) { Copy(Source); }

void TFillHatch::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool)
{
    FillRectWithHatchInfo(Graphics, FillRect, FHatchInfo, false, false);
}

// The body has one form for all sub-versions here, and Write must stay in step with ReadV13.
void TFillHatch::ReadBody(TReader* Reader) { FHatchInfo.ReadV13(Reader); }

void TFillHatch::Copy(const TFillBasic* Source)
{
    if (Source && Source->FillType() == ftHatched && Source != this)
        FHatchInfo = static_cast<const TFillHatch*>(Source)->FHatchInfo;
}

void TFillHatch::Write(TWriter* Writer) const
{
    TFillBasic::Write(Writer);
    FHatchInfo.Write(Writer);
}

// ---------------------------------------------------------------- line fill

TFillLine::TFillLine(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool DoFill)
    : TFillBasic(ftBlending), FDoFill(DoFill), FFillBlending(std::make_unique<TFillBlending>(FillType, Color1, Color2)),
      FFillTexture(std::make_unique<TFillTexture>()), FFillHatch(std::make_unique<TFillHatch>())
{}

// The three slots must exist before ReadBody, which copies the stored settings into them. The kind
// ftNone is provisional, as ReadBody sets it from the record.
TFillLine::TFillLine(TReader* Reader)
    : TFillBasic(ftNone), FFillBlending(std::make_unique<TFillBlending>()),
      FFillTexture(std::make_unique<TFillTexture>()), FFillHatch(std::make_unique<TFillHatch>())
{
    ReadBody(Reader);
}

TFillLine::TFillLine(const TFillLine* Source)
    : TFillBasic(ftBlending), FFillBlending(std::make_unique<TFillBlending>()),
      FFillTexture(std::make_unique<TFillTexture>()), FFillHatch(std::make_unique<TFillHatch>())
{
    // With a null Source, Copy returns at once and the fill keeps its default slots and the kind
    // ftBlending.
    Copy(Source);
}

TFillLine::~TFillLine() = default;

void TFillLine::Copy(const TFillBasic* Source)
{
    // The class is tested instead of FillType, because the FillType of a line fill names its
    // active slot: a line fill and a plain gradient can both report ftBlending.
    const auto* source = dynamic_cast<const TFillLine*>(Source);
    if (!source || source == this)
        return;
    FFillType = source->FFillType;
    FDoFill = source->FDoFill;
    // The inactive slots are copied as well, so switching the kind later finds the same settings
    // as in the source.
    FFillBlending->Copy(source->FFillBlending.get());
    FFillTexture->Copy(source->FFillTexture.get());
    FFillHatch->Copy(source->FFillHatch.get());
}

namespace {
// A slot keeps its own kind: a record of another kind in it leaves the slot's default settings.
template <class TKind>
void LoadSlot(TReader* Reader, std::unique_ptr<TKind>& Slot)
{
    // The record is read in full even when its kind does not fit the slot, so the reader stands at
    // the next slot's record afterwards. Copy then ignores the foreign kind, and FreeFill copes
    // with NoFill.
    TFillBasic* fill = TFillBasic::Load(Reader);
    Slot->Copy(fill);
    FreeFill(fill);
}
} // namespace

void TFillLine::ReadBody(TReader* Reader)
{
    const int32_t type = Reader->ReadInteger();
    // Here the whole integer is checked, not its low byte: 4 becomes ftHatched, 5 or -1 becomes
    // ftNone. The three slot records follow in either case and must be read.
    FFillType = type >= ftNone && type <= ftHatched ? static_cast<TFillType>(type) : ftNone;
    FDoFill = Reader->ReadBoolean();
    LoadSlot(Reader, FFillBlending);
    LoadSlot(Reader, FFillTexture);
    LoadSlot(Reader, FFillHatch);
}

void TFillLine::Write(TWriter* Writer) const
{
    // All three slots are written whatever the active kind is; ReadBody depends on this fixed
    // order.
    Writer->WriteInteger(static_cast<int32_t>(FFillType));
    Writer->WriteBoolean(FDoFill);
    FFillBlending->Write(Writer);
    FFillTexture->Write(Writer);
    FFillHatch->Write(Writer);
}

// Tells about the active slot alone; a line fill switched off by FDoFill can still report a solid
// fill.
bool TFillLine::SolidFill() const { return FFillType == ftBlending && FFillBlending->SolidFill(); }

void TFillLine::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    if (!FDoFill)
        return;
    switch (FFillType) {
    case ftBlending: FFillBlending->Fill(Graphics, FillRect, Streifen); break;
    case ftTexture: FFillTexture->Fill(Graphics, FillRect, Streifen); break;
    case ftHatched: FFillHatch->Fill(Graphics, FillRect, Streifen); break;
    // ftNone and ftImage end here and paint nothing, since there is no slot for them.
    default: break;
    }
}
