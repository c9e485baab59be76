// The picture description of a picture field: the picture with its effect chain and output stage,
// plus the vignette, which fades the picture out towards its edges along a gradient form and shows
// white, black, a colour or the background where it fades. It also paints the finished picture into
// a rectangle with alignment and rotation.
#pragma once

#include "drawing/gdiplus/GeometryHelpers.h"
#include "foundation/styles/BlendInfo.h"
#include "pictures/ImageInfos.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/vcl/Colors.h"

#include <cstdint>
#include <memory>

class TGPBitmap;
class TGPGraphics;

enum TVignetteModus : uint8_t { vmWeiss, vmSchwarz, vmFarbe, vmHintergrund };

class TBildInfos : public TImageInfos {
public:
    TBildInfos();
    explicit TBildInfos(const TBildInfos& Source);
    TBildInfos(TReader* Reader, int32_t FileVers, bool PicOwner);
    ~TBildInfos() override;
    TBildInfos& operator=(const TBildInfos&) = delete;

    void Assign(const TImageInfos* Source) override;
    std::unique_ptr<TBildInfos> Clone() const;
    // The vignette settings only, not the picture.
    void CopyProperties(const TBildInfos& Source);
    void Invalidate() override;
    void PrepareOutBitmap(bool Vignette) override;
    void Read(TReader* Reader, int32_t FileVers, bool PicOwner, bool VignettenInfos) override;
    void Write(TWriter* Writer) const override;
    void ReadBis35(TReader* Reader, int32_t FileVers, bool PicOwner, bool VignettenInfos) override;

    // Draws the picture into OutRect. Angle turns the graphics and stays in force: callers save and
    // restore the graphics state around the call.
    void PaintBild(TGPGraphics* Graphics, const TGPRectF& OutRect, TRectAlign HAlign, TRectAlign VAlign, float Angle,
                   bool Preview = false);
    void PaintBild(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Preview = false);

    bool Vignette() const { return FVignette; }
    void SetVignette(bool Value);
    TVignetteModus VignetteModus() const { return FVignetteModus; }
    void SetVignetteModus(TVignetteModus Value);
    ARGB VignetteFarbe() const { return FVignetteFarbe; }
    void SetVignetteFarbe(ARGB Value);
    int32_t VignetteFaktor() const { return FVignetteFaktor; }
    void SetVignetteFaktor(int32_t Value);
    TBlendFillType Verlauf() const { return FVerlauf; }
    void SetVerlauf(TBlendFillType Value);
    // Percent: opacity in the centre, transparency at the edge.
    uint8_t Deckung() const { return FProzDeckung; }
    void SetDeckung(uint8_t Value);
    uint8_t Transparenz() const { return FProzTransparenz; }
    void SetTransparenz(uint8_t Value);
    TColor ColDeckung() const { return FColDeckung; }
    TColor ColTransparenz() const { return FColTransparenz; }
    // Widths of the fade band as fractions: the same on all sides, or across and down.
    float VerlGleich() const { return FVerlGleich; }
    void SetVerlGleich(float Value);
    float VerlHorz() const { return FVerlHorz; }
    void SetVerlHorz(float Value);
    float VerlVert() const { return FVerlVert; }
    void SetVerlVert(float Value);
    bool VerlAnders() const { return FVerlAnders; }
    void SetVerlAnders(bool Value);

    // The focus scales of the fade for a picture of W x H pixels.
    void VignetteFocus(int32_t W, int32_t H, float& FocusX, float& FocusY) const;
    // The mask values in the centre and at the edge (the red channel of the mask).
    uint8_t MaskCentre() const;
    uint8_t MaskEdge() const;
    // The faded copy of the output, nil until a paint asks for it.
    TGPBitmap* VignetteBitmap() const { return FBmpVignette.get(); }

private:
    void SetDefaults();
    void DropVignette();
    void BuildVignetteBitmap(TGPBitmap* Out);
    void ReadVignette(TReader* Reader);

    bool FVignette = false;
    TVignetteModus FVignetteModus = vmWeiss;
    ARGB FVignetteFarbe = 0;
    int32_t FVignetteFaktor = 0;
    TBlendFillType FVerlauf = bfColor1;
    uint8_t FProzDeckung = 0;
    uint8_t FProzTransparenz = 0;
    TColor FColDeckung = 0;
    TColor FColTransparenz = 0;
    float FVerlGleich = 0;
    float FVerlHorz = 0;
    float FVerlVert = 0;
    bool FVerlAnders = false;
    std::unique_ptr<TGPBitmap> FBmpVignette;
};
