// Dashed outlines with caps on polylines that turn sharply and cross themselves, compared with
// pictures kept from a known good drawing (only antialiasing may differ).
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

#include "common/Fixtures.h"
#include "common/PixelDifference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

std::vector<TGPPointF> ZigZag()
{
    // Steep teeth of varying height, so dashes run round sharp corners and across each other.
    std::vector<TGPPointF> Pts;
    for (int I = 0; I < 40; ++I)
        Pts.push_back({10.f + I * 7.f, I % 2 ? 20.f + float(I % 5) * 6 : 140.f});
    // Back over the teeth: every tooth crossed again.
    Pts.push_back({290, 80});
    Pts.push_back({12, 90});
    return Pts;
}

// Pts drawn anti-aliased with a black pen of the given width, caps and dashes on white.
QImage DrawDashed(QSize Size, QImage::Format Format, const std::vector<TGPPointF>& Pts, float Width, LineCap Ends,
                  DashCap Dashes, DashStyle Style)
{
    QImage Img(Size, Format);
    Img.fill(Qt::white);
    TGPGraphics G(&Img);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen P(aclBlack, Width);
    P.SetLineCap(Ends, Ends, Dashes);
    P.SetDashStyle(Style);
    G.DrawLines(&P, Pts.data(), int32_t(Pts.size()));
    return Img;
}

