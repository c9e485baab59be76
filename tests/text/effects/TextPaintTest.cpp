/*
 * Paints text onto a bitmap and samples single pixels to pin down where shadows, reliefs,
 * extrusions, glows, outlines, backgrounds and fills may appear and where they may not. The bitmap
 * tests build a fixture, set the look on its Schrift and then paint; the settings have to come
 * first because painting takes them from that object. Square letters have exactly known edges, so
 * a sampled coordinate stands at a known distance from a letter. One test prints real text to a
 * PDF instead and lets command-line tools report what the file contains.
 */
#include "text/effects/SchriftInfo.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "text/effects/TextInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A "text" of square letters, one marker each, on a transparent 200 x 200 bitmap in the field's own
// coordinates (origin at the field centre, the bitmap's pixel 100, 100). Scale enlarges the drawing
// so that one-unit bands cover whole pixels.
struct TPaintFixture {
    // G draws into Bitmap through a pointer, so Bitmap has to be declared before it: members are
    // built in this order and destroyed in reverse. Text precedes Chars for the same reason, as
    // its address goes into the construction of Chars.
    TGPBitmap Bitmap{200, 200, PixelFormat32bppARGB};
    TMyGraphics G{&Bitmap};
    TFontInfo Font{"Liberation Sans", 72, 0xFF000000};
    TTextInfo Info;
    TSchriftInfo Schrift;
    TGPGraphicsPath Text{FillModeWinding};
    std::unique_ptr<TGPTextCharPaths> Chars;
    const TGPRectF FldRect{-100, -100, 200, 200};

    // Letters of Size from pixel 40, 40 on, Step apart.
    explicit TPaintFixture(int Letters = 1, float Size = 40, float Step = 0, float Scale = 1)
    {
        G.Clear(0);
        // Shift first, then scale: a coordinate x lands on pixel 100 + x * Scale. In the other
        // order the shift itself would be enlarged, and at Scale 10 the origin would leave the
        // bitmap.
        G.TranslateTransform(100, 100);
        G.ScaleTransform(Scale, Scale);
        TGPGraphicsPath Squares(FillModeWinding);
        for (int I = 0; I < Letters; ++I) {
            Squares.AddRectangle(TGPRectF((-60 + I * Step) / Scale, -60 / Scale, Size / Scale, Size / Scale));
            Squares.SetMarker();
        }
        Chars = std::make_unique<TGPTextCharPaths>(&Squares, false, false, TSingleDynArray{}, TPointFDynArray{}, &Text,
                                                   FldRect, Size);
    }
    // A TextColor of 0 leaves the font colour in force; a colour given here replaces it.
    void Paint(ARGB TextColor = 0)
    {
        TGPRectF Bounds;
        Text.GetBounds(&Bounds);
        Schrift.PaintTextChars(&G, Chars.get(), &Text, Bounds, FldRect, FldRect, &Font, &Info, 0, 0, TGPPointF(0, 0),
                               TextColor);
    }
    ARGB Pixel(int X, int Y) const
    {
        ARGB C = 0;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(Bitmap.GetPixel(X, Y, C), Ok);
        return C;
    }
    int Alpha(int X, int Y) const { return int(Pixel(X, Y) >> 24); }
};

} // namespace

TEST(TextPaint, ShadowLiesOutsideTheLetters)
{
    TPaintFixture f;
    f.Schrift.SetTextEffekt(teSchatten);
    f.Schrift.SetEffektRichtung(sdTopLeft);
    f.Schrift.SetBreiteSchatten(4);
    f.Schrift.SetTextFuellung(tfOhne);
    f.Paint();
    // The letter covers pixels 40 to 80, so a shadow 4 wide towards the top left reaches back to
    // about 36. Pixel 37 lies in that band, while 82 lies as close to the opposite corner and has
    // to stay empty.
    EXPECT_GT(f.Alpha(37, 37), 60); // up-left of the letter
    EXPECT_EQ(f.Alpha(60, 60), 0);  // never inside it
    EXPECT_EQ(f.Alpha(82, 82), 0);
}

TEST(TextPaint, ReliefAndEngravingPutLightAndDarkOpposite)
{
    for (TTextEffekt e : {teRelief, teGravur}) {
        TPaintFixture f;
        f.Schrift.SetTextEffekt(e);
        f.Schrift.SetBreiteRelief(4);
        f.Schrift.SetTextFuellung(tfOhne);
        f.Paint();
        // Both samples sit just outside the letter, at opposite corners and within the relief
        // width of 4.
        const ARGB upLeft = f.Pixel(37, 37), downRight = f.Pixel(82, 82);
        ASSERT_GT(upLeft >> 24, 0u);
        ASSERT_GT(downRight >> 24, 0u);
        // The low byte is the blue channel, enough to tell light from dark here. Relief has to be
        // light at the top left and dark at the bottom right; for the engraving this condition has
        // to be false.
        const bool lightUpLeft = (upLeft & 0xFF) > 0x80 && (downRight & 0xFF) < 0x80;
        EXPECT_EQ(lightUpLeft, e == teRelief) << int(e);
    }
}

