// The picture effects: the record visitors, the factory by code and Apply of every effect that is
// not a strength or kernel effect.
#include "pictures/effects/BildEffekte.h"

#include "drawing/filters/GPColorMatrix.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

// ---------------------------------------------------------------- record visitors

void TEffektReadVisitor::operator()(int32_t& Value) { Value = FReader->ReadInteger(); }
// This form has no range: the integer is cut to its low 8 bits, so 300 arrives as 44. Fields that
// need a limit use the form with Min and Max.
void TEffektReadVisitor::operator()(uint8_t& Value) { Value = ReadByteValue(); }
void TEffektReadVisitor::operator()(bool& Value) { Value = FReader->ReadBoolean(); }
void TEffektReadVisitor::operator()(double& Value) { Value = FReader->ReadFloat(); }
// An opaque colour such as 0xFF000000 is 4278190080, beyond a signed 32-bit integer, so
// ReadInteger cannot serve here.
void TEffektReadVisitor::operator()(uint32_t& Value) { Value = static_cast<uint32_t>(FReader->ReadInt64()); }
// Also the way in for enumerations visited without a range, such as the FilterType of the kernel
// effects, which therefore arrives as 0 .. 255.
uint8_t TEffektReadVisitor::ReadByteValue() { return static_cast<uint8_t>(FReader->ReadInteger()); }

// The integer is taken from the stream even when it is rejected, so the next field still starts at
// the right place. The test uses the full 32 bits; after a cut to a byte, 256 would pass as 0.
bool TEffektReadVisitor::ReadWithin(int32_t Min, int32_t Max, int32_t& Read)
{
    Read = FReader->ReadInteger();
    return Read >= Min && Read <= Max;
}

// A strength with the range 0 .. 100 comes in as 100 when the file says 250, and as 0 when it says
// -5.
void TEffektReadVisitor::operator()(int32_t& Value, int32_t Min, int32_t Max)
{
    Value = std::clamp(FReader->ReadInteger(), Min, Max);
}

void TEffektReadVisitor::operator()(uint8_t& Value, int32_t Min, int32_t Max)
{
    // The order matters: clamped to 0 .. 255 first, 300 becomes 255; cast first, it would become
    // 44 and look valid.
    Value = static_cast<uint8_t>(std::clamp(FReader->ReadInteger(), Min, Max));
}

void TEffektReadVisitor::operator()(double& Value, double Min, double Max)
{
    const double read = FReader->ReadFloat();
    // std::clamp hands a NaN back unchanged because its comparisons all fail, so it is caught here
    // and Value keeps its default. Infinities need no such test; they go to the nearer end.
    if (!std::isnan(read))
        Value = std::clamp(read, Min, Max);
}

void TEffektBoundsVisitor::operator()(int32_t& Value, int32_t Min, int32_t Max) { Value = std::clamp(Value, Min, Max); }

void TEffektBoundsVisitor::operator()(uint8_t& Value, int32_t Min, int32_t Max)
{
    // Widened to int32_t so that value and limits are compared as the same type; the result fits a
    // byte as long as Max is at most 255.
    Value = static_cast<uint8_t>(std::clamp(int32_t(Value), Min, Max));
}

void TEffektBoundsVisitor::operator()(double& Value, double Min, double Max)
{
    // Here Value itself is the NaN, so there is no default left to keep as in reading, and Min
    // takes its place. With the range 1.0 .. 4.0 a NaN gives 1.0 and 9.0 gives 4.0.
    Value = std::isnan(Value) ? Min : std::clamp(Value, Min, Max);
}

void TEffektWriteVisitor::operator()(const int32_t& Value) { FWriter->WriteInteger(Value); }
// Goes out as an ordinary integer because both byte readers fetch it with ReadInteger; the two
// sides must change together.
void TEffektWriteVisitor::operator()(const uint8_t& Value) { FWriter->WriteInteger(int32_t(Value)); }
void TEffektWriteVisitor::operator()(const bool& Value) { FWriter->WriteBoolean(Value); }
void TEffektWriteVisitor::operator()(const double& Value) { FWriter->WriteFloat(Value); }
// Colours from alpha 128 up take the 64-bit form; smaller values the ordinary integer.
void TEffektWriteVisitor::operator()(const uint32_t& Value) { FWriter->WriteInteger(int64_t(Value)); }
// Writes the full 32 bits, while an enumeration read without a range keeps only 8. Such an
// enumeration must stay within 0 .. 255 to survive being stored and read.
void TEffektWriteVisitor::WriteEnum(int32_t Value) { FWriter->WriteInteger(Value); }

