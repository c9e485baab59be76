// A photograph-like picture of 1600 × 1200 pixels with detail in every part, as the bytes of a JPEG file.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray Photo()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255 / 1600 + (x * y) % 13) & 0xFF, (y * 255 / 1200) & 0xFF, ((x + y) / 20) & 0xFF);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}
