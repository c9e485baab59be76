#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternVichy.h"

#include "../common/StreamBytes.h"
#include "FuzzedFillRecord.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

QByteArray ClothBytes(const TPatternBasic* Pattern)
{
    return WrittenBytes([&](TWriter* w) { Pattern->Write(w); });
}

std::unique_ptr<TPatternBasic> LoadedCloth(const QByteArray& Bytes)
{
    TBytesReader r(Bytes);
    std::unique_ptr<TPatternBasic> p(TPatternBasic::Load(r.get()));
    EXPECT_EQ(r->BytesLeft(), 0);
    return p;
}

QSize TextureSize(const TGPTextureBrush* Brush) { return Brush ? Brush->Texture().size() : QSize(); }

std::unique_ptr<TPatternVichy> ChangedVichy()
{
    auto v = std::make_unique<TPatternVichy>();
    v->SetVichyMuster(pvmKarosNurVert);
    v->SetHatchStyle(HatchStyle50Percent);
    v->V().Stripes.push_back(std::make_unique<TPatternWebStripe>(0xFF112233));
    v->V().SameGaps = true;
    v->V().StripeGap = 20;
    v->H().StartGap = true;
    v->SetAngle(45);
    v->SetOpaque(true);
    return v;
}

std::unique_ptr<TPatternTartan> ChangedTartan()
{
    auto t = std::make_unique<TPatternTartan>();
    auto* band = new TPatternTartanBand(t->GetBand(1), 0x40FF0000);
    band->SetOverlap(0.4f);
    band->AddStripe(new TPatternTartanStripe(0xFF000000));
    t->AddBand(band);
    t->GetBand(0)->ClearStripes();
    t->SetHatchStyle(HatchStyleDarkUpwardDiagonal);
    t->SetAngle(30);
    t->SetOpaque(true);
    return t;
}

} // namespace

TEST(PatternCloth, RecordsRoundTripByteExactAndCopiesAreEqual)
{
    std::vector<std::unique_ptr<TPatternBasic>> patterns;
    patterns.push_back(std::make_unique<TPatternVichy>());
    patterns.push_back(ChangedVichy());
    patterns.push_back(std::make_unique<TPatternTartan>());
    patterns.push_back(ChangedTartan());
    for (const auto& p : patterns) {
        const QByteArray bytes = ClothBytes(p.get());
        const auto back = LoadedCloth(bytes);
        EXPECT_EQ(back->PatternType(), p->PatternType());
        EXPECT_FALSE(back->CanPatternFill());
        EXPECT_EQ(ClothBytes(back.get()), bytes);
        const std::unique_ptr<TPatternBasic> copy(back->Clone());
        EXPECT_EQ(ClothBytes(copy.get()), bytes);
        ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* r) {
            const std::unique_ptr<TPatternBasic> q(TPatternBasic::Load(r));
            if (q.get() == TPatternBasic::NoPattern)
                throw EReadError(QStringLiteral("no pattern"));
        });
    }
    // A copy from another kind is the default.
    const TPatternVichy vichy;
    EXPECT_EQ(ClothBytes(std::make_unique<TPatternTartan>(&vichy).get()), ClothBytes(std::make_unique<TPatternTartan>().get()));
}

TEST(PatternCloth, DefaultRepeats)
{
    const TPatternVichy vichy;
    EXPECT_EQ(TextureSize(vichy.Brush()), QSize(100, 100));
    const QImage v = vichy.Brush()->Texture();
    // One half-transparent green stripe each way, darker where they cross, clear in the gaps.
    const QRgb alone = v.pixel(75, 25), crossed = v.pixel(25, 25), clear = v.pixel(75, 75);
    EXPECT_NEAR(qGreen(alone), 128, 1);
    EXPECT_GT(qAlpha(crossed), qAlpha(alone));
    EXPECT_EQ(qAlpha(clear), 0);

    const TPatternTartan tartan;
    EXPECT_EQ(tartan.Period(), 180);
    EXPECT_EQ(TextureSize(tartan.Brush()), QSize(180, 180));
    // The columns start half a band before the edge: band 0 at -51, band 1 at 39, band 0 again at 129;
    // their white stripes at 40 and 60 per cent lie at 78.6 and 98.4 (band 1) and 8.4 (band 0).
    const QImage t = tartan.Brush()->Texture();
    const int y = 110; // inside band 1's row, on no row stripe
    const int ground = qRed(t.pixel(20, y));
    EXPECT_EQ(ground, 0);
    for (int x : {8, 79, 98})
        EXPECT_GT(qRed(t.pixel(x, y)), ground + 10) << x;
    EXPECT_EQ(qRed(t.pixel(88, y)), ground);
}

