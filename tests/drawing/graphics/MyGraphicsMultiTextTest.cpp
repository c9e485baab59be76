#include <gtest/gtest.h>

#include "drawing/graphics/MyGraphics.h"

#include "drawing/DrawingSupport.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QImage>

namespace {

bool HasColor(const QImage& Img, QRgb Color)
{
    for (int Y = 0; Y < Img.height(); ++Y)
        for (int X = 0; X < Img.width(); ++X)
            if (Img.pixel(X, Y) == Color)
                return true;
    return false;
}

} // namespace

TEST(MyGraphicsMultiText, MultiFontTextNeedsOneFontAndColourPerText)
{
    QImage Img = WhiteCanvas(300, 100);
    TMyGraphics G(&Img, false, true);
    const TGPFont Small(QStringLiteral("Arial"), 12, 0, UnitPixel);
    const TGPFont Big(QStringLiteral("Arial"), 36, 0, UnitPixel);
    const QStringList Texte{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c")};
    G.DrawMultiFontText(TGPRectF{0, 0, 300, 100}, Texte, {&Small, &Big}, {0xFF000000, 0xFF000000, 0xFF000000},
                        StringAlignmentNear, StringAlignmentNear);
    EXPECT_FALSE(HasColor(Img, 0xFF000000) || Img != WhiteCanvas(300, 100));

    G.DrawMultiFontText(TGPRectF{0, 0, 300, 100}, Texte, {&Small, &Big, &Small}, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                        StringAlignmentFar, StringAlignmentFar);
    // All texts share one top edge; the tallest box ends on the bottom edge, the row on the right edge.
    const float Top = 100 - G.TextSize(QStringLiteral("B"), &Big).Height;
    int RedTop = 1000, GreenTop = 1000, RedBottom = -1, GreenBottom = -1, BlueRight = -1;
    for (int Y = 0; Y < 100; ++Y)
        for (int X = 0; X < 300; ++X) {
            const QRgb P = Img.pixel(X, Y);
            const bool R = qRed(P) > 200 && qGreen(P) < 100 && qBlue(P) < 100;
            const bool Gr = qGreen(P) > 200 && qRed(P) < 100 && qBlue(P) < 100;
            const bool Bl = qBlue(P) > 200 && qRed(P) < 100 && qGreen(P) < 100;
            if (R)
                RedTop = std::min(RedTop, Y), RedBottom = std::max(RedBottom, Y);
            if (Gr)
                GreenTop = std::min(GreenTop, Y), GreenBottom = std::max(GreenBottom, Y);
            if (Bl)
                BlueRight = std::max(BlueRight, X);
        }
    EXPECT_GT(GreenTop, int(Top));
    EXPECT_GT(RedTop, int(Top));
    // The big B reaches down to its baseline near the bottom; the small a, hung from the same
    // top edge, ends far higher.
    EXPECT_GT(GreenBottom, 85);
    EXPECT_LT(RedBottom, GreenBottom - 15);
    EXPECT_GT(BlueRight, 290);
    EXPECT_LE(BlueRight, 300);
}

TEST(MyGraphicsMultiText, GetMultiTextPosRowsAndGaps)
{
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    const QString T = QStringLiteral("Abc");
    const float W = G.TextRect(T, &Font, false).Width;
    TTxtPos Pos;
    // Two items per row: 2 (8 + W) + 10 gap fits, a third does not.
    const float RowW = 2 * (8 + W) + 10;
    G.GetMultiTextPos(&Font, TGPRectF{5, 5, RowW + 20, 200}, QStringList{T, T, T}, StringAlignmentCenter,
                      StringAlignmentNear, 8, 10, Pos);
    ASSERT_EQ(Pos.size(), 3u);
    // The trailing gap is removed before centring.
    EXPECT_NEAR(Pos[0].X, 5 + 10, 1e-3f);
    EXPECT_NEAR(Pos[1].X, 5 + 10 + 8 + W + 10, 1e-3f);
    EXPECT_NEAR(Pos[2].X, 5 + (RowW + 20 - (8 + W)) / 2, 1e-3f);
    EXPECT_NEAR(Pos[2].Y, 15, 1e-3f);

    // A first text wider than the rectangle starts the second row.
    G.GetMultiTextPos(&Font, TGPRectF{0, 0, W / 2, 100}, QStringList{T}, StringAlignmentNear, StringAlignmentFar, 0, 10,
                      Pos);
    EXPECT_NEAR(Pos[0].Y, 10 + (100 - 20), 1e-3f);
}

TEST(MyGraphicsMultiText, ColourBoxesAndOutlines)
{
    QImage Img = WhiteCanvas(400, 100);
    TMyGraphics G(&Img, false, true);
    G.SetSmoothingMode(SmoothingModeNone);
    const TGPFont Font(QStringLiteral("Arial"), 16, 0, UnitPixel);
    TGPGraphicsPath Path;
    G.DrawMultiColorText(&Font, 0xFF000000, TGPRectF{0, 0, 400, 100},
                         QStringList{QStringLiteral("Rot"), QStringLiteral("ohne")}, TGPColors{0xFFFF0000, 0},
                         StringAlignmentNear, StringAlignmentNear, true, &Path);
    EXPECT_TRUE(HasColor(Img, 0xFFFF0000));
    const TGPSizeF S = G.TextSize(QStringLiteral("Xmmy"), &Font);
    TGPRectF B{};
    Path.GetBounds(&B);
    // The box of the first item sits a quarter cell in; the glyphs follow.
    EXPECT_NEAR(B.X, S.Height / 4, 0.01f);
    EXPECT_NEAR(B.Y, S.Height / 4, 0.5f);
    EXPECT_GT(B.Width, 2 * S.Height);
}

TEST(MyGraphicsMultiText, HatchedBoxesAndForcedBreak)
{
    QImage Img = WhiteCanvas(400, 100);
    TMyGraphics G(&Img, false, true);
    G.SetSmoothingMode(SmoothingModeNone);
    const TGPFont Font(QStringLiteral("Arial"), 16, 0, UnitPixel);
    TGPGraphicsPath Path;
    G.DrawMultiColorText(&Font, 0xFF000000, TGPRectF{0, 0, 400, 100},
                         QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei")}, TGPColors{0xFF0000FF, 0xFF00FF00},
                         {HatchStyleTotal, HatchStyleCross}, StringAlignmentNear, StringAlignmentNear, 0, false, &Path);
    EXPECT_TRUE(HasColor(Img, 0xFF0000FF)); // the total style is a solid box
    EXPECT_TRUE(HasColor(Img, 0xFF00FF00));
    const float LineH = G.TextSize(QStringLiteral("mm"), &Font).Height;
    TGPRectF B{};
    Path.GetBounds(&B);
    EXPECT_GE(B.Y, LineH); // the first text starts on the second row
}
