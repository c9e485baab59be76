/*
 * Applies picture effects directly to the pixels of a bitmap, which are seen as four bytes in the
 * order blue, green, red, alpha. Effects that treat each pixel on its own hand a small function to
 * ForEachPixel, which locks the bitmap, optionally fills each row from a second bitmap, and calls
 * the function. Effects that need neighbouring pixels or positions hold a TBmpLock themselves and
 * depend on their loop direction where they read pixels they also write. When a lock fails, an
 * effect returns without changing or reporting anything. The noise effects and the random ripple
 * share the generator state RandSeed.
 */
#include "drawing/filters/GPBmpStuff.h"

#include "platform/rtl/Math.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------- generator

uint32_t RandSeed = 0;

// Advances RandSeed by one step, then scales it to 0 up to Range - 1 by taking the upper half of a
// 64-bit product. From seed 0 with Range 256 the first seed is 1 and yields 0, the second is
// 134775814 and yields 8. Range 0 yields 0 but still advances the seed.
uint32_t RandomBelow(uint32_t Range)
{
    // The unsigned overflow is intended: it reduces the seed modulo 2^32.
    RandSeed = RandSeed * 134775813u + 1u;
    return uint32_t((uint64_t(RandSeed) * Range) >> 32);
}

// A zero or negative Range gives 0 and still uses up one step of the generator.
int32_t Random(int32_t Range)
{
    const uint32_t R = RandomBelow(Range > 0 ? uint32_t(Range) : 0u);
    return int32_t(R);
}

// Mixes both halves of the millisecond clock into the seed. Two calls within the same millisecond
// start the same sequence.
void Randomize()
{
    const qint64 Ms = QDateTime::currentMSecsSinceEpoch();
    RandSeed = uint32_t(Ms) ^ uint32_t(uint64_t(Ms) >> 32);
}

// ---------------------------------------------------------------- locking

bool IsOpaqueRGB(const TGPBitmap* Bitmap)
{
    const ::PixelFormat format = Bitmap->GetPixelFormat();
    return format == PixelFormat24bppRGB || format == PixelFormat32bppRGB;
}

// A null bitmap, an empty one or a refused lock leaves the constructor before FOk is set, so
// callers must ask Ok() before they use a row or a pixel.
TBmpLock::TBmpLock(TGPBitmap* Bitmap, ImageLockMode Mode) : FBitmap(Bitmap)
{
    if (!Bitmap)
        return;
    const int32_t W = int32_t(Bitmap->GetWidth());
    const int32_t H = int32_t(Bitmap->GetHeight());
    if (W <= 0 || H <= 0)
        return;
    // A bitmap without alpha (a decoded JPEG is 24-bit RGB) locked as 32-bit RGB gives the same bytes
    // with an opaque top byte, without copying and converting the pixels either way.
    const ::PixelFormat format = IsOpaqueRGB(Bitmap) ? PixelFormat32bppRGB : PixelFormat32bppARGB;
    if (Bitmap->LockBits(TGPRect(0, 0, W, H), Mode, format, FData) != ::Ok)
        return;
    FScan0 = static_cast<uint8_t*>(FData.Scan0);
    FStride = FData.Stride;
    FWidth = W;
    FHeight = H;
    FOk = FScan0 != nullptr;
}

// Only a lock that was gained is released, so the bitmap has to outlive this object.
TBmpLock::~TBmpLock()
{
    // A destructor cannot report; a failure stays the bitmap's last status.
    if (FOk)
        (void)FBitmap->UnlockBits(FData);
}

// Takes over only the size; the pixels of Source are not copied.
std::unique_ptr<TGPBitmap> NewResultBitmap(const TGPBitmap* Source)
{
    return std::make_unique<TGPBitmap>(int32_t(Source->GetWidth()), int32_t(Source->GetHeight()), PixelFormat32bppARGB);
}

