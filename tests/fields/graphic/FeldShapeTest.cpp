/*
 * Exercises a shape field mostly by painting it into a transparent image and reading pixels back
 * at points chosen from the field's own contours. The helpers share one geometry: the field is 400
 * x 240 units, centred on the origin, with a margin of 10 pixels around it. A test paints first
 * and then asks for paths, the text rectangle or laid-out characters, since these belong to the
 * last paint. The remaining tests cover the stored record, copies and creation through the field
 * factory.
 */
#include "fields/graphic/FeldShape.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Exceptions.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeTypes.h"
#include "text/effects/SchriftInfo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr float FeldW = 400, FeldH = 240;

QImage PaintedShape(TFeldShape& Feld)
{
    // The image is 420 x 260 and the origin moves to (210, 130), so the field's top left corner
    // (-200, -120) lands on pixel (10, 10). The margin leaves room for lines that reach past the
    // frame. ShapePixel repeats this offset and has to change together with it.
    QImage Img(int(FeldW) + 20, int(FeldH) + 20, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    TMyGraphics G(&Img, false, true);
    G.TranslateTransform(FeldW / 2 + 10, FeldH / 2 + 10);
    Feld.PaintShape(&G, {-FeldW / 2, -FeldH / 2, FeldW, FeldH});
    return Img;
}

QRgb ShapePixel(const QImage& Img, float X, float Y)
{
    return Img.pixel(int(X + FeldW / 2 + 10), int(Y + FeldH / 2 + 10));
}

// A point of the field's frame where In holds and Out (if given) does not, searched on a grid.
std::optional<TGPPointF> PointWhere(const TGPGraphicsPath* In, const TGPGraphicsPath* Out = nullptr)
{
    // Goes row by row from the top in steps of 2, so the topmost match wins, and the leftmost
    // within its row. The diagonal neighbours 2 units away must pass as well, which keeps the
    // point off smoothed edges, where a pixel is only partly covered. Nothing found gives nullopt,
    // so callers check the result before using it.
    for (float Y = -FeldH / 2 + 2; Y < FeldH / 2; Y += 2)
        for (float X = -FeldW / 2 + 2; X < FeldW / 2; X += 2)
            if (In->IsVisible(X, Y) && (!Out || !Out->IsVisible(X, Y)) && In->IsVisible(X + 2, Y + 2) &&
                In->IsVisible(X - 2, Y - 2) &&
                (!Out || (!Out->IsVisible(X + 2, Y + 2) && !Out->IsVisible(X - 2, Y - 2))))
                return TGPPointF{X, Y};
    return std::nullopt;
}

void BigText(TFeldShape& F, const QString& Text)
{
    // The field's own font replaces the parent's. The large size gives strokes wide enough for
    // PointWhere to find a point inside a glyph together with its neighbours.
    F.SetUseParentFont(false);
    F.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    F.DefinedFontInfo()->SetSize(60);
    F.SetText(Text);
}

} // namespace

