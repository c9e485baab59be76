#include "fills/Fuellungen.h"

#include "PatternSamples.h"
#include "../common/PrintedPage.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/PaintCost.h"
#include "fills/patterns/PatternHelpers.h"
#include "platform/gdi/PageInk.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/printing/Printer.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Share of pixels darker than white inside R (page pixels at 0.1 mm).
double Covered(const QImage& Page, const QRect& R)
{
    int dark = 0;
    int all = 0;
    for (int y = R.top(); y <= R.bottom(); y += 2)
        for (int x = R.left(); x <= R.right(); x += 2, ++all)
            dark += qGray(Page.pixel(x, y)) < 250 ? 1 : 0;
    return all ? double(dark) / all : 0;
}

} // namespace

TEST(PatternPrint, APrintedSheetOfPatternsLooksLikeTheScreenPaint)
{
    // The kinds of many elements with fills of their own, each on three labels of 40 x 30 mm, the
    // later ones between printer pixels and sharing the first one's printed picture.
    std::vector<std::unique_ptr<TPatternBasic>> patterns;
    patterns.push_back(std::make_unique<TPatternCircles>());
    patterns.push_back(std::make_unique<TPatternFlower>());
    patterns.push_back(std::make_unique<TPatternStripes>());
    patterns.push_back(std::make_unique<TPatternRauten>());
    patterns.push_back(std::make_unique<TPatternStar>());
    constexpr int labels = 3;
    auto region = [](size_t Pattern, int Label) {
        return TGPRectF{float(100 + Label * 450) + 0.37f * float(Label), float(100 + Pattern * 350) + 0.61f * float(Label),
                        400, 300};
    };
    auto paint = [&](TMyGraphics& G) {
        for (size_t i = 0; i < patterns.size(); ++i)
            for (int l = 0; l < labels; ++l) {
                TFillInfo fill(true, frtReadFirst);
                fill.SetPattern(patterns[i].get());
                const TGPRectF r = region(i, l);
                const GraphicsState state = G.Save();
                // Each label at its own place, the fill at the same place on it, as a sheet prints.
                G.TranslateTransform(r.X, r.Y);
                fill.Fill(&G, TGPRectF{0, 0, r.Width, r.Height}, false);
                G.Restore(state);
            }
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bogen.pdf"));
    PrintPage(pdf, paint);
    const int w = 1500, h = int(100 + patterns.size() * 350);
    const QImage paper = PdfPage(pdf, w, h, false);
    ASSERT_FALSE(paper.isNull());
    QImage screen(w, h, QImage::Format_ARGB32);
    screen.fill(Qt::white);
    {
        TMyGraphics g(&screen, false, true);
        paint(g);
    }
    screen = screen.convertToFormat(QImage::Format_RGB32);

    for (size_t i = 0; i < patterns.size(); ++i)
        for (int l = 0; l < labels; ++l) {
            const TGPRectF r = region(i, l);
            const QRect area(int(r.X) + 6, int(r.Y) + 6, int(r.Width) - 12, int(r.Height) - 12);
            // The printer's origin may sit a pixel or two off the page corner.
            const TDifference best = BestBlockDifference(screen, paper, area, 6);
            EXPECT_LT(best.Mean, 6) << "pattern " << i << ", label " << l;
            EXPECT_LT(best.Largest, 48) << "pattern " << i << ", label " << l;
        }
}

TEST(PatternPrint, EveryPatternPrintsInsideItsRegionThroughThePdfPrinter)
{
    const auto patterns = EveryPatternKind();

    // Regions of 40 x 30 mm, three in a row, 10 mm apart.
    auto region = [](size_t I) { return TGPRectF{float(200 + (I % 3) * 500), float(200 + (I / 3) * 400), 400, 300}; };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("muster.pdf"));
    PrintPage(pdf, [&](TMyGraphics& G) {
        for (size_t i = 0; i < patterns.size(); ++i) {
            TFillInfo fill(true, frtReadFirst);
            fill.SetPattern(patterns[i].get());
            fill.Fill(&G, region(i), false);
        }
    });
    // Only the part of the page that holds the regions.
    const QImage page = PdfPage(pdf, 1700, 2400, true);
    ASSERT_FALSE(page.isNull());

    // The printer's origin may sit a few pixels off the page corner: probe inside, with a margin.
    for (size_t i = 0; i < patterns.size(); ++i) {
        const TGPRectF r = region(i);
        const QRect inside(int(r.X) + 20, int(r.Y) + 20, int(r.Width) - 40, int(r.Height) - 40);
        EXPECT_GT(Covered(page, inside), 0.05) << "pattern " << i << " in its region";
        const QRect gapBelow(int(r.X), int(r.Y + r.Height) + 30, int(r.Width), 40);
        EXPECT_EQ(Covered(page, gapBelow), 0) << "pattern " << i << " stays in its region";
    }
}

// Asking whether a surface prints (for a pattern's budget or a stroke's route) paints nothing: paper white
// on the rest of the page is still left out, label after label.
TEST(PatternPrint, AskingWhetherItPrintsLeavesThePageBlank)
{
    QTemporaryDir dir;
    TPrinter printer(TPrinterEnumerator{});
    printer.SetFileName(dir.filePath(QStringLiteral("leer.pdf")));
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    {
        TMyGraphics g(&printer, false);
        const QPainter* page = g.PaintTarget();
        ASSERT_NE(page, nullptr);
        const TGPGraphicsPath line;
        const struct {
            const char* Name;
            std::function<void()> Ask;
        } cases[] = {
            {"PaintsToPrint", [&] { EXPECT_TRUE(PaintsToPrint(&g)); }},
            {"PatternStrokeArea", [&] { EXPECT_EQ(PatternStrokeArea(&g, nullptr, line), nullptr); }},
        };
        for (const auto& c : cases) {
            c.Ask();
            EXPECT_FALSE(PageInkMeets(page, QRectF(0, 0, 1e4, 1e4))) << c.Name;
        }
    }
    printer.EndDoc();
}
