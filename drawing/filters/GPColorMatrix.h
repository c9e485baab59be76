// One GDI+ colour matrix built from independent adjustments (grey, colouring, contrast,
// brightness, saturation), handed to image attributes or used to draw a bitmap into a new one.
#pragma once

#include "platform/gdiplus/Image.h"
#include "platform/rtl/Object.h"

class TStrings;

class TGPColorMatrix : public TObject {
public:
    TGPColorMatrix();

    void Brightness(float Value);
    void Contrast(float Value);
    void Saturation(float Value);
    void GrayScale(bool Value);
    // Colour factors of Color's bytes / 100.
    void Coloring(ARGB Color);
    void Coloring(int32_t Hue, uint8_t Saturation, uint8_t Value);
    void SetColorRed(float Red);
    void SetColorGreen(float Green);
    void SetColorBlue(float Blue);
    void SetColors(float Red, float Green, float Blue);
    void SetColor(ARGB Color);
    void Reset();

    Status SetColorMatrix(TGPImageAttributes* ImageAttributes) const;
    // New bitmaps owned by the caller; the source stays with the caller.
    TGPBitmap* CreateBitmap(TGPBitmap* Bitmap, ::PixelFormat PixelFormat) const;
    TGPBitmap* CreateBitmap(TGPBitmap* Bitmap, const TGPRect& SrcRect, ::PixelFormat PixelFormat) const;
    TGPBitmap* CreateBitmap(TGPBitmap* Bitmap, uint32_t DestWidth, uint32_t DestHeight,
                            ::PixelFormat PixelFormat) const;
    void Dump(TStrings* Strings) const;

    const TColorMatrix& Matrix() const { return FMatrix; }
    bool UseGray() const { return FUseGray; }
    bool UseColor() const { return FUseColor; }
    bool UseContrast() const { return FUseContrast; }
    bool UseBrightness() const { return FUseBrightness; }
    bool UseSaturation() const { return FUseSaturation; }

private:
    void Recombine();
    void ResetColorMatrix();

    TColorMatrix FMatrix;
    TColorMatrix FGrayMatrix;
    TColorMatrix FColorMatrix;
    TColorMatrix FContrastMatrix;
    TColorMatrix FBrightnessMatrix;
    TColorMatrix FSaturationMatrix;
    bool FUseGray = false;
    bool FUseColor = false;
    bool FUseContrast = false;
    bool FUseBrightness = false;
    bool FUseSaturation = false;
};
