/*
 * Draws random threads into a bitmap four times the tile side, scales it down and keeps the result
 * as a tiling brush, which Draw only fills with. All randomness comes from one generator seeded
 * with a hash of the written record and FVariation, so the order of the random draws is part of
 * the picture. The constructors and NewVariation build the texture; ReadSettings and the methods
 * that change settings or colours do not, so CreateTexture has to be called after them.
 */
#include "fills/patterns/PatternThreads.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/containers/HashLittle.h"
#include "foundation/settings/Basics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {
constexpr double ThreadDegToRad = std::numbers::pi / 180.0;

// The line from (X1, Y1) towards (X2, Y2) without its end point, one point per step along the longer
// axis, each handed to Plot.
template <class F>
void WalkLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, F Plot)
{
    // Widened to 64 bits first, as the difference of two 32-bit values may not fit in 32 bits.
    const int64_t dx = int64_t(X2) - X1;
    const int64_t dy = int64_t(Y2) - Y1;
    const int64_t steps = std::max(std::abs(dx), std::abs(dy));
    // Adding half of steps with the sign of the difference makes the truncating division round to
    // the nearest pixel. From (0, 0) to (4, 2) the y values are 0, 1, 1, 2. Equal end points give
    // no steps, so the division by zero is never reached.
    for (int64_t i = 0; i < steps; ++i)
        Plot(int32_t(X1 + (dx * i + (dx >= 0 ? steps / 2 : -(steps / 2))) / steps),
             int32_t(Y1 + (dy * i + (dy >= 0 ? steps / 2 : -(steps / 2))) / steps));
}

// Round halves to even, as the curve's points are rounded.
int32_t RoundEven(double Value) { return int32_t(std::nearbyint(Value)); }
} // namespace

TPatternThreads::TPatternThreads() : TPatternBasic(ptThreads, false) { CreateTexture(); }

TPatternThreads::TPatternThreads(TReader* Reader) : TPatternBasic(ptThreads, false)
{
    ReadSettings(Reader);
    CreateTexture();
}

TPatternThreads::TPatternThreads(const TPatternBasic* Source) : TPatternBasic(ptThreads, false)
{
    if (const auto* s = dynamic_cast<const TPatternThreads*>(Source)) {
        CopySettings(s);
        FBezier = s->FBezier;
        FPatternSize = s->FPatternSize;
        FAnzahl = s->FAnzahl;
        FLaenge = s->FLaenge;
        FDrehung = s->FDrehung;
        FAbweichung = s->FAbweichung;
        FRundung = s->FRundung;
        FDicke = s->FDicke;
        FZufall = s->FZufall;
        FQuer = s->FQuer;
        FFarben = s->FFarben;
        // Not part of the record, so it is copied by hand; it enters the seed, and without it the
        // copy of a varied pattern would show a different picture.
        FVariation = s->FVariation;
    }
    CreateTexture();
}

TPatternThreads::~TPatternThreads() = default;

void TPatternThreads::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    FBezier = Reader->ReadBoolean();
    FPatternSize = Reader->ReadInteger();
    FAnzahl = Reader->ReadInteger();
    FLaenge = Reader->ReadInteger();
    FDrehung = Reader->ReadFloat();
    FAbweichung = Reader->ReadInteger();
    FRundung = Reader->ReadInteger();
    FDicke = Reader->ReadInteger();
    FZufall = Reader->ReadBoolean();
    FQuer = Reader->ReadBoolean();
    const int32_t n = ReadPatternCount64(Reader, 2);
    // Also removes the default colour, so a record without colours gives an empty list and hence
    // no texture.
    FFarben.clear();
    for (int32_t i = 0; i < n; ++i)
        FFarben.push_back(ReadPatternColor(Reader));
}

