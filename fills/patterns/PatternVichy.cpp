/*
 * Paints a woven check or stripe pattern from two stripe sequences, one laid as rows and one as
 * columns. CreateTexture picks the sequences that FVichyMuster asks for, takes the size of one
 * repeat from Period and hands FTexture a callback that lays the stripes with Pass; Draw then only
 * tiles that texture. ReadSettings and the setters change fields alone, so CreateTexture has to
 * follow before a new repeat size counts. ReadSettings and Write share one field order and must
 * change together.
 */
#include "fills/patterns/PatternVichy.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/patterns/PatternCloth.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"

namespace {
// An Integer colour and two Integer-sized numbers.
constexpr int64_t SmallestWebStripeBytes = 6;
constexpr ARGB DefaultVichyColor = 0x80008000;

void ReadSequence(TReader* Reader, TVichySequence& Sequence)
{
    Sequence.Stripes.clear();
    const int32_t n = ReadPatternCount(Reader, SmallestWebStripeBytes);
    for (int32_t i = 0; i < n; ++i)
        Sequence.Stripes.push_back(std::make_unique<TPatternWebStripe>(Reader));
}

void WriteSequence(TWriter* Writer, const TVichySequence& Sequence)
{
    Writer->WriteInteger(int32_t(Sequence.Stripes.size()));
    for (const auto& stripe : Sequence.Stripes)
        stripe->Write(Writer);
}

void CopySequence(TVichySequence& Target, const TVichySequence& Source)
{
    Target.Stripes.clear();
    for (const auto& stripe : Source.Stripes)
        Target.Stripes.push_back(std::make_unique<TPatternWebStripe>(stripe.get()));
    Target.SameSizes = Source.SameSizes;
    Target.StripeSize = Source.StripeSize;
    Target.SameGaps = Source.SameGaps;
    Target.StripeGap = Source.StripeGap;
    Target.StartGap = Source.StartGap;
}
} // namespace

double TVichySequence::Period() const
{
    if (Stripes.empty())
        return 0;
    const double n = double(Stripes.size());
    double sizes = 0, gaps = 0;
    for (const auto& stripe : Stripes) {
        sizes += stripe->Size();
        gaps += stripe->Gap();
    }
    // Sizes and gaps choose between common and own values separately. Two stripes of 20 and 30
    // with gaps of 10 and 40 give 100; with SameSizes and a StripeSize of 10 they give 20 + 50 =
    // 70.
    return (SameSizes ? StripeSize * n : sizes) + (SameGaps ? StripeGap * n : gaps);
}

TPatternVichy::TPatternVichy() : TPatternBasic(ptVichy, false)
{
    FH.Stripes.push_back(std::make_unique<TPatternWebStripe>(DefaultVichyColor));
    FV.Stripes.push_back(std::make_unique<TPatternWebStripe>(DefaultVichyColor));
    CreateTexture();
}

TPatternVichy::TPatternVichy(TReader* Reader) : TPatternBasic(ptVichy, false)
{
    ReadSettings(Reader);
    CreateTexture();
}

TPatternVichy::TPatternVichy(const TPatternBasic* Source) : TPatternVichy()
{
    const auto* source = dynamic_cast<const TPatternVichy*>(Source);
    if (!source)
        return;
    CopySettings(source);
    FVichyMuster = source->FVichyMuster;
    FHatchStyle = source->FHatchStyle;
    CopySequence(FH, source->FH);
    CopySequence(FV, source->FV);
    FAngle = source->FAngle;
    FOpaque = source->FOpaque;
    // The texture is rebuilt, not copied, because its callback holds pointers to the pattern that
    // made it.
    CreateTexture();
}

TPatternVichy::~TPatternVichy() = default;

void TPatternVichy::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    // Cut to one byte, so 256 reads as 0. A value outside the five kinds is kept and leaves
    // CreateTexture without a repeat.
    FVichyMuster = TPatternVichyMuster(uint8_t(Reader->ReadInteger()));
    FHatchStyle = ::HatchStyle(Reader->ReadInteger());
    ReadSequence(Reader, FH);
    ReadSequence(Reader, FV);
    FAngle = float(Reader->ReadFloat());
    FH.SameSizes = Reader->ReadBoolean();
    FV.SameSizes = Reader->ReadBoolean();
    FH.StripeSize = float(Reader->ReadFloat());
    FV.StripeSize = float(Reader->ReadFloat());
    FH.SameGaps = Reader->ReadBoolean();
    FV.SameGaps = Reader->ReadBoolean();
    FH.StripeGap = float(Reader->ReadFloat());
    FV.StripeGap = float(Reader->ReadFloat());
    FH.StartGap = Reader->ReadBoolean();
    FV.StartGap = Reader->ReadBoolean();
    FOpaque = Reader->ReadBoolean();
}

