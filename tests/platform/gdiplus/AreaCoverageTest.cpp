#include "platform/gdiplus/AreaCoverage.h"

#include "common/PixelDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <cmath>
#include <optional>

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
