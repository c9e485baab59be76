// What a picture can show where it is drawn small, worked out from the picture itself and not from the
// program's painting: the benches judge a row that shows nothing by it.
#pragma once

#include <QImage>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The picture's size fitted into Box (width x height in any unit) keeping its proportions, as a picture
// field fits it.
inline QSizeF FittedSize(QSizeF Picture, QSizeF Box)
{
    if (Picture.isEmpty() || Box.isEmpty())
        return {};
    const double pa = Picture.width() / Picture.height();
    return pa > Box.width() / Box.height() ? QSizeF(Box.width(), Box.width() / pa)
                                           : QSizeF(Box.height() * pa, Box.height());
}

// Whether anything drawn into a rectangle of W x H device pixels must stay below half a level of every
// pixel it touches: no pixel can take more of it than min(W, 1) x min(H, 1).
inline bool BelowHalfALevel(double W, double H) { return std::min(W, 1.0) * std::min(H, 1.0) < 0.5 / 255; }

// The pixels Picture shows drawn at W x H device pixels, each the mean of the picture's pixels under it (a
// picture pixel on a border shared by its part on each side), over white (OverWhite) or on a transparent
// bitmap: those that round to something other than white, or than transparent and white. Drawn less than a
// pixel wide or high, the picture covers that part of one pixel at the most.
inline int64_t AveragedInk(const QImage& Picture, double W, double H, bool OverWhite)
{
    const int w = std::max(1, int(std::lround(W))), h = std::max(1, int(std::lround(H)));
    const double covered = std::min(W, 1.0) * std::min(H, 1.0);
    if (Picture.isNull())
        return 0;
    const double sx = double(Picture.width()) / w, sy = double(Picture.height()) / h;
    const auto share = [](int I, int T, double Step) {
        return std::max(0.0, std::min(I + 1.0, (T + 1) * Step) - std::max(double(I), T * Step));
    };
    std::vector<double> sums(size_t(w) * size_t(h) * 4, 0.0), line(size_t(w) * 4);
    for (int y = 0; y < Picture.height(); ++y) {
        std::fill(line.begin(), line.end(), 0.0);
        for (int x = 0; x < Picture.width(); ++x) {
            const QRgb c = qPremultiply(Picture.pixel(x, y));
            if (qAlpha(c) == 0)
                continue;
            for (int t = std::min(w - 1, int(x / sx)); t < w && t * sx < x + 1; ++t) {
                const double part = share(x, t, sx);
                double* to = &line[size_t(t) * 4];
                to[0] += part * qRed(c), to[1] += part * qGreen(c), to[2] += part * qBlue(c), to[3] += part * qAlpha(c);
            }
        }
        for (int t = std::min(h - 1, int(y / sy)); t < h && t * sy < y + 1; ++t) {
            const double part = share(y, t, sy);
            for (size_t k = 0; k < line.size(); ++k)
                sums[size_t(t) * size_t(w) * 4 + k] += part * line[k];
        }
    }
    int64_t ink = 0;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        const auto level = [&](int K) { return int(std::lround(covered * sums[i * 4 + size_t(K)] / (sx * sy))); };
        const int a = level(3);
        if (OverWhite)
            ink += level(0) - a <= -1 || level(1) - a <= -1 || level(2) - a <= -1;
        else
            ink += a != 0 && !(a == 255 && level(0) == 255 && level(1) == 255 && level(2) == 255);
    }
    return ink;
}
