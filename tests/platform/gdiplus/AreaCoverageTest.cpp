#include "platform/gdiplus/AreaCoverage.h"

#include "platform/gdiplus/GlyphMasks.h"

#include "common/PixelDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// Crossing bars, discs (curves) over them, a ring whose hole runs the other way, figures beyond
// every side of the picture and a sliver thinner than a pixel.
QPainterPath CoverageCrossings(Qt::FillRule Rule)
{
    QPainterPath Area;
    Area.setFillRule(Rule);
    for (int I = 0; I < 40; ++I) {
        const double X = 6 + I * 4.37, Y = I % 2 ? 12.3 : 70.8;
        QPainterPath Bar;
        Bar.moveTo(X, Y);
        Bar.lineTo(X + 30.2, 140 - Y);
        Bar.lineTo(X + 33.9, 139.1 - Y);
        Bar.lineTo(X + 3.4, Y - 0.7);
        Bar.closeSubpath();
        Area.addPath(I % 3 ? Bar : Bar.toReversed());
    }
    for (int I = 0; I < 12; ++I)
        Area.addEllipse(QPointF(20 + I * 15.3, 40 + 9 * std::sin(I)), 5.7, 4.1);
    Area.addEllipse(QPointF(150, 90), 30, 30);
    QPainterPath Hole;
    Hole.addEllipse(QPointF(150, 90), 12, 12);
    Area.addPath(Hole.toReversed());
    Area.addRect(QRectF(-20.4, 100.2, 60.1, 30.7));  // over the left side
    Area.addRect(QRectF(190.3, -15.2, 40.6, 30.3));  // over the top and right
    Area.addRect(QRectF(60.3, 125.6, 30.2, 40.1));   // over the bottom
    Area.addRect(QRectF(100.25, 20.5, 0.3, 60.25));  // thinner than a pixel
    return Area;
}

struct TCoverageCase {
    const char* Name;
    Qt::FillRule Rule;
    QImage::Format Format;
    QRgb Color;
    QTransform Transform;
    std::optional<QRectF> Clip;
};

QImage CoveragePaper(QImage::Format Format)
{
    QImage Img(210, 140, Format);
    Img.fill(qRgba(230, 240, 200, Format == QImage::Format_RGB32 ? 255 : 160));
    return Img;
}

// A picture of changing, partly translucent colours, premultiplied.
QImage CoverageSource(int W, int H)
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qPremultiply(qRgba(x * 255 / W, y * 255 / H, 90, 120 + (x + y) % 136)));
    return img;
}

QImage BlendTestPaper(QImage::Format Format)
{
    QImage img(160, 120, Format);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, Format == QImage::Format_RGB32 ? qRgb(250, 240, 200) : qRgba(250, 240, 200, 40 + x));
    return img;
}

QPainterPath CurvedStar(QPointF C, double R, int Points, Qt::FillRule Rule)
{
    QPainterPath p;
    p.setFillRule(Rule);
    for (int i = 0; i <= Points; ++i) {
        const double a = 2 * std::numbers::pi * i / Points;
        const QPointF tip(C.x() + R * std::cos(a), C.y() + R * std::sin(a));
        if (i == 0) {
            p.moveTo(tip);
            continue;
        }
        const double m = a - std::numbers::pi / Points;
        const QPointF inner(C.x() + R * 0.3 * std::cos(m), C.y() + R * 0.3 * std::sin(m));
        p.cubicTo(inner, inner, tip);
    }
    p.closeSubpath();
    return p;
}

} // namespace

