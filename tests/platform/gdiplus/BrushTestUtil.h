// Small canvases for brush tests: fill an area through a brush and read pixels back.
#pragma once

#include "platform/gdiplus/Brush.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>

namespace BrushTest {

constexpr QRgb Paper = 0xFF123456;

inline QImage Canvas(int W, int H, QRgb Fill = Paper)
{
    QImage Img(W, H, QImage::Format_ARGB32);
    Img.fill(Fill);
    return Img;
}

inline QPainterPath RectArea(double X, double Y, double W, double H)
{
    QPainterPath P;
    P.addRect(X, Y, W, H);
    return P;
}

// Fills Area (world coordinates) with Brush; World maps world to device.
inline void Fill(QImage& Img, const TGPBrush& Brush, const QPainterPath& Area, const QTransform& World = {},
                 bool AntiAlias = false)
{
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing, AntiAlias);
    P.setWorldTransform(World);
    Brush.FillArea(P, Area);
}

// Largest difference of the four channels.
inline int ColorDistance(QRgb A, QRgb B)
{
    int D = 0;
    for (int Shift = 0; Shift < 32; Shift += 8)
        D = std::max(D, std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)));
    return D;
}

// The colour F of the way from A to B, each channel rounded.
inline QRgb Mix(QRgb A, QRgb B, double F)
{
    auto Ch = [&](int Shift) {
        const double V = ((A >> Shift) & 0xFF) + (double((B >> Shift) & 0xFF) - ((A >> Shift) & 0xFF)) * F;
        return QRgb(std::lround(V)) << Shift;
    };
    return Ch(24) | Ch(16) | Ch(8) | Ch(0);
}

} // namespace BrushTest
