#include "fills/patterns/PatternKonfetti.h"

#include "PatternRecords.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PaintCost.h"
#include "platform/gdiplus/Image.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace {

// One dot of 100 units, red, at the place (X, Y) relative to the area.
std::unique_ptr<TPatternKonfetti> OneDot(float X, float Y)
{
    auto p = std::make_unique<TPatternKonfetti>();
    p->SetBlaettchenMenge(1);
    p->SetMaxGroesse(100);
    p->SetMinGroesse(100);
    p->NeueGroessen();
    p->Blatt(0)->SetRelPosX(X);
    p->Blatt(0)->SetRelPosY(Y);
    p->Blatt(0)->SetColor(0xFFFF0000);
    return p;
}

QImage KonfettiPainted(TPatternKonfetti& P, bool Printing)
{
    QImage img(400, 400, QImage::Format_ARGB32);
    img.fill(Qt::white);
    const bool before = AnsichtFlags.Printing;
    AnsichtFlags.Printing = Printing;
    {
        TMyGraphics g(&img, false, true);
        P.Paint(&g, TGPRectF{0, 0, 400, 400}, nullptr);
    }
    AnsichtFlags.Printing = before;
    return img;
}

bool KonfettiRed(const QImage& Img, int X, int Y) { return qRed(Img.pixel(X, Y)) > 200 && qGreen(Img.pixel(X, Y)) < 60; }

} // namespace

TEST(PatternKonfetti, DefaultsAndSizes)
{
    TPatternKonfetti p;
    ASSERT_EQ(p.BlaettchenMenge(), 1000);
    for (int32_t i = 0; i < 1000; ++i) {
        const TPatternKonfettiBlatt* d = p.Blatt(i);
        EXPECT_EQ(d->Size(), 25);
        EXPECT_EQ(d->Color() >> 24, 0xFFu);
        EXPECT_TRUE(d->RelPosX() >= 0 && d->RelPosX() < 1 && d->RelPosY() >= 0 && d->RelPosY() < 1);
    }
    EXPECT_TRUE(p.Vollstaendig());

    // Sizes from 5 to 25 in steps of a hundredth of a millimetre, never 25 itself.
    p.SetMinGroesse(5);
    p.SetMaxGroesse(25);
    p.NeueGroessen();
    std::set<int> tenths;
    for (int32_t i = 0; i < 1000; ++i) {
        const float s = p.Blatt(i)->Size();
        const float k = (s - 5) * 10;
        EXPECT_NEAR(k, std::round(k), 1e-3) << s;
        tenths.insert(int(std::lround(k)));
    }
    EXPECT_GE(*tenths.begin(), 0);
    EXPECT_LE(*tenths.rbegin(), 199);
    EXPECT_GT(tenths.size(), 150u);
    p.SetMaxGroesse(5);
    p.NeueGroessen();
    EXPECT_EQ(p.Blatt(999)->Size(), 5);
}

TEST(PatternKonfetti, MoreDotsWaitAtTheCornerFewerDropTheLast)
{
    TPatternKonfetti p;
    const float x = p.Blatt(999)->RelPosX();
    p.SetBlaettchenMenge(1100);
    EXPECT_EQ(p.Blatt(999)->RelPosX(), x);
    EXPECT_EQ(p.Blatt(1050)->RelPosX(), 0);
    EXPECT_EQ(p.Blatt(1050)->RelPosY(), 0);
    p.SetBlaettchenMenge(10);
    EXPECT_EQ(p.BlaettchenMenge(), 10);

    // Everything white gets the dots: a circular mask crowds them at one end, inverted at the other.
    auto centreShare = [](bool Inverse) {
        TPatternKonfetti c;
        c.SetBlaettchenMenge(4000);
        c.SetVerteilMuster(bfCircular);
        c.SetVerteilInverse(Inverse);
        c.Verteilen();
        int inside = 0;
        for (int32_t i = 0; i < c.BlaettchenMenge(); ++i)
            inside += std::hypot(c.Blatt(i)->RelPosX() - 0.5, c.Blatt(i)->RelPosY() - 0.5) < 0.25 ? 1 : 0;
        return double(inside) / c.BlaettchenMenge();
    };
    const double plain = centreShare(false), inverse = centreShare(true);
    EXPECT_GT(std::abs(plain - inverse), 0.1) << plain << " " << inverse;
}

TEST(PatternKonfetti, RecordsKeepTheDotsByteExact)
{
    TPatternKonfetti p;
    p.SetFarben(pkfAuswahl);
    p.FarbeAdd(0x40123456);
    p.Faerben();
    p.SetVollstaendig(false);
    const QByteArray bytes = PatternRecord(&p);
    const auto back = LoadedPattern(bytes);
    EXPECT_EQ(PatternRecord(back.get()), bytes);
    const std::unique_ptr<TPatternBasic> copy(back->Clone());
    EXPECT_EQ(PatternRecord(copy.get()), bytes);
    const auto* k = static_cast<const TPatternKonfetti*>(back.get());
    EXPECT_EQ(k->Blatt(500)->RelPosX(), p.Blatt(500)->RelPosX());
    EXPECT_EQ(k->Blatt(500)->Color(), p.Blatt(500)->Color());

    // A short pattern for every cut of its record.
    p.SetBlaettchenMenge(3);
    ExpectRecordRoundTrips(&p);

    // A million dots claimed by a short record.
    const QByteArray claim = WrittenBytes([](TWriter* w) {
        w->WriteInteger(int32_t(ptKonfetti));
        w->WriteBoolean(false);
        w->WriteInteger(1000000);
        for (int i = 0; i < 10; ++i)
            w->WriteFloat(0.5);
    });
    TBytesReader r(claim);
    EXPECT_THROW(delete TPatternBasic::Load(r.get()), EReadError);
}

