/*
 * Checks the drawing objects, encoder identifiers and TIFF registration that the whole program
 * shares. They come into being on first use or through the start-up call and are dropped by the
 * shut-down call, after which the next use makes them again. Since the state outlives a single
 * test, a colour, pen style or JPEG quality set here stays in force until someone sets it again or
 * the globals are freed.
 */
#include "drawing/gdiplus/GdiPlusGlobals.h"

#include "drawing/graphics/TiffImage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GdiPlusGlobals, BrushesAndFormatsAfterStartUp)
{
    EXPECT_EQ(SharedBrush()->Color(), 0xFF000000u);
    EXPECT_EQ(SharedBrush2()->Color(), 0xFF000000u);
    EXPECT_EQ(SharedWhiteBrush()->Color(), 0xFFFFFFFFu);
    EXPECT_EQ(SharedGrayBrush()->Color(), 0xFF808080u);
    ARGB Fore = 0, Back = 0;
    SharedCheckerBrush()->GetForegroundColor(&Fore);
    SharedCheckerBrush()->GetBackgroundColor(&Back);
    EXPECT_EQ(SharedCheckerBrush()->GetHatchStyle(), HatchStyleLargeCheckerBoard);
    EXPECT_EQ(Fore, 0xFFA9A9A9u);
    EXPECT_EQ(Back, 0xFFC0C0C0u);
    EXPECT_EQ(SharedWordTrimFormat()->GetTrimming(), StringTrimmingWord);
    EXPECT_EQ(SharedCenteredFormat()->GetAlignment(), StringAlignmentCenter);
    EXPECT_EQ(SharedCenteredFormat()->GetLineAlignment(), StringAlignmentCenter);
    EXPECT_TRUE(SharedTypographicFormat()->IsTypographic());
    // The general family object starts without a usable font, unlike the Arial one.
    EXPECT_FALSE(SharedFontFamily()->IsAvailable());
    EXPECT_TRUE(SharedArialFamily()->IsAvailable());
    EXPECT_EQ(SharedPen(), SharedPen()); // made once
}

TEST(GdiPlusGlobals, EncoderLookupIgnoresAsciiCase)
{
    CLSID Clsid;
    const int32_t Index = GetEncoderClsid(QStringLiteral("IMAGE/PNG"), Clsid);
    EXPECT_GE(Index, 0);
    EXPECT_EQ(Clsid, PngEncoderClsid());
    EXPECT_FALSE(PngEncoderClsid().IsNull());
    for (const CLSID* C : {&BmpEncoderClsid(), &JpegEncoderClsid(), &GifEncoderClsid(), &TiffEncoderClsid()})
        EXPECT_FALSE(C->IsNull());
    CLSID Untouched;
    // Serves as a marker: a failed lookup returns -1 and must leave the caller's identifier as it
    // was.
    Untouched.D1 = 0x1234;
    EXPECT_EQ(GetEncoderClsid(QStringLiteral("image/x-none"), Untouched), -1);
    EXPECT_EQ(Untouched.D1, 0x1234u);
    EXPECT_EQ(JpegEncoderParams()->Count, 1u);
    EXPECT_EQ(JpegEncoderParams()->Parameter[0].Guid, EncoderQuality);
    SetJpegQuality(42);
    // The parameter block points to the quality value, so a change made by the setter shows up in
    // it.
    EXPECT_EQ(*static_cast<uint32_t*>(JpegEncoderParams()->Parameter[0].Value), 42u);
}

TEST(GdiPlusGlobals, SharedPenIsSetWhole)
{
    // Set beforehand to show that SetSharedPen also resets the dash cap to flat. Otherwise a
    // setting left by one user of the pen would show up in the next drawing.
    SharedPen()->SetDashCap(DashCapRound);
    EXPECT_EQ(SetSharedPen(0xFFFF0000, 0.5f, DashStyleDash), Ok);
    EXPECT_EQ(SharedPen()->Color(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(SharedPen()->GetWidth(), 0.5f);
    EXPECT_EQ(SharedPen()->GetDashStyle(), DashStyleDash);
    EXPECT_EQ(SharedPen()->GetDashCap(), DashCapFlat);
    // This variant takes a TColor and gives it full alpha.
    SetSharedPenColor(0x808080, 1, DashStyleSolid);
    EXPECT_EQ(SharedPen()->Color(), 0xFF808080u);
    EXPECT_FLOAT_EQ(SharedPen()->GetWidth(), 1);
    EXPECT_EQ(SharedPen()->GetDashStyle(), DashStyleSolid);

    SetSharedExtPen(0xFF0000FF, 2, edsDash21);
    EXPECT_EQ(SharedExtPen()->Color(), 0xFF0000FFu);
    EXPECT_EQ(SharedExtPen()->GetExtDashStyle(), edsDash21);
    EXPECT_EQ(SharedExtPen()->DashPattern(), (std::vector<float>{2, 1})); // pattern of the extended style
    EXPECT_EQ(SharedExtPen()->GetDashCap(), DashCapFlat);
    // Back to a solid line, so that the dashes do not linger on the shared pen.
    SetSharedExtPen(0xFF0000FF, 2, edsSolid);
}

TEST(GdiPlusGlobals, GreyAttributesSkipGreysAndRaiseAlpha)
{
    const TGPImageAttributes* A = SharedGrayAttributes();
    const ARGB Red = A->ApplyTo(0xFFFF0000);
    EXPECT_EQ(GetAlpha(Red), 255);
    // This fits the usual brightness weights of about 0.30 for red and 0.59 for green: 255 * 0.30
    // is about 77, and yellow gives 255 * 0.89 = 227. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(GetRed(Red), 77, 1);
    EXPECT_EQ(GetRed(Red), GetGreen(Red));
    EXPECT_EQ(GetRed(Red), GetBlue(Red));
    const ARGB Yellow = A->ApplyTo(0x80FFFF00);
    EXPECT_NEAR(GetRed(Yellow), 227, 1);
    EXPECT_EQ(GetAlpha(Yellow), 255);
    // Colours with equal red, green and blue pass unchanged, including their alpha, so a
    // half-transparent grey stays half transparent while the yellow above became opaque.
    for (ARGB Grey : {0x80808080u, 0xFFFFFFFFu, 0x40000000u})
        EXPECT_EQ(A->ApplyTo(Grey), Grey) << std::hex << Grey;
}

TEST(GdiPlusGlobals, StartUpRegistersTheTiffClass)
{
    InitGdiPlusGlobals();
    bool Found = false;
    for (const TPictureFileFormat& F : RegisteredPictureFormats())
        Found |= F.Extension == QLatin1String("TIF") && F.Description == QLatin1String("Tag Image File Format");
    EXPECT_TRUE(Found);
    // The lookup accepts a leading dot and lower case.
    EXPECT_TRUE(IsTiffImageExtension(QStringLiteral(".tif")));
    EXPECT_EQ(GdiPlusMajorVersion(), 6);
}

TEST(GdiPlusGlobals, UseAfterShutDownMakesThemAfresh)
{
    SharedBrush()->SetColor(0xFFFF0000);
    FreeGdiPlusGlobals();
    // This query does not start the globals up again, so it can see that the TIFF class is gone.
    // The brush access on the next line brings everything back, which is why the order of these
    // checks matters.
    EXPECT_FALSE(IsTiffImageExtension(QStringLiteral("TIF")));
    EXPECT_EQ(SharedBrush()->Color(), 0xFF000000u);
    EXPECT_TRUE(IsTiffImageExtension(QStringLiteral("TIF")));
}
