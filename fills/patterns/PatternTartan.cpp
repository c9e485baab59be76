/*
 * Builds one square repeat of a tartan from a list of bands and tiles it over the area to paint.
 * The side of the square is the sum of the bands' advances, and the same sequence is laid across
 * it as columns and as rows. Settings are read, copied or changed first, and CreateTexture then
 * has to follow, because painting works from the texture alone. Bands own their stripes and the
 * tartan owns its bands, so copies duplicate both levels.
 */
#include "fills/patterns/PatternTartan.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/patterns/PatternCloth.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"

#include <algorithm>
#include <cmath>

namespace {
// An Integer colour and two Integer-sized numbers.
constexpr int64_t SmallestTartanStripeBytes = 6;
// A stripe record's least and a stripe count.
constexpr int64_t SmallestTartanBandBytes = 8;
// White at alpha 144.
constexpr ARGB TartanStripeColor = 0x90FFFFFF;
// What the fill dialog sets, in tenths of a millimetre: bands of 5 to 300 mm overlapping by up to 40 per
// cent, stripes of 0.1 to 50 mm. A band of dust width stepped a texture a million times.
constexpr float LeastBandSize = 50, MostBandSize = 3000, MostBandOverlap = 0.4f;
constexpr float LeastStripeSize = 1, MostStripeSize = 500;
} // namespace

TPatternTartanStripe::TPatternTartanStripe(TReader* Reader) : TClothStripe(Reader)
{
    // std::clamp would hand a NaN back unchanged, as its comparisons all fail, hence the separate
    // test. A stored width of 0 becomes 1, one of 800 becomes 500.
    FSize = std::isnan(FSize) ? LeastStripeSize : std::clamp(FSize, LeastStripeSize, MostStripeSize);
}

// ---------------------------------------------------------------- bands

TPatternTartanBand::TPatternTartanBand(ARGB Color) : FColor(Color)
{
    for (float pos : {0.4f, 0.6f}) {
        auto stripe = std::make_unique<TPatternTartanStripe>(TartanStripeColor);
        stripe->SetRelPos(pos);
        FStripes.push_back(std::move(stripe));
    }
}

TPatternTartanBand::TPatternTartanBand(const TPatternTartanBand* Source) : TPatternTartanBand(Source, Source->FColor) {}

TPatternTartanBand::TPatternTartanBand(const TPatternTartanBand* Source, ARGB Color)
    : FColor(Color), FSize(Source->FSize), FOverlap(Source->FOverlap)
{
    for (const auto& stripe : Source->FStripes)
        FStripes.push_back(std::make_unique<TPatternTartanStripe>(stripe.get()));
}

TPatternTartanBand::TPatternTartanBand(TReader* Reader)
{
    // Write stores the colour as an unsigned value, and 0x90008000 is 2415951872, too large for a
    // signed 32-bit integer. Reading 64 bits and cutting to 32 restores it, and also turns a
    // stored -1 into 0xFFFFFFFF.
    FColor = ARGB(uint32_t(Reader->ReadInt64()));
    // Inside these limits a band advances by at least 30: width 50 less an overlap of 20.
    FSize = ReadPatternSizeWithin(Reader, LeastBandSize, MostBandSize);
    FOverlap = ReadPatternSizeWithin(Reader, 0, MostBandOverlap);
    const int32_t n = ReadPatternCount(Reader, SmallestTartanStripeBytes);
    for (int32_t i = 0; i < n; ++i)
        FStripes.push_back(std::make_unique<TPatternTartanStripe>(Reader));
}

void TPatternTartanBand::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int64_t(FColor));
    Writer->WriteFloat(FSize);
    Writer->WriteFloat(FOverlap);
    Writer->WriteInteger(int32_t(FStripes.size()));
    for (const auto& stripe : FStripes)
        stripe->Write(Writer);
}

void TPatternTartanBand::DrawBand(TMyGraphics* Graphics, const TGPRectF& OutRect, ::HatchStyle Style, bool Opaque,
                                  bool Vertical) const
{
    DrawClothStripe(Graphics, OutRect, FColor, Style, Opaque, Vertical);
}

void TPatternTartanBand::DrawStripes(TMyGraphics* Graphics, const TGPRectF& OutRect, ::HatchStyle Style, bool Opaque,
                                     bool Vertical) const
{
    for (const auto& stripe : FStripes) {
        const float s = stripe->Size(), p = stripe->RelPos();
        // The position scales the room left beside the stripe, so a stripe at 1 still ends inside
        // the band. In a band of 100 a stripe of width 1 starts at 39.6 for position 0.4 and at 99
        // for position 1.
        const TGPRectF r = Vertical ? TGPRectF{OutRect.X, OutRect.Y + OutRect.Height * p - s * p, OutRect.Width, s}
                                    : TGPRectF{OutRect.X + OutRect.Width * p - s * p, OutRect.Y, s, OutRect.Height};
        stripe->Draw(Graphics, r, Style, Opaque, Vertical);
    }
}

