// Test helper: a page printed through the "PDF-Datei" printer, read back as pixels, and held against
// the same painting on a bitmap.
#pragma once

#include "drawing/graphics/MyGraphics.h"
#include "platform/printing/Printer.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

// One page printed through the "PDF-Datei" printer into Pdf, Paint drawing in tenths of a millimetre.
inline void PrintPage(const QString& Pdf, const std::function<void(TMyGraphics&)>& Paint)
{
    TPrinter printer(TPrinterEnumerator{});
    printer.SetFileName(Pdf);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    {
        TMyGraphics g(&printer, false);
        Paint(g);
    }
    printer.EndDoc();
}

// The first page of Pdf at 254 dpi (0.1 mm a pixel), W x H pixels from the corner; a null image when
// the tool fails.
inline QImage PdfPage(const QString& Pdf, int W, int H, bool Gray)
{
    const QString png = Pdf + QStringLiteral("-seite");
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                          QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"),
                          QStringLiteral("-W"), QString::number(W), QStringLiteral("-H"), QString::number(H), Pdf, png};
    if (Gray)
        arguments.prepend(QStringLiteral("-gray"));
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), arguments);
    // Rendering many regions takes long on a busy machine: wait for the tool, not for a guess.
    if (!tool.waitForFinished(300000))
        return {};
    return QImage(png + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The mean colour difference (0 to 255 a channel) of blocks of Block x Block pixels of Area on Screen and
// on Paper moved by (Dx, Dy): the largest over the blocks, and the mean.
struct TDifference {
    double Largest = 0;
    double Mean = 0;
};
inline TDifference BlockDifference(const QImage& Screen, const QImage& Paper, const QRect& Area, int Dx, int Dy, int Block)
{
    TDifference d;
    int blocks = 0;
    for (int by = Area.top(); by + Block <= Area.bottom(); by += Block)
        for (int bx = Area.left(); bx + Block <= Area.right(); bx += Block) {
            double sum[2][3] = {};
            for (int y = by; y < by + Block; ++y)
                for (int x = bx; x < bx + Block; ++x) {
                    const QRgb a = Screen.pixel(x, y);
                    const QRgb b = Paper.pixel(x + Dx, y + Dy);
                    sum[0][0] += qRed(a), sum[0][1] += qGreen(a), sum[0][2] += qBlue(a);
                    sum[1][0] += qRed(b), sum[1][1] += qGreen(b), sum[1][2] += qBlue(b);
                }
            double diff = 0;
            for (int c = 0; c < 3; ++c)
                diff += std::abs(sum[0][c] - sum[1][c]) / (Block * Block) / 3;
            d.Largest = std::max(d.Largest, diff);
            d.Mean += diff;
            ++blocks;
        }
    d.Mean = blocks ? d.Mean / blocks : 0;
    return d;
}

// The BlockDifference of Area with the smallest mean where the printer's origin may sit up to Reach
// pixels off the page corner.
inline TDifference BestBlockDifference(const QImage& Screen, const QImage& Paper, const QRect& Area, int Block,
                                       int Reach = 3)
{
    TDifference best{1e9, 1e9};
    for (int dy = -Reach; dy <= Reach; ++dy)
        for (int dx = -Reach; dx <= Reach; ++dx) {
            const TDifference d = BlockDifference(Screen, Paper, Area, dx, dy, Block);
            if (d.Mean < best.Mean)
                best = d;
        }
    return best;
}
