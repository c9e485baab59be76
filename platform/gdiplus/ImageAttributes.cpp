// TGPImageAttributes: colour matrix, threshold, gamma, colour key and remap table applied to drawn pictures.
#include "platform/gdiplus/Image.h"

#include <cmath>

// Keeps one set of colour adjustments per drawing category and applies it to single colours or
// whole pictures. Most setters fetch their set through Slot, change it and call Update, which
// refreshes the summary flags Any and Unchanged. Drawing asks Effective for the set that counts
// and lets Adjust compute each colour. Adjust, Apply and IsIdentity rely on the two flags alone,
// so a changed set must pass through Update before it is used.
void TGPImageAttributes::TAdjust::Update()
{
    Any = NoOp || HasMatrix || HasThreshold || HasGamma || HasKey || !Remap.isEmpty();
    bool identity = HasMatrix;
    for (int I = 0; I < 5 && identity; ++I)
        for (int J = 0; J < 5; ++J)
            identity = identity && Matrix.M[I][J] == (I == J ? 1.0f : 0.0f);
    // An identity matrix alone still takes the place of the default adjustment, but changes no colour.
    Unchanged = NoOp || (identity && !HasThreshold && !HasGamma && !HasKey && Remap.isEmpty());
}

TGPImageAttributes::TAdjust* TGPImageAttributes::Slot(ColorAdjustType Type)
{
    if (Type < ColorAdjustTypeDefault || Type >= ColorAdjustTypeCount) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    return &FAdjust[size_t(Type)];
}

// The chosen set counts whole, nothing is merged. If the default set has a matrix and the bitmap
// category only a gamma, bitmaps get the gamma without the matrix. A Type out of range ends at the
// default set too.
const TGPImageAttributes::TAdjust& TGPImageAttributes::Effective(ColorAdjustType Type) const
{
    // A category without settings of its own uses the default category's.
    if (Type > ColorAdjustTypeDefault && Type < ColorAdjustTypeCount && FAdjust[size_t(Type)].Any)
        return FAdjust[size_t(Type)];
    return FAdjust[0];
}

TGPImageAttributes* TGPImageAttributes::Clone() const
{
    auto* Copy = new TGPImageAttributes();
    Copy->FAdjust = FAdjust;
    Copy->FWrapMode = FWrapMode;
    Copy->FWrapColor = FWrapColor;
    return Copy;
}

Status TGPImageAttributes::SetToIdentity(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    // Colour key, remap table and NoOp stay as they are; Reset drops those as well.
    A->HasMatrix = false;
    A->HasThreshold = false;
    A->HasGamma = false;
    A->Update();
    return Ok;
}

// A fresh TAdjust already has Any false, so no Update is needed; a category other than the default
// then follows the default set.
Status TGPImageAttributes::Reset(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    *A = TAdjust();
    return Ok;
}

