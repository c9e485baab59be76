// Edge and painting effects: edge masks, traced edges, cartoon, abstract colours, oil painting
// and the fuzzy blur.
#include "drawing/filters/GPBmpStuff.h"

#include "platform/rtl/Math.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Finds edges by comparing the colours of opposite neighbours of a pixel, and uses them to
// outline, recolour or repaint pictures. The mask routine writes 255 into blue, green and red at
// an edge and 0 elsewhere; abstract colours and oil painting with edges read its blue byte, while
// tracing and cartoon run their test directly. Tests read one bitmap and results go to another, so
// changed pixels do not influence their neighbours. The fuzzy blur instead scales pixels whose 3x3
// brightness pattern is in a fixed list, before and after a box blur.
inline uint8_t ClampToByte(int64_t V) { return uint8_t(V > 255 ? 255 : (V < 0 ? 0 : V)); }

inline int32_t Dist(const uint8_t* P, const uint8_t* Q)
{
    return std::abs(P[0] - Q[0]) + std::abs(P[1] - Q[1]) + std::abs(P[2] - Q[2]);
}

// The largest colour difference (0 to 765, alpha ignored) among the four pairs of opposite
// neighbours decides. Equality counts, so a Threshold of 0 marks even flat areas. X and Y must lie
// at least one pixel inside the bitmap, which ForInterior ensures.
bool MaskEdge(const TBmpLock& S, int32_t X, int32_t Y, int32_t Threshold)
{
    const int32_t M = std::max({Dist(S.Pixel(X - 1, Y), S.Pixel(X + 1, Y)), Dist(S.Pixel(X, Y - 1), S.Pixel(X, Y + 1)),
                                Dist(S.Pixel(X - 1, Y - 1), S.Pixel(X + 1, Y + 1)),
                                Dist(S.Pixel(X + 1, Y - 1), S.Pixel(X - 1, Y + 1))});
    return M >= Threshold;
}

// Adds the pairs up instead of taking the largest, and needs more than Threshold, so flat areas
// stay free even at 0. If both straight pairs differ by 30 and Threshold is 50, their sum of 60
// makes an edge here, while MaskEdge gets 30 from them.
bool CartoonEdge(const TBmpLock& S, int32_t X, int32_t Y, int32_t Threshold)
{
    const int32_t Straight = Dist(S.Pixel(X - 1, Y), S.Pixel(X + 1, Y)) + Dist(S.Pixel(X, Y - 1), S.Pixel(X, Y + 1));
    const int32_t Diagonal =
        Dist(S.Pixel(X - 1, Y - 1), S.Pixel(X + 1, Y + 1)) + Dist(S.Pixel(X + 1, Y - 1), S.Pixel(X - 1, Y + 1));
    return Straight > Threshold || Diagonal > Threshold;
}

// Skips the outermost pixels because the edge tests read all eight neighbours; those pixels keep
// what the result bitmap started with. Below three pixels in width or height Fn is not called.
template <class F>
void ForInterior(const TBmpLock& S, F&& Fn)
{
    for (int32_t Y = 1; Y <= S.Height() - 2; ++Y)
        for (int32_t X = 1; X <= S.Width() - 2; ++X)
            Fn(X, Y);
}

// Pattern texts as 9-bit masks (first character the highest bit) for the per-pixel lookup.
const std::array<bool, 512>& PatternTable()
{
    static const std::array<bool, 512> Table = [] {
        std::array<bool, 512> T{};
        for (const QString& P : EdgePatterns()) {
            int32_t Bits = 0;
            // The first character ends up as bit 8, the order in which BmpEdgePatternScale packs
            // its window: 000110111 becomes 32 + 16 + 4 + 2 + 1 = 55.
            for (QChar C : P)
                Bits = (Bits << 1) | (C == u'1' ? 1 : 0);
            T[size_t(Bits)] = true;
        }
        return T;
    }();
    return Table;
}

} // namespace

// Each text is a 3x3 window read row by row from the top left, with 1 for a pixel brighter than
// the window's mean: 000111111 is a dark row above two bright ones.
const QStringList& EdgePatterns()
{
    static const QStringList Patterns = [] {
        QStringList L{"011011011", "000111111", "110110110", "111111000", "011011001", "100110110",
                      "111011000", "111110000", "111011001", "100110111", "001011111", "111110100",
                      "000011111", "000110111", "001011011", "110110100"};
        L.sort();
        return L;
    }();
    return Patterns;
}

