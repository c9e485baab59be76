#include "fills/Fuellungen.h"

#include "PatternSamples.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/printing/Printer.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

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

TEST(PatternPrint, EveryPatternPrintsInsideItsRegionThroughThePdfPrinter)
{
    const auto patterns = EveryPatternKind();

    // Regions of 40 x 30 mm, three in a row, 10 mm apart.
    auto region = [](size_t I) { return TGPRectF{float(200 + (I % 3) * 500), float(200 + (I / 3) * 400), 400, 300}; };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("muster.pdf"));
    {
        TPrinter printer(TPrinterEnumerator{});
        printer.SetFileName(pdf);
        printer.SetCanvasScaling(cscMM10);
        printer.BeginDoc();
        {
            TMyGraphics g(&printer, false);
            for (size_t i = 0; i < patterns.size(); ++i) {
                TFillInfo fill(true, frtReadFirst);
                fill.SetPattern(patterns[i].get());
                fill.Fill(&g, region(i), false);
            }
        }
        printer.EndDoc();
    }
    const QString png = dir.filePath(QStringLiteral("seite"));
    QProcess tool;
    // Only the part of the page that holds the regions.
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
                QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("1700"), QStringLiteral("-H"),
                QStringLiteral("2400"), pdf, png});
    // Rendering ten pattern regions takes long on a busy machine: wait for the tool, not for a guess.
    ASSERT_TRUE(tool.waitForFinished(300000));
    const QImage page(png + QStringLiteral(".png"));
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
