#include "document/fields/FeldFlaeche.h"

#include "../common/StreamBytes.h"
#include "TestLayout.h"
#include "document/fields/Felder.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/LineInfo.h"

#include <gtest/gtest.h>

namespace {

struct FeldFlaecheTest : ::testing::Test {
    TTestLayout layout;
    void SetUp() override { RegisterFeldFlaeche(); }
};

TEST_F(FeldFlaecheTest, PlainSurfaceRoundTripsThroughTheFieldStream)
{
    TFelder felder(nullptr);
    auto* feld = new TFeldFlaeche(layout.Bereich(), nullptr, 100, 50);
    feld->SetWidth(200);
    feld->SetHeight(80);
    feld->SetDoOuterFill(true);
    feld->OuterFill()->SetLineWidth(12);
    felder.Add(feld);
    EXPECT_TRUE(feld->HasFilling());

    const QByteArray bytes = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    TFelder gelesen(nullptr);
    TBytesReader r(bytes);
    gelesen._Read(r.get());
    ASSERT_EQ(gelesen.Count(), 1);
    auto* kopie = dynamic_cast<TFeldFlaeche*>(gelesen.GetItems(0));
    ASSERT_NE(kopie, nullptr);
    EXPECT_TRUE(kopie->DoOuterFill());
    EXPECT_EQ(kopie->OuterFill()->LineWidth(), 12);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    // The outer line's full width is the inset of the content; without it nothing is taken off.
    TGPRectF r1{0, 0, 100, 50};
    kopie->InsetContentRect(r1);
    EXPECT_EQ(r1, (TGPRectF{12, 12, 76, 26}));
    kopie->SetDoOuterFill(false);
    TGPRectF r2{0, 0, 100, 50};
    kopie->InsetContentRect(r2);
    EXPECT_EQ(r2, (TGPRectF{0, 0, 100, 50}));
}

TEST_F(FeldFlaecheTest, CopiesAreDeep)
{
    TFeldFlaeche feld(layout.Bereich(), nullptr, 0, 0);
    feld.SetDoOuterFill(true);
    TFeldFlaeche kopie(&feld, 10, 10);
    EXPECT_TRUE(kopie.DoOuterFill());
    EXPECT_TRUE(kopie.InnerFill()->DoFill());
    kopie.InnerFill()->SetDoFill(false);
    kopie.OuterFill()->SetLineWidth(1);
    EXPECT_TRUE(feld.InnerFill()->DoFill());
    EXPECT_EQ(feld.OuterFill()->LineWidth(), 5);
}

} // namespace