// ---------------------------------------------------------------- factory

namespace {

template <class T>
std::unique_ptr<TBildFilterBasis> MakeEffekt(TImageInfos* Parent)
{
    return std::make_unique<T>(Parent);
}

} // namespace

// The new effect holds its default parameters; a stored record still has to be read into it
// through Read. An unknown code gives null, which the caller must expect, and a new effect needs
// its own case here to be created by code.
std::unique_ptr<TBildFilterBasis> CreateBildFilter(int32_t Code, TImageInfos* Parent)
{
    switch (Code) {
    case bft_Helligkeit: return MakeEffekt<TBF_Helligkeit>(Parent);
    case bft_Farben: return MakeEffekt<TBF_Farben>(Parent);
    case bft_Transparenz: return MakeEffekt<TBF_Transparenz>(Parent);
    case bft_Deckungsgrad: return MakeEffekt<TBF_Deckungsgrad>(Parent);
    case bft_SepiaMono: return MakeEffekt<TBF_SepiaMono>(Parent);
    case bft_SepiaColor: return MakeEffekt<TBF_SepiaColor>(Parent);
    case bft_Emboss: return MakeEffekt<TBF_Emboss>(Parent);
    case bft_SplitBlur: return MakeEffekt<TBF_SplitBlur>(Parent);
    case bft_GaussianBlur: return MakeEffekt<TBF_GaussianBlur>(Parent);
    case bft_NoiseMono: return MakeEffekt<TBF_NoiseMono>(Parent);
    case bft_NoiseColor: return MakeEffekt<TBF_NoiseColor>(Parent);
    case bft_Mosaik: return MakeEffekt<TBF_Mosaik>(Parent);
    case bft_Triangle: return MakeEffekt<TBF_Triangle>(Parent);
    case bft_RippleTri: return MakeEffekt<TBF_RippleTri>(Parent);
    case bft_RippleTooth: return MakeEffekt<TBF_RippleTooth>(Parent);
    case bft_RippleRandom: return MakeEffekt<TBF_RippleRandom>(Parent);
    case bft_Posterize: return MakeEffekt<TBF_Posterize>(Parent);
    case bft_Solarise: return MakeEffekt<TBF_Solarise>(Parent);
    case bft_Solarise3: return MakeEffekt<TBF_Solarise3>(Parent);
    case bft_Inverse: return MakeEffekt<TBF_Inverse>(Parent);
    case bft_EdgeDetection: return MakeEffekt<TBF_EdgeDetection>(Parent);
    case bft_Cartoon: return MakeEffekt<TBF_Cartoon>(Parent);
    case bft_OilPainting: return MakeEffekt<TBF_OilPainting>(Parent);
    case bft_ColorAverage: return MakeEffekt<TBF_ColorAverage>(Parent);
    case bft_ColorSubstitution: return MakeEffekt<TBF_ColorSubstitution>(Parent);
    case bft_SwapColors: return MakeEffekt<TBF_SwapColors>(Parent);
    case bft_Bitonal: return MakeEffekt<TBF_Bitonal>(Parent);
    case bft_Distortion: return MakeEffekt<TBF_Distortion>(Parent);
    case bft_Blur: return MakeEffekt<TBF_Blur>(Parent);
    case bft_Motion: return MakeEffekt<TBF_Motion>(Parent);
    case bft_HighPass: return MakeEffekt<TBF_HighPass>(Parent);
    case bft_Sharpen: return MakeEffekt<TBF_Sharpen>(Parent);
    case bft_Soften: return MakeEffekt<TBF_Soften>(Parent);
    case bft_DilateAndErode: return MakeEffekt<TBF_DilateAndErode>(Parent);
    case bft_StainedGlass: return MakeEffekt<TBF_StainedGlass>(Parent);
    case bft_FuzzyBlur: return MakeEffekt<TBF_FuzzyBlur>(Parent);
    case bft_AbstractColors: return MakeEffekt<TBF_AbstractColors>(Parent);
    default: return nullptr;
    }
}

