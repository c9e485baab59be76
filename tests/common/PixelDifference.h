// How far two paintings of one size lie apart, for tests that hold a faster way of painting against
// the painter's own.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <utility>

// The largest difference of any channel of any pixel, and the difference in ink (grey summed over
// the image) as a part of the ink of B: edges that move both ways keep the ink.
inline std::pair<int, double> PixelDifference(const QImage& A, const QImage& B)
{
    int most = 0;
    double sum = 0, ink = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            sum += qGray(a) - qGray(b);
            ink += 255 - qGray(b);
        }
    return {most, ink > 0 ? std::abs(sum) / ink : 0};
}