// ---------------------------------------------------------------- tartan

TPatternTartan::TPatternTartan() : TPatternBasic(ptTartan, false)
{
    FBands.push_back(std::make_unique<TPatternTartanBand>(0x90008000));
    FBands.push_back(std::make_unique<TPatternTartanBand>(0x900000FF));
    CreateTexture();
}

TPatternTartan::TPatternTartan(TReader* Reader) : TPatternBasic(ptTartan, false)
{
    ReadSettings(Reader);
    CreateTexture();
}

TPatternTartan::TPatternTartan(const TPatternBasic* Source) : TPatternTartan()
{
    const auto* source = dynamic_cast<const TPatternTartan*>(Source);
    // The default constructor has already run, so any other source, null included, leaves a
    // complete default tartan with its texture set up.
    if (!source)
        return;
    CopySettings(source);
    FBands.clear();
    for (const auto& band : source->FBands)
        FBands.push_back(std::make_unique<TPatternTartanBand>(band.get()));
    FHatchStyle = source->FHatchStyle;
    FAngle = source->FAngle;
    FOpaque = source->FOpaque;
    // The texture is not copied from the source, because its drawing function holds the source's
    // own this pointer.
    CreateTexture();
}

TPatternTartan::~TPatternTartan() = default;

// Leaves the texture as it was; the caller has to run CreateTexture afterwards, as the reading
// constructor does.
void TPatternTartan::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    FHatchStyle = ::HatchStyle(Reader->ReadInteger());
    FAngle = float(Reader->ReadFloat());
    FOpaque = Reader->ReadBoolean();
    FBands.clear();
    const int32_t n = ReadPatternCount(Reader, SmallestTartanBandBytes);
    for (int32_t i = 0; i < n; ++i)
        FBands.push_back(std::make_unique<TPatternTartanBand>(Reader));
}

void TPatternTartan::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteInteger(int32_t(FHatchStyle));
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FOpaque);
    Writer->WriteInteger(int32_t(FBands.size()));
    for (const auto& band : FBands)
        band->Write(Writer);
}

double TPatternTartan::Period() const
{
    double p = 0;
    for (const auto& band : FBands)
        p += band->Delta();
    return p;
}

void TPatternTartan::Pass(TMyGraphics* Graphics, float C, bool Vertical, bool Stripes) const
{
    // Needs at least one band, which CreateTexture checks. The tile edge falls near the middle of
    // the first band, and the walk runs on past the far edge so that both sides match. The two
    // default bands give C = 180 and starts at -51, 39 and 129: the third is the first band again,
    // exactly one period on.
    float pos = -1 - FBands.front()->Size() / 2;
    size_t k = 0;
    // The period is positive, so every round advances; the bound keeps rounds of tiny steps short.
    for (int32_t drawn = 0; pos <= C + 1 && drawn < MaxPatternElements; ++drawn) {
        const TPatternTartanBand* band = FBands[k].get();
        const float s = band->Size();
        const TGPRectF r = Vertical ? TGPRectF{-1, pos, C + 1, s} : TGPRectF{pos, -1, s, C + 1};
        if (Stripes)
            band->DrawStripes(Graphics, r, FHatchStyle, FOpaque, Vertical);
        else
            band->DrawBand(Graphics, r, FHatchStyle, FOpaque, Vertical);
        pos += band->Delta();
        k = (k + 1) % FBands.size();
    }
}

void TPatternTartan::CreateTexture()
{
    const double p = Period();
    // No bands or no advance: no repeat, nothing is painted.
    if (FBands.empty() || !(p > 0)) {
        FTexture.Reset(0, 0, nullptr);
        return;
    }
    // The grounds of both directions come before any stripes, otherwise the rows' grounds would
    // cover the columns' stripes. The side p is fixed here, while the bands are read through this
    // whenever the function runs, so a changed list needs a new call to keep the two in step.
    FTexture.Reset(p, p, [this](TMyGraphics* g, float c, float) {
        Pass(g, c, false, false);
        Pass(g, c, true, false);
        Pass(g, c, false, true);
        Pass(g, c, true, true);
    });
}

// The angle is applied only here, so changing it needs no new texture, whereas bands, hatch style
// and opacity are drawn into the repeat.
void TPatternTartan::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) { FTexture.Paint(Graphics, OutRect, FAngle); }