void TPatternThreads::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteBoolean(FBezier);
    Writer->WriteInteger(FPatternSize);
    Writer->WriteInteger(FAnzahl);
    Writer->WriteInteger(FLaenge);
    Writer->WriteFloat(FDrehung);
    Writer->WriteInteger(FAbweichung);
    Writer->WriteInteger(FRundung);
    Writer->WriteInteger(FDicke);
    Writer->WriteBoolean(FZufall);
    Writer->WriteBoolean(FQuer);
    // The count goes first because ReadSettings needs it to know how many colours follow.
    Writer->WriteInteger(int64_t(FFarben.size()));
    for (const ARGB c : FFarben)
        Writer->WriteInteger(int64_t(c));
}

ARGB TPatternThreads::GetFarbe(int32_t Index) const
{
    return Index >= 0 && Index < FarbenAnzahl() ? FFarben[size_t(Index)] : 0x00FFFFFF;
}

void TPatternThreads::SetFarbe(int32_t Index, ARGB Value)
{
    if (Index >= 0 && Index < FarbenAnzahl())
        FFarben[size_t(Index)] = Value;
}

void TPatternThreads::AddFarbe(ARGB Color) { FFarben.push_back(Color); }

void TPatternThreads::DeleteFarbe(int32_t Index)
{
    if (Index >= 0 && Index < FarbenAnzahl())
        FFarben.erase(FFarben.begin() + Index);
}

void TPatternThreads::MoveFarbe(int32_t FromIndex, int32_t ToIndex)
{
    if (FromIndex < 0 || FromIndex >= FarbenAnzahl() || ToIndex < 0 || ToIndex >= FarbenAnzahl())
        return;
    const ARGB c = FFarben[size_t(FromIndex)];
    FFarben.erase(FFarben.begin() + FromIndex);
    // ToIndex is the position after the move. Moving index 0 to 2 in A B C D first leaves B C D,
    // then gives B C A D. The checks above keep it valid in the shortened list, where it is at
    // most the end.
    FFarben.insert(FFarben.begin() + ToIndex, c);
}

// The list must not be empty; CreateTexture checks that first. A single colour takes no random
// number, and taking one would shift all later draws and so change the picture.
ARGB TPatternThreads::ThreadColor(TPatternRandomGen& Gen) const
{
    return FFarben.size() == 1 ? FFarben.front() : FFarben[size_t(Gen.Next(FarbenAnzahl()))];
}

// Since the seed covers the written bytes, any change to what Write puts out, even just the order,
// gives existing patterns a different picture.
uint32_t TPatternThreads::TextureSeed() const
{
    // The writer is buffered, so the inner block ends its life before the bytes are taken from the
    // stream.
    TMemoryStream ms;
    {
        TWriter w(&ms, 256);
        Write(&w);
    }
    const QByteArray bytes = ms.ToBytes();
    return HashLittle(bytes.constData(), size_t(bytes.size()), FVariation);
}

void TPatternThreads::NewVariation()
{
    ++FVariation;
    CreateTexture();
}