// Takes ownership and may hand the same bitmap back: when it is null, empty or already ARGB, and
// also when the conversion fails. The result is therefore not certain to be ARGB.
std::unique_ptr<TGPBitmap> ToARGBBitmap(std::unique_ptr<TGPBitmap> Source)
{
    if (!Source || Source->GetPixelFormat() == PixelFormat32bppARGB || Source->GetWidth() == 0 ||
        Source->GetHeight() == 0)
        return Source;
    std::unique_ptr<TGPBitmap> converted;
    if (IsOpaqueRGB(Source.get())) {
        // The same bytes with an opaque top byte: one copy, no conversion.
        const int32_t w = int32_t(Source->GetWidth()), h = int32_t(Source->GetHeight());
        TBitmapData data;
        if (Source->LockBits(TGPRect(0, 0, w, h), ImageLockModeRead, PixelFormat32bppRGB, data) == ::Ok) {
            converted = std::make_unique<TGPBitmap>(w, h, PixelFormat32bppARGB);
            TBmpLock target(converted.get(), ImageLockModeWrite);
            // The rows are copied singly because the two bitmaps may pad their rows differently.
            // In the failure branch converted can be freed while target still exists, because the
            // destructor of a failed lock does not touch the bitmap.
            if (target.Ok())
                for (int32_t y = 0; y < h; ++y)
                    std::memcpy(target.Row(y), static_cast<const uint8_t*>(data.Scan0) + int64_t(y) * data.Stride,
                                size_t(w) * 4);
            else
                converted.reset();
            (void)Source->UnlockBits(data);
        }
    }
    // Reached for formats with alpha or a palette, and also when one of the two locks above
    // failed.
    if (!converted)
        converted = std::make_unique<TGPBitmap>(Source.get(), PixelFormat32bppARGB);
    return converted->IsValid() ? std::move(converted) : std::move(Source);
}

// Tells whether ForEachPixel may copy rows byte for byte. Callers should ask first, since with an
// unsuitable From the effect does nothing at all.
bool ReadsRowsFrom(const TGPBitmap* Bitmap, const TGPBitmap* From)
{
    if (!Bitmap || !From || !Bitmap->IsValid() || !From->IsValid() || Bitmap->GetWidth() != From->GetWidth() ||
        Bitmap->GetHeight() != From->GetHeight())
        return false;
    // Rows of 32-bit pixels in the byte order the routines see; RGB32 keeps its top byte at 255.
    const QImage::Format source = From->QtImage().format();
    // Other formats, such as premultiplied alpha, hold different bytes for the same colour and
    // would need converting.
    if (source != QImage::Format_ARGB32 && source != QImage::Format_RGB32)
        return false;
    // An opaque target is locked as 32-bit RGB: only an opaque source has nothing it would lose.
    const QImage::Format target = Bitmap->QtImage().format();
    return target == QImage::Format_ARGB32 || (target == QImage::Format_RGB32 && source == QImage::Format_RGB32);
}

// ---------------------------------------------------------------- helpers

namespace {

// Saturates instead of wrapping: 300 becomes 255 and -5 becomes 0. The 64-bit parameter lets
// callers add large amounts before the limit applies.
inline uint8_t ClampByte(int64_t V) { return uint8_t(V > 255 ? 255 : (V < 0 ? 0 : V)); }

// The weights add up to 1, so white stays 255. Pure green gives 0.59 * 255 = 150.45, hence 150.
inline uint8_t GrayOf(const uint8_t* P) { return ClampByte(Round(0.3 * P[2] + 0.59 * P[1] + 0.11 * P[0])); }

// Visits every pixel of a read-write lock, rows from the top, left to right. With From (see
// ReadsRowsFrom), each row is first taken from From and then visited: From is read once and Bitmap
// written once, with no copy of the whole picture before.
template <class F>
void ForEachPixel(TGPBitmap* Bitmap, F&& Fn, const TGPBitmap* From = nullptr)
{
    if (From && !ReadsRowsFrom(Bitmap, From))
        return;
    // With From each row is overwritten before Fn sees it, so the old pixels need not be read.
    TBmpLock L(Bitmap, From ? ImageLockModeWrite : ImageLockModeRead | ImageLockModeWrite);
    if (!L.Ok())
        return;
    for (int32_t Y = 0; Y < L.Height(); ++Y) {
        uint8_t* P = L.Row(Y);
        if (From)
            std::memcpy(P, From->QtImage().constScanLine(Y), size_t(L.Width()) * 4);
        for (int32_t X = 0; X < L.Width(); ++X, P += 4)
            Fn(P);
    }
}

// The caller works out 256 results once instead of calculating for each pixel. Alpha does not go
// through the table.
void ApplyTable(TGPBitmap* Bitmap, const uint8_t (&Table)[256], const TGPBitmap* From = nullptr)
{
    ForEachPixel(
        Bitmap,
        [&](uint8_t* P) {
            P[0] = Table[P[0]];
            P[1] = Table[P[1]];
            P[2] = Table[P[2]];
        },
        From);
}

} // namespace

