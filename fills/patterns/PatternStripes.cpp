/*
 * Paints an area with parallel bands by walking across it and taking one stripe after another from
 * a list that starts over at its end. Each stripe brings an element fill, a width and a gap;
 * shared values of the pattern stand in for width or gap when their flags are set. Angles of
 * exactly 0 and 90 have walks of their own, other angles step at right angles to the bands. The
 * pattern owns its stripes through raw pointers, and reading takes the fields in the order in
 * which Write puts them.
 */
#include "fills/patterns/PatternStripes.h"

#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {
// Two Floats and the smallest element fill record.
constexpr int64_t SmallestStripeBytes = 40;
// The walk at an angle stops this far out.
constexpr float StripeWalkLimit = 100000;
} // namespace

TPatternStripe::TPatternStripe() : FFill(std::make_unique<TPatternFill>()) {}

TPatternStripe::TPatternStripe(const TPatternStripe* Source)
    : FFill(std::make_unique<TPatternFill>(Source->FFill.get())), FSize(Source->FSize), FGap(Source->FGap)
{}

TPatternStripe::TPatternStripe(TReader* Reader)
{
    FSize = float(Reader->ReadFloat());
    FGap = float(Reader->ReadFloat());
    FFill = std::make_unique<TPatternFill>(Reader);
}

TPatternStripe::~TPatternStripe() = default;

// The walk at angle 0 calls the element fill itself, with false as third argument, so a change
// here does not reach it.
void TPatternStripe::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) { FFill->Fill(Graphics, OutRect, true, nullptr); }

void TPatternStripe::Write(TWriter* Writer) const
{
    Writer->WriteFloat(FSize);
    Writer->WriteFloat(FGap);
    FFill->Write(Writer);
}

TPatternStripes::TPatternStripes() : TPatternBasic(ptStripes, false) { FStripes.push_back(new TPatternStripe()); }

TPatternStripes::TPatternStripes(TReader* Reader) : TPatternBasic(ptStripes, false)
{
    // A constructor that throws gets no destructor call, and the vector would drop only the
    // pointers, so the stripes read so far are freed here.
    try {
        ReadSettings(Reader);
    } catch (...) {
        Clear();
        throw;
    }
}

TPatternStripes::TPatternStripes(const TPatternBasic* Source) : TPatternBasic(ptStripes, false)
{
    const auto* source = dynamic_cast<const TPatternStripes*>(Source);
    // Null fails the cast as well. The list is still empty here, and without the default stripe
    // Draw would paint nothing.
    if (!source) {
        FStripes.push_back(new TPatternStripe());
        return;
    }
    CopySettings(source);
    for (const TPatternStripe* stripe : source->FStripes)
        FStripes.push_back(new TPatternStripe(stripe));
    FAngle = source->FAngle;
    FSameSizes = source->FSameSizes;
    FStripeSize = source->FStripeSize;
    FSameGaps = source->FSameGaps;
    FStripeGap = source->FStripeGap;
}

TPatternStripes::~TPatternStripes() { Clear(); }

void TPatternStripes::Clear()
{
    for (TPatternStripe* stripe : FStripes)
        delete stripe;
    FStripes.clear();
}

void TPatternStripes::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    Clear();
    const int32_t count = ReadPatternCount(Reader, SmallestStripeBytes);
    for (int32_t i = 0; i < count; ++i)
        FStripes.push_back(new TPatternStripe(Reader));
    FAngle = float(Reader->ReadFloat());
    FSameSizes = Reader->ReadBoolean();
    FStripeSize = float(Reader->ReadFloat());
    FSameGaps = Reader->ReadBoolean();
    FStripeGap = float(Reader->ReadFloat());
}

void TPatternStripes::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteInteger(int32_t(FStripes.size()));
    for (const TPatternStripe* stripe : FStripes)
        stripe->Write(Writer);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FSameSizes);
    Writer->WriteFloat(FStripeSize);
    Writer->WriteBoolean(FSameGaps);
    Writer->WriteFloat(FStripeGap);
}

void TPatternStripes::CheckIndex(int32_t Index) const
{
    // Tested while still signed: the size_t casts in the callers would turn -1 into a huge number.
    // With 3 stripes 0 to 2 pass.
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index));
}

TPatternStripe* TPatternStripes::GetStripe(int32_t Index) const
{
    CheckIndex(Index);
    return FStripes[size_t(Index)];
}

// Clear deletes Value later, so it must not be in the list already, nor be null, since Write and
// Draw use every pointer.
void TPatternStripes::SetStripe(int32_t Index, TPatternStripe* Value)
{
    CheckIndex(Index);
    FStripes[size_t(Index)] = Value;
}

void TPatternStripes::AddStripe(TPatternStripe* Stripe) { FStripes.push_back(Stripe); }

void TPatternStripes::DeleteStripe(int32_t Index)
{
    CheckIndex(Index);
    delete FStripes[size_t(Index)];
    FStripes.erase(FStripes.begin() + Index);
}