// OldCode is a numbering of its own, 1 .. 14, the same numbers that ApplyStrengthFilter gets from
// the effects in the header. Staerke is stored as given, even outside 0 .. 100; Bound brings it
// into that range. Any other code gives null.
std::unique_ptr<TBildFilterBasis> CreateOldStrengthFilter(int32_t OldCode, TImageInfos* Parent, int32_t Staerke)
{
    switch (OldCode) {
    case 1: return std::make_unique<TBF_SepiaMono>(Parent, Staerke);
    case 2: return std::make_unique<TBF_SepiaColor>(Parent, Staerke);
    // Staerke is dropped: a new relief effect has the type cftNone, whose routine is always called
    // with strength 0.
    case 3: return std::make_unique<TBF_Emboss>(Parent);
    case 4: return std::make_unique<TBF_SplitBlur>(Parent, Staerke);
    // The constructor leaves the type at cftNone, and only with that type does Apply use Staerke
    // instead of a catalogue kernel.
    case 5: return std::make_unique<TBF_GaussianBlur>(Parent, Staerke);
    case 6: return std::make_unique<TBF_NoiseMono>(Parent, Staerke);
    case 7: return std::make_unique<TBF_NoiseColor>(Parent, Staerke);
    case 8: return std::make_unique<TBF_Mosaik>(Parent, Staerke);
    case 9: return std::make_unique<TBF_Triangle>(Parent, Staerke);
    case 10: return std::make_unique<TBF_RippleTri>(Parent, Staerke);
    case 11: return std::make_unique<TBF_RippleTooth>(Parent, Staerke);
    case 12: return std::make_unique<TBF_RippleRandom>(Parent, Staerke);
    case 13: return std::make_unique<TBF_Posterize>(Parent, Staerke);
    case 14: return std::make_unique<TBF_Solarise>(Parent, Staerke);
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- colour and alpha effects

std::unique_ptr<TGPBitmap> TBF_Helligkeit::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // With both values neutral the same bitmap goes on to the next effect without its pixels being
    // touched.
    if (P.Helligkeit == 0 && P.Kontrast == 0)
        return Source;
    return InPlace(std::move(Source), [this](TGPBitmap* b) { BmpBrightnessContrast(b, P.Helligkeit, P.Kontrast); });
}

std::unique_ptr<TGPBitmap> TBF_Helligkeit::ApplyTo(const TGPBitmap* Source)
{
    // Source belongs to the caller and cannot be handed back as Apply does, so the neutral case is
    // left to the base class.
    if (P.Helligkeit == 0 && P.Kontrast == 0)
        return TBildFilterBasis::ApplyTo(Source);
    // When FromSource cannot read the source row by row, it calls this with a null from and b
    // already holding a copy; the routine then works in place on b.
    return FromSource(Source, [this](TGPBitmap* b, const TGPBitmap* from) {
        BmpBrightnessContrast(b, P.Helligkeit, P.Kontrast, from);
    });
}

std::unique_ptr<TGPBitmap> TBF_Farben::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // The neutral case must leave here: sent through the matrix, a saturation of 256 would still
    // scale by 256/255, about 1.004. Greyscale alone is enough to need the matrix. The null test
    // is needed because Source is used directly below, without InPlace.
    if (!Source || (!P.Graustufen && P.Saettigung == 256 && P.AnteilRot == 0 && P.AnteilGruen == 0 && P.AnteilBlau == 0))
        return Source;
    TGPColorMatrix matrix;
    matrix.GrayScale(P.Graustufen);
    // The colour shares count only outside greyscale. A share of 51 becomes 0.2, and the limits of
    // -256 and 256 become about -1.004 and 1.004.
    if (!P.Graustufen)
        matrix.SetColors(float(P.AnteilRot) / 255.0f, float(P.AnteilGruen) / 255.0f, float(P.AnteilBlau) / 255.0f);
    // 255, not 256: the neutral 256 gives a factor of 256/255.
    matrix.Saturation(float(P.Saettigung) / 255.0f);
    // The result is a new 32-bit ARGB bitmap whatever format the source had; the source is freed
    // when the method ends.
    std::unique_ptr<TGPBitmap> result(matrix.CreateBitmap(Source.get(), PixelFormat32bppARGB));
    // If no new bitmap could be made, the source passes on unchanged, so the chain still has a
    // picture to work with.
    return result ? std::move(result) : std::move(Source);
}

// Replaces all three parameters and must consume exactly the fields of the given version, or
// whatever follows in the stream is misread. Version 16 still has the short form, version 17 the
// long one.
void TBF_Transparenz::ReadBis35(TReader* Reader, int32_t FileVers)
{
    P.TransAuto = Reader->ReadBoolean();
    if (FileVers <= 16) {
        P.TransColor = ColorToARGB(TColor(Reader->ReadInteger()));
        P.TransSchwelle = 4;
    } else {
        P.TransColor = static_cast<ARGB>(Reader->ReadInt64());
        // Taken as stored, without the range 0 .. 255 that Fields applies; Bound enforces it
        // afterwards.
        P.TransSchwelle = Reader->ReadInteger();
    }
}

