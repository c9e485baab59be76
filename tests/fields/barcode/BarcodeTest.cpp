#include "fields/barcode/Barcode.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BarcodeLibrary, MessagesInGerman)
{
    struct Case {
        const char* Library;
        const char* German;
    } cases[] = {
        {"Error 778: No input data", "Kein Code angegeben"},
        {"Error 259: Invalid data length for AI (01)", "GS1: Falsche Länge der Daten zu AI (01)"},
        {"Warning 261: AI (01) position 14: Bad checksum '2', expected '1'", "GS1: Falsche Prüfziffer in AI (01): 2 statt 1"},
        {"Warning 261: AI (17) position 3: Invalid month '13'", "GS1: Ungültige Daten in AI (17) ab Stelle 3"},
        {"error: Input too long", "Code zu lang"},
        // The longer of two table texts that both begin the message wins.
        {"Error 1: Input too long or too many extended ASCII characters",
         "Code zu lang oder zu viele Zeichen außerhalb des ASCII-Zeichensatzes"},
        {"Error 999: Something new", "Error 999: Something new"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateZintError(QString::fromUtf8(c.Library)), QString::fromUtf8(c.German)) << c.Library;
}

TEST(BarcodeLibrary, ErrorsOfEncodingAndBox)
{
    TBarcode lib;
    lib.BarRect = {0, 0, 300, 300};
    TGPGraphicsPath path;
    QString error;
    EXPECT_FALSE(lib.DrawBarcode2D(btQRCode, QString(), &path, lib.BarRect, error));
    EXPECT_EQ(error, QStringLiteral("Kein Code angegeben"));
    // Above U+007F in GS1 mode: refused before the library sees a byte.
    EXPECT_FALSE(lib.DrawBarcode2D(btGS1DataMatrix, QStringLiteral("[10]AŁ"), &path, lib.BarRect, error));
    EXPECT_EQ(error, QStringLiteral("GS1: Es sind nur ASCII-Zeichen erlaubt"));
    EXPECT_FALSE(lib.DrawBarcode2D(btGS1QRCode, QStringLiteral("[01]123"), &path, lib.BarRect, error));
    EXPECT_EQ(error, QStringLiteral("GS1: Falsche Länge der Daten zu AI (01)"));
    // A wrong check digit is only a warning of the library, and refused all the same.
    EXPECT_FALSE(lib.DrawBarcode2D(btGS1DataMatrix, QStringLiteral("[01]04012345678902"), &path, lib.BarRect, error));
    EXPECT_EQ(error, QStringLiteral("GS1: Falsche Prüfziffer in AI (01): 2 statt 1"));
    lib.BarRect = {0, 0, 0, 300};
    TGPRectF out;
    EXPECT_FALSE(lib.DrawBarcode2D(btQRCode, QStringLiteral("ABC"), &path, out, error));
    EXPECT_EQ(error, QStringLiteral("Das Strichcodefeld ist zu schmal."));
    EXPECT_FALSE(lib.DrawBarcode1D(btCode93, QStringLiteral("ABC"), &path, error));
    EXPECT_EQ(error, QStringLiteral("Das Strichcodefeld ist zu schmal."));
}

TEST(BarcodeLibrary, SquareModulesAlignedInTheBox)
{
    TBarcode lib;
    lib.BarRect = {0, 0, 400, 250};
    lib.SymbHAlign = TSymbAlign::Far;
    TGPGraphicsPath path;
    TGPRectF out;
    QString error;
    ASSERT_TRUE(lib.DrawBarcode2D(btQRCode, QStringLiteral("HELLO"), &path, out, error)) << error.toStdString();
    // Version 1 is 21 modules: 250 high, right-aligned.
    EXPECT_NEAR(out.Height, 250, 1e-3);
    EXPECT_NEAR(out.Width, 250, 1e-3);
    EXPECT_NEAR(out.X, 150, 1e-3);
    EXPECT_NEAR(lib.ModuleWidth(), 250.f / 21, 1e-3);
    TGPRectF bounds;
    path.GetBounds(&bounds);
    EXPECT_NEAR(bounds.X, 150, 1e-2);
    EXPECT_NEAR(bounds.GetRight(), 400, 1e-2);

    // A linear symbol fills the box's height.
    TGPGraphicsPath bars;
    lib.BarRect = {0, 0, 500, 80};
    ASSERT_TRUE(lib.DrawBarcode1D(btCode93, QStringLiteral("ABC"), &bars, error));
    bars.GetBounds(&bounds);
    EXPECT_NEAR(bounds.Y, 0, 1e-3);
    EXPECT_NEAR(bounds.Height, 80, 1e-3);
    EXPECT_NEAR(bounds.X, 0, 1e-3);
    EXPECT_NEAR(bounds.Width, 500, 1e-2);
}

TEST(BarcodeLibrary, MaxiCodeHexagonsAndRings)
{
    TBarcode lib;
    lib.BarRect = {0, 0, 300, 300};
    TGPGraphicsPath path;
    TGPRectF out;
    QString error;
    ASSERT_TRUE(lib.DrawBarcode2D(btMaxicode, QStringLiteral("Tagora MaxiCode"), &path, out, error))
        << error.toStdString();
    // The bull's eye's centre stays empty under the alternate rule, its first ring is dark.
    const float cx = out.X + out.Width / 2, cy = out.Y + out.Height / 2;
    EXPECT_FALSE(path.IsVisible(cx, cy));
    // Somewhere along the ray from the centre there is a ring, before any hexagon.
    bool ring = false;
    for (float r = 0.5f; r < out.Width / 10 && !ring; r += 0.25f)
        ring = path.IsVisible(cx + r, cy);
    EXPECT_TRUE(ring);
    EXPECT_GT(path.GetPointCount(), 6 * 100);
}