QImage Draw(LineCap Ends, DashCap Dashes, DashStyle Style)
{
    return DrawDashed({300, 160}, QImage::Format_ARGB32, ZigZag(), 5, Ends, Dashes, Style)
        .convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

TEST(GdiPen, DashedZigZagKeepsItsPicture)
{
    struct TCase {
        const char* Name;
        LineCap Ends;
        DashCap Dashes;
        DashStyle Style;
    };
    const TCase Cases[] = {{"round-flat-dash", LineCapRound, DashCapFlat, DashStyleDash},
                           {"flat-round-dashdot", LineCapFlat, DashCapRound, DashStyleDashDot},
                           {"square-triangle-dash", LineCapSquare, DashCapTriangle, DashStyleDash},
                           {"arrow-flat-dot", LineCapArrowAnchor, DashCapFlat, DashStyleDot}};
    for (const TCase& C : Cases) {
        const QImage Got = Draw(C.Ends, C.Dashes, C.Style);
        const QString File = FixturePath(QStringLiteral("pens/%1.png").arg(QLatin1String(C.Name)));
        const QImage Want = QImage(File).convertToFormat(QImage::Format_Grayscale8);
        const auto Keep = [&] {
            Got.save(QDir::temp().filePath(QStringLiteral("pen-%1.png").arg(QLatin1String(C.Name))));
        };
        if (Want.size() != Got.size()) {
            Keep();
            ADD_FAILURE() << C.Name << ": no picture to compare with";
            continue;
        }
        // Coverage is compared as ink: a lost or doubled cap changes it by far more than edge shading.
        long WantInk = 0, Diff = 0;
        int Worst = 0;
        for (int Y = 0; Y < Got.height(); ++Y) {
            const uchar* G = Got.constScanLine(Y);
            const uchar* W = Want.constScanLine(Y);
            for (int X = 0; X < Got.width(); ++X) {
                WantInk += 255 - W[X];
                const int D = std::abs(int(G[X]) - int(W[X]));
                Diff += D;
                Worst = std::max(Worst, D);
            }
        }
        EXPECT_LE(Worst, 96) << C.Name;
        EXPECT_LE(Diff * 200, WantInk) << C.Name; // within half a percent of the ink
        if (Worst > 96 || Diff * 200 > WantInk)
            Keep();
    }
}

// Round and triangle dash caps are united only with what they overlap: wherever dashes meet (a
// turn inside a gap, a crossing, a hairpin), the area must still paint as its own union, with no
// edge pixel inked twice.
TEST(GdiPen, DashCapsPaintAsTheUnionOfTheStroke)
{
    // A hairpin whose turn falls inside a gap, then a line back across both legs.
    QPainterPath Line;
    Line.moveTo(10, 10);
    Line.lineTo(150, 12);
    Line.lineTo(12, 22);
    Line.lineTo(80, 0);
    Line.lineTo(85, 40);
    const auto Paint = [](const QPainterPath& Area) {
        QImage Img(170, 50, QImage::Format_Grayscale8);
        Img.fill(Qt::white);
        QPainter P(&Img);
        P.setRenderHint(QPainter::Antialiasing);
        P.fillPath(Area, Qt::black);
        return Img;
    };
    for (DashCap Cap : {DashCapRound, DashCapTriangle})
        for (float Offset : {0.0f, 0.7f, 1.9f}) {
            TGPPen Pen(aclBlack, 4);
            Pen.SetLineCap(LineCapFlat, LineCapFlat, Cap);
            Pen.SetDashStyle(DashStyleDash);
            Pen.SetDashOffset(Offset);
            const QPainterPath Area = Pen.StrokeArea(Line, QTransform());
            const QImage Got = Paint(Area), Want = Paint(Area.simplified());
            int Worst = 0;
            long Ink = 0;
            for (int Y = 0; Y < Got.height(); ++Y)
                for (int X = 0; X < Got.width(); ++X) {
                    Worst = std::max(Worst, std::abs(int(Got.constScanLine(Y)[X]) - int(Want.constScanLine(Y)[X])));
                    Ink += 255 - Want.constScanLine(Y)[X];
                }
            EXPECT_GT(Ink, 255 * 300) << Cap << " " << Offset;
            EXPECT_LE(Worst, 4) << Cap << " " << Offset;
        }
}

namespace {

// A line drawn through points half a pixel apart, as a curve comes from a shape: every dash turns at
// a dozen points. It lies within 720 x 560.
std::vector<TGPPointF> FineWave(int Points)
{
    std::vector<TGPPointF> Pts;
    for (int I = 0; I < Points; ++I)
        Pts.push_back({float(10 + I * 0.49), float(300 + 250 * std::sin(I * 0.01) * std::cos(I * 0.0037))});
    return Pts;
}

} // namespace

// The union of a dash with its caps once lost the whole dash where its outline ran nearly straight
// through many points: the middle of every dash is inked.
TEST(GdiPen, DashCapsOnAFinelyDrawnCurveLoseNoDash)
{
    const std::vector<TGPPointF> Pts = FineWave(1450);
    for (DashCap Cap : {DashCapTriangle, DashCapRound}) {
        // 9 pixels on, 3 off
        const QImage Img =
            DrawDashed({720, 560}, QImage::Format_ARGB32_Premultiplied, Pts, 3, LineCapFlat, Cap, DashStyleDash);
        double Arc = 0;
        int Dash = 0, Lost = 0;
        for (size_t I = 1; I < Pts.size(); ++I) {
            const QPointF A(Pts[I - 1].X, Pts[I - 1].Y), B(Pts[I].X, Pts[I].Y);
            const double L = std::hypot(B.x() - A.x(), B.y() - A.y());
            for (; Dash * 12 + 4.5 <= Arc + L; ++Dash) {
                const QPointF M = A + (B - A) * ((Dash * 12 + 4.5 - Arc) / L);
                if (qGray(Img.pixel(qRound(M.x()), qRound(M.y()))) > 64)
                    ++Lost;
            }
            Arc += L;
        }
        EXPECT_GT(Dash, 150) << Cap;
        EXPECT_EQ(Lost, 0) << Cap;
    }
}

// A long zig-zag whose teeth run across each other's dashes thousands of times paints, wherever
// its pieces go, as the painter fills the pen's outline of it.
TEST(GdiPen, CrossingDashesOfALongZigZagPaintTheirOutline)
{
    std::vector<TGPPointF> Pts;
    QPainterPath Line;
    for (int I = 0; I < 600; ++I) {
        Pts.push_back({float(10 + I * 0.49), I % 2 ? 20.f : 80.f});
        if (I == 0)
            Line.moveTo(Pts.back().X, Pts.back().Y);
        else
            Line.lineTo(Pts.back().X, Pts.back().Y);
    }
    // Round ends and round dash caps make a pen the painter could draw alone.
    const std::pair<LineCap, DashCap> Caps[] = {{LineCapRound, DashCapFlat},
                                                {LineCapFlat, DashCapRound},
                                                {LineCapFlat, DashCapTriangle},
                                                {LineCapRound, DashCapRound}};
    for (const auto& [Ends, Cap] : Caps) {
        TGPPen Pen(aclBlack, 3);
        Pen.SetLineCap(Ends, Ends, Cap);
        Pen.SetDashStyle(DashStyleDash);
        const QImage Got =
            DrawDashed({320, 100}, QImage::Format_ARGB32_Premultiplied, Pts, 3, Ends, Cap, DashStyleDash);
        QImage Want(Got.size(), Got.format());
        Want.fill(Qt::white);
        {
            QPainter P(&Want);
            P.setRenderHint(QPainter::Antialiasing);
            P.translate(0.5 - 1.0 / 64, 0.5 - 1.0 / 64); // pixel centres at whole coordinates
            P.fillPath(Pen.StrokeArea(Line, QTransform()), Qt::black);
        }
        const auto [Most, Ink] = PixelDifference(Got, Want);
        EXPECT_LE(Most, 3) << Cap;
        EXPECT_LT(Ink, 0.001) << Cap;
    }
}

// A plain pen's mitred hairpin reaches the miter limit times the width beyond its corner, also
// where the stroke is drawn from a cached mask: no tip is cut at the mask's edge.
TEST(GdiPen, MitredHairpinKeepsItsWholeTip)
{
    const std::vector<TGPPointF> Pts = {{20, 90}, {21, 30}, {22, 90}};
    const QImage Got = DrawDashed({50, 100}, QImage::Format_ARGB32_Premultiplied, Pts, 2, LineCapFlat, DashCapFlat,
                                  DashStyleSolid);
    QImage Want(Got.size(), Got.format());
    Want.fill(Qt::white);
    {
        QPainter P(&Want);
        P.setRenderHint(QPainter::Antialiasing);
        P.translate(0.5 - 1.0 / 64, 0.5 - 1.0 / 64);
        QPen Pen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        Pen.setMiterLimit(10);
        P.strokePath([] {
            QPainterPath L;
            L.moveTo(20, 90);
            L.lineTo(21, 30);
            L.lineTo(22, 90);
            return L;
        }(), Pen);
    }
    const auto Top = [](const QImage& Img) {
        for (int Y = 0; Y < Img.height(); ++Y)
            for (int X = 0; X < Img.width(); ++X)
                if (qGray(Img.pixel(X, Y)) < 200)
                    return Y;
        return -1;
    };
    EXPECT_LT(Top(Want), 15); // the tip runs some 20 pixels above the corner
    EXPECT_EQ(Top(Got), Top(Want));
    // The cached mask is placed to a quarter pixel: edges may shade a little differently.
    EXPECT_LT(PixelDifference(Got, Want).second, 0.01);
}