void TPatternVichy::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteInteger(int32_t(FVichyMuster));
    Writer->WriteInteger(int32_t(FHatchStyle));
    WriteSequence(Writer, FH);
    WriteSequence(Writer, FV);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FH.SameSizes);
    Writer->WriteBoolean(FV.SameSizes);
    Writer->WriteFloat(FH.StripeSize);
    Writer->WriteFloat(FV.StripeSize);
    Writer->WriteBoolean(FH.SameGaps);
    Writer->WriteBoolean(FV.SameGaps);
    Writer->WriteFloat(FH.StripeGap);
    Writer->WriteFloat(FV.StripeGap);
    Writer->WriteBoolean(FH.StartGap);
    Writer->WriteBoolean(FV.StartGap);
    Writer->WriteBoolean(FOpaque);
}

// Lays the stripes in turn, wrapping round the sequence until the tile is covered. Starting at -1
// and running past the far edge covers both borders: one stripe of 50 with a gap of 50 on a tile
// 100 wide is drawn at -1 and 99, and the next position, 199, lies beyond the end of 101.
void TPatternVichy::Pass(TMyGraphics* Graphics, const TVichySequence& Sequence, float Width, float Height,
                         bool Vertical) const
{
    if (Sequence.Stripes.empty())
        return;
    float s = Sequence.StripeSize;
    float g = Sequence.SameGaps ? Sequence.StripeGap : Sequence.Stripes.front()->Gap();
    // When the gaps differ, the leading gap is that of the first stripe.
    float pos = Sequence.StartGap ? -1 + g : -1;
    const float end = (Vertical ? Width : Height) + 1;
    size_t k = 0;
    // The period is positive, so every round advances; the bound keeps rounds of tiny steps short.
    for (int32_t drawn = 0; pos <= end && drawn < MaxPatternElements; ++drawn) {
        const TPatternWebStripe* stripe = Sequence.Stripes[k].get();
        if (!Sequence.SameSizes)
            s = stripe->Size();
        const TGPRectF r = Vertical ? TGPRectF{pos, -1, s, Height + 1} : TGPRectF{-1, pos, Width + 1, s};
        stripe->Draw(Graphics, r, FHatchStyle, FOpaque, Vertical);
        if (!Sequence.SameGaps)
            g = stripe->Gap();
        pos += s + g;
        k = (k + 1) % Sequence.Stripes.size();
    }
}

void TPatternVichy::CreateTexture()
{
    FTexture.Reset(0, 0, nullptr);
    const bool horizontalOnly = FVichyMuster == pvmHorzStreifen || FVichyMuster == pvmKarosNurHorz;
    const bool verticalOnly = FVichyMuster == pvmVertStreifen || FVichyMuster == pvmKarosNurVert;
    if (!horizontalOnly && !verticalOnly && FVichyMuster != pvmKaros)
        return;
    // For the one-sequence kinds both references name the same sequence, so pvmKarosNurHorz
    // crosses FH with itself on a square tile. Only pvmKaros combines rows from FH with columns
    // from FV, and its width and height may differ.
    const TVichySequence& rows = verticalOnly ? FV : FH;
    const TVichySequence& columns = horizontalOnly ? FH : FV;
    const double height = rows.Period();
    const double width = FVichyMuster == pvmKaros ? FV.Period() : height;
    // A sequence without stripes or of no length has no repeat: the cloth is not painted.
    if (!(height > 0) || !(width > 0))
        return;
    const TPatternVichyMuster muster = FVichyMuster;
    // The callback refers to this object and its sequences instead of copying them: stripes, hatch
    // and opacity are read when it runs, while the kind and the tile size are fixed here.
    FTexture.Reset(width, height, [this, muster, rows = &rows, columns = &columns](TMyGraphics* g, float cw, float ch) {
        if (muster != pvmVertStreifen)
            Pass(g, *rows, cw, ch, false);
        if (muster != pvmHorzStreifen)
            Pass(g, *columns, cw, ch, true);
    });
}

void TPatternVichy::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) { FTexture.Paint(Graphics, OutRect, FAngle); }