// ---------------------------------------------------------------- effects

void BmpBrightnessContrast(TGPBitmap* Bitmap, int32_t Brightness, int32_t Contrast, const TGPBitmap* From)
{
    uint8_t Table[256];
    for (int32_t I = 0; I < 256; ++I) {
        // Contrast pushes values away from the middle, the more the further out they lie. With
        // Contrast 128 and Brightness 10, value 64 has D = 64 * 128 / 256 = 32 and becomes 42,
        // while 192 becomes 234. A negative Contrast makes D negative and pulls values towards the
        // middle.
        const int64_t D = (int64_t(std::abs(128 - I)) * Contrast) / 256;
        Table[I] = ClampByte(I < 127 ? I - D + Brightness : I + D + Brightness);
    }
    ApplyTable(Bitmap, Table, From);
}

void BmpContrast(TGPBitmap* Bitmap, int32_t Contrast) { BmpBrightnessContrast(Bitmap, 0, Contrast); }

void BmpGrayScale(TGPBitmap* Bitmap, uint8_t MaxAlpha)
{
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        // The grey value must be taken before any channel is overwritten, as it needs all three.
        const uint8_t G = GrayOf(P);
        P[0] = P[1] = P[2] = G;
        P[3] = std::min(P[3], MaxAlpha);
    });
}

void BmpInvert(TGPBitmap* Bitmap, const TGPBitmap* From)
{
    ForEachPixel(
        Bitmap,
        [](uint8_t* P) {
            P[0] = uint8_t(255 - P[0]);
            P[1] = uint8_t(255 - P[1]);
            P[2] = uint8_t(255 - P[2]);
        },
        From);
}

void BmpLimitAlpha(TGPBitmap* Bitmap, uint8_t MaxAlpha, const TGPBitmap* From)
{
    // Alpha is only ever lowered: with a limit of 128, 200 becomes 128 and 50 stays 50.
    ForEachPixel(Bitmap, [&](uint8_t* P) { P[3] = std::min(P[3], MaxAlpha); }, From);
}

// The alpha part of Color is ignored: the pixels carry the colour but are fully transparent.
void BmpClearToColor(TGPBitmap* Bitmap, ARGB Color)
{
    const uint8_t B = uint8_t(Color), G = uint8_t(Color >> 8), R = uint8_t(Color >> 16);
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        P[0] = B;
        P[1] = G;
        P[2] = R;
        P[3] = 0;
    });
}

// Right and Bottom belong to the rectangle: Left 2 and Right 4 clear columns 2, 3 and 4. The
// colours stay, and a rectangle with swapped edges clears nothing.
void BmpClearAlphaRect(TGPBitmap* Bitmap, const TRect& Rect)
{
    TBmpLock L(Bitmap, ImageLockModeRead | ImageLockModeWrite);
    if (!L.Ok())
        return;
    // A rectangle reaching outside would write beyond the pixels: only its inner part counts.
    const int32_t X0 = std::max(Rect.Left, 0), X1 = std::min(Rect.Right, L.Width() - 1);
    const int32_t Y0 = std::max(Rect.Top, 0), Y1 = std::min(Rect.Bottom, L.Height() - 1);
    for (int32_t Y = Y0; Y <= Y1; ++Y)
        for (int32_t X = X0; X <= X1; ++X)
            L.Pixel(X, Y)[3] = 0;
}

