// The bitmap filter engine: effects that change the pixels of 32-bit ARGB bitmaps directly, the
// shared convolution kernels, the window filters and the edge and painting effects.
//
// Conventions of every routine: the whole bitmap is locked as PixelFormat32bppARGB (bytes blue,
// green, red, alpha), a 24-bit or 32-bit RGB bitmap as 32-bit RGB (the same bytes, alpha 255; alpha
// written into it does not stay); a failed lock leaves an in-place bitmap unchanged and gives a window filter
// its still blank (fully transparent) result. Routines that take a std::unique_ptr consume their
// source; routines that take a plain pointer leave it with the caller.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/Image.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>

// ---------------------------------------------------------------- shared pseudo-random generator

// One program-wide 32-bit state; the effects and the text effects draw from it.
extern uint32_t RandSeed;
// A number in 0 .. Range - 1 (0 for a Range of 0 or below); advances the state in every case.
int32_t Random(int32_t Range);
uint32_t RandomBelow(uint32_t Range);
// Seeds the state from the clock.
void Randomize();

// ---------------------------------------------------------------- locking

// 24-bit or 32-bit RGB: pixels without alpha, locked as 32-bit RGB.
bool IsOpaqueRGB(const TGPBitmap* Bitmap);

// The whole bitmap locked as 32-bit ARGB (32-bit RGB for IsOpaqueRGB) for the lifetime of the object.
class TBmpLock {
public:
    TBmpLock(TGPBitmap* Bitmap, ImageLockMode Mode);
    ~TBmpLock();
    TBmpLock(const TBmpLock&) = delete;
    TBmpLock& operator=(const TBmpLock&) = delete;

