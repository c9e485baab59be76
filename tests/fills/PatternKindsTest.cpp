/*
 * Runs seven kinds of pattern through the same checks by way of their common base class: stored
 * and loaded back, cloned, built from a foreign kind, and read from records cut short. Kinds
 * supplies a factory for the defaults and one for changed settings, and the results are turned
 * into bytes to compare them. The last two tests look at element sizes and at star outlines for
 * radii that are huge or not finite.
 */
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternXmasStar.h"

#include "../common/StreamBytes.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Patterns count as equal when these bytes match, so a difference that Write does not store stays
// unseen. CanPatternFill is therefore compared separately below.
QByteArray Record(const TPatternBasic* Pattern)
{
    return WrittenBytes([&](TWriter* w) { Pattern->Write(w); });
}

// Bytes left over after loading would mean that a field is written but not read.
std::unique_ptr<TPatternBasic> Loaded(const QByteArray& Bytes)
{
    TBytesReader r(Bytes);
    std::unique_ptr<TPatternBasic> p(TPatternBasic::Load(r.get()));
    EXPECT_EQ(r->BytesLeft(), 0);
    return p;
}

// Holds factories instead of objects, so a test gets a fresh pattern from each call and cannot
// change what another test sees. The pointer returned belongs to the caller.
struct Kind {
    const char* Name;
    std::function<TPatternBasic*()> MakeDefault;
    // Every kind with settings away from its defaults, element fills and line styles included.
    std::function<TPatternBasic*()> MakeChanged;
};

void ChangeFill(TPatternFill* Fill)
{
    Fill->SetFillType(pftMultiColor);
    Fill->AddColor(0xFF102030);
    Fill->SetLineByLine(true);
}

// Stagger is flipped, not set to true, because TPatternXmasStar has it on by default and would
// otherwise stay unchanged.
void ChangeRepeat(TPatternRepeat* P)
{
    P->SetOffsetX(3);
    P->SetDeltaY(7.5f);
    P->SetStagger(!P->Stagger());
}

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"flower", [] { return new TPatternFlower(); },
         [] {
             auto* p = new TPatternFlower();
             ChangeRepeat(p);
             p->SetBlaetter(5);
             p->SetAngle(12);
             p->SetDiffColors(true);
             ChangeFill(p->PentalFill());
             p->PentalLine()->SetUsed(true);
             p->CenterLine()->SetWidth(3);
             return p;
         }},
        {"star", [] { return new TPatternStar(); },
         [] {
             auto* p = new TPatternStar();
             ChangeRepeat(p);
             p->SetCorners(5);
             p->SetConcav(-20);
             p->SetInColors(true);
             p->SetInnerColor(0x80FFFFFF);
             ChangeFill(p->Fill());
             p->Line()->SetStyle(edsDash33);
             return p;
         }},
        {"circles", [] { return new TPatternCircles(); },
         [] {
             auto* p = new TPatternCircles();
             ChangeRepeat(p);
             p->SetOuterCircles(9);
             p->SetOuterAngle(-30);
             ChangeFill(p->OuterFill());
             p->InnerLine()->SetUsed(true);
             return p;
         }},
        {"rays", [] { return new TPatternRays(); },
         [] {
             auto* p = new TPatternRays();
             p->SetRays(33);
             p->SetInnerSize(0.2f);
             p->SetCenterH(0.25f);
             p->SetRayPeaked(true);
             p->SetRayAsLine(true);
             ChangeFill(p->RayFill());
             p->RayLine()->SetColor(0xFF00FF00);
             return p;
         }},
        {"stripes", [] { return new TPatternStripes(); },
         [] {
             auto* p = new TPatternStripes();
             auto* second = new TPatternStripe();
             second->SetSize(25);
             ChangeFill(second->Fill());
             p->AddStripe(second);
             p->SetAngle(-22.5f);
             p->SetSameGaps(true);
             p->SetStripeGap(4);
             return p;
         }},
        {"rhombs", [] { return new TPatternRauten(); },
         [] {
             auto* p = new TPatternRauten();
             ChangeRepeat(p);
             p->SetStars(true);
             p->SetAnzahl(7);
             p->SetGroesse(80);
             p->SetBlendCenter(true);
             ChangeFill(p->Fill());
             return p;
         }},
        {"christmas stars", [] { return new TPatternXmasStar(); },
         [] {
             auto* p = new TPatternXmasStar();
             ChangeRepeat(p);
             p->SetDoRepeat(false);
             p->SetSternTyp(pwtKonkav);
             p->SetAnzahlSterne(33);
             // The middle flag differs from its neighbours, so reading it in the place of one of
             // them would change the bytes.
             p->SetSternArten(true, false, true);
             p->SetVerteilMuster(bfHorz);
             p->Abgr()->SizeMin = 60;
             p->Konk()->BlendCenter = true;
             ChangeFill(p->Weih()->Fill());
             return p;
         }},
    };
    return kinds;
}

} // namespace

