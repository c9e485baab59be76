#include "platform/gdiplus/AreaPieces.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/StringFormat.h"

#include "common/PixelDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <thread>

namespace {

// Three lines of real glyph outlines (letters with holes, kerned pairs) and, after them, the hole
// of the first ring: a figure that only makes sense together with one far back in the outline.
QPainterPath TextOutline(Qt::FillRule Rule)
{
    TGPFontFamily Family(QStringLiteral("Arial"));
    TGPGraphicsPath Path;
    const QString Lines[] = {QStringLiteral("Zutaten: Weizenmehl, Wasser, Hefe, Salz (8 %) AVAToYo"),
                             QStringLiteral("Roggenschrot, Gerstenmalz. Kann Spuren von Sesam"),
                             QStringLiteral("enthalten. Äpfel, Öl & Gewürze: gqpjy 0123456789")};
    float y = 10;
    for (const QString& line : Lines) {
        Path.AddString(line, -1, &Family, FontStyleRegular, 9.3f, TGPPointF{3.37f, y},
                       TGPStringFormat::GenericTypographic());
        y += 10.6f;
    }
    QPainterPath Outline = Path.ToQPainterPath();
    Outline.addEllipse(QRectF(5, 40, 30, 30));
    for (int i = 0; i < 40; ++i) // small ones that repeat, as the letters do
        Outline.addEllipse(QRectF(40 + (i % 10) * 4.1, 42 + (i / 10) * 4.3, 3, 3));
    Outline.addEllipse(QRectF(12, 47, 16, 16));
    Outline.setFillRule(Rule);
    return Outline;
}

struct TFill {
    Qt::FillRule Rule;
    bool Antialias;
    QRgb Color;
    QPainter::CompositionMode Mode;
    int Tolerance; // per channel; 0 where the pieces must give the very pixels of the whole
};

QImage Paint(const QPainterPath& Outline, const TFill& F, bool InPieces)
{
    QImage image(420, 330, QImage::Format_ARGB32);
    image.fill(qRgb(250, 240, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, F.Antialias);
    p.setCompositionMode(F.Mode);
    p.setTransform(QTransform::fromScale(4.33, 4.1).translate(0.31, 0.17));
    const QColor color = QColor::fromRgba(F.Color);
    auto fill = [&](const QPainterPath& Part) { p.fillPath(Part, color); };
    if (!InPieces || !FillAreaInPieces(p, Outline, fill, F.Color))
        fill(Outline);
    return image;
}


} // namespace

TEST(AreaPieces, GiveThePixelsOfTheWholeOutline)
{
    const TFill cases[] = {
        {Qt::OddEvenFill, false, 0xFF000000, QPainter::CompositionMode_SourceOver, 0},
        {Qt::WindingFill, false, 0xFF204080, QPainter::CompositionMode_SourceOver, 0},
        {Qt::OddEvenFill, true, 0xFF000000, QPainter::CompositionMode_Source, 0},
        // From the mask cache: edges may move by up to an eighth of a pixel either way, which
        // on a slanted edge changes a pixel's coverage by up to about a quarter.
        {Qt::OddEvenFill, true, 0xFF000000, QPainter::CompositionMode_SourceOver, 80},
        {Qt::WindingFill, true, 0xFFC02010, QPainter::CompositionMode_SourceOver, 80},
        {Qt::WindingFill, true, 0x80000000, QPainter::CompositionMode_SourceOver, 48},
    };
    ClearFigureMaskCache();
    for (const TFill& f : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << f.Rule << " aa " << f.Antialias << " colour " << std::hex
                                        << f.Color << " mode " << std::dec << f.Mode);
        const QPainterPath outline = TextOutline(f.Rule);
        ASSERT_GE(outline.elementCount(), 1000);
        const QImage whole = Paint(outline, f, false);
        // Twice: a cold and a warm cache.
        for (int round = 0; round < 2; ++round) {
            const auto [most, ink] = PixelDifference(Paint(outline, f, true), whole);
            EXPECT_LE(most, f.Tolerance);
            // Edges move both ways: the ink overall stays what it was.
            EXPECT_LE(ink, 0.01);
        }
    }
    EXPECT_GT(FigureMaskCacheBytes(), 0u);
}

TEST(AreaPieces, SmallOutlinesAndOtherDevicesAreFilledWhole)
{
    QPainterPath small;
    small.addEllipse(QRectF(0, 0, 10, 10));
    small.addEllipse(QRectF(20, 0, 10, 10));
    QImage image(40, 20, QImage::Format_ARGB32);
    QPainter p(&image);
    int parts = 0;
    EXPECT_FALSE(FillAreaInPieces(
        p, small, [&](const QPainterPath&) { ++parts; }, 0xFF000000));

    // A picture records what it is given: vector output keeps the one path.
    QPicture picture;
    QPainter q(&picture);
    EXPECT_FALSE(FillAreaInPieces(
        q, TextOutline(Qt::WindingFill), [&](const QPainterPath&) { ++parts; }, 0xFF000000));
    EXPECT_EQ(parts, 0);
}

TEST(AreaPieces, ThreadsShareTheMaskCache)
{
    const TFill f{Qt::WindingFill, true, 0xFF000000, QPainter::CompositionMode_SourceOver, 80};
    const QPainterPath outline = TextOutline(f.Rule);
    const QImage whole = Paint(outline, f, false);
    ClearFigureMaskCache();
    std::vector<int> most(4, 999);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                most[size_t(t)] = PixelDifference(Paint(outline, f, true), whole).first;
        });
    for (std::thread& t : threads)
        t.join();
    for (int m : most)
        EXPECT_LE(m, f.Tolerance);
}
