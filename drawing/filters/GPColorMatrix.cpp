/*
 * Keeps one 5×5 colour matrix up to date from separately stored adjustments and applies it to
 * images. Each adjustment has its own matrix and an on/off flag; a setter changes these and then
 * calls Recombine, which rebuilds the combined matrix from scratch. The setters can therefore run
 * in any sequence without rounding errors piling up. Drawing, exporting and dumping only read the
 * combined result, so they need no preparation step.
 */
#include "drawing/filters/GPColorMatrix.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/ColorNames.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <memory>

namespace {

// Writes only the diagonal, so it relies on TColorMatrix starting out with zeros elsewhere.
TColorMatrix Identity()
{
    TColorMatrix M;
    for (int I = 0; I < 5; ++I)
        M.M[I][I] = 1;
    return M;
}

TColorMatrix ContrastIdentity()
{
    TColorMatrix M = Identity();
    // The small offset keeps black from staying exactly black under any contrast.
    M.M[4][0] = M.M[4][1] = M.M[4][2] = 0.001f;
    return M;
}

// Colours are row vectors in GDI+, so the product acts on a pixel as A first and B second;
// swapping the arguments changes the result.
TColorMatrix Multiply(const TColorMatrix& A, const TColorMatrix& B)
{
    TColorMatrix P;
    for (int I = 0; I < 5; ++I)
        for (int J = 0; J < 5; ++J) {
            // Summing in double keeps rounding down to one step per cell.
            double S = 0;
            for (int K = 0; K < 5; ++K)
                S += double(A.M[I][K]) * double(B.M[K][J]);
            P.M[I][J] = float(S);
        }
    return P;
}

} // namespace

TGPColorMatrix::TGPColorMatrix()
    : FMatrix(Identity()), FColorMatrix(Identity()), FContrastMatrix(ContrastIdentity()), FBrightnessMatrix(Identity()),
      FSaturationMatrix(Identity())
{
    // Each output channel gets the same weighted sum of red, green and blue. The weights add up to
    // 1, so white stays white.
    FGrayMatrix.M[0][0] = FGrayMatrix.M[0][1] = FGrayMatrix.M[0][2] = 0.3f;
    FGrayMatrix.M[1][0] = FGrayMatrix.M[1][1] = FGrayMatrix.M[1][2] = 0.59f;
    FGrayMatrix.M[2][0] = FGrayMatrix.M[2][1] = FGrayMatrix.M[2][2] = 0.11f;
    FGrayMatrix.M[3][3] = 1;
    FGrayMatrix.M[4][4] = 1;
}

void TGPColorMatrix::Recombine()
{
    // Grey takes the place of colouring, but the colour matrix is kept and returns once grey is
    // switched off.
    FMatrix = FUseGray ? FGrayMatrix : FColorMatrix;
    if (FUseContrast)
        FMatrix = Multiply(FContrastMatrix, FMatrix);
    if (FUseBrightness)
        FMatrix = Multiply(FBrightnessMatrix, FMatrix);
    if (FUseSaturation)
        FMatrix = Multiply(FSaturationMatrix, FMatrix);
}

// Leaves FUseColor as it is; callers set the flag themselves.
void TGPColorMatrix::ResetColorMatrix()
{
    if (FUseColor)
        FColorMatrix = Identity();
}

// Row 4 holds offsets added to the channels, so 0 is neutral and drops the factor.
void TGPColorMatrix::Brightness(float Value)
{
    FUseBrightness = Value != 0;
    FBrightnessMatrix.M[4][0] = FBrightnessMatrix.M[4][1] = FBrightnessMatrix.M[4][2] = Value;
    Recombine();
}

void TGPColorMatrix::Contrast(float Value)
{
    FUseContrast = Value != 1;
    FContrastMatrix.M[0][0] = FContrastMatrix.M[1][1] = FContrastMatrix.M[2][2] = Value;
    Recombine();
}

// Blends each channel with the pixel's luminance: 1 gives the identity, 0 gives grey. For 0.5 the
// red row is 0.6543 on the diagonal and 0.1543 beside it. The columns sum to 1, which leaves
// neutral greys unchanged.
void TGPColorMatrix::Saturation(float Value)
{
    const double S = Value;
    const double A = float(1 - S);
    const double Lum[3] = {0.3086, 0.6094, 0.082};
    for (int Row = 0; Row < 3; ++Row)
        for (int Col = 0; Col < 3; ++Col)
            FSaturationMatrix.M[Row][Col] = float(Lum[Row] * A + (Row == Col ? S : 0.0));
    FUseSaturation = Value != 1;
    Recombine();
}

void TGPColorMatrix::GrayScale(bool Value)
{
    FUseGray = Value;
    Recombine();
}

void TGPColorMatrix::Coloring(ARGB Color)
{
    // Clears offsets left by the SetColor methods, since only the diagonal is written below.
    ResetColorMatrix();
    FUseColor = true;
    // A byte of 100 is neutral and 255 scales by 2.55; alpha is ignored.
    FColorMatrix.M[0][0] = float(((Color >> 16) & 0xFF) / 100.0);
    FColorMatrix.M[1][1] = float(((Color >> 8) & 0xFF) / 100.0);
    FColorMatrix.M[2][2] = float((Color & 0xFF) / 100.0);
    Recombine();
}