void TPatternStripes::Exchange(int32_t Index1, int32_t Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FStripes[size_t(Index1)], FStripes[size_t(Index2)]);
}

void TPatternStripes::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (FStripes.empty())
        return;
    const float x0 = OutRect.X, y0 = OutRect.Y, w = OutRect.Width, h = OutRect.Height;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(FAngle))
        return;
    // A walk whose bands and gaps all add up to nothing would never end.
    bool advances = false;
    for (const TPatternStripe* stripe : FStripes) {
        const float s = FSameSizes ? FStripeSize : stripe->Size();
        const float g = FSameGaps ? FStripeGap : stripe->Gap();
        advances = advances || (std::isfinite(s) && std::isfinite(g) && s + g > 0);
    }
    if (!advances)
        return;

    size_t k = 0;
    float s = FStripeSize;
    float g = FStripeGap;
    auto take = [&] {
        const TPatternStripe* stripe = FStripes[k];
        if (!FSameSizes)
            s = stripe->Size();
        if (!FSameGaps)
            g = stripe->Gap();
        return FStripes[k];
    };
    auto next = [&] { k = (k + 1) % FStripes.size(); };
    const TGPPointF c{x0 + w / 2, y0 + h / 2};
    int32_t bands = 0;

    if (FAngle == 0) {
        // With y0 = 0, h = 100 and width and gap 10 the bands start at 0, 20, 40, 60, 80 and 100.
        // The extra unit of height lets a band run on below the next one when the gap is 0, so
        // rounding opens no seam.
        for (float y = y0; y <= y0 + h && bands < MaxPatternElements; ++bands) {
            TPatternStripe* stripe = take();
            stripe->Fill()->Fill(Graphics, TGPRectF{x0, y, w, s + 1}, false, nullptr);
            y = y + s + g;
            next();
        }
        return;
    }
    if (FAngle == 90) {
        for (float x = x0; x <= x0 + w && bands < MaxPatternElements; ++bands) {
            TPatternStripe* stripe = take();
            // The rectangle is laid around the origin and then turned, so x has to be the band's
            // middle. After the turn local y points right, which puts the extra unit on the side
            // of the next band.
            x = x + s / 2;
            {
                TGraphicsStateGuard guard(Graphics);
                Graphics->TranslateTransform(x, c.Y);
                Graphics->RotateTransform(-90);
                stripe->Draw(Graphics, TGPRectF{-h / 2, -s / 2, h, s + 1});
            }
            x = x + s / 2 + g;
            next();
        }
        return;
    }

    const double a = FAngle * std::numbers::pi / 180.0;
    const float sa = float(std::sin(a));
    const float ca = float(std::cos(a));
    const float d = std::hypot(w, h);
    // Half the extent of the area across the bands: a band that reaches no further misses it.
    const float reach = (w * std::abs(sa) + h * std::abs(ca)) / 2;
    // The walk runs along (sa, ca), from half a diagonal before the centre, so that no corner lies
    // behind its start. An area of 300 by 400 has the diagonal 500 and starts at -250.
    TGPPointF p{c.X - d / 2 * sa, c.Y - d / 2 * ca};
    bool drawn = false;
    for (int32_t steps = 0; steps < MaxPatternElements; ++steps) {
        TPatternStripe* stripe = take();
        const float dx = s * sa / 2, dy = s * ca / 2;
        p.X += dx;
        p.Y += dy;
        // Signed distance of the band's middle from the centre along the walk. For 300 by 400 at
        // 45 degrees reach is about 247.5: a first band of width 1 has its middle at -249.5 and
        // ends, extra unit included, at -248, so it misses; the next try ends at -247 and is
        // drawn.
        const float t = (p.X - c.X) * sa + (p.Y - c.Y) * ca;
        const bool meets = t - s / 2 < reach && t + s / 2 + 1 > -reach && s + 1 > 0;
        if (!meets) {
            if (drawn)
                break;
            // The band before the area is skipped; a band of no width gives its place to the next stripe.
            p.X += dx;
            p.Y += dy;
            // With a positive width k stays and no gap is added, so the same stripe is tried again
            // one width further on.
            if (!(s > 0))
                next();
            continue;
        }
        {
            // p is an absolute position, so every band has to start from the transform as it was
            // before the loop.
            TGraphicsStateGuard guard(Graphics);
            Graphics->TranslateTransform(p.X, p.Y);
            Graphics->RotateTransform(-FAngle);
            stripe->Draw(Graphics, TGPRectF{-d / 2, -s / 2, d, s + 1});
        }
        // From the band's middle to its far edge, then over the gap: width 10 and gap 5 make 15 in
        // all.
        p.X += dx + g * sa;
        p.Y += dy + g * ca;
        next();
        drawn = true;
        if (p.X > StripeWalkLimit || p.Y > StripeWalkLimit)
            break;
    }
}
