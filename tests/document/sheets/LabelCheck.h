// Paints every label of a sheet as a solid shape in its own colour (through the label frames, so the
// shape's clip is what is filled) and checks on a picture of the page that each label's edges lie where
// the sheet definition puts them. Neighbours get different colours, so labels without gaps can be told
// apart. Pictures come from the preview or from a printed PDF read back with pdftoppm.
#pragma once

#include "document/sheets/EtikettenBlatt.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>

namespace labelcheck {

inline const ARGB Colours[3] = {0xFF000000u, 0xFF0000FFu, 0xFFFF0000u};

inline int ColourOf(int32_t Spalte, int32_t Reihe) { return (Spalte + 2 * Reihe) % 3; }

inline bool IsColour(QRgb P, int Colour)
{
    const int r = qRed(P), g = qGreen(P), b = qBlue(P);
    switch (Colour) {
    case 0: return r < 90 && g < 90 && b < 90;
    case 1: return b > 165 && r < 90 && g < 90;
    default: return r > 165 && g < 90 && b < 90;
    }
}

using TVisit = std::function<void(int32_t Spalte, int32_t Reihe, const TGPRectF& Rect)>;

inline void ForEachLabel(const TEtikettenBlatt& Blatt, const TVisit& Visit)
{
    const TEtikettenInfo* e = Blatt.Etikett1();
    e->ForEachEtikett(Blatt.EtikettenTyp(),
                      [&](int32_t C, int32_t R, float X, float Y) { Visit(C, R, e->GetEtiRect(X, Y)); });
}

// Graphics in sheet units.
inline void PaintLabels(TGPGraphics* G, const TEtikettenBlatt& Blatt)
{
    ForEachLabel(Blatt, [&](int32_t C, int32_t R, const TGPRectF& Rect) {
        Blatt.PaintFrameEtikett1(G, Rect);
        TGPSolidBrush brush(Colours[ColourOf(C, R)]);
        TGPRectF all = Rect;
        all.Inflate(50, 50);
        G->FillRectangle(&brush, all);
        G->ResetClip();
    });
}

// The edges of every label along the middle row and column of the label (for folder spines a row near
// the top, clear of the grip hole), found by walking outwards from inside the shape; Scale is pixels
// per sheet unit and Tolerance in sheet units. Returns what is wrong, empty when all is right.
inline QStringList CheckLabels(const QImage& Page, const TEtikettenBlatt& Blatt, double Scale, double Tolerance)
{
    QStringList faults;
    const TEtikettenTyp typ = Blatt.EtikettenTyp();
    ForEachLabel(Blatt, [&](int32_t C, int32_t R, const TGPRectF& Rect) {
        const int colour = ColourOf(C, R);
        const auto px = [Scale](double Units) { return int(std::floor(Units * Scale)); };
        const auto mine = [&](int X, int Y) {
            return X >= 0 && Y >= 0 && X < Page.width() && Y < Page.height() && IsColour(Page.pixel(X, Y), colour);
        };
        const double cy = typ == etOrdner ? Rect.Y + Rect.Height * 0.1 : Rect.Y + Rect.Height / 2;
        const double cx = Rect.X + Rect.Width / 2;
        // Start a tenth inside each edge, walk out while the pixel is this label's colour.
        const auto walk = [&](double StartX, double StartY, int DX, int DY) {
            int x = px(StartX), y = px(StartY);
            if (!mine(x, y))
                return std::nan("");
            while (mine(x + DX, y + DY)) {
                x += DX;
                y += DY;
            }
            const int edge = DX ? x : y;
            return (DX + DY > 0 ? edge + 1 : edge) / Scale;
        };
        const QString name = QStringLiteral("label %1/%2").arg(C).arg(R);
        const double found[4] = {
            walk(Rect.X + Rect.Width * 0.1, cy, -1, 0), walk(Rect.GetRight() - Rect.Width * 0.1, cy, 1, 0),
            walk(cx, Rect.Y + Rect.Height * 0.1, 0, -1), walk(cx, Rect.GetBottom() - Rect.Height * 0.1, 0, 1)};
        const double wanted[4] = {Rect.X, Rect.GetRight(), Rect.Y, Rect.GetBottom()};
        const char* edges[4] = {"left", "right", "top", "bottom"};
        for (int i = 0; i < 4; ++i)
            if (!(std::fabs(found[i] - wanted[i]) <= Tolerance))
                faults << QStringLiteral("%1 %2: %3 instead of %4").arg(name, edges[i]).arg(found[i]).arg(wanted[i]);
        // The CD's centre hole stays empty, every other label is filled at its centre.
        const bool centre = mine(px(cx), px(Rect.Y + Rect.Height / 2));
        if (centre != (typ != etCD))
            faults << name + QStringLiteral(": centre ") + (centre ? "filled" : "empty");
    });
    return faults;
}

// The first page of a PDF at 254 dpi: one pixel per sheet unit.
inline QImage RenderPdf(const QString& Pdf, const QString& Base)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"), QStringLiteral("-singlefile"), Pdf,
                Base});
    if (!proc.waitForFinished(120000) || proc.exitCode() != 0)
        return {};
    return QImage(Base + QStringLiteral(".png"));
}

} // namespace labelcheck