void TGPColorMatrix::Coloring(int32_t Hue, uint8_t Saturation, uint8_t Value)
{
    ResetColorMatrix();
    FUseColor = true;
    float R = 0, G = 0, B = 0;
    HSVToRGBFloat(Hue, Saturation, Value, R, G, B);
    FColorMatrix.M[0][0] = R;
    FColorMatrix.M[1][1] = G;
    FColorMatrix.M[2][2] = B;
    Recombine();
}

// Replaces just the red offset; the other offsets and any scaling from Coloring stay in force.
void TGPColorMatrix::SetColorRed(float Red)
{
    FUseColor = true;
    FColorMatrix.M[4][0] = Red;
    Recombine();
}

void TGPColorMatrix::SetColorGreen(float Green)
{
    FUseColor = true;
    FColorMatrix.M[4][1] = Green;
    Recombine();
}

void TGPColorMatrix::SetColorBlue(float Blue)
{
    FUseColor = true;
    FColorMatrix.M[4][2] = Blue;
    Recombine();
}

// Three zeros remove earlier colouring, including scaling, and leave the identity.
void TGPColorMatrix::SetColors(float Red, float Green, float Blue)
{
    ResetColorMatrix();
    if (Red != 0 || Green != 0 || Blue != 0) {
        FUseColor = true;
        FColorMatrix.M[4][0] = Red;
        FColorMatrix.M[4][1] = Green;
        FColorMatrix.M[4][2] = Blue;
    }
    Recombine();
}

void TGPColorMatrix::SetColor(ARGB Color)
{
    SetColors(float(((Color >> 16) & 0xFF) / 255.0), float(((Color >> 8) & 0xFF) / 255.0),
              float((Color & 0xFF) / 255.0));
}

// A cleared flag means its matrix is already neutral, so only the active ones need restoring. The
// grey matrix never changes after construction.
void TGPColorMatrix::Reset()
{
    FMatrix = Identity();
    if (FUseColor)
        FColorMatrix = Identity();
    if (FUseContrast)
        FContrastMatrix = ContrastIdentity();
    if (FUseBrightness)
        FBrightnessMatrix = Identity();
    if (FUseSaturation)
        FSaturationMatrix = Identity();
    FUseGray = FUseColor = FUseContrast = FUseBrightness = FUseSaturation = false;
}

Status TGPColorMatrix::SetColorMatrix(TGPImageAttributes* ImageAttributes) const
{
    if (!ImageAttributes)
        return InvalidParameter;
    return ImageAttributes->SetColorMatrix(FMatrix);
}

TGPBitmap* TGPColorMatrix::CreateBitmap(TGPBitmap* Bitmap, ::PixelFormat PixelFormat) const
{
    if (!Bitmap)
        return nullptr;
    return CreateBitmap(Bitmap, TGPRect(0, 0, int32_t(Bitmap->GetWidth()), int32_t(Bitmap->GetHeight())), PixelFormat);
}

TGPBitmap* TGPColorMatrix::CreateBitmap(TGPBitmap* Bitmap, const TGPRect& SrcRect, ::PixelFormat PixelFormat) const
{
    if (!Bitmap)
        return nullptr;
    auto Result = std::make_unique<TGPBitmap>(SrcRect.Width, SrcRect.Height, PixelFormat);
    {
        // The inner scope destroys the graphics object before the bitmap it draws on is handed to
        // the caller.
        TMyGraphics G(Result.get());
        TGPImageAttributes Attr;
        SetColorMatrix(&Attr);
        G.DrawImage(Bitmap, TGPRect(0, 0, SrcRect.Width, SrcRect.Height), SrcRect.X, SrcRect.Y, SrcRect.Width,
                    SrcRect.Height, UnitPixel, &Attr);
    }
    return Result.release();
}

TGPBitmap* TGPColorMatrix::CreateBitmap(TGPBitmap* Bitmap, uint32_t DestWidth, uint32_t DestHeight,
                                        ::PixelFormat PixelFormat) const
{
    if (!Bitmap)
        return nullptr;
    const int32_t SW = int32_t(Bitmap->GetWidth()), SH = int32_t(Bitmap->GetHeight());
    auto Result = std::make_unique<TGPBitmap>(int32_t(DestWidth), int32_t(DestHeight), PixelFormat);
    {
        TMyGraphics G(Result.get());
        TGPImageAttributes Attr;
        SetColorMatrix(&Attr);
        // One pixel more when the scale is not whole, so that the picture reaches the far edges.
        const int32_t Extra = (SW > 0 && DestWidth % uint32_t(SW) != 0) ? 1 : 0;
        G.DrawImage(Bitmap, TGPRect(0, 0, int32_t(DestWidth) + Extra, int32_t(DestHeight) + Extra), 0, 0, SW, SH,
                    UnitPixel, &Attr);
    }
    return Result.release();
}

void TGPColorMatrix::Dump(TStrings* Strings) const
{
    if (!Strings)
        return;
    Strings->Clear();
    for (int I = 0; I < 5; ++I) {
        const auto& R = FMatrix.M[I];
        Strings->Add(Format("%.03f   %.03f   %.03f   %.03f   %.03f",
                            {double(R[0]), double(R[1]), double(R[2]), double(R[3]), double(R[4])},
                            DotFormatSettings()));
    }
}