    bool Ok() const { return FOk; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    uint8_t* Row(int32_t Y) const { return FScan0 + int64_t(Y) * FStride; }
    uint8_t* Pixel(int32_t X, int32_t Y) const { return Row(Y) + int64_t(X) * 4; }
    // Pixel n of the row-major sequence.
    uint8_t* At(int64_t N) const { return Pixel(int32_t(N % FWidth), int32_t(N / FWidth)); }

private:
    TGPBitmap* FBitmap = nullptr;
    TBitmapData FData;
    uint8_t* FScan0 = nullptr;
    int64_t FStride = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FOk = false;
};

// A new fully transparent 32-bit ARGB bitmap of the source's size.
std::unique_ptr<TGPBitmap> NewResultBitmap(const TGPBitmap* Source);

// Source itself when it is 32-bit ARGB already, else a 32-bit ARGB copy in its place (Source freed);
// a bitmap that cannot be converted comes back as it is. For routines that set alpha: a bitmap
// without alpha (a decoded JPEG is 24-bit RGB) would lose it.
std::unique_ptr<TGPBitmap> ToARGBBitmap(std::unique_ptr<TGPBitmap> Source);

// True when Bitmap (of From's size) can take From's pixels row by row as the routines below read
// them: From 32-bit ARGB or 32-bit RGB, Bitmap 32-bit ARGB or, for an RGB From, 32-bit RGB.
bool ReadsRowsFrom(const TGPBitmap* Bitmap, const TGPBitmap* From);

// ---------------------------------------------------------------- in-place pixel effects
//
// The routines that take From compute Bitmap's pixels from From's in the same pass instead of changing
// Bitmap's own (ReadsRowsFrom must hold, else Bitmap stays as it is): the result equals the routine run
// on a copy of From, without the copy.

enum TColorSwapType : int32_t {
    cwtShiftRight,
    cwtShiftLeft,
    cwtSwapBlueAndRed,
    cwtSwapBlueAndGreen,
    cwtSwapRedAndGreen,
};

void BmpBrightnessContrast(TGPBitmap* Bitmap, int32_t Brightness, int32_t Contrast, const TGPBitmap* From = nullptr);
void BmpContrast(TGPBitmap* Bitmap, int32_t Contrast);
void BmpGrayScale(TGPBitmap* Bitmap, uint8_t MaxAlpha);
void BmpInvert(TGPBitmap* Bitmap, const TGPBitmap* From = nullptr);
void BmpLimitAlpha(TGPBitmap* Bitmap, uint8_t MaxAlpha, const TGPBitmap* From = nullptr);
void BmpClearToColor(TGPBitmap* Bitmap, ARGB Color);
// Both ends included; the part outside the bitmap is ignored.
void BmpClearAlphaRect(TGPBitmap* Bitmap, const TRect& Rect);
void BmpSepia(TGPBitmap* Bitmap, int32_t Depth, bool Mono);
void BmpNoiseColor(TGPBitmap* Bitmap, uint32_t Range);
void BmpNoiseMono(TGPBitmap* Bitmap, uint32_t Range);
void BmpBitonal(TGPBitmap* Bitmap, ARGB DarkColor, ARGB LightColor, int32_t Threshold, bool GrayScale,
                const TGPBitmap* From = nullptr);
void BmpColorSubstitution(TGPBitmap* Bitmap, ARGB SourceColor, ARGB TargetColor, uint8_t Tolerance,
                          const TGPBitmap* From = nullptr);
void BmpSolarize(TGPBitmap* Bitmap, int32_t Threshold);
void BmpSolarizeChannels(TGPBitmap* Bitmap, uint8_t BlueThreshold, uint8_t GreenThreshold, uint8_t RedThreshold,
                         const TGPBitmap* From = nullptr);
void BmpSwapColors(TGPBitmap* Bitmap, TColorSwapType SwapType, bool Invert, bool Half,
                   const TGPBitmap* From = nullptr);
void BmpPosterize(TGPBitmap* Bitmap, int32_t Step);
void BmpMosaic(TGPBitmap* Bitmap, int32_t Size);
void BmpEmboss(TGPBitmap* Bitmap);
void BmpRippleRandom(TGPBitmap* Bitmap, int32_t Amount);
void BmpRippleTooth(TGPBitmap* Bitmap, int32_t Amount);
void BmpRippleTri(TGPBitmap* Bitmap, int32_t Amount);
void BmpTriangle(TGPBitmap* Bitmap, int32_t Size);
void BmpSplitBlur(TGPBitmap* Bitmap, int32_t Distance);
void BmpGaussianBlur(TGPBitmap* Bitmap, int32_t Count);

// ---------------------------------------------------------------- shared kernels

// Kernel rows and kernels are implicitly shared values: assigning one shares it.
using TDynArray = QList<float>;
using TDyn2DArray = QList<TDynArray>;

// Appends Row as the last row of Kernel, shared.
void AddKernelRow(TDyn2DArray& Kernel, const TDynArray& Row);
// A kernel from its rows, top to bottom.
TDyn2DArray MakeKernel(std::initializer_list<std::initializer_list<float>> Rows);

extern const TDyn2DArray KernelGaussian3x3;
extern const TDyn2DArray KernelGaussian5x5;
extern const TDyn2DArray KernelGaussian5x5B;
extern const TDyn2DArray KernelGaussian7x7;
extern const TDyn2DArray KernelKirschNorth;
extern const TDyn2DArray KernelKirschWest;
extern const TDyn2DArray KernelLaplacian3x3;
extern const TDyn2DArray KernelLaplacian5x5;
extern const TDyn2DArray KernelMean3x3;
extern const TDyn2DArray KernelMean5x5;
extern const TDyn2DArray KernelLowPass3x3;
extern const TDyn2DArray KernelLowPass5x5;
extern const TDyn2DArray KernelPrewittX;
extern const TDyn2DArray KernelPrewittY;
extern const TDyn2DArray KernelSharpen3x3;
extern const TDyn2DArray KernelSobelX;
extern const TDyn2DArray KernelSobelY;

// ---------------------------------------------------------------- kernel and window filters

enum TSmoothingFilterType : int32_t {
    sftNone,
    sftGaussian3x3,
    sftGaussian5x5,
    sftGaussian7x7,
    sftMedian3x3,
    sftMedian5x5,
    sftMedian7x7,
    sftMedian9x9,
    sftMean3x3,
    sftMean5x5,
    sftLowPass3x3,
    sftLowPass5x5,
    sftSharpen3x3,
};

enum TColorShiftType : int32_t { cstNone, cstShiftLeft, cstShiftRight };

// Window filters compute only pixels whose whole window lies inside the bitmap; the border stays
// transparent black. A null source gives a null result.
std::unique_ptr<TGPBitmap> ConvolveKernel(std::unique_ptr<TGPBitmap> Source, const TDyn2DArray& Kernel, float Factor,
                                          float Bias);
std::unique_ptr<TGPBitmap> ConvolveKernelPair(std::unique_ptr<TGPBitmap> Source, const TDyn2DArray& Kernel,
                                              const TDyn2DArray& Kernel2);
// Threads the window filters may use; 0 (the default) takes one per core.
void SetFilterThreadCount(int32_t Count);
// sftNone hands back the source itself.
std::unique_ptr<TGPBitmap> BmpSmooth(std::unique_ptr<TGPBitmap> Source, TSmoothingFilterType Filter);
std::unique_ptr<TGPBitmap> BmpRankFilter(std::unique_ptr<TGPBitmap> Source, int32_t Size);
// Size is taken into 1 .. twice the larger side of the picture + 1.
std::unique_ptr<TGPBitmap> BmpBoxBlur(std::unique_ptr<TGPBitmap> Source, int32_t Size);
std::unique_ptr<TGPBitmap> BmpDilateErode(std::unique_ptr<TGPBitmap> Source, int32_t Size, bool Erode, bool UseBlue,
                                          bool UseGreen, bool UseRed);
std::unique_ptr<TGPBitmap> BmpColorAverage(std::unique_ptr<TGPBitmap> Source, int32_t Size, bool UseBlue, bool UseGreen,
                                           bool UseRed, TColorShiftType Shift);
std::unique_ptr<TGPBitmap> BmpDistortion(std::unique_ptr<TGPBitmap> Source, int32_t Amount);

// ---------------------------------------------------------------- edge and painting effects

enum TEdgeTracingType : int32_t {
    ettBlack,
    ettWhite,
    ettHalfIntensity,
    ettDoubleIntensity,
    ettColorInversion,
};

// The 16 brightness patterns of the fuzzy blur, sorted; built on first use.
const QStringList& EdgePatterns();

std::unique_ptr<TGPBitmap> BmpEdgeMask(TGPBitmap* Source, uint8_t Threshold);
std::unique_ptr<TGPBitmap> BmpTraceEdges(TGPBitmap* Source, uint8_t Threshold, ARGB Color);
std::unique_ptr<TGPBitmap> BmpCartoon(std::unique_ptr<TGPBitmap> Source, uint8_t Threshold,
                                      TSmoothingFilterType Smoothing);
std::unique_ptr<TGPBitmap> BmpAbstractColors(std::unique_ptr<TGPBitmap> Source, int32_t Size, uint8_t Threshold,
                                             bool UseBlue, bool UseGreen, bool UseRed, TEdgeTracingType EdgeType,
                                             TColorShiftType Shift);
// Levels below 1 act as 1.
std::unique_ptr<TGPBitmap> BmpOilPaintingCore(TGPBitmap* Source, int32_t Levels, int32_t Size);
std::unique_ptr<TGPBitmap> BmpOilPaintingEdges(std::unique_ptr<TGPBitmap> Source, int32_t Levels, int32_t Size,
                                               uint8_t Threshold);
std::unique_ptr<TGPBitmap> BmpOilPainting(std::unique_ptr<TGPBitmap> Source, bool WithEdges, int32_t Levels,
                                          int32_t Size, uint8_t Threshold);
std::unique_ptr<TGPBitmap> BmpEdgePatternScale(std::unique_ptr<TGPBitmap> Source, double Factor);
std::unique_ptr<TGPBitmap> BmpFuzzyBlur(std::unique_ptr<TGPBitmap> Source, int32_t Size, double EdgeFactor1,
                                        double EdgeFactor2);