// Summed coverage gives the pixels the painter's own fill gives, whatever the fill rule, transform,
// clip, colour and picture format.
TEST(AreaCoverage, FillsAsThePainterFills)
{
    const QTransform Turned = QTransform().translate(100, 70).rotate(23).scale(0.9, 1.15).translate(-100, -70);
    const TCoverageCase Cases[] = {
        {"winding", Qt::WindingFill, QImage::Format_ARGB32_Premultiplied, 0xff000000u, QTransform(), std::nullopt},
        {"odd-even", Qt::OddEvenFill, QImage::Format_ARGB32_Premultiplied, 0xff103070u, QTransform(), std::nullopt},
        {"turned", Qt::WindingFill, QImage::Format_RGB32, 0xff802010u, Turned, std::nullopt},
        {"quarter pixels", Qt::WindingFill, QImage::Format_ARGB32_Premultiplied, 0xff000000u,
         QTransform::fromTranslate(0.25, 0.6), std::nullopt},
        {"translucent on plain", Qt::WindingFill, QImage::Format_ARGB32, 0x80ff2000u, QTransform(), std::nullopt},
        {"clipped", Qt::WindingFill, QImage::Format_ARGB32_Premultiplied, 0xc0002080u, Turned,
         QRectF(33, 21, 120, 90)},
    };
    const QPainterPath Area[] = {CoverageCrossings(Qt::WindingFill), CoverageCrossings(Qt::OddEvenFill)};
    for (const TCoverageCase& C : Cases) {
        const QPainterPath& A = Area[C.Rule == Qt::OddEvenFill];
        QImage Want = CoveragePaper(C.Format), Got = CoveragePaper(C.Format);
        for (QImage* Img : {&Want, &Got}) {
            QPainter P(Img);
            P.setRenderHint(QPainter::Antialiasing);
            if (C.Clip)
                P.setClipRect(*C.Clip);
            P.setTransform(C.Transform);
            if (Img == &Want)
                P.fillPath(A, QColor::fromRgba(C.Color));
            else
                EXPECT_TRUE(FillAreaCoverage(P, A, C.Color, C.Clip)) << C.Name;
        }
        const auto [Most, Ink] = PixelDifference(Got, Want);
        EXPECT_LE(Most, 3) << C.Name;
        EXPECT_LT(Ink, 0.002) << C.Name;
    }
}

// Where the painter must fill itself, nothing is drawn and the caller is told.
TEST(AreaCoverage, LeavesToThePainterWhatItCannotDraw)
{
    const QPainterPath A = CoverageCrossings(Qt::WindingFill);
    QImage Img = CoveragePaper(QImage::Format_ARGB32_Premultiplied);
    const QImage Blank = Img;
    {
        QPainter P(&Img);
        EXPECT_FALSE(FillAreaCoverage(P, A, 0xff000000u)) << "no anti-aliasing";
        P.setRenderHint(QPainter::Antialiasing);
        P.setClipRect(QRectF(10, 10, 50, 50));
        EXPECT_FALSE(FillAreaCoverage(P, A, 0xff000000u)) << "a clip it is not told of";
        P.setClipping(false);
        P.setTransform(QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1));
        EXPECT_FALSE(FillAreaCoverage(P, A, 0xff000000u)) << "perspective";
        P.resetTransform();
        QPainterPath Bad = A;
        Bad.setElementPositionAt(5, qInf(), 3);
        EXPECT_FALSE(FillAreaCoverage(P, Bad, 0xff000000u)) << "a point at infinity";
    }
    EXPECT_EQ(Img, Blank);
    QPicture Picture;
    QPainter P(&Picture);
    P.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(FillAreaCoverage(P, A, 0xff000000u)) << "no raster image";
}