TEST(FeldShape, NewFieldShowsTheFlagWithACoralOutlineAndAVioletGradient)
{
    TTestLayout Layout;
    TFeldShape F(Layout.Bereich(), nullptr, 10, 10);
    EXPECT_EQ(F.FeldType(), ftShape);
    EXPECT_EQ(F.OuterForm(), esfFahne1);
    EXPECT_EQ(F.InnerForm(), esfEllipse);
    ASSERT_TRUE(F.DoOuterFill());
    EXPECT_FLOAT_EQ(F.OuterFill()->LineWidth(), 3);

    const QImage Img = PaintedShape(F);
    ASSERT_GT(F.FormPath()->GetPointCount(), 0);
    const auto Inside = PointWhere(F.InnerPath());
    ASSERT_TRUE(Inside);
    const QRgb Fill = ShapePixel(Img, Inside->X, Inside->Y);
    EXPECT_EQ(qAlpha(Fill), 255);
    EXPECT_GT(qRed(Fill), 200);
    EXPECT_GT(qBlue(Fill), 200);
    // The coral band lies along the outline, outside of the shape nothing is painted.
    const auto Band = PointWhere(F.OuterPath(), F.InnerPath());
    ASSERT_TRUE(Band);
    bool Coral = false;
    // The gap between the outer and inner path holds the text distance besides the 3 unit line, so
    // the point found may lie beside the line. Up to 13 samples from -3 to 3 along the row look
    // for the colour and stop at the first hit.
    for (float D = -3; D <= 3 && !Coral; D += 0.5f) {
        const QRgb P = ShapePixel(Img, Band->X + D, Band->Y);
        Coral = qRed(P) > 230 && qGreen(P) > 100 && qGreen(P) < 150 && qBlue(P) < 110;
    }
    EXPECT_TRUE(Coral);
    TGPGraphicsPath Box;
    Box.AddRectangle(TGPRectF{-FeldW / 2, -FeldH / 2, FeldW, FeldH});
    // A form that fills its whole frame has no outside point, and then this check is left out.
    if (const auto Outside = PointWhere(&Box, F.OuterPath())) {
        EXPECT_EQ(qAlpha(ShapePixel(Img, Outside->X, Outside->Y)), 0);
    }
}

TEST(FeldShape, TextRectangleLeavesOutTheOutlineAlsoWhenItIsOff)
{
    TFeldShape F(nullptr, nullptr, 0, 0);
    BigText(F, QStringLiteral("Ab"));
    PaintedShape(F);
    const TGPRectF Mit = F.TextRect();
    F.SetDoOuterFill(false);
    // Drops the laid-out text so that the next paint has to work out the rectangle again; with the
    // old layout kept, the comparison would prove nothing.
    F.ResetTextChars();
    PaintedShape(F);
    EXPECT_FLOAT_EQ(F.TextRect().X, Mit.X);
    EXPECT_FLOAT_EQ(F.TextRect().Width, Mit.Width);
    EXPECT_FLOAT_EQ(F.TextAbstand(), 10);

    // Choosing the same shape again keeps the laid-out text; another one drops it.
    ASSERT_TRUE(F.TextChars());
    F.SetOuterForm(esfFahne1);
    EXPECT_TRUE(F.TextChars());
    F.SetOuterForm(esfEllipse);
    EXPECT_FALSE(F.TextChars());
    EXPECT_EQ(F.OuterForm(), esfEllipse);
}

TEST(FeldShape, MaskTextIsCutOutOfTheSurface)
{
    TFeldShape F(nullptr, nullptr, 0, 0);
    F.SetOuterForm(esfEllipse);
    BigText(F, QStringLiteral("MMM"));
    F.SchriftInfo()->SetTextFuellung(tfMaske);
    const QImage Img = PaintedShape(F);
    ASSERT_TRUE(F.TextChars());
    const auto InGlyph = PointWhere(F.TextPath());
    ASSERT_TRUE(InGlyph);
    EXPECT_EQ(qAlpha(ShapePixel(Img, InGlyph->X, InGlyph->Y)), 0) << "the text is a hole in the surface";
    const auto Beside = PointWhere(F.InnerPath(), F.TextPath());
    ASSERT_TRUE(Beside);
    EXPECT_EQ(qAlpha(ShapePixel(Img, Beside->X, Beside->Y)), 255);

    // A copy paints its surface through its own callback, the same way.
    TFeldShape Kopie(&F, 0, 0);
    // Same size and same form, so the points found in the original also fit the copy.
    const QImage KopieImg = PaintedShape(Kopie);
    EXPECT_EQ(qAlpha(ShapePixel(KopieImg, InGlyph->X, InGlyph->Y)), 0);
    EXPECT_EQ(qAlpha(ShapePixel(KopieImg, Beside->X, Beside->Y)), 255);

    // Without text the mask leaves the whole surface.
    F.SetText(QString());
    // The point that was a hole before must now be opaque.
    F.ResetTextChars();
    const QImage Leer = PaintedShape(F);
    EXPECT_EQ(qAlpha(ShapePixel(Leer, InGlyph->X, InGlyph->Y)), 255);
}

