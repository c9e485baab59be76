#include "platform/gdiplus/UnitedContours.h"

#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/StringFormat.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Two lines of kerned glyph outlines whose lines overlap (descenders into the capitals below), a
// letter drawn twice over itself, and a ring whose hole sits far back in the path.
QPainterPath Flattened()
{
    TGPFontFamily family(QStringLiteral("Arial"));
    TGPGraphicsPath path(FillModeWinding);
    path.AddString(QStringLiteral("Wagen AVAToYo gqpjy 0123"), -1, &family, FontStyleRegular, 9.3f,
                   TGPPointF{3.37f, 2}, TGPStringFormat::GenericTypographic());
    path.AddString(QStringLiteral("ÄÖÜ Hefe, Salz & Öl"), -1, &family, FontStyleBold, 9.3f, TGPPointF{3.37f, 9},
                   TGPStringFormat::GenericTypographic());
    path.AddString(QStringLiteral("B"), -1, &family, FontStyleRegular, 9.3f, TGPPointF{80.2f, 2},
                   TGPStringFormat::GenericTypographic());
    path.AddString(QStringLiteral("B"), -1, &family, FontStyleRegular, 9.3f, TGPPointF{80.4f, 2.1f},
                   TGPStringFormat::GenericTypographic());
    QPainterPath p = path.ToQPainterPath();
    p.addEllipse(QRectF(90, 5, 12, 12));
    p.addEllipse(QRectF(93, 8, 6, 6));
    p.setFillRule(Qt::WindingFill);
    return FlattenQPainterPath(p, 0.1);
}

QImage Filled(const QList<QPolygonF>& Contours)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& c : Contours)
        path.addPolygon(c);
    QImage image(480, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(4.37, 4.37);
    p.fillPath(path, Qt::black);
    return image;
}

} // namespace

TEST(UnitedContours, GiveThePixelsOfTheWholeUnionColdAndFromTheCache)
{
    const QPainterPath path = Flattened();
    const QImage whole = Filled(path.simplified().toSubpathPolygons());
    ClearUnitedContoursCache();
    EXPECT_EQ(Filled(UnitedContours(path)), whole);
    EXPECT_GT(UnitedContoursCacheBytes(), 0u);
    EXPECT_EQ(Filled(UnitedContours(path)), whole);
    // The same letters elsewhere are other points: they are worked out, not mistaken for the first.
    const QPainterPath moved = QTransform::fromTranslate(0.25, 0).map(path);
    EXPECT_EQ(Filled(UnitedContours(moved)), Filled(moved.simplified().toSubpathPolygons()));
}