TEST(PatternCloth, StartGapAndOverlapMoveStripesNotTheRepeat)
{
    TPatternVichy vichy;
    vichy.SetVichyMuster(pvmHorzStreifen);
    vichy.H().StartGap = true;
    vichy.CreateTexture();
    EXPECT_EQ(TextureSize(vichy.Brush()), QSize(100, 100));
    EXPECT_EQ(qAlpha(vichy.Brush()->Texture().pixel(50, 25)), 0);
    EXPECT_GT(qAlpha(vichy.Brush()->Texture().pixel(50, 75)), 0);

    TPatternTartan tartan;
    tartan.GetBand(0)->SetOverlap(0);
    tartan.GetBand(1)->SetOverlap(0.4f);
    tartan.CreateTexture();
    EXPECT_EQ(TextureSize(tartan.Brush()), QSize(160, 160));
}

TEST(PatternCloth, EmptyOrEndlessRepeatsPaintNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float size : {0.0f, -50.0f, nan, 1e9f}) {
        TPatternVichy vichy;
        vichy.H().Stripes.front()->SetSize(size);
        vichy.H().Stripes.front()->SetGap(0);
        vichy.CreateTexture();
        EXPECT_EQ(vichy.Brush(), nullptr) << size;
        TPatternTartan tartan;
        tartan.GetBand(0)->SetSize(size);
        tartan.GetBand(1)->SetSize(size == 1e9f ? size : 0);
        tartan.CreateTexture();
        EXPECT_EQ(tartan.Brush(), nullptr) << size;
    }
    TPatternVichy empty;
    empty.V().Stripes.clear();
    empty.CreateTexture();
    EXPECT_EQ(empty.Brush(), nullptr);
    empty.SetVichyMuster(pvmKarosNurHorz); // the empty sequence is not used
    empty.CreateTexture();
    EXPECT_EQ(TextureSize(empty.Brush()), QSize(100, 100));

    // Without a repeat the area stays as it was.
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        TPatternTartan none;
        none.GetBand(0)->SetSize(0);
        none.GetBand(1)->SetSize(0);
        none.CreateTexture();
        TMyGraphics g(&img, false, true);
        none.Draw(&g, TGPRectF{0, 0, 40, 40});
    }
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 255, 255));

    // A short record cannot claim a million stripes or bands.
    for (int kind : {int(ptVichy), int(ptTartan)}) {
        const QByteArray bytes = WrittenBytes([&](TWriter* w) {
            w->WriteInteger(kind);
            w->WriteBoolean(false);
            if (kind == ptVichy) {
                w->WriteInteger(4);
                w->WriteInteger(53);
            } else {
                w->WriteInteger(53);
                w->WriteFloat(0);
                w->WriteBoolean(false);
            }
            w->WriteInteger(1000000);
        });
        TBytesReader r(bytes);
        EXPECT_THROW(delete TPatternBasic::Load(r.get()), EReadError) << kind;
    }
}