std::unique_ptr<TGPBitmap> BmpEdgeMask(TGPBitmap* Source, uint8_t Threshold)
{
    if (!Source)
        return nullptr;
    auto Result = NewResultBitmap(Source);
    TBmpLock S(Source, ImageLockModeRead);
    TBmpLock D(Result.get(), ImageLockModeWrite);
    if (!S.Ok() || !D.Ok())
        return Result;
    ForInterior(S, [&](int32_t X, int32_t Y) {
        uint8_t* Out = D.Pixel(X, Y);
        const uint8_t V = MaskEdge(S, X, Y, Threshold) ? 255 : 0;
        Out[0] = Out[1] = Out[2] = V;
        // Only interior pixels get the source's alpha; the border stays 0 in all four bytes and so
        // reads as no edge.
        Out[3] = S.Pixel(X, Y)[3];
    });
    return Result;
}

std::unique_ptr<TGPBitmap> BmpTraceEdges(TGPBitmap* Source, uint8_t Threshold, ARGB Color)
{
    if (!Source)
        return nullptr;
    // Starting from a copy keeps the source's pixels on the border and away from edges; if a lock
    // fails, the plain copy is returned.
    auto Result = std::make_unique<TGPBitmap>(Source);
    TBmpLock S(Source, ImageLockModeRead);
    TBmpLock D(Result.get(), ImageLockModeRead | ImageLockModeWrite);
    if (!S.Ok() || !D.Ok())
        return Result;
    ForInterior(S, [&](int32_t X, int32_t Y) {
        if (!MaskEdge(S, X, Y, Threshold))
            return;
        uint8_t* Out = D.Pixel(X, Y);
        Out[0] = uint8_t(Color);
        Out[1] = uint8_t(Color >> 8);
        Out[2] = uint8_t(Color >> 16);
    });
    return Result;
}

std::unique_ptr<TGPBitmap> BmpCartoon(std::unique_ptr<TGPBitmap> Source, uint8_t Threshold,
                                      TSmoothingFilterType Smoothing)
{
    // The edge test below sees the smoothed colours. With sftNone this is the source itself, and a
    // null source comes through as null.
    auto Smoothed = BmpSmooth(std::move(Source), Smoothing);
    if (!Smoothed)
        return nullptr;
    auto Result = NewResultBitmap(Smoothed.get());
    TBmpLock S(Smoothed.get(), ImageLockModeRead);
    TBmpLock D(Result.get(), ImageLockModeWrite);
    if (!S.Ok() || !D.Ok())
        return Result;
    ForInterior(S, [&](int32_t X, int32_t Y) {
        const uint8_t* P = S.Pixel(X, Y);
        uint8_t* Out = D.Pixel(X, Y);
        const bool Edge = CartoonEdge(S, X, Y, Threshold);
        for (int C = 0; C < 3; ++C)
            Out[C] = Edge ? 0 : P[C];
        Out[3] = P[3];
    });
    return Result;
}

std::unique_ptr<TGPBitmap> BmpAbstractColors(std::unique_ptr<TGPBitmap> Source, int32_t Size, uint8_t Threshold,
                                             bool UseBlue, bool UseGreen, bool UseRed, TEdgeTracingType EdgeType,
                                             TColorShiftType Shift)
{
    if (!Source)
        return nullptr;
    // The mask must be made before BmpColorAverage consumes Source; the edges thus come from the
    // original colours, not the averaged ones.
    auto Mask = BmpEdgeMask(Source.get(), Threshold);
    auto Colors = BmpColorAverage(std::move(Source), Size, UseBlue, UseGreen, UseRed, Shift);
    TBmpLock M(Mask.get(), ImageLockModeRead);
    TBmpLock D(Colors.get(), ImageLockModeRead | ImageLockModeWrite);
    if (!M.Ok() || !D.Ok())
        return Colors;
    for (int32_t Y = 0; Y < D.Height(); ++Y)
        for (int32_t X = 0; X < D.Width(); ++X) {
            if (M.Pixel(X, Y)[0] != 255)
                continue;
            uint8_t* P = D.Pixel(X, Y);
            for (int C = 0; C < 3; ++C)
                switch (EdgeType) {
                case ettBlack: P[C] = 0; break;
                case ettWhite: P[C] = 255; break;
                case ettHalfIntensity: P[C] = ClampToByte(Round(P[C] * 0.5)); break;
                // The product is an int, so 200 becomes 400 and is cut to 255 instead of wrapping.
                case ettDoubleIntensity: P[C] = ClampToByte(2 * P[C]); break;
                case ettColorInversion: P[C] = uint8_t(255 - P[C]); break;
                }
        }
    return Colors;
}

