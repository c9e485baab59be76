// The fill kinds a line's dashes and gaps are painted with (gradient, texture, hatch), their common
// base with the clipped fill, and the line fill that holds one of each.
#pragma once

#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/GPHatchInfo.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <memory>

class TGPGraphicsPath;
class TGPTexture;
class TMyGraphics;
class TReader;
class TWriter;

enum TFillType : uint8_t { ftNone, ftBlending, ftTexture, ftImage, ftHatched };

// Fill codes of old layout files: 1 gradient, 2 texture, 3 picture, 4 hatch, else none.
TFillType OldFillCodeToFillType(int32_t Code);

class TFillBasic : public TObject {
public:
    // FillRect clipped to Path; the drawing state is restored also on failure.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path);
    virtual void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) = 0;
    // The fill record.
    virtual void Load(TReader* Reader) = 0;
    virtual void Write(TWriter* Writer) const = 0;
};

class TFillBlending : public TFillBasic {
public:
    TFillBlending() = default;
    TFillBlending(TBlendFillType FillType, ARGB Color1, ARGB Color2) : FBlendInfo(FillType, Color1, Color2) {}
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void Load(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void ReadV2(TReader* Reader);
    void ReadV12(TReader* Reader);
    TBlendInfo& BlendInfo() { return FBlendInfo; }
    const TBlendInfo& BlendInfo() const { return FBlendInfo; }

private:
    TBlendInfo FBlendInfo;
};

class TFillTexture : public TFillBasic {
public:
    TFillTexture();
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void Load(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    TGPTexture* Texture() const { return FTexture; }
    void SetTexture(TGPTexture* Value) { FTexture = Value; }
    QString MusterName() const;
    void SetMusterName(const QString& Value);

private:
    // Belongs to the texture library.
    TGPTexture* FTexture;
};

class TFillHatch : public TFillBasic {
public:
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void Load(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    TGPHatchInfo& HatchInfo() { return FHatchInfo; }
    const TGPHatchInfo& HatchInfo() const { return FHatchInfo; }

private:
    TGPHatchInfo FHatchInfo;
};

class TFillLine : public TFillBasic {
public:
    TFillLine(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool DoFill);
    explicit TFillLine(TReader* Reader);
    explicit TFillLine(const TFillLine* Source);
    ~TFillLine() override;

    void Copy(const TObject* Source);
    void Write(TWriter* Writer) const override;
    void Load(TReader* Reader) override;
    bool SolidFill() const;
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;

    TFillType FillType() const { return FFillType; }
    void SetFillType(TFillType Value) { FFillType = Value; }
    bool DoFill() const { return FDoFill; }
    void SetDoFill(bool Value) { FDoFill = Value; }
    TFillBlending* FillBlending() const { return FFillBlending.get(); }
    TFillTexture* FillTexture() const { return FFillTexture.get(); }
    TFillHatch* FillHatch() const { return FFillHatch.get(); }

private:
    TFillType FFillType = ftBlending;
    bool FDoFill = true;
    std::unique_ptr<TFillBlending> FFillBlending;
    std::unique_ptr<TFillTexture> FFillTexture;
    std::unique_ptr<TFillHatch> FFillHatch;
};
