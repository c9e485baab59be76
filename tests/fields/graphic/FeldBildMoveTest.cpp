#include "fields/graphic/FeldBild.h"

#include "../../document/TestLayout.h"
#include "fields/graphic/BilderInfos.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

namespace {

QByteArray SquarePng()
{
    TGPBitmap B(16, 16);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X)
            B.SetPixel(X, Y, 0xFF00FF00);
    return PngBytes(&B);
}

// A 400 x 200 field showing a square picture, 200 wide, centred.
void SetUpPicture(TFeldBild& Bild)
{
    Bild.SetWidth(400);
    Bild.SetHeight(200);
    Bild.BildInfos()->SetMemImage(SquarePng());
    Bild.BildInfos()->SetImgOutSize(iosMaxSize);
    Bild.UpdatePicRect(Bild.OrgRect());
}

} // namespace

TEST(FeldBild, MoveCommandsPutThePictureOnTheSide)
{
    TTestLayout Layout;
    TFeldBild Plain(Layout.Bereich(), nullptr, 300, 100);
    TFeldBild Shifted(Layout.Bereich(), nullptr, 300, 100);
    SetUpPicture(Plain);
    SetUpPicture(Shifted);

    // Aligned by its picture, the picture lands on the region's right edge either way; with Shift the
    // picture also moves to the field's right side, so the field stops at the edge too.
    Plain.MoveRight(false);
    Shifted.MoveRight(true);
    EXPECT_EQ(Plain.HAlign(), raCenter);
    EXPECT_EQ(Shifted.HAlign(), raFar);
    EXPECT_NEAR(Plain.CalcAlignRight(), Shifted.CalcAlignRight(), 0.01);
    EXPECT_NEAR(Shifted.PicRect().X + Shifted.PicRect().Width, Shifted.OrgRect().X + Shifted.OrgRect().Width, 0.01);
    EXPECT_NEAR(Plain.OrgRect().X - Shifted.OrgRect().X, 100, 0.01);

    Shifted.MoveTop(true);
    EXPECT_EQ(Shifted.VAlign(), raNear);
    Shifted.MoveHCenter(true);
    EXPECT_EQ(Shifted.HAlign(), raCenter);

    // Aligned by its rectangle, the field itself goes to the side.
    TFeldBild Frame(Layout.Bereich(), nullptr, 300, 100);
    SetUpPicture(Frame);
    Frame.SetAlignPic(false);
    Frame.MoveLeft(false);
    Frame.UpdatePicRect(Frame.OrgRect());
    EXPECT_NEAR(Frame.PicRect().X - Frame.OrgRect().X, 100, 0.01);
}