// Red rises by twice Depth, green by Depth, and blue gets no addition, which warms the picture.
// With Mono, a grey of 100 and Depth 20 become red 140, green 120, blue 100.
void BmpSepia(TGPBitmap* Bitmap, int32_t Depth, bool Mono)
{
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        int64_t R = P[2], G = P[1];
        if (Mono) {
            const uint8_t Gray = GrayOf(P);
            R = G = Gray;
            P[0] = Gray;
        }
        P[2] = ClampByte(R + 2 * int64_t(Depth));
        P[1] = ClampByte(G + Depth);
    });
}

// Each channel gets its own draw, so the colours shift. Range 40 adds between -20 and +19; 0
// changes nothing. The draws run red, green, blue, and another order would change the picture for
// the same seed.
void BmpNoiseColor(TGPBitmap* Bitmap, uint32_t Range)
{
    const int64_t Half = Range / 2;
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        for (int C = 2; C >= 0; --C)
            P[C] = ClampByte(int64_t(P[C]) + RandomBelow(Range) - Half);
    });
}

// One draw serves all three channels, so the noise changes brightness rather than colour until a
// channel hits its limit.
void BmpNoiseMono(TGPBitmap* Bitmap, uint32_t Range)
{
    const int64_t Half = Range / 2;
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        const int64_t D = int64_t(RandomBelow(Range)) - Half;
        for (int C = 0; C < 3; ++C)
            P[C] = ClampByte(P[C] + D);
    });
}

void BmpBitonal(TGPBitmap* Bitmap, ARGB DarkColor, ARGB LightColor, int32_t Threshold, bool GrayScale,
                const TGPBitmap* From)
{
    // Without GrayScale the plain channel sum is compared, so the threshold is tripled instead of
    // dividing each sum. With Threshold 100 a sum of 301 turns light, while exactly 300 turns
    // dark.
    const int64_t Limit = GrayScale ? int64_t(Threshold) : 3 * int64_t(Threshold);
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        // Leaves only this pixel, not the loop; fully transparent pixels keep their colour.
        if (P[3] == 0)
            return;
        const int64_t V = GrayScale ? int64_t(GrayOf(P)) : int64_t(P[0]) + P[1] + P[2];
        const ARGB C = V > Limit ? LightColor : DarkColor;
        P[0] = uint8_t(C);
        P[1] = uint8_t(C >> 8);
        P[2] = uint8_t(C >> 16);
    }, From);
}

void BmpColorSubstitution(TGPBitmap* Bitmap, ARGB SourceColor, ARGB TargetColor, uint8_t Tolerance,
                          const TGPBitmap* From)
{
    const int32_t S[3] = {int32_t(SourceColor & 0xFF), int32_t((SourceColor >> 8) & 0xFF),
                          int32_t((SourceColor >> 16) & 0xFF)};
    const int32_t T[3] = {int32_t(TargetColor & 0xFF), int32_t((TargetColor >> 8) & 0xFF),
                          int32_t((TargetColor >> 16) & 0xFF)};
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        if (P[3] == 0)
            return;
        // All three channels must match before the first is written. The bounds are exclusive:
        // Tolerance 10 around 100 accepts 91 to 109, and Tolerance 0 matches nothing.
        for (int C = 0; C < 3; ++C)
            if (!(S[C] - Tolerance < P[C] && P[C] < S[C] + Tolerance))
                return;
        for (int C = 0; C < 3; ++C)
            P[C] = ClampByte(T[C] + S[C] - P[C]);
    }, From);
}

