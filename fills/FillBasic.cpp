#include "fills/FillBasic.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/GPTextures.h"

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

void TFillBasic::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
{
    const TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(Path, CombineModeIntersect);
    Fill(Graphics, FillRect, false);
}

// ---------------------------------------------------------------- gradient

void TFillBlending::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool)
{
    FillRectWithBlendInfo(Graphics, FillRect, FBlendInfo);
}

void TFillBlending::Load(TReader* Reader)
{
    FBlendInfo.Read(Reader);
}

void TFillBlending::Write(TWriter* Writer) const
{
    FBlendInfo.Write(Writer);
}

void TFillBlending::ReadV2(TReader* Reader)
{
    FBlendInfo.ReadV2(Reader);
}

void TFillBlending::ReadV12(TReader* Reader)
{
    if (ReadFileSubVersion < 10)
        FBlendInfo.ReadV3(Reader);
    else
        FBlendInfo.ReadV10(Reader);
}

// ---------------------------------------------------------------- texture

TFillTexture::TFillTexture() : FTexture(NoTexture) {}

void TFillTexture::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool)
{
    FTexture->Fill(Graphics, FillRect, false);
}

void TFillTexture::Load(TReader* Reader)
{
    FTexture = GlobalTextures->GetItem(Reader);
}

void TFillTexture::Write(TWriter* Writer) const
{
    FTexture->WriteIdent(Writer);
}

QString TFillTexture::MusterName() const
{
    return FTexture->Name();
}

void TFillTexture::SetMusterName(const QString& Value)
{
    if (Value != FTexture->Name())
        FTexture = GlobalTextures->FindTexture(Value);
}

// ---------------------------------------------------------------- hatch

void TFillHatch::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool)
{
    FillRectWithHatchInfo(Graphics, FillRect, FHatchInfo, false, false);
}

void TFillHatch::Load(TReader* Reader)
{
    FHatchInfo.ReadV13(Reader);
}

void TFillHatch::Write(TWriter* Writer) const
{
    FHatchInfo.Write(Writer);
}

// ---------------------------------------------------------------- line fill

TFillLine::TFillLine(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool DoFill)
    : FFillType(ftBlending), FDoFill(DoFill), FFillBlending(std::make_unique<TFillBlending>(FillType, Color1, Color2)),
      FFillTexture(std::make_unique<TFillTexture>()), FFillHatch(std::make_unique<TFillHatch>())
{
}

TFillLine::TFillLine(TReader* Reader)
    : FFillBlending(std::make_unique<TFillBlending>()), FFillTexture(std::make_unique<TFillTexture>()),
      FFillHatch(std::make_unique<TFillHatch>())
{
    Load(Reader);
}

TFillLine::TFillLine(const TFillLine* Source)
    : FFillBlending(std::make_unique<TFillBlending>()), FFillTexture(std::make_unique<TFillTexture>()),
      FFillHatch(std::make_unique<TFillHatch>())
{
    Copy(Source);
}

TFillLine::~TFillLine() = default;

void TFillLine::Copy(const TObject* Source)
{
    const auto* source = dynamic_cast<const TFillLine*>(Source);
    if (!source)
        return;
    FFillType = source->FFillType;
    FDoFill = source->FDoFill;
    FFillBlending->BlendInfo() = source->FFillBlending->BlendInfo();
    FFillTexture->SetTexture(source->FFillTexture->Texture());
    FFillHatch->HatchInfo() = source->FFillHatch->HatchInfo();
}

void TFillLine::Load(TReader* Reader)
{
    const int32_t type = Reader->ReadInteger();
    FFillType = type >= ftNone && type <= ftHatched ? static_cast<TFillType>(type) : ftNone;
    FDoFill = Reader->ReadBoolean();
    FFillBlending->Load(Reader);
    FFillTexture->Load(Reader);
    FFillHatch->Load(Reader);
}

void TFillLine::Write(TWriter* Writer) const
{
    Writer->WriteInteger(static_cast<int32_t>(FFillType));
    Writer->WriteBoolean(FDoFill);
    FFillBlending->Write(Writer);
    FFillTexture->Write(Writer);
    FFillHatch->Write(Writer);
}

bool TFillLine::SolidFill() const
{
    const TBlendFillType kind = FFillBlending->BlendInfo().Fill();
    return FFillType == ftBlending && (kind == bfColor1 || kind == bfColor2);
}

void TFillLine::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    if (!FDoFill)
        return;
    switch (FFillType) {
    case ftBlending: FFillBlending->Fill(Graphics, FillRect, Streifen); break;
    case ftTexture: FFillTexture->Fill(Graphics, FillRect, Streifen); break;
    case ftHatched: FFillHatch->Fill(Graphics, FillRect, Streifen); break;
    default: break;
    }
}