// A coverage mask holds what the painter's fill gives an 8-bit alpha picture, by either fill rule and
// under a transform that turns and moves the area within pixels; a point at infinity writes nothing.
TEST(AreaCoverage, MaskHoldsThePaintersFill)
{
    const QTransform Turned = QTransform().translate(100, 70).rotate(23).scale(0.9, 1.15).translate(-99.7, -70.4);
    for (const Qt::FillRule Rule : {Qt::WindingFill, Qt::OddEvenFill})
        for (const QTransform& T : {QTransform(), Turned}) {
            const QPainterPath A = CoverageCrossings(Rule);
            QImage Want(210, 140, QImage::Format_Alpha8), Got(210, 140, QImage::Format_Alpha8);
            Want.fill(0);
            Got.fill(0);
            {
                QPainter P(&Want);
                P.setRenderHint(QPainter::Antialiasing);
                P.setTransform(T);
                P.fillPath(A, Qt::black);
            }
            ASSERT_TRUE(AreaCoverageMask(A, T, Got.bits(), Got.bytesPerLine(), Got.width(), Got.height()));
            // The largest difference, and the coverage gained or lost as a part of the whole.
            int most = 0;
            double moved = 0, whole = 0;
            for (int y = 0; y < Want.height(); ++y)
                for (int x = 0; x < Want.width(); ++x) {
                    const int w = Want.constScanLine(y)[x], g = Got.constScanLine(y)[x];
                    most = std::max(most, std::abs(w - g));
                    moved += g - w;
                    whole += w;
                }
            EXPECT_LE(most, 3) << Rule << (T.isIdentity() ? " upright" : " turned");
            EXPECT_LT(std::abs(moved) / whole, 0.002) << Rule << (T.isIdentity() ? " upright" : " turned");
        }
    QPainterPath Bad = CoverageCrossings(Qt::WindingFill);
    Bad.setElementPositionAt(5, qInf(), 3);
    QImage Mask(40, 30, QImage::Format_Alpha8);
    Mask.fill(7);
    EXPECT_FALSE(AreaCoverageMask(Bad, QTransform(), Mask.bits(), Mask.bytesPerLine(), 40, 30));
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(std::count(Mask.constScanLine(y), Mask.constScanLine(y) + 40, 7), 40) << "row " << y;
}

// A run of opaque colours, each through its own coverage, gives every pixel what blending it alone
// gives: runs of every length about the four pixels taken at once, empty and full coverage among
// partial ones, on premultiplied paper, opaque plain paper and plain paper partly translucent.
TEST(AreaCoverage, ColoursRunBlendsAsEachPixelAlone)
{
    struct TPaper {
        const char* Name;
        bool Plain;
        QRgb (*At)(int X);
    };
    const TPaper Papers[] = {
        {"premultiplied", false, [](int X) { return qPremultiply(qRgba(200, 120 + X, 40, 30 + 9 * X)); }},
        {"opaque plain", true, [](int X) { return qRgb(250, 240 - X, 200); }},
        {"plain, some translucent", true, [](int X) { return qRgba(250, 240, 10 * X, X % 3 ? 255 : 90); }},
    };
    for (const TPaper& Paper : Papers)
        for (int N = 0; N <= 21; ++N) {
            const size_t Count = size_t(N);
            std::vector<QRgb> Got(Count), Want(Count), Colors(Count);
            std::vector<uint8_t> Cov(Count);
            for (int X = 0; X < N; ++X) {
                Got[size_t(X)] = Want[size_t(X)] = Paper.At(X);
                Colors[size_t(X)] = qRgb(255 - 11 * X, 7 * X, 128);
                Cov[size_t(X)] = uint8_t(X % 7 == 0 ? 0 : X % 5 == 0 ? 255 : 37 * X % 256);
                if (X >= 8 && X < 12)
                    Cov[size_t(X)] = 255; // four fully covered
                if (X >= 12 && X < 16)
                    Cov[size_t(X)] = 0; // four bare
            }
            BlendColorsRun(Got.data(), Cov.data(), Colors.data(), N, Paper.Plain);
            for (int X = 0; X < N; ++X)
                if (Cov[size_t(X)] != 0)
                    Want[size_t(X)] = CoverageBlendPixel(Want[size_t(X)], Colors[size_t(X)], Cov[size_t(X)], Paper.Plain);
            EXPECT_EQ(Got, Want) << Paper.Name << ", " << N << " pixels";
        }
}