void BmpSolarize(TGPBitmap* Bitmap, int32_t Threshold)
{
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        // The average is a whole-number division: with Threshold 128 a sum of 386 gives 128 and
        // stays, 387 gives 129 and is inverted.
        if ((P[0] + P[1] + P[2]) / 3 > Threshold)
            for (int C = 0; C < 3; ++C)
                P[C] = uint8_t(255 - P[C]);
    });
}

void BmpSolarizeChannels(TGPBitmap* Bitmap, uint8_t BlueThreshold, uint8_t GreenThreshold, uint8_t RedThreshold,
                         const TGPBitmap* From)
{
    // Each channel is decided on its own, and values below the threshold are inverted, the
    // opposite side to BmpSolarize. With a threshold of 100, 30 becomes 225 and 100 stays; a
    // threshold of 0 leaves the channel alone.
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        if (P[3] == 0)
            return;
        if (P[0] < BlueThreshold)
            P[0] = uint8_t(255 - P[0]);
        if (P[1] < GreenThreshold)
            P[1] = uint8_t(255 - P[1]);
        if (P[2] < RedThreshold)
            P[2] = uint8_t(255 - P[2]);
    }, From);
}

void BmpSwapColors(TGPBitmap* Bitmap, TColorSwapType SwapType, bool Invert, bool Half, const TGPBitmap* From)
{
    // A new swap kind has to lie between these two values and get a case below, or its pixels stay
    // unswapped.
    if (SwapType < cwtShiftRight || SwapType > cwtSwapRedAndGreen) {
        ForEachPixel(Bitmap, [](uint8_t*) {}, From); // a target still takes From's pixels
        return;
    }
    ForEachPixel(Bitmap, [&](uint8_t* P) {
        if (P[3] == 0)
            return;
        uint8_t B = P[0], G = P[1], R = P[2];
        // Inverting comes before halving, and the order matters: 100 becomes 155 and then 77,
        // whereas halving first would give 205.
        if (Invert) {
            B = uint8_t(255 - B);
            G = uint8_t(255 - G);
            R = uint8_t(255 - R);
        }
        if (Half) {
            B /= 2;
            G /= 2;
            R /= 2;
        }
        switch (SwapType) {
        // Red moves to green, green to blue and blue to red: red 10, green 20, blue 30 become 30,
        // 10, 20. The left shift is the reverse.
        case cwtShiftRight:
            P[2] = B;
            P[1] = R;
            P[0] = G;
            break;
        case cwtShiftLeft:
            P[2] = G;
            P[1] = B;
            P[0] = R;
            break;
        case cwtSwapBlueAndRed:
            P[2] = B;
            P[1] = G;
            P[0] = R;
            break;
        case cwtSwapBlueAndGreen:
            P[2] = R;
            P[1] = B;
            P[0] = G;
            break;
        case cwtSwapRedAndGreen:
            P[2] = G;
            P[1] = R;
            P[0] = B;
            break;
        }
    }, From);
}

void BmpPosterize(TGPBitmap* Bitmap, int32_t Step)
{
    // Step is the distance between the remaining levels, not their number. With 64, value 100
    // gives 1.56, rounds to 2 and becomes 128. A Step below 1 counts as 1 and changes nothing.
    const int64_t S = std::max(Step, 1);
    uint8_t Table[256];
    for (int32_t V = 0; V < 256; ++V)
        Table[V] = ClampByte(S * Round(double(V) / double(S)));
    ApplyTable(Bitmap, Table);
}