TEST(TextPaint, ExtrusionFadesInFromTheFarthestCopy)
{
    TPaintFixture f(1, 40, 0, 10); // drawn ten times enlarged: copies 10 pixels apart
    f.Schrift.SetTextEffekt(teExtruiert);
    f.Schrift.SetWeicherEffekt(true);
    f.Schrift.SetTextFuellung(tfOhne);
    f.Paint();
    // Copies at 4, 3, 2 and 1 units with alphas 64, 128, 192 and 255, the nearest on top.
    auto over = [](double below, double a) { return below + a * (1 - below); };
    const double a4 = 64 / 255.0, a3 = 128 / 255.0, a2 = 192 / 255.0;
    // The copy n units away covers pixels 40 + 10n to 80 + 10n, so 115 meets only the farthest
    // one, 105 the farthest two and 95 three. Blending gives alphas of about 64, 160 and 231; at
    // 85 the nearest, opaque copy hides the rest.
    EXPECT_NEAR(f.Alpha(115, 115), 64, 2);
    EXPECT_NEAR(f.Alpha(105, 105), 255 * over(a4, a3), 3);
    EXPECT_NEAR(f.Alpha(95, 95), 255 * over(over(a4, a3), a2), 3);
    EXPECT_EQ(f.Alpha(85, 85), 255);
    EXPECT_EQ(f.Alpha(60, 60), 0); // never inside the letters
}

TEST(TextPaint, GlowOutlineAndFill)
{
    TPaintFixture glow;
    glow.Schrift.SetTextEffekt(teGluehen);
    glow.Paint();
    // The letter ends at pixel 80: the glow has to be visible 3 pixels away and gone 15 pixels
    // away.
    EXPECT_GT(glow.Alpha(83, 60), 0);
    EXPECT_EQ(glow.Alpha(95, 60), 0);
    EXPECT_EQ(glow.Pixel(60, 60), 0xFF000000u); // filled in the font colour

    TPaintFixture outline;
    outline.Schrift.SetTextOutline(toOutline);
    outline.Schrift.SetBreiteUL1(4);
    outline.Paint();
    // No outline colour was set, so this also fixes yellow as the default.
    EXPECT_EQ(outline.Pixel(81, 60), 0xFFFFFF00u);
    EXPECT_EQ(outline.Pixel(60, 60), 0xFF000000u);

    TPaintFixture coloured; // a colour given by the caller wins over the font's
    coloured.Paint(0xFF0000FF);
    EXPECT_EQ(coloured.Pixel(60, 60), 0xFF0000FFu);
}

TEST(TextPaint, BackgroundsBehindTheText)
{
    TPaintFixture oversized; // the thick stroke round the letters, the letters open
    oversized.Schrift.SetTextHG(thOversized);
    oversized.Schrift.SetTextFuellung(tfHintergrund);
    oversized.Paint();
    // Five pixels outside the letter the stroke shows in its default red. Inside, tfHintergrund
    // has to keep the stroke from covering the letter's opening.
    EXPECT_EQ(oversized.Pixel(85, 60), 0xFFFF0000u);
    EXPECT_EQ(oversized.Alpha(60, 60), 0);

    TPaintFixture polygon;
    polygon.Schrift.SetTextHG(thPolygon);
    polygon.Paint();
    EXPECT_GT(polygon.Alpha(60, 25), 0); // the shape grows beyond the line
    EXPECT_EQ(polygon.Pixel(60, 60), 0xFF000000u);
    EXPECT_EQ(polygon.Alpha(195, 195), 0);

    TPaintFixture halo;
    halo.Schrift.SetTextHG(thGluehen);
    halo.Paint();
    EXPECT_GT(halo.Alpha(85, 60), 0);
}

TEST(TextPaint, MaskCutsTheTextOutOfTheArea)
{
    TPaintFixture without; // no area-paint method: background and outline still appear
    without.Schrift.SetTextFuellung(tfMaske);
    without.Schrift.SetTextHG(thOversized);
    without.Schrift.SetTextOutline(toOutline);
    without.Paint();
    // The mask leaves the letter open even though a background and an outline are painted round
    // it.
    EXPECT_EQ(without.Alpha(60, 60), 0);
    EXPECT_GT(without.Alpha(85, 60), 0);

    TPaintFixture with;
    with.Schrift.SetTextFuellung(tfMaske);
    with.Schrift.SetDoPaintFlaeche([](TMyGraphics* g, TGPRectF& r, float) {
        const TGPSolidBrush blue(0xFF0000FF);
        g->FillRectangle(&blue, r);
    });
    with.Paint();
    // The callback fills its whole rectangle, so the blue at 10, 10, far from the letter, proves
    // that it ran, and the empty pixel at 60, 60 that the letter was kept out of it.
    EXPECT_EQ(with.Pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(with.Alpha(60, 60), 0);
}

TEST(TextPaint, MultiColouredOutlineOscillates)
{
    TPaintFixture f(8, 10, 15); // eight small letters 15 units apart
    f.Schrift.SetTextFuellung(tfMehrfarbig);
    f.Schrift.SetTextOutline(toMultiColor);
    f.Schrift.SetMehrfarbenUL({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00});
    f.Schrift.SetMFUmrissOsz(true);
    f.Schrift.SetBreiteUL1(2);
    f.Schrift.SetMehrfarben({});
    f.Paint();
    // Oscillating means turning round at the last colour without repeating it: the indices run 0,
    // 1, 2, 3, 2, 1, 0, 1. A plain cycle would start again with red at the fifth letter.
    const ARGB expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                             0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.Pixel(40 + 15 * i, 45), expected[i]) << i; // on the left edge
        EXPECT_EQ(f.Pixel(45 + 15 * i, 45), 0xFF000000u) << i; // empty fill list: font colour
    }
}