// The contours are kept from paint to paint; whatever they were made of changes, they are made anew.
TEST(FeldShape, ContoursFollowTheFormItsSizeAndTheLine)
{
    TFeldShape F(nullptr, nullptr, 0, 0);
    F.SetOuterForm(esfSternSymbol1);
    // Paints at the given size and tells whether one pixel is fully opaque. X and Y are fractions
    // of the size, so they name the same spot of the form at each size: 0.15 and 0.2 of a 400 unit
    // square give pixel (70, 90).
    const auto Fills = [&F](float W, float H, float X, float Y) {
        QImage Img(int(W) + 20, int(H) + 20, QImage::Format_ARGB32);
        Img.fill(Qt::transparent);
        TMyGraphics G(&Img, false, true);
        G.TranslateTransform(W / 2 + 10, H / 2 + 10);
        F.PaintShape(&G, {-W / 2, -H / 2, W, H});
        return qAlpha(Img.pixel(int(X * W + 10), int(Y * H + 10))) == 255;
    };
    const auto Bounds = [](const TGPGraphicsPath* P) {
        TGPRectF B{};
        P->GetBounds(&B);
        return B;
    };
    // Disc filled beside the star, the star empty, at every size painted in turn.
    for (const float Size : {FeldW, FeldH, FeldW}) {
        SCOPED_TRACE(Size);
        EXPECT_TRUE(Fills(Size, Size, 0.15f, 0.2f));
        EXPECT_FALSE(Fills(Size, Size, 0.5f, 0.5f));
        // The widths must come out as 400, 240 and again 400; a contour left over from the
        // previous size would be off by 160.
        EXPECT_NEAR(Bounds(F.OuterPath()).Width, Size, 1);
    }
    // Taken from the last pass at 400 units. The next paint uses the same size, so only the line
    // width can account for the difference.
    const float Thin = Bounds(F.InnerPath()).Width;
    F.OuterFill()->SetLineWidth(20);
    EXPECT_TRUE(Fills(FeldW, FeldW, 0.15f, 0.2f));
    EXPECT_LT(Bounds(F.InnerPath()).Width, Thin - 10);
    F.SetOuterForm(esfRectangle);
    EXPECT_TRUE(Fills(FeldW, FeldW, 0.5f, 0.5f));
    // 400 - 20 - 10 = 370: the line width and the text distance each come off the width once, half
    // on either side.
    EXPECT_NEAR(Bounds(F.InnerPath()).Width, FeldW - 20 - F.TextAbstand(), 1);
}

TEST(FeldShape, CentredLineFillReachesTheHolesOfACompoundShape)
{
    // The disc with a star-shaped hole, a wide dashed line: between the dashes the fill shows up to the
    // line's middle, along the outer edge and around the hole's sharp points alike.
    TFeldShape F(nullptr, nullptr, 0, 0);
    F.SetOuterForm(esfSternSymbol1);
    F.OuterFill()->SetLineWidth(20);
    F.OuterFill()->SetDashStyle(edsDash21);
    ASSERT_EQ(F.OuterFill()->LineAlignment(), laCenter);
    const QImage Img = PaintedShape(F);
    int32_t Form = 0, Leer = 0;
    for (float Y = -FeldH / 2; Y < FeldH / 2; Y += 1)
        for (float X = -FeldW / 2; X < FeldW / 2; X += 1) {
            // Well inside the form, clear of its smoothed edges.
            bool Innen = true;
            // The point and four probes 1.5 units away must all lie in the form.
            for (const auto& [DX, DY] : {std::pair{0.f, 0.f}, {1.5f, 0.f}, {-1.5f, 0.f}, {0.f, 1.5f}, {0.f, -1.5f}})
                Innen = Innen && F.FormPath()->IsVisible(X + DX, Y + DY);
            if (!Innen)
                continue;
            ++Form;
            // Counts points that are less than half covered.
            Leer += qAlpha(ShapePixel(Img, X, Y)) < 128;
        }
    // Without enough points examined, a count of zero gaps would pass even for an empty form.
    ASSERT_GT(Form, 1000);
    EXPECT_EQ(Leer, 0) << "of " << Form << " points of the form";
}