// The hand-made blend gives what the painter gives filling the area with the picture as its brush:
// curved outlines, both fill rules, figures crossing the clip and the picture's edges, on every
// target format it takes.
TEST(AreaCoverage, BlendsAPictureAsThePainterFillsWithIt)
{
    QPainterPath pentagram; // odd-even leaves its middle empty, winding fills it
    for (int i = 0; i < 5; ++i) {
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        const QPointF p(80 + 45 * std::cos(a), 60 + 45 * std::sin(a));
        i == 0 ? pentagram.moveTo(p) : pentagram.lineTo(p);
    }
    pentagram.closeSubpath();
    QPainterPath windingPentagram = pentagram;
    windingPentagram.setFillRule(Qt::WindingFill);
    QPainterPath overlapping; // two figures of one sense of turn, as the winding rule fills them
    overlapping.setFillRule(Qt::WindingFill);
    overlapping.addEllipse(QRectF(30.3, 20.7, 60, 50));
    overlapping.addEllipse(QRectF(60.6, 40.2, 55, 60));
    const struct {
        const char* Name;
        QPainterPath Area;
        QRect Clip;
        int Tolerance;
    } cases[] = {
        // Curves are cut as the painter cuts them; what is left is rounding, largest on plain ARGB32,
        // where every blend goes through premultiplying and back.
        {"curved star", CurvedStar({80.4, 60.3}, 50, 9, Qt::OddEvenFill), QRect(0, 0, 160, 120), 8},
        {"odd-even pentagram", pentagram, QRect(0, 0, 160, 120), 4},
        {"winding pentagram", windingPentagram, QRect(0, 0, 160, 120), 4},
        {"overlapping figures", overlapping, QRect(0, 0, 160, 120), 8},
        {"cut by the clip on every side", CurvedStar({70.2, 55.5}, 70, 5, Qt::OddEvenFill), QRect(40, 30, 70, 50),
         8},
        {"beyond the canvas", CurvedStar({5.5, 110.2}, 40, 7, Qt::OddEvenFill), QRect(0, 0, 160, 120), 8},
    };
    const QPoint origin(10, 5);
    const QImage source = CoverageSource(140, 110);
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32, QImage::Format_RGB32}) {
        for (const auto& c : cases) {
            QImage expected = BlendTestPaper(format);
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::Antialiasing);
                p.setClipRect(c.Clip & QRect(origin, source.size()));
                QBrush brush(source);
                brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
                p.fillPath(c.Area, brush);
            }
            QImage blended = BlendTestPaper(format);
            ASSERT_TRUE(BlendThroughArea(blended, c.Clip, source, origin, c.Area)) << c.Name;
            int worst = 0;
            int64_t sum = 0;
            for (int y = 0; y < blended.height(); ++y)
                for (int x = 0; x < blended.width(); ++x) {
                    const QRgb a = expected.pixel(x, y), b = blended.pixel(x, y);
                    const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                    worst = std::max(worst, d);
                    sum += d;
                }
            EXPECT_LE(worst, c.Tolerance) << c.Name << ", format " << int(format);
            EXPECT_LE(double(sum) / (160.0 * 120.0), 0.25) << c.Name << ", format " << int(format);
        }
    }

    // Targets it cannot blend into, and areas far beyond any device, are left to the painter.
    QImage rgb16(20, 20, QImage::Format_RGB16);
    EXPECT_FALSE(BlendThroughArea(rgb16, rgb16.rect(), source, {}, CurvedStar({10, 10}, 8, 5, Qt::OddEvenFill)));
    QImage argb = BlendTestPaper(QImage::Format_ARGB32);
    QPainterPath endless;
    endless.moveTo(0, 0);
    endless.lineTo(1e12, 5);
    endless.lineTo(0, 10);
    EXPECT_FALSE(BlendThroughArea(argb, argb.rect(), source, {}, endless));
}

namespace {

// A zig-zag of thin teeth and a stroke of it with mitred corners: lines that cross rows at every
// place within a pixel, sharp spikes and figures over one another.
QPainterPath AliasedZigZag(double Pitch, double Height)
{
    QPainterPath p;
    p.moveTo(3.2, 20.4);
    for (int i = 1; i < 40; ++i)
        p.lineTo(3.2 + i * Pitch, i % 2 ? 20.4 + Height : 20.4);
    return p;
}

} // namespace

