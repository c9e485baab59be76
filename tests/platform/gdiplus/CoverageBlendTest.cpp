#include "platform/gdiplus/CoverageBlend.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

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

// The hand-made blend gives what the painter gives filling the area with the picture as its brush:
// curved outlines, both fill rules, figures crossing the clip and the picture's edges, on every
// target format it takes.
TEST(CoverageBlend, GivesThePaintersPixels)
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
        // Straight edges give the painter's coverage; curves are cut into finer chords than it cuts
        // them, which moves a few edge pixels of a translucent picture by up to a tenth.
        {"curved star", CurvedStar({80.4, 60.3}, 50, 9, Qt::OddEvenFill), QRect(0, 0, 160, 120), 24},
        {"odd-even pentagram", pentagram, QRect(0, 0, 160, 120), 4},
        {"winding pentagram", windingPentagram, QRect(0, 0, 160, 120), 4},
        {"overlapping figures", overlapping, QRect(0, 0, 160, 120), 24},
        {"cut by the clip on every side", CurvedStar({70.2, 55.5}, 70, 5, Qt::OddEvenFill), QRect(40, 30, 70, 50),
         24},
        {"beyond the canvas", CurvedStar({5.5, 110.2}, 40, 7, Qt::OddEvenFill), QRect(0, 0, 160, 120), 24},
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