void BmpMosaic(TGPBitmap* Bitmap, int32_t Size)
{
    const int32_t S = std::max(Size, 1);
    if (S == 1)
        return;
    TBmpLock L(Bitmap, ImageLockModeRead | ImageLockModeWrite);
    if (!L.Ok())
        return;
    // Each block takes the colour of its top left pixel, without averaging, and keeps its alpha.
    // Blocks at the right and bottom edge may be smaller: width 10 with Size 4 gives columns 0-3,
    // 4-7 and 8-9.
    for (int32_t BY = 0; BY < L.Height(); BY += S) {
        const int32_t YEnd = int32_t(std::min<int64_t>(int64_t(BY) + S, L.Height()));
        for (int32_t BX = 0; BX < L.Width(); BX += S) {
            const int32_t XEnd = int32_t(std::min<int64_t>(int64_t(BX) + S, L.Width()));
            const uint8_t* Src = L.Pixel(BX, BY);
            const uint8_t B = Src[0], G = Src[1], R = Src[2];
            for (int32_t Y = BY; Y < YEnd; ++Y)
                for (int32_t X = BX; X < XEnd; ++X) {
                    uint8_t* P = L.Pixel(X, Y);
                    P[0] = B;
                    P[1] = G;
                    P[2] = R;
                }
            // Ends the row before BX += S could overflow with a very large Size; the check on YEnd
            // does the same for the rows.
            if (XEnd == L.Width())
                break;
        }
        if (YEnd == L.Height())
            break;
    }
}

void BmpEmboss(TGPBitmap* Bitmap)
{
    TBmpLock L(Bitmap, ImageLockModeRead | ImageLockModeWrite);
    if (!L.Ok())
        return;
    // Each pixel is mixed with the inverse of the one three to the right and one below, so even
    // areas become 127. That neighbour comes later in the loop and is still unchanged, which makes
    // a copy unnecessary. The last row and the last three columns stay as they are.
    for (int32_t Y = 0; Y <= L.Height() - 2; ++Y)
        for (int32_t X = 0; X <= L.Width() - 4; ++X) {
            uint8_t* P = L.Pixel(X, Y);
            const uint8_t* N = L.Pixel(X + 3, Y + 1);
            for (int C = 0; C < 3; ++C)
                P[C] = uint8_t((P[C] + 255 - N[C]) / 2);
        }
}

namespace {

// How far down a pixel moves from one column to the next: by chance, as a sawtooth, or as a
// triangle wave.
enum class TRipple { Random, Tooth, Tri };

void Ripple(TGPBitmap* Bitmap, int32_t Amount, TRipple Kind)
{
    TBmpLock L(Bitmap, ImageLockModeRead | ImageLockModeWrite);
    if (!L.Ok())
        return;
    const int32_t A = std::min(Amount, L.Height() / 2);
    // Without room to move the rows nothing changes (and the triangle wave needs a of 1 or more).
    if (A <= 0)
        return;
    // Rows run from the bottom up because pixels are written to their own row or below it, so the
    // row being read is still original. Starting A rows above the end keeps Y + Offset inside the
    // picture. Target pixels that nothing lands on keep their old colour.
    for (int32_t Y = L.Height() - A - 1; Y >= 0; --Y) {
        int32_t Offset = 0;
        bool Rising = true;
        for (int32_t X = 0; X < L.Width(); ++X) {
            const uint8_t* Src = L.Pixel(X, Y);
            uint8_t* Dst = L.Pixel(X, Y + Offset);
            Dst[0] = Src[0];
            Dst[1] = Src[1];
            Dst[2] = Src[2];
            switch (Kind) {
            case TRipple::Random: Offset = Random(A); break;
            // With A = 3 the offsets run 0, 1, 2, 3, 0, 1.
            case TRipple::Tooth: Offset = Offset + 1 > A ? 0 : Offset + 1; break;
            case TRipple::Tri:
                // With A = 3 the offsets run 0, 1, 2, 3, 2, 1, 0, 1. The turning steps already
                // move the other way, so neither peak nor trough is repeated.
                if (Rising) {
                    if (Offset + 1 > A) {
                        Rising = false;
                        --Offset;
                    } else
                        ++Offset;
                } else if (Offset - 1 < 0) {
                    Rising = true;
                    ++Offset;
                } else
                    --Offset;
                break;
            }
        }
    }
}

} // namespace