// Without anti-aliasing, the runs are the pixels the painter's own fill takes: exactly for lines,
// whatever the fill rule, the place within a pixel, the scale and the clip; curves to a pixel at their
// edges.
TEST(AreaCoverage, AliasedRunsTakeThePaintersPixels)
{
    QPen pen(Qt::black, 2.3);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(4);
    const QPainterPath zigzag = QPainterPathStroker(pen).createStroke(AliasedZigZag(5.1, 9.7));
    const QPainterPath steep = QPainterPathStroker(pen).createStroke(AliasedZigZag(0.9, 30.3));
    const QPainterPath flat = QPainterPathStroker(pen).createStroke(AliasedZigZag(13.3, 1.9));
    struct TCase {
        const char* Name;
        QPainterPath Area;
        QTransform Transform;
        std::optional<QRectF> Clip;
        int Tolerance; // pixels that may differ
    };
    const TCase cases[] = {
        {"crossing bars, winding", CoverageCrossings(Qt::WindingFill), QTransform(), std::nullopt, 0},
        {"crossing bars, odd-even", CoverageCrossings(Qt::OddEvenFill), QTransform::fromTranslate(0.37, 0.61),
         std::nullopt, 12},
        {"mitred zig-zag at 300 dpi", zigzag, QTransform::fromScale(300 / 254.0, 300 / 254.0).translate(0.13, 0.71),
         std::nullopt, 0},
        {"steep teeth, scaled apart", steep, QTransform(1.7, 0, 0, 0.8, 2.45, 3.3), std::nullopt, 0},
        {"clipped through the teeth", zigzag, QTransform::fromScale(1.9, 1.9), QRectF(41, 37, 120, 21), 0},
        {"clip across flat teeth", flat, QTransform(1.13, 0, 0, 2.9, 0.3, -41.7), QRectF(8, 3, 93, 60), 0},
        {"narrow clip across steep teeth", steep, QTransform(1.7, 0, 0, 0.8, 2.45, 3.3), QRectF(11, 18, 9, 40), 0},
    };
    for (const TCase& c : cases) {
        QImage want(210, 140, QImage::Format_ARGB32), got(210, 140, QImage::Format_ARGB32);
        want.fill(Qt::white);
        got.fill(Qt::white);
        {
            QPainter p(&want);
            if (c.Clip)
                p.setClipRect(*c.Clip);
            p.setTransform(c.Transform);
            p.fillPath(c.Area, Qt::black);
        }
        const QRect clip = c.Clip ? c.Clip->toAlignedRect() & got.rect() : got.rect();
        int previous = INT_MIN;
        const bool ok = AliasedAreaSpans(c.Area, c.Transform, clip, [&](int Y, int X, int Count) {
            EXPECT_GE(Y, previous) << c.Name;
            previous = Y;
            ASSERT_TRUE(clip.contains(X, Y) && clip.contains(X + Count - 1, Y)) << c.Name << " " << X << "," << Y;
            std::fill_n(reinterpret_cast<QRgb*>(got.scanLine(Y)) + X, Count, 0xFF000000u);
        });
        EXPECT_TRUE(ok) << c.Name;
        int ink = 0, apart = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                ink += want.pixel(x, y) != 0xFFFFFFFFu;
                apart += want.pixel(x, y) != got.pixel(x, y);
            }
        EXPECT_GT(ink, 100) << c.Name;
        EXPECT_LE(apart, c.Tolerance) << c.Name;
    }
}
// Strokes without anti-aliasing take the painter's pixels exactly: a path of one line by the painter's
// rule for lines (a line whose end lies a hair above a pixel's centre leaves that pixel out), any other
// by its outline, curves of round joins and ends included; what the painter draws otherwise is refused.
TEST(AreaCoverage, AliasedStrokesTakeThePaintersPixels)
{
    const auto line = [](QPointF A, QPointF B) {
        QPainterPath p;
        p.moveTo(A);
        p.lineTo(B);
        return p;
    };
    const auto pen = [](double Width, Qt::PenCapStyle Cap, Qt::PenJoinStyle Join) {
        QPen p(Qt::black, Width);
        p.setCapStyle(Cap);
        p.setJoinStyle(Join);
        return p;
    };
    const QTransform dpi300 = QTransform::fromScale(300 / 254.0, 300 / 254.0).translate(0.37, 0.21);
    struct TCase {
        const char* Name;
        QPainterPath Path;
        QPen Pen;
        QTransform Transform;
        QRect Clip;
    };
    const TCase cases[] = {
        // 120.4923 on the device: kept to 1/64 pixel it would be the centre of row 120.
        {"line down ending a hair above a centre", line({40.2, 20.3}, {40.2, 102.0162142}),
         pen(1, Qt::FlatCap, Qt::MiterJoin), QTransform::fromScale(1.18110236, 1.18110236).translate(0, 0.0006),
         QRect(0, 0, 210, 140)},
        {"line across, square ends, clipped", line({12.7, 30.3}, {180.4, 30.3}), pen(3.3, Qt::SquareCap, Qt::MiterJoin),
         dpi300, QRect(20, 10, 150, 60)},
        {"mitred zig-zag, scaled apart", AliasedZigZag(5.1, 9.7), pen(2.3, Qt::FlatCap, Qt::MiterJoin),
         QTransform(1.3, 0, 0, 1.9, 0.3, 0.45), QRect(0, 0, 210, 140)},
        {"round joins and ends, clipped", AliasedZigZag(4.3, 7.9), pen(4.1, Qt::RoundCap, Qt::RoundJoin), dpi300,
         QRect(31, 2, 97, 40)},
    };
    for (const TCase& c : cases) {
        QImage want(210, 140, QImage::Format_ARGB32), got(210, 140, QImage::Format_ARGB32);
        want.fill(Qt::white);
        got.fill(Qt::white);
        {
            QPainter p(&want);
            p.setClipRect(c.Clip);
            p.setTransform(c.Transform);
            p.strokePath(c.Path, c.Pen);
        }
        EXPECT_TRUE(AliasedStrokeSpans(c.Path, c.Pen, c.Transform, c.Clip, [&](int Y, int X, int Count) {
            ASSERT_TRUE(c.Clip.contains(X, Y) && c.Clip.contains(X + Count - 1, Y)) << c.Name;
            std::fill_n(reinterpret_cast<QRgb*>(got.scanLine(Y)) + X, Count, 0xFF000000u);
        })) << c.Name;
        int ink = 0, apart = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                ink += want.pixel(x, y) != 0xFFFFFFFFu;
                apart += want.pixel(x, y) != got.pixel(x, y);
            }
        EXPECT_GT(ink, 50) << c.Name;
        EXPECT_EQ(apart, 0) << c.Name;
    }

    QPen cosmetic = pen(2, Qt::FlatCap, Qt::MiterJoin);
    cosmetic.setCosmetic(true);
    QPen dashed = pen(2, Qt::FlatCap, Qt::MiterJoin);
    dashed.setStyle(Qt::DashLine);
    const struct {
        const char* Name;
        QPainterPath Path;
        QPen Pen;
        QTransform Transform;
    } refused[] = {
        {"cosmetic pen", AliasedZigZag(5.1, 9.7), cosmetic, QTransform()},
        {"a pixel wide or less", AliasedZigZag(5.1, 9.7), pen(2, Qt::FlatCap, Qt::MiterJoin),
         QTransform::fromScale(0.5, 0.5)},
        {"dashes", AliasedZigZag(5.1, 9.7), dashed, QTransform()},
        {"turned", AliasedZigZag(5.1, 9.7), pen(2, Qt::FlatCap, Qt::MiterJoin), QTransform().rotate(10)},
        {"one sloped line", line({10, 10}, {50, 30}), pen(2, Qt::FlatCap, Qt::MiterJoin), QTransform()},
    };
    for (const auto& r : refused) {
        int spans = 0;
        EXPECT_FALSE(AliasedStrokeSpans(r.Path, r.Pen, r.Transform, QRect(0, 0, 210, 140), [&](int, int, int) {
            ++spans;
        })) << r.Name;
        EXPECT_EQ(spans, 0) << r.Name;
    }
}