void TPatternThreads::CreateTexture()
{
    // Dropped first, so settings that are refused below leave no old texture to paint.
    FFillBrush.reset();
    if (FFarben.empty() || FPatternSize < 1 || FPatternSize > MaxThreadPatternSize)
        return;
    // Lengths and positions from here on are in enlarged pixels. The default size 256 gives a side
    // of 1024 and the default length 300 gives 1200. At the largest size the bitmap is 4096 x
    // 4096, which takes 64 MiB.
    const int32_t n = 4 * FPatternSize;
    // Longer threads than four tiles only wrap over themselves.
    const int32_t l = 4 * std::clamp(FLaenge, 0, 4 * FPatternSize);
    TGPBitmap bitmap(n, n, PixelFormat32bppARGB);
    bitmap.QtImageRef().fill(Qt::transparent);
    // The same settings draw the same picture: on screen, in the zoom thread's copy, on paper and
    // in the thumbnail of every saving.
    TPatternRandomGen gen(TextureSeed());
    TThreadPixelData data{&bitmap, 0, &gen};
    int64_t plots = 0;
    auto plot = [&](int32_t X, int32_t Y) {
        PlotThreadPixel(X, Y, &data);
        ++plots;
    };
    // Curved threads use the count, length, rounding and colours only; thickness, turn, deviation
    // and crossing have no effect on them.
    if (FBezier) {
        for (int32_t i = 0; i < FAnzahl && plots < MaxThreadPlots; ++i) {
            data.Color = ThreadColor(gen);
            const int32_t sx = gen.Next(n);
            const int32_t sy = gen.Next(n);
            int32_t q[3][2];
            for (auto& p : q) {
                // Each point starts to the right of the start point and is turned about it by a
                // random angle. With a rounding of 180 the angles run from -90 to 89 degrees.
                p[0] = sx + gen.Next(l);
                p[1] = sy;
                RotateIntPoint(p[0], p[1], sx, sy, (gen.Next(FRundung) - FRundung / 2) * ThreadDegToRad);
            }
            // Start S, controls Q2 and Q3, end Q1.
            double a[4][2];
            // Turns the four Bezier points into polynomial coefficients, so that the loop below
            // needs only three multiplications per coordinate. At t = 0 the result is S; at t = 1
            // the coefficients add up to Q1.
            for (int k = 0; k < 2; ++k) {
                const double s = k ? sy : sx;
                a[3][k] = -s + 3.0 * q[1][k] - 3.0 * q[2][k] + q[0][k];
                a[2][k] = 3.0 * s - 6.0 * q[1][k] + 3.0 * q[2][k];
                a[1][k] = 3.0 * q[1][k] - 3.0 * s;
                a[0][k] = s;
            }
            for (float t = 0; t <= 1; t += 0.005f)
                plot(RoundEven(((a[3][0] * t + a[2][0]) * t + a[1][0]) * t + a[0][0]),
                     RoundEven(((a[3][1] * t + a[2][1]) * t + a[1][1]) * t + a[0][1]));
        }
    } else {
        // Crossing threads share the count: 300 become 150 in each direction, and an odd count
        // loses one.
        const int32_t count = FQuer ? FAnzahl / 2 : FAnzahl;
        // A strand is one enlarged pixel wide, so about four of them make one pixel of the painted
        // tile.
        const int32_t strands = std::clamp(FDicke, 0, n);
        auto straight = [&](bool Across) {
            for (int32_t i = 0; i < count && plots < MaxThreadPlots; ++i) {
                data.Color = ThreadColor(gen);
                int32_t sx = gen.Next(n);
                int32_t sy = gen.Next(n);
                // Before the turn, a thread runs to the right, or downwards when Across is set.
                int32_t ex = Across ? sx : sx + gen.Next(l);
                int32_t ey = Across ? sy + gen.Next(l) : sy;
                RotateIntPoint(ex, ey, sx, sy, (FDrehung + gen.Next(FAbweichung)) * ThreadDegToRad);
                // Thickness comes from drawing the line again, moved one pixel sideways each time:
                // down for threads running right, to the right for those running down.
                for (int32_t k = 0; k < strands; ++k) {
                    WalkLine(sx, sy, ex, ey, plot);
                    (Across ? sx : sy) += 1;
                    (Across ? ex : ey) += 1;
                    // The end point is already turned and is turned once more, so the angles add
                    // up and the strands fan out: a turn of 10 without deviation gives about 10,
                    // 20 and 30 degrees.
                    if (FZufall)
                        RotateIntPoint(ex, ey, sx, sy, (FDrehung + gen.Next(FAbweichung)) * ThreadDegToRad);
                }
            }
        };
        straight(false);
        if (FQuer)
            straight(true);
    }
    // The smooth reduction averages the enlarged pixels, which gives the threads soft edges.
    const QImage tile =
        bitmap.QtImage().scaled(FPatternSize, FPatternSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FFillBrush = std::make_unique<TGPTextureBrush>(tile, WrapModeTile);
}

void TPatternThreads::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!FFillBrush)
        return;
    // FillBrush hands the brush out, so a transform set on it elsewhere must not shift the tiles
    // here.
    FFillBrush->ResetTransform();
    Graphics->FillRectangle(FFillBrush.get(), OutRect);
}