// As found: a tartan record whose bands and stripes were dust wide stepped its texture a million times
// (13 s for one label). Sizes read as the nearest the fill dialog sets, and the fill paints.
TEST(PatternCloth, TartanSizesNoDialogSetsReadAsTheNearestItSets)
{
    TFillInfo fill(false, frtReadFirst);
    ReadFuzzedFillRecord(QStringLiteral("fuzz/styles-slow-tartan-bands-08d6c012"), fill);
    const auto* tartan = dynamic_cast<const TPatternTartan*>(fill.Pattern());
    ASSERT_NE(tartan, nullptr);
    ASSERT_GT(tartan->Count(), 0);
    for (int32_t i = 0; i < tartan->Count(); ++i) {
        const TPatternTartanBand* band = tartan->GetBand(i);
        EXPECT_GE(band->Size(), 50) << i;
        EXPECT_LE(band->Size(), 3000) << i;
        EXPECT_GE(band->Overlap(), 0) << i;
        EXPECT_LE(band->Overlap(), 0.4f) << i;
        for (int32_t k = 0; k < band->Count(); ++k) {
            EXPECT_GE(band->GetStripe(k)->Size(), 1) << i << "/" << k;
            EXPECT_LE(band->GetStripe(k)->Size(), 500) << i << "/" << k;
        }
    }
    QImage img(60, 40, QImage::Format_ARGB32);
    TMyGraphics g(&img, true, true);
    fill.SetDoFill(true);
    fill.Fill(&g, TGPRectF{0, 0, 60, 40}, false);

    // Stored sizes the dialog sets read as they are; others as the nearest it sets, NaN as the least.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float Size, Overlap, Stripe;
        float WantSize, WantOverlap, WantStripe;
    } cases[] = {
        {100, 0.1f, 1, 100, 0.1f, 1},       {0.001f, -1, 0.0001f, 50, 0, 1},
        {1e30f, 0.9f, 1e30f, 3000, 0.4f, 500}, {nan, nan, nan, 50, 0, 1},
    };
    for (const auto& c : cases) {
        TPatternTartan stored;
        stored.GetBand(0)->SetSize(c.Size);
        stored.GetBand(0)->SetOverlap(c.Overlap);
        stored.GetBand(0)->GetStripe(0)->SetSize(c.Stripe);
        const std::unique_ptr<TPatternBasic> read = LoadedCloth(ClothBytes(&stored));
        const auto* band = static_cast<const TPatternTartan*>(read.get())->GetBand(0);
        EXPECT_EQ(band->Size(), c.WantSize) << c.Size;
        EXPECT_EQ(band->Overlap(), c.WantOverlap) << c.Overlap;
        EXPECT_EQ(band->GetStripe(0)->Size(), c.WantStripe) << c.Stripe;
    }
}