std::unique_ptr<TGPBitmap> BmpOilPaintingCore(TGPBitmap* Source, int32_t Levels, int32_t Size)
{
    if (!Source)
        return nullptr;
    auto Result = NewResultBitmap(Source);
    // Sizes 7 and 8 both give 3; 0 gives 0, a window of one pixel; -1 gives -1, which leaves the
    // result blank.
    const int32_t R = int32_t((int64_t(Size) - 1) / 2); // in 64 bits: the smallest Size must not wrap
    TBmpLock S(Source, ImageLockModeRead);
    TBmpLock D(Result.get(), ImageLockModeWrite);
    if (!S.Ok() || !D.Ok() || R < 0 || 2 * int64_t(R) >= S.Width() || 2 * int64_t(R) >= S.Height())
        return Result;
    // Levels below 1 would index before the level arrays.
    const int64_t L = std::max(Levels, 1);
    // A level depends only on blue + green + red (0..765): map each sum to a dense slot so that
    // the arrays stay small whatever Levels is; slots keep the order of the levels.
    std::array<int32_t, 766> SlotOfSum{};
    int32_t Slots = 0;
    {
        int64_t Prev = -1;
        for (int32_t Sum = 0; Sum <= 765; ++Sum) {
            // With Levels 4 this is Sum / 255 rounded: sums up to 127 give level 0, up to 382
            // level 1, up to 637 level 2 and the rest level 3. With one level all sums share a
            // slot and the result is the plain window mean.
            const int64_t Level = Round((Sum / 3.0) * double(L - 1) / 255.0);
            if (Level != Prev) {
                ++Slots;
                Prev = Level;
            }
            SlotOfSum[size_t(Sum)] = Slots - 1;
        }
    }
    std::vector<int32_t> Count(size_t(Slots), 0);
    std::vector<int64_t> SumB(size_t(Slots), 0), SumG(size_t(Slots), 0), SumR(size_t(Slots), 0);
    std::vector<int32_t> Touched;
    for (int32_t Y = R; Y <= S.Height() - 1 - R; ++Y)
        for (int32_t X = R; X <= S.Width() - 1 - R; ++X) {
            // Clears only the slots the previous window used, so the cost follows the window size,
            // not the number of slots. It must run before Touched is emptied, or old counts would
            // leak into this window.
            for (int32_t T : Touched)
                Count[size_t(T)] = 0, SumB[size_t(T)] = SumG[size_t(T)] = SumR[size_t(T)] = 0;
            Touched.clear();
            int32_t Best = 0, BestCount = 0;
            for (int32_t DY = -R; DY <= R; ++DY) {
                const uint8_t* P = S.Pixel(X - R, Y + DY);
                for (int32_t DX = -R; DX <= R; ++DX, P += 4) {
                    const int32_t Slot = SlotOfSum[size_t(P[0] + P[1] + P[2])];
                    if (Count[size_t(Slot)] == 0)
                        Touched.push_back(Slot);
                    const int32_t C = ++Count[size_t(Slot)];
                    SumB[size_t(Slot)] += P[0];
                    SumG[size_t(Slot)] += P[1];
                    SumR[size_t(Slot)] += P[2];
                    // On a tie the level that reached the count first in row order wins: slots met
                    // as 2, 5, 5, 2 choose 5.
                    if (C > BestCount) {
                        BestCount = C;
                        Best = Slot;
                    }
                }
            }
            uint8_t* Out = D.Pixel(X, Y);
            const double N = Count[size_t(Best)];
            Out[0] = ClampToByte(Round(double(SumB[size_t(Best)]) / N));
            Out[1] = ClampToByte(Round(double(SumG[size_t(Best)]) / N));
            Out[2] = ClampToByte(Round(double(SumR[size_t(Best)]) / N));
            Out[3] = S.Pixel(X, Y)[3];
        }
    return Result;
}

