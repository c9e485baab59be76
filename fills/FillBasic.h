// The fill kinds an area is painted with (nothing, picture, gradient, texture, hatch), their stored
// records and the factory that reads them, and the line fill that holds one of each for a line's
// dashes or gaps.
#pragma once

#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/GPHatchInfo.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TGPGraphicsPath;
class TGPTexture;
class TImageInfos;
class TMyGraphics;
class TReader;
class TWriter;

// Stored as its ordinal.
enum TFillType : uint8_t { ftNone, ftImage, ftBlending, ftTexture, ftHatched };

// Fill codes of old layout files: 1 gradient, 2 texture, 3 picture, 4 hatch, else none.
TFillType OldFillCodeToFillType(int32_t Code);

class TFillBasic : public TObject {
public:
    explicit TFillBasic(TFillType FillBGType) : FFillType(FillBGType) {}

    TFillType FillType() const { return FFillType; }

    // Reads a fill record: the kind its code names, NoFill for any other code (nothing more is read).
    static TFillBasic* Load(TReader* Reader);

    // FillRect clipped to Path; the drawing state is restored also on failure.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path);
    // The same area as Fill with Path, for outlines of many figures: kinds that can lay their
    // paint out over FillRect fill Path directly instead of clipping to it.
    virtual void FillOutlines(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
    {
        Fill(Graphics, FillRect, Path);
    }

    // The record body after the code.
    virtual void ReadBody(TReader*) {}
    // A new equal fill; NoFill clones to itself.
    virtual TFillBasic* Clone() const { return NoFill; }
    // Takes the settings of Source when it is of the same kind.
    virtual void Copy(const TFillBasic*) {}
    virtual void Fill(TMyGraphics*, const TGPRectF&, bool /*Streifen*/) {}
    virtual bool SolidFill() const { return false; }
    virtual void RemoveImagePathInfos() {}
    // The whole record, code first.
    virtual void Write(TWriter* Writer) const;

    // The shared "no fill": never freed by an owner.
    static TFillBasic* NoFill;

protected:
    TFillType FFillType;
};

// Frees a fill unless it is the shared NoFill.
void FreeFill(TFillBasic* Fill);

// When set, reads the body of a picture fill in place of TFillImage's own reader (tests of records
// that carry pictures of their own).
extern std::function<TFillBasic*(TReader*)> LoadImageFillHook;

// A picture fill from the old picture record of a layout file of sub-version 35 or older, its fixed
// settings turned into effects (the readers of old fill descriptions and regions call it); NoFill when
// the record names no picture.
TFillBasic* ReadOldPictureFill(TReader* Reader);

// A picture: the picture model's record, painted into the fill rectangle.
class TFillImage : public TFillBasic {
public:
    // An empty picture.
    TFillImage();
    // The record body, in the form of the reader's sub-version.
    explicit TFillImage(TReader* Reader);
    // A copy of Bild; the argument stays the caller's.
    explicit TFillImage(const TImageInfos* Bild);
    explicit TFillImage(const TFillBasic* Source);
    // EFOpenError naming the file when it cannot be read.
    explicit TFillImage(const QString& Filename);
    ~TFillImage() override;

    void LoadFromFile(const QString& Filename);
    TImageInfos* Bild() const { return FBild.get(); }

    void ReadBody(TReader* Reader) override;
    TFillBasic* Clone() const override { return new TFillImage(this); }
    void Copy(const TFillBasic* Source) override;
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void RemoveImagePathInfos() override;
    void Write(TWriter* Writer) const override;

private:
    std::unique_ptr<TImageInfos> FBild;
};

class TFillBlending : public TFillBasic {
public:
    TFillBlending() : TFillBasic(ftBlending) {}
    TFillBlending(TBlendFillType FillType, ARGB Color1, ARGB Color2)
        : TFillBasic(ftBlending), FBlendInfo(FillType, Color1, Color2)
    {}
    // Solid: both colours Color.
    explicit TFillBlending(ARGB Color) : TFillBlending(bfColor1, Color, Color) {}
    explicit TFillBlending(const TColorInfo& ColorInfo);
    explicit TFillBlending(const TFillBasic* Source);

    void SetSolidColor(ARGB Color);
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void FillOutlines(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path) override;
    void ReadBody(TReader* Reader) override;
    TFillBasic* Clone() const override { return new TFillBlending(this); }
    void Copy(const TFillBasic* Source) override;
    bool SolidFill() const override;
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
    explicit TFillTexture(const QString& MusterName);
    explicit TFillTexture(const TFillBasic* Source);
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void ReadBody(TReader* Reader) override;
    TFillBasic* Clone() const override { return new TFillTexture(this); }
    void Copy(const TFillBasic* Source) override;
    void Write(TWriter* Writer) const override;
    TGPTexture* Texture() const { return FTexture; }
    void SetTexture(TGPTexture* Value) { Take(Value); }
    QString MusterName() const;
    void SetMusterName(const QString& Value);

private:
    // Every texture a fill takes is marked used, so that the layout's resources (written before the
    // fields) carry it.
    void Take(TGPTexture* Texture);
    // Belongs to the texture library.
    TGPTexture* FTexture;
};

class TFillHatch : public TFillBasic {
public:
    TFillHatch() : TFillBasic(ftHatched) {}
    TFillHatch(::HatchStyle Style, ARGB ForeColor, ARGB BackColor)
        : TFillBasic(ftHatched), FHatchInfo(Style, ForeColor, BackColor)
    {}
    explicit TFillHatch(const THatchInfo& HatchInfo);
    explicit TFillHatch(const TFillBasic* Source);
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void ReadBody(TReader* Reader) override;
    TFillBasic* Clone() const override { return new TFillHatch(this); }
    void Copy(const TFillBasic* Source) override;
    void Write(TWriter* Writer) const override;
    TGPHatchInfo& HatchInfo() { return FHatchInfo; }
    const TGPHatchInfo& HatchInfo() const { return FHatchInfo; }

private:
    TGPHatchInfo FHatchInfo;
};

// FillType names the inner fill that paints.
class TFillLine : public TFillBasic {
public:
    TFillLine(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool DoFill);
    explicit TFillLine(TReader* Reader);
    explicit TFillLine(const TFillLine* Source);
    ~TFillLine() override;

    void Copy(const TFillBasic* Source) override;
    void Write(TWriter* Writer) const override;
    // The whole line-fill record.
    void ReadBody(TReader* Reader) override;
    bool SolidFill() const override;
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;

    void SetFillType(TFillType Value) { FFillType = Value; }
    bool DoFill() const { return FDoFill; }
    void SetDoFill(bool Value) { FDoFill = Value; }
    TFillBlending* FillBlending() const { return FFillBlending.get(); }
    TFillTexture* FillTexture() const { return FFillTexture.get(); }
    TFillHatch* FillHatch() const { return FFillHatch.get(); }

private:
    bool FDoFill = true;
    std::unique_ptr<TFillBlending> FFillBlending;
    std::unique_ptr<TFillTexture> FFillTexture;
    std::unique_ptr<TFillHatch> FFillHatch;
};