TEST(PatternKonfetti, ScreenPictureIsKeptAndPrintPlacesTheDotsAlike)
{
    // A dot at the area's corner stays whole: its centre half a diameter inside, on screen and printed.
    for (bool whole : {true, false}) {
        auto p = OneDot(0, 0);
        p->SetVollstaendig(whole);
        for (bool printing : {false, true}) {
            const QImage img = KonfettiPainted(*p, printing);
            const int c = whole ? 50 : 0;
            EXPECT_TRUE(KonfettiRed(img, c + 1, c + 1)) << whole << printing;
            EXPECT_TRUE(KonfettiRed(img, c + 45, c + 1)) << whole << printing;
            EXPECT_FALSE(KonfettiRed(img, c + 60, c + 1)) << whole << printing;
        }
    }

    auto p = OneDot(0.5f, 0.5f);
    KonfettiPainted(*p, false);
    const TGPBitmap* first = p->CachedBitmap();
    ASSERT_NE(first, nullptr);
    KonfettiPainted(*p, false);
    EXPECT_EQ(p->CachedBitmap(), first) << "the same area reuses its picture";
    p->Faerben();
    EXPECT_EQ(p->CachedBitmap(), nullptr);

    // Sizes that are no numbers or areas beyond any screen paint nothing or a bounded picture.
    p->Blatt(0)->SetSize(std::numeric_limits<float>::quiet_NaN());
    KonfettiPainted(*p, true);
    KonfettiPainted(*p, false);
    QImage img(50, 50, QImage::Format_ARGB32);
    {
        TMyGraphics g(&img, false, true);
        p->Draw(&g, TGPRectF{0, 0, 1e7f, 1e7f});
    }
    ASSERT_NE(p->CachedBitmap(), nullptr);
    EXPECT_LE(int64_t(p->CachedBitmap()->GetWidth()) * p->CachedBitmap()->GetHeight(),
              TPatternKonfetti::MaxBitmapPixels);
}

// A choice of colours with an empty list (the last one deleted, or a record that holds none) colours the
// dots with the fixed colour, on screen and printed, and keeps that through a record.
TEST(PatternKonfetti, AnEmptyColourChoiceColoursWithTheFixedColour)
{
    auto p = OneDot(0.5f, 0.5f);
    p->SetFarben(pkfAuswahl);
    while (!p->FarbenListe().empty())
        p->FarbeDelete(0);
    p->SetFarbeFest(0xFFFF0000);
    p->Faerben();
    for (bool printing : {false, true})
        EXPECT_TRUE(KonfettiRed(KonfettiPainted(*p, printing), 200, 200)) << printing;

    ExpectRecordRoundTrips(p.get());
    auto loaded = LoadedPattern(PatternRecord(p.get()));
    auto* copy = dynamic_cast<TPatternKonfetti*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    copy->Faerben();
    EXPECT_TRUE(KonfettiRed(KonfettiPainted(*copy, false), 200, 200));
}

// Twenty thousand dots of 100 pixels cover a field of 400 by 400 pixels hundreds of times over: a paint
// draws only the last dots its budget holds, on screen and on paper alike. The first half lies red on
// the left, the second half blue on the right: the left stays empty, the dots that show are drawn.
// Sane confetti keeps every dot.
TEST(PatternKonfetti, DotsBeyondThePaintsBudgetAreTheFirstOnesLeftOut)
{
    auto p = OneDot(0.25f, 0.5f);
    p->SetBlaettchenMenge(20000);
    for (int32_t i = 0; i < 20000; ++i) {
        p->Blatt(i)->SetSize(100);
        p->Blatt(i)->SetRelPosX(i < 10000 ? 0.25f : 0.75f);
        p->Blatt(i)->SetRelPosY(0.5f);
        p->Blatt(i)->SetColor(i < 10000 ? 0xFFFF0000 : 0xFF0000FF);
    }
    const int32_t first = p->FirstDrawnDot(1, 400 * 400, PaintBudget(nullptr, 400 * 400));
    EXPECT_GT(first, 10000);
    EXPECT_LT(first, 20000);
    for (const bool printing : {false, true}) {
        const QImage img = KonfettiPainted(*p, printing);
        EXPECT_EQ(img.pixel(100, 200), qRgb(255, 255, 255)) << printing;
        EXPECT_EQ(img.pixel(300, 200), qRgb(0, 0, 255)) << printing;
    }

    const TPatternKonfetti sane;
    constexpr double a4 = 2481.0 * 3508;
    const double unit = (300.0 / 254) * (300.0 / 254);
    EXPECT_EQ(sane.FirstDrawnDot(unit, a4, PaintBudget(nullptr, a4)), 0);
}