Status TGPImageAttributes::SetColorMatrix(const TColorMatrix& Matrix, ColorMatrixFlags Flags, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    if (Flags < ColorMatrixFlagsDefault || Flags > ColorMatrixFlagsAltGray)
        return SetStatus(InvalidParameter);
    A->HasMatrix = true;
    A->Matrix = Matrix;
    A->MatrixFlags = Flags;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasMatrix = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetThreshold(float Threshold, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasThreshold = true;
    A->Threshold = Threshold;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearThreshold(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasThreshold = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetGamma(float Gamma, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(Gamma > 0))
        return SetStatus(InvalidParameter);
    A->HasGamma = true;
    A->Gamma = Gamma;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearGamma(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasGamma = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetNoOp(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    // NoOp overrules the other settings without erasing them: they take effect again after
    // ClearNoOp.
    A->NoOp = true;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearNoOp(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->NoOp = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetColorKey(ARGB ColorLow, ARGB ColorHigh, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasKey = true;
    A->KeyLow = ColorLow;
    A->KeyHigh = ColorHigh;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasKey = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetRemapTable(uint32_t MapSize, const TColorMap* Map, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    if (!Map || MapSize == 0 || MapSize > 65536)
        return SetStatus(InvalidParameter);
    // The entries are copied, so the caller may free Map afterwards, and they replace an earlier
    // table instead of extending it.
    A->Remap = QList<TColorMap>(Map, Map + MapSize);
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearRemapTable(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->Remap.clear();
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetWrapMode(WrapMode Wrap, ARGB Color, bool)
{
    if (Wrap < WrapModeTile || Wrap > WrapModeClamp)
        return SetStatus(InvalidParameter);
    FWrapMode = Wrap;
    FWrapColor = Color;
    return Ok;
}

ARGB TGPImageAttributes::Adjust(const TAdjust& A, ARGB Color)
{
    if (!A.Any || A.Unchanged)
        return Color;
    // The whole ARGB value must match, alpha included. The first hit ends the search, so a new
    // colour is not mapped again by a later entry.
    for (const TColorMap& M : A.Remap)
        if (M.OldColor == Color) {
            Color = M.NewColor;
            break;
        }
    const int R = GetRed(Color), G = GetGreen(Color), B = GetBlue(Color);
    // Bounds are inclusive per channel and their alpha is ignored. With a key from F0F0F0 to
    // FFFFFF, 0xFFF8F8F8 becomes 0x00F8F8F8; returning here keeps a matrix from making it visible
    // again.
    if (A.HasKey && R >= GetRed(A.KeyLow) && R <= GetRed(A.KeyHigh) && G >= GetGreen(A.KeyLow) &&
        G <= GetGreen(A.KeyHigh) && B >= GetBlue(A.KeyLow) && B <= GetBlue(A.KeyHigh))
        return Color & 0x00FFFFFFu;
    float V[4] = {R / 255.0f, G / 255.0f, B / 255.0f, GetAlpha(Color) / 255.0f};
    if (A.HasMatrix && !(A.MatrixFlags == ColorMatrixFlagsSkipGrays && R == G && G == B)) {
        // Each output needs all four inputs, hence the separate array. Row 4 is added as an
        // offset: an identity matrix with 0.2 in M[4][0] turns red 128 into 0.702, which is stored
        // as 179.
        float Out[4];
        for (int C = 0; C < 4; ++C)
            Out[C] = V[0] * A.Matrix.M[0][C] + V[1] * A.Matrix.M[1][C] + V[2] * A.Matrix.M[2][C] +
                V[3] * A.Matrix.M[3][C] + A.Matrix.M[4][C];
        for (int C = 0; C < 4; ++C)
            V[C] = std::clamp(Out[C], 0.0f, 1.0f);
    }
    // Alpha is left alone here and in the gamma step. At a threshold of 0.5, a channel of 127
    // (0.498) becomes 0 and 128 (0.502) becomes 255.
    if (A.HasThreshold)
        for (int C = 0; C < 3; ++C)
            V[C] = V[C] > A.Threshold ? 1.0f : 0.0f;
    // With a gamma of 2, 128 becomes 0.252 and is stored as 64; 0 and 255 stay.
    if (A.HasGamma)
        for (int C = 0; C < 3; ++C)
            V[C] = std::pow(V[C], A.Gamma);
    // Rounding instead of truncating brings an untouched channel back to its exact value.
    auto Byte = [](float F) { return uint8_t(std::lround(std::clamp(F, 0.0f, 1.0f) * 255.0f)); };
    return MakeColor(Byte(V[3]), Byte(V[0]), Byte(V[1]), Byte(V[2]));
}

ARGB TGPImageAttributes::ApplyTo(ARGB Color, ColorAdjustType Type) const { return Adjust(Effective(Type), Color); }

bool TGPImageAttributes::IsIdentity(ColorAdjustType Type) const
{
    const TAdjust& A = Effective(Type);
    return !A.Any || A.Unchanged;
}

void TGPImageAttributes::Apply(QImage& Image, ColorAdjustType Type) const
{
    const TAdjust& A = Effective(Type);
    if (!A.Any || A.Unchanged)
        return;
    if (Image.format() != QImage::Format_ARGB32)
        Image = Image.convertToFormat(QImage::Format_ARGB32);
    // Pictures repeat colours a lot; remember the last result.
    ARGB LastIn = 0, LastOut = Adjust(A, 0);
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X) {
            // LastIn and LastOut start as a true pair for colour 0, so a first pixel of 0 needs no
            // special case. A run of 300 equal pixels calls Adjust at most once.
            if (Row[X] != LastIn) {
                LastIn = Row[X];
                LastOut = Adjust(A, LastIn);
            }
            Row[X] = LastOut;
        }
    }
}