TEST(FeldShape, ShapesWithoutATextAreaPaintNoText)
{
    for (const TGPExtShapeForm Form : {esfBlaetter01, esfKerze01}) {
        SCOPED_TRACE(int(Form));
        TFeldShape Ohne(nullptr, nullptr, 0, 0);
        Ohne.SetOuterForm(Form);
        TFeldShape Mit(nullptr, nullptr, 0, 0);
        Mit.SetOuterForm(Form);
        BigText(Mit, QStringLiteral("Blatt\r\nGrün"));
        // Compares the images pixel by pixel, so even a trace of the text would show.
        EXPECT_EQ(PaintedShape(Mit), PaintedShape(Ohne));
    }
}

TEST(FeldShape, RecordKeepsTheInnerFormAndRoundTripsByteExact)
{
    TTestLayout Layout;
    TFeldShape F(Layout.Bereich(), nullptr, 30, 40);
    F.SetText(QStringLiteral("Zwei\rZeilen"));
    F.SetInnerForm(esfFahne1);
    F.SetUseInnerForm(true);
    F.SetIFDoOuterFill(false);
    F.IFOuterFill()->SetLineWidth(7);
    F.IFInnerFill()->ChangeBGTo(bfVert, 0xFF112233, 0xFF445566);
    const QByteArray Bytes = WrittenBytes([&](TWriter* Wr) { F._Write(Wr); });
    ASSERT_GE(Bytes.size(), 6);
    EXPECT_EQ(Bytes.left(6), QByteArray::fromHex("090412FF0000"));

    // _Read starts behind the six leading bytes that _Write puts out.
    const QByteArray Body = Bytes.mid(6);
    TBytesReader R(Body);
    TFeldShape Back(nullptr, nullptr, 0, 0);
    Back._Read(R.get());
    EXPECT_EQ(R->BytesLeft(), 0);
    EXPECT_EQ(Back.InnerForm(), esfFahne1);
    EXPECT_TRUE(Back.UseInnerForm());
    EXPECT_FALSE(Back.IFDoOuterFill());
    EXPECT_FLOAT_EQ(Back.IFOuterFill()->LineWidth(), 7);
    // Comparing the bytes also covers what is not checked singly above, such as the text and the
    // gradient colours.
    EXPECT_EQ(WrittenBytes([&](TWriter* Wr) { Back._Write(Wr); }), Bytes);
    TFeldShape Clone(&F);
    EXPECT_EQ(WrittenBytes([&](TWriter* Wr) { Clone._Write(Wr); }), Bytes);

    // Each call reads into a fresh field, so nothing from a refused record carries over to the
    // next.
    ExpectEveryTruncationRefused(Body, CurrentSubVersion, [](TReader* Rd) {
        TFeldShape T(nullptr, nullptr, 0, 0);
        T._Read(Rd);
    });
}

TEST(FeldShape, ProgramPartsRegisterItWithTheFieldFactory)
{
    RegisterProgramParts();
    const TFeldKlasse* Klasse = FindFeldKlasse(ftShape);
    ASSERT_TRUE(Klasse);
    TTestLayout Layout;
    // The caller owns what Create and Copy return. The fields are declared after the layout and so
    // are destroyed before it.
    std::unique_ptr<TFeldBasis> Feld(Klasse->Create(Layout.Bereich(), nullptr, 10, 10));
    ASSERT_TRUE(dynamic_cast<TFeldShape*>(Feld.get()));
    std::unique_ptr<TFeldBasis> Kopie(Klasse->Copy(Feld.get(), 5, 5));
    ASSERT_TRUE(dynamic_cast<TFeldShape*>(Kopie.get()));
    EXPECT_EQ(static_cast<TFeldShape*>(Kopie.get())->OuterForm(), esfFahne1);
}