TEST(PatternKinds, RecordsRoundTripByteExactAndCopiesAreEqual)
{
    for (const Kind& kind : Kinds()) {
        // Defaults alone would also pass if reading dropped a setting and left it at its default;
        // the changed form brings that to light.
        for (const auto& make : {kind.MakeDefault, kind.MakeChanged}) {
            std::unique_ptr<TPatternBasic> pattern(make());
            const QByteArray bytes = Record(pattern.get());
            const auto back = Loaded(bytes);
            ASSERT_NE(back.get(), TPatternBasic::NoPattern) << kind.Name;
            EXPECT_EQ(back->PatternType(), pattern->PatternType()) << kind.Name;
            EXPECT_EQ(Record(back.get()), bytes) << kind.Name;
            std::unique_ptr<TPatternBasic> clone(pattern->Clone());
            // The clone must be an object of its own, since both unique_ptrs delete what they
            // hold.
            EXPECT_NE(clone.get(), pattern.get());
            EXPECT_EQ(Record(clone.get()), bytes) << kind.Name;
        }
    }
}

TEST(PatternKinds, CopiesFromAnotherKindGiveTheDefaults)
{
    // The flower serves as the foreign source for the other six kinds, and the stripes serve for
    // the flower itself.
    const TPatternStripes stripes;
    const TPatternFlower flower;
    struct Case {
        const char* Name;
        std::unique_ptr<TPatternBasic> FromOther;
        std::unique_ptr<TPatternBasic> Default;
    };
    std::vector<Case> cases;
    // These constructors accept a pointer to a pattern of another kind. They must then start from
    // their defaults, neither failing nor taking over shared settings such as an offset.
    cases.push_back({"flower", std::make_unique<TPatternFlower>(&stripes), std::make_unique<TPatternFlower>()});
    cases.push_back({"star", std::make_unique<TPatternStar>(&flower), std::make_unique<TPatternStar>()});
    cases.push_back({"circles", std::make_unique<TPatternCircles>(&flower), std::make_unique<TPatternCircles>()});
    cases.push_back({"rays", std::make_unique<TPatternRays>(&flower), std::make_unique<TPatternRays>()});
    cases.push_back({"stripes", std::make_unique<TPatternStripes>(&flower), std::make_unique<TPatternStripes>()});
    cases.push_back({"rhombs", std::make_unique<TPatternRauten>(&flower), std::make_unique<TPatternRauten>()});
    cases.push_back({"xmas", std::make_unique<TPatternXmasStar>(&flower), std::make_unique<TPatternXmasStar>()});
    for (const Case& c : cases) {
        EXPECT_EQ(Record(c.FromOther.get()), Record(c.Default.get())) << c.Name;
        EXPECT_EQ(c.FromOther->CanPatternFill(), c.Default->CanPatternFill()) << c.Name;
    }
    // The two kinds give different answers, so the comparison in the loop has covered both.
    EXPECT_FALSE(TPatternStripes().CanPatternFill());
    EXPECT_TRUE(TPatternRays().CanPatternFill());
}

TEST(PatternKinds, TruncatedRecordsAreRefused)
{
    for (const Kind& kind : Kinds()) {
        // The changed form has an added colour in one of its fills, so some cuts fall inside a
        // nested colour list.
        const std::unique_ptr<TPatternBasic> pattern(kind.MakeChanged());
        ExpectEveryTruncationRefused(Record(pattern.get()), CurrentSubVersion, [](TReader* r) {
            const std::unique_ptr<TPatternBasic> p(TPatternBasic::Load(r));
            // A record cut right after a type of 0 is a whole "no pattern" record.
            if (p.get() == TPatternBasic::NoPattern)
                throw EReadError(QStringLiteral("no pattern"));
        });
    }
}

TEST(PatternKinds, DefaultElementSizes)
{
    EXPECT_EQ(TPatternFlower().ElementBounds().Width, 124);
    EXPECT_EQ(TPatternStar().ElementBounds().Width, 200);
    EXPECT_EQ(TPatternCircles().ElementBounds().Height, 90);
    TPatternRauten rhombs;
    EXPECT_EQ(rhombs.ElementBounds().Width, 200);
    // The width is twice this value: 80 gives 160, and the default width of 200 matches a value of
    // 100.
    rhombs.SetGroesse(80);
    EXPECT_EQ(rhombs.ElementBounds().Width, 160);
    TPatternXmasStar xmas;
    EXPECT_EQ(xmas.ElementBounds().Width, 150);
    EXPECT_EQ(xmas.Weih()->SpitzenMax, 4);
    EXPECT_EQ(xmas.Weih()->SharpMax, 90);
    EXPECT_TRUE(xmas.Stagger());

    // Sides that bulge outwards make the star wider than its corners.
    TPatternStar star;
    star.SetConcav(-50);
    EXPECT_GT(star.OuterSize(), 200);
    // A copy has to arrive at the size that includes the bulge, not at the one for the default
    // sides.
    const TPatternStar copy(&star);
    EXPECT_EQ(copy.OuterSize(), star.OuterSize());
}

TEST(PatternKinds, StarsBeyondAnyLabelHaveNoOutline)
{
    // Bulging sides of such a star once sent the outline into endless subdivision on reading.
    for (float radius : {2.75e13f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        TPatternStar star;
        star.SetConcav(-50);
        star.SetRadius(radius);
        // Loading has to finish and keep the star as a star; only its outline is left empty.
        const auto back = Loaded(Record(&star));
        // The static_cast below relies on this check, as ASSERT_EQ leaves the test when another
        // type was loaded.
        ASSERT_EQ(back->PatternType(), ptStar);
        TGPGraphicsPath path(FillModeAlternate);
        static_cast<TPatternStar*>(back.get())->AddElementPath(TGPPointF{0, 0}, &path);
        EXPECT_EQ(path.GetPointCount(), 0) << radius;
    }
}