std::unique_ptr<TGPBitmap> TBF_Transparenz::Apply(std::unique_ptr<TGPBitmap> Source)
{
    return InPlace(std::move(Source), [this](TGPBitmap* bitmap) {
        // A local copy, so the colour picked from the picture never overwrites the stored
        // TransColor, and each run picks anew from the bitmap it gets.
        ARGB key = P.TransColor;
        // The lower left pixel as the earlier effects left it; a bitmap without pixels has none.
        if (P.TransAuto && (bitmap->GetHeight() == 0 ||
                            bitmap->GetPixel(0, int32_t(bitmap->GetHeight()) - 1, key) != ::Ok))
            return;
        ARGB low = 0;
        ARGB high = 0;
        // Turns the key and its tolerance into the two limits between which a pixel becomes
        // transparent.
        ColorToleranceRange(key, P.TransSchwelle, low, high);
        (void)MakeColorRangeTransparent(bitmap, low, high); // a bitmap that cannot be locked stays as it is
    }, true);
}

std::unique_ptr<TGPBitmap> TBF_Deckungsgrad::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // Alpha is a byte, so a limit of 255 or more can change no pixel. Leaving here also keeps
    // larger values from the byte cast below, where 256 would wrap to 0.
    if (P.Deckungsgrad >= 255)
        return Source;
    // Negative values are raised to 0 before the cast; -1 would otherwise turn into 255 and limit
    // nothing. The final true gives a picture without alpha an alpha channel first.
    return InPlace(
        std::move(Source), [this](TGPBitmap* b) { BmpLimitAlpha(b, static_cast<uint8_t>(std::max(P.Deckungsgrad, 0))); },
        true);
}

std::unique_ptr<TGPBitmap> TBF_Deckungsgrad::ApplyTo(const TGPBitmap* Source)
{
    if (P.Deckungsgrad >= 255)
        return TBildFilterBasis::ApplyTo(Source);
    // The same limit as in Apply, so both ways give equal pixels; the check above has already
    // ruled out values that do not fit a byte.
    const auto limit = static_cast<uint8_t>(std::max(P.Deckungsgrad, 0));
    return FromSource(Source, [limit](TGPBitmap* b, const TGPBitmap* from) { BmpLimitAlpha(b, limit, from); }, true);
}

// ---------------------------------------------------------------- pixel effects

std::unique_ptr<TGPBitmap> TBF_Solarise3::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // The channels go in the order blue, green, red. All three are bytes, so a mix-up would
    // compile without complaint.
    return InPlace(std::move(Source), [this](TGPBitmap* b) { BmpSolarizeChannels(b, P.Blue, P.Green, P.Red); });
}

std::unique_ptr<TGPBitmap> TBF_Solarise3::ApplyTo(const TGPBitmap* Source)
{
    return FromSource(Source, [this](TGPBitmap* b, const TGPBitmap* from) {
        BmpSolarizeChannels(b, P.Blue, P.Green, P.Red, from);
    });
}

std::unique_ptr<TGPBitmap> TBF_Inverse::Apply(std::unique_ptr<TGPBitmap> Source)
{
    return InPlace(std::move(Source), [](TGPBitmap* b) { BmpInvert(b); });
}

std::unique_ptr<TGPBitmap> TBF_Inverse::ApplyTo(const TGPBitmap* Source)
{
    return FromSource(Source, [](TGPBitmap* b, const TGPBitmap* from) { BmpInvert(b, from); });
}

std::unique_ptr<TGPBitmap> TBF_Cartoon::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // Ownership goes into the routine, and the bitmap it returns need not be the one passed in.
    // The effects that work this way have no ApplyTo of their own.
    return BmpCartoon(std::move(Source), P.Schwellwert, P.SmoothFilter);
}

std::unique_ptr<TGPBitmap> TBF_OilPainting::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // The argument order is not the record order: Cartoon comes first here and last in the record,
    // and the three bytes after it are interchangeable to the compiler.
    return BmpOilPainting(std::move(Source), P.Cartoon, P.Intensitaet, P.FilterSize, P.Schwellwert);
}

std::unique_ptr<TGPBitmap> TBF_ColorAverage::Apply(std::unique_ptr<TGPBitmap> Source)
{
    return BmpColorAverage(std::move(Source), P.MatrixSize, P.ApplyBlue, P.ApplyGreen, P.ApplyRed, P.ShiftType);
}