namespace {

// Area paints Pattern over a white image of Size pixels at Scale pixels a unit.
QImage PaintedCloth(TPatternBasic* Pattern, QSize Size, float Scale, const TGPRectF& Area)
{
    QImage img(Size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    TMyGraphics g(&img, false, true);
    g.ScaleTransform(Scale, Scale);
    Pattern->Draw(&g, Area);
    return img;
}

// The largest difference of a channel between two images of one size.
int LargestDifference(const QImage& A, const QImage& B)
{
    int most = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return most;
}

} // namespace

// As found: tartans within every size the dialog sets whose bands add up to repeats of many centimetres,
// squares of thousands of pixels drawn in four passes of hatched bands for an area of 6 by 4 mm (1.9
// and 3.7 s under the sanitizers; the one whose record is refused drew its square before the refusal). An area smaller than the repeat gets the part it shows, with the whole
// repeat's pixels: turned, at any zoom, where the part runs past the repeat's end, and for a repeat
// the area shows less of along one side only.
TEST(PatternCloth, AnAreaSmallerThanTheRepeatShowsItsPartOfTheWholeRepeat)
{
    {
        TFillInfo refused(false, frtReadFirst);
        EXPECT_THROW(ReadFuzzedFillRecord(QStringLiteral("fuzz/styles-slow-tartan-large-repeat-a072155a"), refused),
                     EReadError);
    }
    TFillInfo part(false, frtReadFirst), whole(false, frtReadFirst);
    ReadFuzzedFillRecord(QStringLiteral("fuzz/styles-slow-tartan-large-repeat-dc436285"), part);
    ReadFuzzedFillRecord(QStringLiteral("fuzz/styles-slow-tartan-large-repeat-dc436285"), whole);
    auto* tartanPart = dynamic_cast<TPatternTartan*>(part.Pattern());
    auto* tartanWhole = dynamic_cast<TPatternTartan*>(whole.Pattern());
    ASSERT_NE(tartanPart, nullptr);
    ASSERT_NE(tartanWhole, nullptr);
    ASSERT_GT(tartanPart->Period(), 2500);
    ASSERT_LE(tartanPart->Period(), MaxClothTextureSide);
    {
        // The fill as the fuzz target painted it.
        QImage img(60, 40, QImage::Format_ARGB32);
        TMyGraphics g(&img, true, true);
        part.SetDoFill(true);
        part.Fill(&g, TGPRectF{0, 0, 60, 40}, false);
    }

    auto vichyPart = std::make_unique<TPatternVichy>(), vichyWhole = std::make_unique<TPatternVichy>();
    for (TPatternVichy* v : {vichyPart.get(), vichyWhole.get()}) {
        v->SetHatchStyle(HatchStyleDarkUpwardDiagonal);
        v->V().Stripes.front()->SetSize(3000); // columns repeat every 3,050 units, rows every 100
        v->CreateTexture();
    }

    const struct {
        TPatternBasic *Part, *Whole;
        float Angle, Scale;
        TGPRectF Area;
    } cases[] = {
        {tartanPart, tartanWhole, 0, 1, {0, 0, 60, 40}},
        {tartanPart, tartanWhole, 0, 1.18f, {1000, 2500, 150, 90}},
        {tartanPart, tartanWhole, 30, 1, {0, 0, 120, 80}},
        {tartanPart, tartanWhole, -75, 0.2f, {300, 100, 600, 400}},
        {tartanPart, tartanWhole, 0, 0.05f, {0, 0, 3000, 2000}},
        {vichyPart.get(), vichyWhole.get(), 0, 1, {0, 0, 150, 150}},
        {vichyPart.get(), vichyWhole.get(), 20, 0.5f, {2900, 10, 200, 300}},
    };
    // The repeat does not turn with the cloth (the angle is applied as it paints): each whole repeat is
    // drawn once for every case, each case's part anew.
    tartanWhole->CreateTexture();
    for (const auto& c : cases) {
        for (TPatternBasic* p : {c.Part, c.Whole}) {
            if (auto* t = dynamic_cast<TPatternTartan*>(p)) {
                t->SetAngle(c.Angle);
                if (p == c.Part)
                    t->CreateTexture();
            } else if (auto* v = dynamic_cast<TPatternVichy*>(p)) {
                v->SetAngle(c.Angle);
                if (p == c.Part)
                    v->CreateTexture();
            }
        }
        ASSERT_NE(dynamic_cast<TPatternTartan*>(c.Whole) ? dynamic_cast<TPatternTartan*>(c.Whole)->Brush()
                                                         : dynamic_cast<TPatternVichy*>(c.Whole)->Brush(),
                  nullptr);
        const QSize size(int(std::ceil((c.Area.X + c.Area.Width) * c.Scale)) + 2,
                         int(std::ceil((c.Area.Y + c.Area.Height) * c.Scale)) + 2);
        const QImage fromPart = PaintedCloth(c.Part, size, c.Scale, c.Area);
        const QImage fromWhole = PaintedCloth(c.Whole, size, c.Scale, c.Area);
        EXPECT_LE(LargestDifference(fromPart, fromWhole), 2) << c.Angle << " " << c.Scale << " " << c.Area.X;
        // Not blank: the cloth painted something.
        EXPECT_NE(fromPart.pixel(int(c.Area.X * c.Scale) + 3, int(c.Area.Y * c.Scale) + 3), qRgb(255, 255, 255))
            << c.Angle << " " << c.Scale << " " << c.Area.X;
    }
}