std::unique_ptr<TGPBitmap> BmpOilPaintingEdges(std::unique_ptr<TGPBitmap> Source, int32_t Levels, int32_t Size,
                                               uint8_t Threshold)
{
    if (!Source)
        return nullptr;
    // Painting and mask both need the original colours, so Source is freed only after they and the
    // result bitmap exist.
    auto Oil = BmpOilPaintingCore(Source.get(), Levels, Size);
    auto Mask = BmpEdgeMask(Source.get(), Threshold);
    auto Result = NewResultBitmap(Source.get());
    Source.reset();
    TBmpLock O(Oil.get(), ImageLockModeRead);
    TBmpLock M(Mask.get(), ImageLockModeRead);
    TBmpLock D(Result.get(), ImageLockModeWrite);
    if (!O.Ok() || !M.Ok() || !D.Ok())
        return Result;
    for (int32_t Y = 0; Y < D.Height(); ++Y)
        for (int32_t X = 0; X < D.Width(); ++X) {
            const uint8_t* P = O.Pixel(X, Y);
            uint8_t* Out = D.Pixel(X, Y);
            const bool Edge = M.Pixel(X, Y)[0] == 255;
            for (int C = 0; C < 3; ++C)
                Out[C] = Edge ? 0 : P[C];
            Out[3] = P[3];
        }
    return Result;
}

std::unique_ptr<TGPBitmap> BmpOilPainting(std::unique_ptr<TGPBitmap> Source, bool WithEdges, int32_t Levels,
                                          int32_t Size, uint8_t Threshold)
{
    if (WithEdges)
        return BmpOilPaintingEdges(std::move(Source), Levels, Size, Threshold);
    return BmpOilPaintingCore(Source.get(), Levels, Size);
}

std::unique_ptr<TGPBitmap> BmpEdgePatternScale(std::unique_ptr<TGPBitmap> Source, double Factor)
{
    if (!Source)
        return nullptr;
    // Pixels without a listed pattern keep the copied colour. Patterns are read from Source, so
    // pixels already scaled do not affect later matches.
    auto Result = std::make_unique<TGPBitmap>(Source.get(), PixelFormat32bppARGB);
    const auto& Table = PatternTable();
    TBmpLock S(Source.get(), ImageLockModeRead);
    TBmpLock D(Result.get(), ImageLockModeRead | ImageLockModeWrite);
    if (!S.Ok() || !D.Ok())
        return Result;
    const int64_t W = S.Width();
    const int64_t N = W * S.Height();
    for (int64_t I = 0; I < N; ++I) {
        int32_t B[9];
        int32_t Sum = 0;
        int K = 0;
        for (int64_t Dy = -1; Dy <= 1; ++Dy)
            for (int64_t Dx = -1; Dx <= 1; ++Dx) {
                // Neighbours are taken in the row-major sequence, not per row: in a bitmap 10
                // wide, the left neighbour of pixel 20 is 19, the end of the row above. Positions
                // outside the sequence repeat its first or last pixel.
                const int64_t Pos = std::clamp<int64_t>(I + Dx + Dy * W, 0, N - 1);
                const uint8_t* P = S.At(Pos);
                B[K] = P[0] + P[1] + P[2];
                Sum += B[K++];
            }
        // Truncated mean and a strict comparison: a flat window sets no bit and matches nothing.
        // Three sums of 0 above six of 300 give a mean of 200 and the listed pattern 000111111.
        const int32_t Mean = Sum / 9;
        int32_t Bits = 0;
        for (int J = 0; J < 9; ++J)
            Bits = (Bits << 1) | (B[J] > Mean ? 1 : 0);
        if (!Table[size_t(Bits)])
            continue;
        uint8_t* Out = D.At(I);
        for (int C = 0; C < 3; ++C) {
            const double V = Out[C] * Factor;
            // The first test also turns NaN into 0, so the cast sees only values inside the byte
            // range: 300 becomes 255, 50.5 becomes 50.
            Out[C] = !(V > 0) ? 0 : (V >= 255 ? 255 : uint8_t(Trunc(V)));
        }
    }
    return Result;
}

// The second pass matches patterns anew in the blurred picture, so it can scale other pixels than
// the first. A factor of 1 leaves the colours of a pass as they are, and null passes through all
// three steps.
std::unique_ptr<TGPBitmap> BmpFuzzyBlur(std::unique_ptr<TGPBitmap> Source, int32_t Size, double EdgeFactor1,
                                        double EdgeFactor2)
{
    auto B = BmpEdgePatternScale(std::move(Source), EdgeFactor1);
    B = BmpBoxBlur(std::move(B), Size);
    return BmpEdgePatternScale(std::move(B), EdgeFactor2);
}