std::unique_ptr<TGPBitmap> TBF_ColorSubstitution::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // The comparison includes alpha, so 0xFFFFFFFF and 0x00FFFFFF count as different. Both colours
    // start out as opaque white, so a new effect does nothing until one of them is set.
    if (P.NewColor == P.SourceColor)
        return Source;
    return InPlace(std::move(Source),
                   [this](TGPBitmap* b) { BmpColorSubstitution(b, P.SourceColor, P.NewColor, P.Schwellwert); });
}

std::unique_ptr<TGPBitmap> TBF_ColorSubstitution::ApplyTo(const TGPBitmap* Source)
{
    if (P.NewColor == P.SourceColor)
        return TBildFilterBasis::ApplyTo(Source);
    return FromSource(Source, [this](TGPBitmap* b, const TGPBitmap* from) {
        BmpColorSubstitution(b, P.SourceColor, P.NewColor, P.Schwellwert, from);
    });
}

std::unique_ptr<TGPBitmap> TBF_SwapColors::Apply(std::unique_ptr<TGPBitmap> Source)
{
    return InPlace(std::move(Source), [this](TGPBitmap* b) { BmpSwapColors(b, P.ColorSwap, P.InvertColors, P.HalfColor); });
}

std::unique_ptr<TGPBitmap> TBF_SwapColors::ApplyTo(const TGPBitmap* Source)
{
    return FromSource(Source, [this](TGPBitmap* b, const TGPBitmap* from) {
        BmpSwapColors(b, P.ColorSwap, P.InvertColors, P.HalfColor, from);
    });
}

std::unique_ptr<TGPBitmap> TBF_Bitonal::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // Dark comes before light; both are ARGB values, so swapping them would go unnoticed by the
    // compiler.
    return InPlace(std::move(Source),
                   [this](TGPBitmap* b) { BmpBitonal(b, P.DarkColor, P.LightColor, P.Schwellwert, P.Grayscale); });
}

std::unique_ptr<TGPBitmap> TBF_Bitonal::ApplyTo(const TGPBitmap* Source)
{
    return FromSource(Source, [this](TGPBitmap* b, const TGPBitmap* from) {
        BmpBitonal(b, P.DarkColor, P.LightColor, P.Schwellwert, P.Grayscale, from);
    });
}

std::unique_ptr<TGPBitmap> TBF_Distortion::Apply(std::unique_ptr<TGPBitmap> Source)
{
    return BmpDistortion(std::move(Source), P.Faktor);
}

std::unique_ptr<TGPBitmap> TBF_DilateAndErode::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // One morphological pass, erosion when erode is true and dilatation otherwise. It takes the
    // bitmap and returns the result, so that passes can be nested.
    auto pass = [this](std::unique_ptr<TGPBitmap> bitmap, bool erode) {
        return BmpDilateErode(std::move(bitmap), P.MatrixSize, erode, P.ApplyBlue, P.ApplyGreen, P.ApplyRed);
    };
    switch (P.Morphology) {
    case Dilatation: return pass(std::move(Source), false);
    case Erosion: return pass(std::move(Source), true);
    // The inner pass runs first: erosion removes bright specks smaller than the matrix, and the
    // dilatation after it brings the remaining shapes back to about their old size.
    case Open: return pass(pass(std::move(Source), true), false);
    // The reverse order fills small dark gaps instead, so the two cases must not be merged.
    case Closed: return pass(pass(std::move(Source), false), true);
    // Reached only by a value set in code, since reading keeps the default for anything outside
    // Dilatation .. Closed.
    default: return Source;
    }
}

std::unique_ptr<TGPBitmap> TBF_StainedGlass::Apply(std::unique_ptr<TGPBitmap> Source)
{
    return BmpStainedGlass(std::move(Source), P.BlockSize, P.BlockFactor, P.DistanceType, P.HighlightEdges,
                           P.EdgeThreshold, P.EdgeColor);
}

std::unique_ptr<TGPBitmap> TBF_FuzzyBlur::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // EdgeFactor1 and EdgeFactor2 are both doubles and differ by default (0.5 and 2.0), so their
    // order matters.
    return BmpFuzzyBlur(std::move(Source), P.FilterSize, P.EdgeFactor1, P.EdgeFactor2);
}

std::unique_ptr<TGPBitmap> TBF_AbstractColors::Apply(std::unique_ptr<TGPBitmap> Source)
{
    // Schwellwert and EdgeType stand earlier here than in the record; changing this call must not
    // lead to reordering Fields, which fixes the stored layout.
    return BmpAbstractColors(std::move(Source), P.FilterSize, P.Schwellwert, P.ApplyBlue, P.ApplyGreen, P.ApplyRed,
                             P.EdgeType, P.ShiftType);
}
