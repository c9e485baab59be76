// What a printed page shows where its drawing leaves things out: paper white left out where nothing has
// been painted, kept wherever it covers something, whichever way that was painted; letters within their
// clip drawn without it, letters beyond it cut.
#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PageInk.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/printing/Printer.h"
#include "text/glyphs/GPEnvelopeText.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The first page of a PDF file at 36 dots an inch, in grey.
QImage FirstPage(const QString& Pdf)
{
    QProcess render;
    render.start("pdftoppm", {"-r", "36", "-gray", "-singlefile", "-f", "1", "-l", "1", Pdf, Pdf + "-page"});
    EXPECT_TRUE(render.waitForFinished(30000));
    return QImage(Pdf + "-page.pgm");
}

// Prints the page Draw paints in millimetres into Pdf through the "PDF-Datei" printer.
void PrintPdf(const QString& Pdf, const std::function<void(TGPGraphics&)>& Draw)
{
    TPrinter P(TPrinterEnumerator{});
    P.SetFileName(Pdf);
    P.BeginDoc();
    {
        TGPGraphics G(P.HandleDC());
        G.SetPageUnit(UnitMillimeter);
        Draw(G);
    }
    P.EndDoc();
}

// The page Draw paints in millimetres on the "PDF-Datei" printer, at 36 dots an inch in grey.
QImage PrintedPage(const std::function<void(TGPGraphics&)>& Draw)
{
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath("seite.pdf");
    PrintPdf(Pdf, Draw);
    return FirstPage(Pdf);
}

// Grey of the page at X, Y millimetres.
int GreyAt(const QImage& Page, double X, double Y) { return qGray(Page.pixel(int(X * 36 / 25.4), int(Y * 36 / 25.4))); }

// The darkest dot of the page within X0..X1, Y0..Y1 millimetres.
int Darkest(const QImage& Page, double X0, double Y0, double X1, double Y1)
{
    int Grey = 255;
    for (double Y = Y0; Y < Y1; Y += 0.5)
        for (double X = X0; X < X1; X += 0.5)
            Grey = std::min(Grey, GreyAt(Page, X, Y));
    return Grey;
}

// Bold letters of 16 mm in the box at X, Y (millimetres), as the text layer lays them out: outlines that
// know their font's glyphs.
TGPGraphicsPath Letters(const QString& Text, float X, float Y)
{
    LOGFONTA Font;
    Font.lfHeight = -16;
    Font.lfWeight = FW_BOLD;
    Font.lfCharSet = DEFAULT_CHARSET;
    Font.lfOutPrecision = OUT_TT_PRECIS;
    SetFaceName(Font, QStringLiteral("Liberation Sans"));
    TGPBlockText Block;
    Block.SetFont(Font, true);
    TGPGraphicsPath Path(FillModeWinding);
    Block.GetBlockText(&Path, Text, TGPRectF(X, Y, 100, 30), btjustLeft, StringAlignmentNear, 16);
    return Path;
}

} // namespace

TEST(PageInk, WhiteCoversWhateverWasPaintedBeneathIt)
{
    // Black in a square at X, 20 mm of 20 mm, painted one way each; then paper white over the square at
    // 20 mm, not over the one at 60 mm.
    using TPaint = std::function<void(TGPGraphics&, float X)>;
    const TGPSolidBrush Black(0xFF000000);
    const struct {
        const char* Name;
        TPaint Paint;
    } Cases[] = {
        {"a fill", [&](TGPGraphics& G, float X) { G.FillRectangle(&Black, X, 20.f, 20.f, 20.f); }},
        {"letters",
         [](TGPGraphics& G, float X) {
             const TGPGraphicsPath Path = Letters(QStringLiteral("HH"), X, 20);
             ASSERT_TRUE(G.CanDrawGlyphText(&Path));
             G.DrawGlyphText(&Path, 0xFF000000);
         }},
        {"the painter itself", [](TGPGraphics& G, float X) { G.Painter()->fillRect(QRectF(X, 20, 20, 20), Qt::black); }},
        {"a device context",
         [](TGPGraphics& G, float X) {
             HDC Dc = G.GetHDC();
             ASSERT_NE(Dc, nullptr);
             // Device pixels of the PDF printer: 600 an inch.
             const auto Px = [](float Mm) { return int(Mm * 600 / 25.4f); };
             HRGN Square = CreateRectRgn(Px(X), Px(20), Px(X + 20), Px(40));
             HBRUSH Brush = CreateSolidBrush(0);
             FillRgn(Dc, Square, Brush);
             DeleteObject(Brush);
             DeleteObject(Square);
             G.ReleaseHDC(Dc);
         }},
    };
    const TGPSolidBrush White(0xFFFFFFFF);
    for (const auto& C : Cases) {
        const QImage Page = PrintedPage([&](TGPGraphics& G) {
            G.FillRectangle(&White, 0.f, 0.f, 100.f, 10.f); // on blank paper
            C.Paint(G, 20);
            C.Paint(G, 60);
            G.FillRectangle(&White, 20.f, 20.f, 20.f, 20.f);
        });
        ASSERT_FALSE(Page.isNull()) << C.Name;
        EXPECT_GT(Darkest(Page, 21, 21, 39, 39), 250) << C.Name << ": the white covers it";
        EXPECT_LT(Darkest(Page, 61, 21, 79, 39), 50) << C.Name << ": painted where no white covers it";
    }
}

