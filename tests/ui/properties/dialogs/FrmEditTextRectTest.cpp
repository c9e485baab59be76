/*
 * Checks the form that edits a shape's text rectangle: its buttons act on the shape's outline at
 * once and report through OnChange, discarding puts back what the outline held at ShowForm, and
 * accepting keeps the changes. The fixture gives each test a fresh shape and form; the test sets
 * the outline, shows the form on it and clicks. The favorite start mode is static, so the fixture
 * resets it afterwards.
 */
#include "ui/properties/dialogs/FrmEditTextRect.h"

#include "fields/graphic/FeldShape.h"
#include "shapes/ExtPolygons.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct FrmEditTextRectTest : ::testing::Test {
    TFeldShape shape{nullptr, nullptr, 0, 0};
    TFrmEditTextRect frm;
    void SetUp() override
    {
        shape.SetWidth(400);
        shape.SetHeight(300);
        shape.SetOuterForm(2);
    }
    // Left on, the flag would carry over into later tests, and the copy test starts by expecting
    // the button hidden.
    void TearDown() override { TFrmEditTextRect::FavoriteStartMode = false; }
    TGPExtPolygons* P() { return shape.OFPolygons(); }
};

TEST_F(FrmEditTextRectTest, DiscardRestoresTheRectangleAfterSeveralActions)
{
    TGPExtPolygons* p = P();
    p->SetStandardTR(false);
    p->SetTextRect(TGPRectF(0.1f, 0.2f, 0.5f, 0.4f));
    int berichte = 0;
    frm.OnChange = [&] { ++berichte; };
    int verborgen = 0;
    frm.OnHide = [&] { ++verborgen; };
    frm.ShowForm(p, nullptr);
    for (QPushButton* b : {frm.BtnMoveLeft, frm.BtnCenter, frm.BtnMoveDown, frm.BtnFeldRand})
        b->click();
    EXPECT_EQ(berichte, 4);
    frm.BtnVerwerfen->click();
    EXPECT_EQ(verborgen, 1);
    EXPECT_FALSE(p->StandardTR());
    EXPECT_FLOAT_EQ(p->TextRect().X, 0.1f);
    EXPECT_FLOAT_EQ(p->TextRect().Y, 0.2f);
    EXPECT_FLOAT_EQ(p->TextRect().Width, 0.5f);
    EXPECT_FLOAT_EQ(p->TextRect().Height, 0.4f);

    // "Übernehmen" keeps what was done.
    bool angenommen = false;
    frm.OnAccept = [&] { angenommen = true; };
    frm.ShowForm(p, nullptr);
    frm.BtnStandard->click();
    frm.BtnUebernehmen->click();
    EXPECT_TRUE(angenommen);
    EXPECT_TRUE(p->StandardTR());
    // The count was 1 after discarding, so accepting hides the form exactly once as well.
    EXPECT_EQ(verborgen, 2);
}

TEST_F(FrmEditTextRectTest, CopyButtonOnlyInFavoriteStartModeAndItWritesTheTableLine)
{
    frm.ShowForm(P(), nullptr);
    EXPECT_TRUE(frm.BtnCopy->isHidden());
    EXPECT_TRUE(frm.LbShapeName->isHidden());
    frm.hide();
    TFrmEditTextRect::FavoriteStartMode = true;
    P()->SetStandardTR(false);
    P()->SetTextRect(TGPRectF(0.1f, 0.2f, 0.8f, 0.6f));
    frm.ShowForm(P(), nullptr);
    ASSERT_FALSE(frm.BtnCopy->isHidden());
    frm.BtnCopy->click();
    // Numbers are written with three decimals and a point: x 0.1 becomes 0.100.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("FInnerRect := MakeRectF(0.100,0.200,0.800,0.600);"));
}

} // namespace