// Reseeding makes the pattern differ from call to call; it also resets the sequence that later
// noise effects draw from.
void BmpRippleRandom(TGPBitmap* Bitmap, int32_t Amount)
{
    Randomize();
    Ripple(Bitmap, Amount, TRipple::Random);
}

void BmpRippleTooth(TGPBitmap* Bitmap, int32_t Amount) { Ripple(Bitmap, Amount, TRipple::Tooth); }

void BmpRippleTri(TGPBitmap* Bitmap, int32_t Amount) { Ripple(Bitmap, Amount, TRipple::Tri); }

void BmpTriangle(TGPBitmap* Bitmap, int32_t Size)
{
    TBmpLock L(Bitmap, ImageLockModeRead | ImageLockModeWrite);
    if (!L.Ok())
        return;
    // Makes the size odd and at least 5: 8 becomes 9, with H = 4. H is thus at least 2, which
    // keeps R2 above 1 so that X % R2 can equal 1.
    const int32_t S = 2 * (std::max(Size, 5) / 2) + 1;
    const int32_t H = S / 2;
    for (int32_t Y = 0; Y < L.Height(); ++Y) {
        // R1 rises and falls with the row: for S = 9 it runs 0, 1, 2, 3, 4, 3, 2, 1. The 0 is
        // replaced by S, as it would otherwise be a division by zero below.
        int32_t R1 = Y % (S - 1);
        if (R1 > H)
            R1 = 2 * H - R1;
        if (R1 == 0)
            R1 = S;
        const int32_t R2 = H + std::abs(H - Y % S);
        uint32_t* Row = reinterpret_cast<uint32_t*>(L.Row(Y));
        uint32_t Held = Row[0];
        for (int32_t X = 0; X < L.Width(); ++X) {
            // A colour is held until the next boundary of either pattern, whose widths vary by
            // row. Row[X] is read before it is overwritten, so the held colour is the original
            // one, alpha included.
            if (X % R1 == 0)
                Held = Row[X];
            if (X % R2 == 1)
                Held = Row[X];
            Row[X] = Held;
        }
    }
}

void BmpSplitBlur(TGPBitmap* Bitmap, int32_t Distance)
{
    if (Distance <= 0)
        return;
    TBmpLock L(Bitmap, ImageLockModeRead | ImageLockModeWrite);
    if (!L.Ok())
        return;
    const int32_t D = Distance;
    const int32_t W = L.Width(), H = L.Height();
    for (int32_t Y = 0; Y < H; ++Y) {
        // A neighbour beyond the top, bottom or left edge is replaced by the pixel's own row or
        // column. With D = 3 and H = 10, row 1 uses rows 1 and 4, row 8 uses rows 5 and 8.
        const int32_t Up = Y - D < 0 ? Y : Y - D;
        const int32_t Down = int64_t(Y) + D >= H ? Y : Y + D;
        // The last D columns are left out, which keeps X + D inside the row. The work runs in
        // place, so pixels read from above may already be blurred, and another loop direction
        // would change the result.
        for (int32_t X = 0; int64_t(X) < int64_t(W) - D; ++X) {
            const int32_t Left = X - D < 0 ? X : X - D;
            const int32_t Right = X + D;
            const uint8_t* UL = L.Pixel(Left, Up);
            const uint8_t* LL = L.Pixel(Left, Down);
            const uint8_t* UR = L.Pixel(Right, Up);
            const uint8_t* LR = L.Pixel(Right, Down);
            uint8_t* P = L.Pixel(X, Y);
            for (int C = 0; C < 4; ++C)
                P[C] = uint8_t((UL[C] + LL[C] + UR[C] + LR[C]) / 4);
        }
    }
}

void BmpGaussianBlur(TGPBitmap* Bitmap, int32_t Count)
{
    // Runs Count + 1 passes, so 0 still blurs once and a negative Count does nothing. The 64-bit
    // counter lets the loop end even at the largest Count.
    for (int64_t I = 0; I <= int64_t(Count); ++I)
        BmpSplitBlur(Bitmap, 3);
}