// On paper the effects stay vectors: the PDF holds paths and no pictures.
TEST(TextPaint, EffectsPrintAsVectorPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPrinter printer(TPrinterEnumerator{});
    const QString file = dir.filePath("effekte.pdf");
    printer.SetFileName(file);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    {
        // The inner block ends the life of the graphics object before EndDoc closes the document.
        TMyGraphics g(&printer, false); // world units are tenths of a millimetre
        TFontInfo font("Liberation Sans", 36, 0xFF000080);
        TTextInfo info;
        const TGPRectF rect(100, 100, 1500, 400);
        const struct {
            TTextEffekt Effekt;
            TTextOutline Outline;
        } looks[] = {
            {teSchatten, toNormal}, {teRelief, toOutline}, {teExtruiert, toDblOutline}, {teGluehen, toGlowing}};
        float y = 0;
        for (const auto& look : looks) {
            TSchriftInfo s;
            s.SetTextEffekt(look.Effekt);
            s.SetTextOutline(look.Outline);
            s.SetWeicherEffekt(true);
            TGPGraphicsPath path;
            TGPRectF bounds;
            TGPRectF r = rect;
            r.Y += y;
            const auto chars =
                s.CreateTextChars(&g, "Etikett", r, &font, &info, 0, &path, RectCenterF(r), RectCenterF(r), bounds);
            s.PaintTextChars(&g, chars.get(), &path, bounds, r, r, &font, &info, 0, 0, RectCenterF(r), 0);
            y += 450;
        }
    }
    printer.EndDoc();
    ASSERT_TRUE(QFile::exists(file));

    QProcess images;
    images.start("pdfimages", {"-list", file});
    // Also fails when the tool cannot be started, so pdfimages and pdftocairo have to be installed
    // and on the search path.
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_LE(rows.size(), 2) << "a header only, no pictures";
    QProcess svg;
    svg.start("pdftocairo", {"-svg", file, dir.filePath("effekte.svg")});
    ASSERT_TRUE(svg.waitForFinished(30000));
    QFile out(dir.filePath("effekte.svg"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_GT(out.readAll().count("<path"), 20);
}

TEST(TextPaint, FillDescriptionPaintsOnlyTheLetters)
{
    for (TTextRotFuellung rot : {trfKeine, trfFeld, trfText, trfZeichen}) {
        // The letters cover pixels 40 to 80 and 100 to 140, which leaves 90 in the gap. With one
        // plain colour, the four rotation modes have to give the same pixels.
        TPaintFixture f(2, 40, 60);
        f.Schrift.SetTextFuellung(tfFuellung);
        f.Schrift.SetTextRotFuellung(rot);
        f.Schrift.Fuellung()->SetBGColor(0xFF00FF00);
        f.Paint();
        EXPECT_EQ(f.Pixel(60, 60), 0xFF00FF00u) << int(rot);
        EXPECT_EQ(f.Pixel(120, 60), 0xFF00FF00u) << int(rot);
        EXPECT_EQ(f.Alpha(90, 60), 0) << int(rot); // between the letters
    }
}

// Plain letters inside their field are painted without a clip; letters reaching past the field are
// still cut at its edge.
TEST(TextPaint, PlainLettersAreCutAtTheFieldOnlyWhereTheyReachPastIt)
{
    for (const bool Past : {false, true}) {
        SCOPED_TRACE(Past);
        TPaintFixture f; // a square letter from pixel 40 to 80
        // The origin is at pixel 100, so a left edge of -100 and a width of 70 end at -30, which
        // is pixel 70. The last 10 pixels of the letter then lie past the field.
        const TGPRectF Field = Past ? TGPRectF(-100, -100, 70, 200) : f.FldRect; // right edge at pixel 70
        TGPRectF Bounds;
        f.Text.GetBounds(&Bounds);
        // The answer has to agree with the pixels below: with Past set, pixel 75 belongs to the
        // letter but not to the field and has to stay empty.
        EXPECT_EQ(f.Schrift.FitsUnclipped(&f.Text, Field, 0), !Past);
        f.Schrift.PaintTextChars(&f.G, f.Chars.get(), &f.Text, Bounds, Field, Field, &f.Font, &f.Info, 0, 0,
                                 TGPPointF(0, 0), 0);
        EXPECT_GT(f.Alpha(60, 60), 200);
        EXPECT_EQ(f.Alpha(75, 60) > 200, !Past);
        EXPECT_EQ(f.Alpha(75, 60), Past ? 0 : 255);
    }
}