TEST(PrintedClip, LettersWithinTheirClipAndBeyondIt)
{
    const QImage Page = PrintedPage([](TGPGraphics& G) {
        const TGPSolidBrush Black(0xFF000000);
        // Letters wholly within their clip, as on one label after the other.
        for (const float Y : {20.f, 60.f}) {
            G.SetClip(TGPRectF(10, Y - 5, 100, 35));
            const TGPGraphicsPath Inside = Letters(QStringLiteral("HH"), 20, Y);
            G.DrawGlyphText(&Inside, 0xFF000000);
        }
        // Letters reaching beyond theirs: cut at 30 mm.
        G.SetClip(TGPRectF(10, 100, 20, 35));
        const TGPGraphicsPath Beyond = Letters(QStringLiteral("HHH"), 20, 105);
        G.DrawGlyphText(&Beyond, 0xFF000000);
        // A fill after letters in the same clip: cut as well.
        G.SetClip(TGPRectF(10, 150, 20, 20));
        const TGPGraphicsPath Letter = Letters(QStringLiteral("H"), 12, 150);
        G.DrawGlyphText(&Letter, 0xFF000000);
        G.FillRectangle(&Black, 10.f, 165.f, 60.f, 5.f);
    });
    ASSERT_FALSE(Page.isNull());
    EXPECT_LT(Darkest(Page, 20, 20, 50, 40), 50) << "letters within the first clip";
    EXPECT_LT(Darkest(Page, 20, 60, 50, 80), 50) << "letters within the second clip";
    EXPECT_LT(Darkest(Page, 20, 105, 29, 125), 50) << "the letters' part within the clip";
    EXPECT_GT(Darkest(Page, 31, 100, 80, 135), 250) << "cut beyond the clip";
    EXPECT_LT(Darkest(Page, 11, 166, 29, 169), 50) << "the fill within the clip";
    EXPECT_GT(Darkest(Page, 31, 164, 80, 171), 250) << "the fill cut beyond it";
}

TEST(PageInk, PaintedBoxesOfAFollowedPage)
{
    QImage Image(10, 10, QImage::Format_ARGB32);
    QPainter Followed(&Image);
    QImage Other(10, 10, QImage::Format_ARGB32);
    QPainter NotFollowed(&Other);
    BeginPageInk(&Followed);
    EXPECT_FALSE(PageInkMeets(&Followed, QRectF(0, 0, 100, 100))) << "a new page";
    EXPECT_TRUE(PageInkMeets(&NotFollowed, QRectF(0, 0, 100, 100))) << "a page nobody follows";
    NotePageInk(&Followed, QRectF(100, 100, 50, 50));
    const struct {
        const char* Name;
        QRectF Box;
        bool Meets;
    } Cases[] = {
        {"apart", {200, 100, 50, 50}, false},
        {"overlapping", {140, 140, 50, 50}, true},
        {"touching", {150, 100, 50, 50}, true},
        {"within the next device pixel", {150.9, 100, 50, 50}, true},
        {"two pixels away", {152, 100, 50, 50}, false},
        {"not finite", {qInf(), 0, 1, 1}, true},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PageInkMeets(&Followed, C.Box), C.Meets) << C.Name;
    NotePageInkAnywhere(&Followed);
    EXPECT_TRUE(PageInkMeets(&Followed, QRectF(900, 900, 1, 1))) << "painted anywhere";
    BeginPageInk(&Followed);
    EXPECT_FALSE(PageInkMeets(&Followed, QRectF(100, 100, 50, 50))) << "the next page";
    EndPageInk(&Followed);
    EXPECT_TRUE(PageInkMeets(&Followed, QRectF(900, 900, 1, 1))) << "no longer followed";
}

// A repeated linear gradient on paper: the repeats and mirrored repeats where the screen has them, and
// a file that grows with the repeats its areas show rather than with those that would cover the page.
TEST(PrintedGradient, RepeatsShowAsOnScreenAndCostOnlyWhatTheAreaShows)
{
    struct TStrip {
        const char* Name;
        WrapMode Wrap;
        float Y;
    };
    const TStrip Strips[] = {{"tiled", WrapModeTile, 20}, {"mirrored", WrapModeTileFlipX, 40}};
    const QImage Page = PrintedPage([&](TGPGraphics& G) {
        for (const TStrip& S : Strips) {
            // Black to white over 10 mm from x = 13 mm, across a strip from 10 to 45 mm.
            TGPLinearGradientBrush Brush(TGPPointF{13, 0}, TGPPointF{23, 0}, 0xFF000000, 0xFFFFFFFF);
            Brush.SetWrapMode(S.Wrap);
            G.FillRectangle(&Brush, 10.0f, S.Y, 35.0f, 10.0f);
        }
    });
    ASSERT_FALSE(Page.isNull());
    for (const TStrip& S : Strips)
        for (double X = 10.5; X < 45; X += 1.25) {
            double T = (X - 13) / 10 - std::floor((X - 13) / 10);
            if (S.Wrap == WrapModeTileFlipX && int(std::floor((X - 13) / 10)) % 2 != 0)
                T = 1 - T;
            // A dot of the page is 0.7 mm, a fourteenth of a repeat: near a repeat's seam it is grey.
            if (T < 0.08 || T > 0.92)
                continue;
            EXPECT_NEAR(GreyAt(Page, X, S.Y + 5), 255 * T, 24) << S.Name << " at " << X << " mm";
        }

    // Forty narrow areas, each of three repeats of 2 mm.
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath("verlauf.pdf");
    PrintPdf(Pdf, [](TGPGraphics& G) {
        for (int I = 0; I < 40; ++I) {
            TGPLinearGradientBrush Brush(TGPPointF{10, 0}, TGPPointF{12, 0}, 0xFF000000 | uint32_t(I * 5000),
                                         0xFFFFFFFF);
            G.FillRectangle(&Brush, 10.0f, 10.0f + float(I) * 6, 6.0f, 4.0f);
        }
    });
    // About 5 kB; with every repeat over the page written out, over 35 kB.
    EXPECT_LT(QFileInfo(Pdf).size(), 12000);
}
