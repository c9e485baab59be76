// The dancing characters frame on both of its owners: random values, list lengths, the delete rule
// and the relayout of a graphic-text field.
#include "ui/properties/frames/FraTanzendeZeichen.h"

#include "fields/graphictext/FeldGrafikText.h"
#include "text/effects/SchriftInfo.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The value is the draw in tenths less the bound, and the generator is asked for bound × 20 steps.
// For 0.5 it is asked for 10, and a draw of 9 gives 0.9 − 0.5 = 0.4; for 20 a draw of 399 gives
// 39.9 − 20 = 19.9. A draw of n − 1 therefore ends one tenth below the bound.
TEST(DancingRandomValue, StepsOfATenthFromMinusTheBound)
{
    struct Case {
        float Bound;
        int32_t Draw;
        float Value;
    };
    // Draw is what the generator gives for n = bound × 20.
    for (const Case& c : {Case{0, 0, 0}, Case{0.5f, 0, -0.5f}, Case{0.5f, 9, 0.4f}, Case{20, 399, 19.9f}}) {
        // Stays −1 if the generator is not called, which is what a bound of zero must show.
        int32_t asked = -1;
        const float v = DancingRandomValue(c.Bound, [&](int32_t n) {
            asked = n;
            return c.Draw;
        });
        EXPECT_NEAR(v, c.Value, 1e-5) << c.Bound << " " << c.Draw;
        EXPECT_EQ(asked, c.Bound == 0 ? -1 : int32_t(std::lround(c.Bound * 20)));
    }
}

TEST(FraTanzendeZeichen, CountButtonKeepsValuesAndNeverEmptiesAList)
{
    TSchriftInfo info;
    info.SetCharRotate(true);
    info.SetCharRotates({-5, 5});
    TFraTanzendeZeichen frame;
    // A draw of 0 makes each new value minus the bound, so the appended entries can be predicted.
    frame.Random = [](int32_t) { return 0; };
    int32_t reports = 0;
    frame.OnChangeZeichen = [&](TObject*) { ++reports; };
    frame.SetInfos(&info);
    EXPECT_EQ(reports, 0) << "loading reports nothing";

    frame.OnGetCharCount = [](TObject*) { return 5; };
    // Two entries grow to five: −5 and 5 stay in front, and the three new ones take minus the
    // maximum rotation.
    frame.BtnRotAnzahlClick();
    ASSERT_EQ(info.CharRotates().size(), 5u);
    EXPECT_EQ(info.CharRotates()[0], -5);
    EXPECT_EQ(info.CharRotates()[1], 5);
    EXPECT_FLOAT_EQ(info.CharRotates()[4], -info.CharMaxRotate());
    EXPECT_EQ(reports, 1);

    frame.OnGetCharCount = [](TObject*) { return 0; };
    frame.BtnRotAnzahlClick();
    EXPECT_EQ(info.CharRotates().size(), 1u) << "a text without characters keeps one entry";
    EXPECT_FALSE(frame.BtnRotDelete->isEnabled());
    // The handler is called directly, past the disabled button, so it has to refuse the last entry
    // by itself.
    frame.BtnRotDeleteClick();
    EXPECT_EQ(info.CharRotates().size(), 1u);
}

TEST(FraTanzendeZeichen, DeleteRuleFollowsPanelAndLength)
{
    TSchriftInfo info;
    // The offsets are filled while the effect is off: two entries alone do not enable deleting,
    // the panel must be on as well.
    info.SetCharOffset(false);
    info.SetCharOffsets({TGPPointF{1, 2}, TGPPointF{3, 4}});
    TFraTanzendeZeichen frame;
    frame.SetInfos(&info);
    EXPECT_FALSE(frame.BtnOffDelete->isEnabled()) << "panel off";
    frame.CPOffset->click();
    EXPECT_TRUE(info.CharOffset());
    EXPECT_TRUE(frame.BtnOffDelete->isEnabled());

    // The index counts from zero, so 1 loads the second offset (3, 4) into the two inputs, and the
    // delete below takes out that entry and leaves (1, 2).
    frame.SelectOffset(1);
    EXPECT_DOUBLE_EQ(frame.FIAktOffsetX->Value(), 3);
    EXPECT_DOUBLE_EQ(frame.FIAktOffsetY->Value(), 4);
    frame.BtnOffDeleteClick();
    EXPECT_EQ(info.CharOffsets(), (std::vector<TGPPointF>{TGPPointF{1, 2}}));
    EXPECT_FALSE(frame.BtnOffDelete->isEnabled());
}

TEST(FraTanzendeZeichen, FieldOwnerListsMoveGrowAndTakeBounds)
{
    TFeldGrafikText feld(nullptr, nullptr, 0, 0);
    feld.SetCharRotates({1, 2, 3});
    TFraTanzendeZeichen frame;
    frame.Random = [](int32_t) { return 0; };
    frame.SetInfos(&feld);
    frame.SelectRotate(0);
    // The current entry 0 is taken out and put at index 2, so the others move up: 1, 2, 3 becomes
    // 2, 3, 1.
    frame.MoveRotate(2);
    EXPECT_EQ(feld.CharRotates(), (std::vector<float>{2, 3, 1}));
    frame.BtnRotAddClick();
    EXPECT_EQ(feld.CharRotates().size(), 4u);
    // The input shows the added entry, so adding also makes it the current one.
    EXPECT_NEAR(frame.FIAktRotate->Value(), -feld.CharMaxRotate(), 1e-6);

    frame.FIMaxRotate->SetValue(20);
    frame.FIMaxRotate->OnChangeValue(frame.FIMaxRotate);
    EXPECT_FLOAT_EQ(feld.CharMaxRotate(), 20);
}

} // namespace
