#include "fields/graphic/FeldRahmen.h"

#include "../../common/PrintedPage.h"
#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "document/fields/Felder.h"
#include "document/fields/TGA_Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "foundation/styles/ColorStripes.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Math.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// The path's points with repeated points dropped.
std::vector<TGPPointF> PathPoints(const TGPGraphicsPath& Path)
{
    TPathData data;
    EXPECT_EQ(Path.GetPathData(&data), Ok);
    std::vector<TGPPointF> pts;
    for (const TGPPointF& p : data.Points)
        if (pts.empty() || std::abs(pts.back().X - p.X) > 1e-3f || std::abs(pts.back().Y - p.Y) > 1e-3f)
            pts.push_back(p);
    return pts;
}

// The top side of a strip over a side 1000 wide, the path starting where the frame painter starts it.
std::vector<TGPPointF> TopSide(const TRMusterInfo& M, float Width)
{
    TGPGraphicsPath path;
    const TGPPointF start{M.HoeheO() + M.Dicke(), M.HoeheO() + M.Dicke()};
    path.AddLines(&start, 1);
    M.DrawMusterH(&path, TGPRectF{0, 0, Width, 200}, false, M.HoeheO(), M.HoeheU(), M.Laenge(), M.Dicke());
    return PathPoints(path);
}

int CountAt(const std::vector<TGPPointF>& Pts, float Y)
{
    return int(std::count_if(Pts.begin(), Pts.end(), [Y](const TGPPointF& p) { return std::abs(p.Y - Y) < 1e-3f; }));
}

QImage WhiteImage(int W, int H)
{
    QImage img(W, H, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

int NonWhite(const QImage& Img)
{
    int n = 0;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            n += Img.pixel(x, y) != 0xFFFFFFFFu;
    return n;
}

// The frame painted at one pixel per tenth of a millimetre into a white image of its size.
QImage Painted(TFeldRahmen& F, float W, float H)
{
    QImage img = WhiteImage(int(W), int(H));
    TMyGraphics g(&img, false, true);
    F.PaintRahmen(&g, TGPRectF{0, 0, W, H});
    return img;
}

} // namespace

// ---------------------------------------------------------------- pattern strips

TEST(MusterStreifen, DefaultStripDrawsNineSquareTeethAfterHalfTheRest)
{
    const TRMusterInfo m;
    const auto pts = TopSide(m, 1000);
    // Baseline 27 (2 thickness + 25 outer height), outer level 2, inner level 52.
    ASSERT_GE(pts.size(), 10u);
    EXPECT_FLOAT_EQ(pts[1].X, 50) << "a run of 25 (half the rest of 950 - 900) from the band's start";
    const std::vector<TGPPointF> motif = {{50, 27}, {62, 27}, {62, 2}, {87, 2}, {87, 27}, {112, 27},
                                          {112, 52}, {137, 52}, {137, 27}, {150, 27}};
    for (size_t i = 0; i < motif.size(); ++i) {
        EXPECT_NEAR(pts[i + 1].X, motif[i].X, 1e-3) << i;
        EXPECT_NEAR(pts[i + 1].Y, motif[i].Y, 1e-3) << i;
    }
    EXPECT_EQ(CountAt(pts, 2), 18) << "nine outward teeth, two corners each";
    EXPECT_EQ(CountAt(pts, 52), 18) << "nine inward teeth";
    EXPECT_NEAR(pts.back().X, 973, 1e-3);
    EXPECT_NEAR(pts.back().Y, 27, 1e-3);
}

TEST(MusterStreifen, LengthsAndLevels)
{
    struct TCase {
        const char* Name;
        std::function<void(TRMusterInfo&)> Set;
        float Width;
        float FirstX;
        int Outer, Inner;
        size_t Points;
    };
    const std::vector<TCase> cases = {
        // L grows by Round(50) div 9 = 5 to 105; the rest of 5 is split round the motifs.
        {"dynamic length 105", [](TRMusterInfo& m) { m.SetDynamisch(true); }, 1000, 27.5f, 18, 18, 0},
        {"band shorter than a motif is one line", [](TRMusterInfo&) {}, 100, 73, 0, 0, 2},
        {"both teeth outward", [](TRMusterInfo& m) { m.SetTyp(rmType3); }, 1000, 50, 36, 0, 0},
        {"both teeth inward", [](TRMusterInfo& m) { m.SetTyp(rmType4); }, 1000, 50, 0, 36, 0},
        {"unknown tooth kind stays on the baseline", [](TRMusterInfo& m) { m.SetTyp(9); }, 1000, 50, 0, 0, 0},
        {"motif length 0 is one line", [](TRMusterInfo& m) { m.SetLaenge(0); }, 1000, 973, 0, 0, 2},
    };
    for (const TCase& c : cases) {
        TRMusterInfo m;
        c.Set(m);
        const auto pts = TopSide(m, c.Width);
        ASSERT_GE(pts.size(), 2u) << c.Name;
        EXPECT_NEAR(pts[1].X, c.FirstX, 1e-3) << c.Name;
        EXPECT_EQ(CountAt(pts, 2), c.Outer) << c.Name;
        EXPECT_EQ(CountAt(pts, 52), c.Inner) << c.Name;
        if (c.Points) {
            EXPECT_EQ(pts.size(), c.Points) << c.Name;
        }
    }
    TRMusterInfo dyn;
    dyn.SetDynamisch(true);
    EXPECT_NEAR(TopSide(dyn, 1000)[10].X, 27.5f + 105, 1e-3) << "one motif of 105";
}

TEST(MusterStreifen, FlankFormsShareTheirControlPoints)
{
    // One motif whose first flank (B) is a third of the motif long.
    const auto firstFlank = [](int32_t Form) {
        TRMusterInfo m;
        for (int i = 0; i < 9; ++i)
            m.SetAbschnitt(i, 0);
        m.SetAbschnitt(1, 0.5f);
        m.SetSteigung(0, Form);
        m.SetTyp(rmType3);
        TGPGraphicsPath path;
        const TGPPointF start{27, 27};
        path.AddLines(&start, 1);
        m.DrawMusterH(&path, TGPRectF{0, 0, 150, 200}, false, 25, 25, 100, 2);
        TPathData d;
        (void)path.GetPathData(&d);
        return d;
    };
    // From (25, 27) the flank B runs 50 out to the level 2: P1 (25, 14.5), P2 (50, 2), end (75, 2).
    const TPathData b = firstFlank(rstTypeB), c = firstFlank(rstTypeC), d = firstFlank(rstTypeD);
    const auto has = [](const TPathData& D, float X, float Y) {
        return std::any_of(D.Points.begin(), D.Points.end(),
                           [&](const TGPPointF& p) { return std::abs(p.X - X) < 1e-3f && std::abs(p.Y - Y) < 1e-3f; });
    };
    for (const TPathData* p : {&b, &c, &d}) {
        EXPECT_TRUE(has(*p, 25, 14.5f));
        EXPECT_TRUE(has(*p, 50, 2));
        EXPECT_TRUE(has(*p, 75, 2));
    }
    EXPECT_TRUE(has(c, 50, 14.5f)) << "the stair's corner";
    EXPECT_FALSE(has(b, 50, 14.5f));
    EXPECT_TRUE(std::find(d.Types.begin(), d.Types.end(), uint8_t(PathPointTypeBezier)) != d.Types.end());
    EXPECT_TRUE(std::find(b.Types.begin(), b.Types.end(), uint8_t(PathPointTypeBezier)) == b.Types.end());
}

TEST(MusterStreifen, OscillatingColoursRunForwardAndBack)
{
    TRMusterInfo m;
    const std::vector<ARGB> rot_gelb_gruen_gelb = {0xFFFF0000, 0xFFFFFF00, 0xFF008000, 0xFFFFFF00};
    EXPECT_EQ(m.StripeColors(), rot_gelb_gruen_gelb);
    m.SetOszilated(false);
    EXPECT_EQ(m.StripeColors(), m.Colors());
    m.SetOszilated(true);
    m.SetColors({0xFF000001, 0xFF000002});
    EXPECT_EQ(m.StripeColors().size(), 2u) << "two colours do not oscillate";

    // Painted round a frame, the stripes reach every side.
    TTestLayout layout;
    TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
    f.SetRahmenType(rtMuster);
    f.MusterInfos()->GetInfo(0)->SetColored(true);
    const QImage img = Painted(f, 600, 400);
    for (const QPoint p : {QPoint(300, 2), QPoint(300, 397), QPoint(2, 200), QPoint(597, 200)}) {
        bool any = false;
        for (int dx = -60; dx <= 60 && !any; ++dx)
            for (int dy = -60; dy <= 60 && !any; ++dy) {
                const QPoint q = p + QPoint(dx, dy);
                any = img.rect().contains(q) && img.pixel(q) != 0xFFFFFFFFu;
            }
        EXPECT_TRUE(any) << p.x() << "," << p.y();
    }
}

namespace {

// A coloured strip drawn the plain way, side by side: the side's stroke on a picture of its own (one
// pixel a unit), the stripes on a second one, the stripes' colours copied into the stroke, the stroke
// laid on Image at the side's place. O is the strip's rectangle, the frame's rectangle shrunk by the
// strip's thickness.
void PaintStripPlainly(QImage& Image, const TRMusterInfo& M, const TGPRectF& O)
{
    const std::vector<ARGB> c = M.StripeColors();
    const int64_t p = Round(2 * (double(O.Width) + O.Height) - M.ColorWidth());
    const int64_t s = p / Round(double(M.ColorWidth()) * double(c.size())) * int64_t(c.size());
    const float w = float(double(p) / double(s));
    int64_t top = Round(O.Width / w), right = Trunc(O.Height / w);
    int64_t bottom = top, left = right;
    switch (s - (top + right + bottom + left)) {
    case -2: --top, --bottom; break;
    case -1: --bottom; break;
    case 1: ++right; break;
    case 2: ++right, ++left; break;
    default: break;
    }
    const float ho = M.HoeheO(), hu = M.HoeheU(), d = M.Dicke();
    const int across = int(Round(double(ho) + hu + 2.0 * d));
    const int wide = int(Round(O.Width)), high = int(Round(O.Height));
    int32_t idx = 0;
    struct TSide {
        bool Vertical, Reverse;
        int W, H;
        int64_t Count;
    };
    for (const TSide sd : {TSide{false, false, wide, across, top}, TSide{true, false, across, high, right},
                           TSide{false, true, wide, across, bottom}, TSide{true, true, across, high, left}}) {
        const float bw = float(sd.W), bh = float(sd.H);
        const float x = sd.Vertical && !sd.Reverse ? O.X + O.Width - bw : O.X;
        const float y = !sd.Vertical && sd.Reverse ? O.Y + O.Height - bh : O.Y;
        TGPBitmap mask(sd.W, sd.H, PixelFormat32bppARGB), stripes(sd.W, sd.H, PixelFormat32bppARGB);
        TGPGraphicsPath path;
        TGPPointF start;
        TGPRectF area{0, 0, bw, bh};
        if (!sd.Vertical) {
            start = sd.Reverse ? TGPPointF{bw - ho - d, bh - ho - d} : TGPPointF{ho + d, ho + d};
            area = {ho, 0, bw - 2 * ho, bh};
        } else {
            start = sd.Reverse ? TGPPointF{ho + d, bh - ho - d} : TGPPointF{bw - ho - d, ho + d};
            area = {0, ho, bw, bh - 2 * ho};
        }
        path.AddLines(&start, 1);
        if (sd.Vertical)
            M.DrawMusterV(&path, TGPRectF{0, 0, bw, bh}, sd.Reverse, ho, hu, M.Laenge(), d);
        else
            M.DrawMusterH(&path, TGPRectF{0, 0, bw, bh}, sd.Reverse, ho, hu, M.Laenge(), d);
        {
            TGPGraphics g(&mask);
            g.SetPageUnit(UnitPixel);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            TGPPen pen(0xFF000000, d);
            g.DrawPath(&pen, &path);
        }
        {
            TGPGraphics g(&stripes);
            g.SetPageUnit(UnitPixel);
            g.SetPixelOffsetMode(PixelOffsetModeHalf);
            const int32_t n = int32_t(sd.Count);
            FillStripesAlong(&g, area, c, w, n, idx, sd.Vertical, sd.Reverse);
        }
        CopyColorsWhereOpaque(&stripes, &mask);
        QPainter painter(&Image);
        painter.drawImage(QPointF(x, y), mask.QtImage());
    }
}

// F becomes a pattern frame of Count coloured strips, strip I set by Set.
void SetColouredStrips(TFeldRahmen& F, int Count, const std::function<void(int, TRMusterInfo&)>& Set)
{
    F.SetRahmenType(rtMuster);
    TRMusterInfos* infos = F.MusterInfos();
    infos->Clear();
    for (int i = 0; i < Count; ++i) {
        auto m = std::make_unique<TRMusterInfo>();
        m->SetColored(true);
        Set(i, *m);
        infos->Add(std::move(m));
    }
}

int MaxChannelDifference(QRgb A, QRgb B)
{
    return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

} // namespace

// Long sides are drawn a motif at a time on raster images; the picture stays that of the whole side.
TEST(MusterStreifen, ColouredStripLooksAsDrawnSideBySide)
{
    TTestLayout layout;
    struct TCase {
        const char* Name;
        std::function<void(TRMusterInfo&)> Set;
    };
    const std::vector<TCase> cases = {
        {"default teeth", [](TRMusterInfo&) {}},
        {"motifs between whole pixels, oscillating colours",
         [](TRMusterInfo& m) {
             m.SetLaenge(23.3f), m.SetHoeheO(6), m.SetHoeheU(5), m.SetDicke(3), m.SetColorWidth(37);
             m.SetColors({0xFFFF0000, 0xFF0000FF, 0xFF00C000, 0xFF000000});
         }},
        {"curved and stepped flanks, dynamic length",
         [](TRMusterInfo& m) {
             m.SetLaenge(31), m.SetHoeheO(8), m.SetHoeheU(8), m.SetDicke(2), m.SetDynamisch(true);
             m.SetAbschnitt(1, 0.1f), m.SetAbschnitt(3, 0.1f), m.SetSteigung(0, rstTypeD), m.SetSteigung(1, rstTypeC);
             m.SetTyp(rmType3), m.SetColorWidth(60);
         }},
    };
    for (const TCase& tc : cases) {
        TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
        f.SetRahmenType(rtMuster);
        TRMusterInfo& m = *f.MusterInfos()->GetInfo(0);
        m.SetColored(true);
        tc.Set(m);
        QImage plain = WhiteImage(900, 640);
        const float d = m.Dicke();
        PaintStripPlainly(plain, m, TGPRectF{d, d, 900 - 2 * d, 640 - 2 * d});
        // Straight onto the image, and, within a clip of another shape that leaves the frame whole, as
        // a stroke whose pen carries the stripes' colours.
        for (const bool rund : {false, true}) {
            QImage painted = WhiteImage(900, 640);
            {
                TMyGraphics g(&painted, false, true);
                TGPGraphicsPath oval;
                oval.AddEllipse(-900.0f, -640.0f, 2700.0f, 1920.0f);
                if (rund)
                    g.SetClip(&oval, CombineModeIntersect);
                f.PaintRahmen(&g, TGPRectF{0, 0, 900, 640});
            }
            int drawn = 0, apart = 0, worst = 0;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x) {
                    const int diff = MaxChannelDifference(painted.pixel(x, y), plain.pixel(x, y));
                    drawn += plain.pixel(x, y) != 0xFFFFFFFFu;
                    apart += diff > 24;
                    worst = std::max(worst, diff);
                }
            EXPECT_GT(drawn, 10000) << tc.Name << rund;
            if (rund) {
                // The pen's colours are sampled where a stripe ends on a pixel's centre: a few pixels of
                // a thousand may take the neighbouring stripe's colour.
                EXPECT_LE(apart, drawn / 1000) << tc.Name;
                continue;
            }
            // Motifs land within 1/32 pixel of their place along the side: a shade at their edges.
            EXPECT_EQ(apart, 0) << tc.Name << rund;
            EXPECT_LE(worst, 16) << tc.Name << rund;
        }
    }
}

// Without anti-aliasing, strips laid straight onto a raster image take the pixels their textured pens
// take on a picture they cannot be laid on straight (bytes in another order): strips of lines, of curved
// flanks and of teeth that run over one another, at 300 dpi and enlarged, clipped or not.
TEST(MusterStreifen, AliasedStripsTakeTheirPensPixels)
{
    TTestLayout layout;
    struct TCase {
        const char* Name;
        std::function<void(int, TRMusterInfo&)> Set;
    };
    const TCase cases[] = {
        {"default teeth", [](int, TRMusterInfo&) {}},
        {"motifs between whole pixels, oscillating colours",
         [](int I, TRMusterInfo& M) {
             M.SetLaenge(23.3f + float(I)), M.SetHoeheO(6), M.SetHoeheU(5), M.SetDicke(3), M.SetColorWidth(37);
             M.SetColors({0xFFFF0000, 0xFF0000FF, 0xFF00C000, 0xFF000000});
         }},
        {"curved and stepped flanks",
         [](int, TRMusterInfo& M) {
             M.SetLaenge(31), M.SetHoeheO(8), M.SetHoeheU(8), M.SetDicke(2), M.SetDynamisch(true);
             M.SetAbschnitt(1, 0.1f), M.SetAbschnitt(3, 0.1f), M.SetSteigung(0, rstTypeD), M.SetSteigung(1, rstTypeC);
             M.SetTyp(rmType3), M.SetColorWidth(60);
         }},
        {"strips over one another",
         [](int I, TRMusterInfo& M) { M.SetDicke(2), M.SetAbstand(I % 2 ? -3 : 1), M.SetHoeheO(5), M.SetHoeheU(4); }},
    };
    for (const TCase& c : cases) {
        TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
        SetColouredStrips(f, 6, c.Set);
        for (const float scale : {300 / 254.0f, 2.0f}) {
            for (const bool clipped : {false, true}) {
                const auto paint = [&](QImage::Format Format) {
                    QImage img(int(700 * scale), int(500 * scale), Format);
                    img.fill(Qt::white);
                    {
                        TMyGraphics g(&img, false, true);
                        g.SetSmoothingMode(SmoothingModeNone);
                        g.ScaleTransform(scale, scale);
                        if (clipped)
                            g.SetClip(TGPRectF{20.3f, 10.7f, 380, 300}, CombineModeIntersect);
                        f.PaintRahmen(&g, TGPRectF{3.3f, 2.6f, 690, 490});
                    }
                    return img.convertToFormat(QImage::Format_ARGB32);
                };
                const QImage straight = paint(QImage::Format_ARGB32), pens = paint(QImage::Format_RGBA8888);
                EXPECT_GT(NonWhite(pens), 2000) << c.Name << " " << scale << " " << clipped;
                EXPECT_EQ(straight, pens) << c.Name << " " << scale << " " << clipped;
            }
        }
    }
}

// A frame of many overlapping coloured strips on a label of rounded corners: within the corners the
// pixels are those of the frame painted without the clip, outside them the paper stays white.
TEST(MusterStreifen, ManyStripsOnARoundLabelAsWithoutTheClip)
{
    TTestLayout layout;
    TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
    SetColouredStrips(f, 40, [](int I, TRMusterInfo& M) {
        M.SetDicke(2), M.SetAbstand(I % 3 == 0 ? -1 : 2), M.SetHoeheO(5), M.SetHoeheU(5), M.SetLaenge(17.5f);
    });
    const auto paint = [&](bool Round) {
        QImage image = WhiteImage(700, 500);
        TMyGraphics g(&image, false, true);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.ScaleTransform(0.87f, 0.87f);
        TGPGraphicsPath label;
        (void)AddRoundRectOutlineF(&label, TGPRectF{0, 0, 790, 565}, 90, 90);
        if (Round)
            g.SetClip(&label, CombineModeIntersect);
        f.PaintRahmen(&g, TGPRectF{3.3f, 2.6f, 785, 560});
        return image;
    };
    const QImage plain = paint(false), round = paint(true);
    int drawn = 0, apart = 0, outside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            // The corners' arcs reach 45 units (39 pixels) in; the label ends at 687 x 491 pixels.
            const bool corner = (x < 42 || x > 645) && (y < 42 || y > 449);
            const bool beyond = x > 688 || y > 492;
            if (beyond)
                outside += round.pixel(x, y) != 0xFFFFFFFFu;
            if (corner || beyond)
                continue;
            drawn += plain.pixel(x, y) != 0xFFFFFFFFu;
            apart += MaxChannelDifference(plain.pixel(x, y), round.pixel(x, y)) > 8;
        }
    EXPECT_GT(drawn, 50000);
    EXPECT_LE(apart, drawn / 1000);
    EXPECT_EQ(outside, 0);
}

// A frame of many coloured strips of several forms on a label of rounded corners, printed into a PDF
// file, looks as it is painted on a bitmap, and the paper beyond the label's corners stays white.
TEST(MusterStreifen, PrintedStripsLookAsPainted)
{
    TTestLayout layout;
    TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
    f.SetPosX(10);
    f.SetPosY(10);
    f.SetWidth(740);
    f.SetHeight(520);
    SetColouredStrips(f, 24, [](int I, TRMusterInfo& M) {
        M.SetDicke(2), M.SetAbstand(2), M.SetHoeheO(5), M.SetHoeheU(5), M.SetLaenge(I % 4 == 1 ? 23.3f : 40);
        M.SetColorWidth(60);
        if (I % 4 == 2)
            M.SetSteigung(0, rstTypeD), M.SetSteigung(1, rstTypeC), M.SetTyp(rmType3);
        if (I % 4 == 3)
            M.SetColors({0xFFFF0000, 0xFF0000FF, 0xFF00C000, 0xFF000000});
    });
    const TAnsichtFlags before = AnsichtFlags;
    const auto paint = [&](TMyGraphics& G) {
        G.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPGraphicsPath label;
        // Corners of a radius of 100 units, their arcs round (100, 100) and (660, 440).
        (void)AddRoundRectOutlineF(&label, TGPRectF{0, 0, 760, 540}, 200, 200);
        G.SetClip(&label, CombineModeIntersect);
        AnsichtFlags.Printing = true;
        f.FreeShowBitmap();
        f.Paint(&G);
        AnsichtFlags = before;
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rahmen.pdf"));
    PrintPage(pdf, paint);
    const QImage paper = PdfPage(pdf, 800, 580, false);
    ASSERT_FALSE(paper.isNull());
    QImage screen = WhiteImage(800, 580);
    {
        TMyGraphics g(&screen, false, true);
        paint(g);
    }
    screen = screen.convertToFormat(QImage::Format_RGB32);
    // Blocks of 12 x 12 pixels (1.2 mm): the file's picture of the strips is made at 300 dpi and kept as
    // a JPEG, and read back at 254 dpi, so that lines two pixels wide land a pixel apart.
    const TDifference d = BestBlockDifference(screen, paper, QRect(20, 20, 720, 500), 12);
    EXPECT_LT(d.Mean, 5);
    EXPECT_LT(d.Largest, 30);
    // Beyond the top left and bottom right arcs (three pixels' room for the printer's origin).
    int inked = 0, outside = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 760; ++x) {
            const bool beyond = (x < 100 && y < 100 && std::hypot(x - 100, y - 100) > 103) ||
                (x > 660 && y > 440 && std::hypot(x - 660, y - 440) > 103);
            inked += qGray(paper.pixel(x, y)) < 250;
            outside += beyond && qGray(paper.pixel(x, y)) < 250;
        }
    EXPECT_GT(inked, 100000);
    EXPECT_EQ(outside, 0);
}

// The picture a frame keeps is made at one pixel a unit: a device with more pixels a unit is painted on
// directly, as printing paints it, rather than given the picture enlarged; a coarser one is served
// from the kept picture.
TEST(MusterStreifen, DeviceFinerThanTheKeptPictureIsPaintedAtItsOwnResolution)
{
    TTestLayout layout;
    TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
    f.SetPosX(20);
    f.SetPosY(20);
    f.SetWidth(300);
    f.SetHeight(200);
    f.SetRahmenType(rtMuster);
    f.MusterInfos()->GetInfo(0)->SetColored(true);
    const TAnsichtFlags before = AnsichtFlags;
    const auto paint = [&](float Scale, bool Printing) {
        QImage img = WhiteImage(int(340 * Scale), int(240 * Scale));
        TMyGraphics g(&img, false, true);
        g.ScaleTransform(Scale, Scale);
        AnsichtFlags.Printing = Printing;
        f.FreeShowBitmap();
        f.Paint(&g);
        AnsichtFlags = before;
        return img;
    };
    struct TCase {
        const char* Name;
        float Scale;
        bool Kept;
    };
    for (const TCase& c : {TCase{"300 dpi", 300 / 254.0f, false}, TCase{"twice", 2, false},
                           TCase{"one pixel a unit", 1, true}, TCase{"a screen", 0.4f, true}}) {
        const QImage printed = paint(c.Scale, true);
        const QImage shown = paint(c.Scale, false);
        EXPECT_EQ(f.ShowBitmap() != nullptr, c.Kept) << c.Name;
        EXPECT_GT(NonWhite(shown), 1000 * c.Scale) << c.Name;
        if (!c.Kept) {
            EXPECT_EQ(shown, printed) << c.Name;
        }
    }
}

TEST(MusterStreifen, DegenerateStripsDrawNothing)
{
    TTestLayout layout;
    const std::vector<std::pair<const char*, std::function<void(TRMusterInfo&)>>> cases = {
        {"colour width 0", [](TRMusterInfo& m) { m.SetColored(true), m.SetColorWidth(0); }},
        {"no colours", [](TRMusterInfo& m) { m.SetColored(true), m.SetColors({}); }},
        {"colour cycle longer than the frame", [](TRMusterInfo& m) { m.SetColored(true), m.SetColorWidth(5000); }},
        {"flank form 99", [](TRMusterInfo& m) { m.SetSteigung(2, 99); }},
        {"motif length 0", [](TRMusterInfo& m) { m.SetLaenge(0); }},
        {"thickness not finite", [](TRMusterInfo& m) { m.SetDicke(NAN); }},
    };
    for (const auto& [name, set] : cases) {
        TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
        f.SetRahmenType(rtMuster);
        set(*f.MusterInfos()->GetInfo(0));
        EXPECT_EQ(NonWhite(Painted(f, 300, 200)), 0) << name;
    }
    TFeldRahmen empty(layout.Bereich(), nullptr, 0, 0);
    empty.SetRahmenType(rtMuster);
    empty.MusterInfos()->Clear();
    EXPECT_EQ(NonWhite(Painted(empty, 300, 200)), 0) << "no strips";
    TFeldRahmen plain(layout.Bereich(), nullptr, 0, 0);
    plain.SetRahmenType(rtMuster);
    EXPECT_GT(NonWhite(Painted(plain, 300, 200)), 0) << "the default strip is drawn";
}

TEST(MusterStreifen, RecordRoundTripsAndOldRecordsConvertTheirColours)
{
    TRMusterInfo m;
    m.SetColored(true);
    m.SetDicke(2.5f);
    m.SetSteigung(3, rstTypeK);
    const QByteArray bytes = WrittenBytes([&](TWriter* W) { m.Write(W); });
    TBytesReader r(bytes);
    TRMusterInfo back(r.get());
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { back.Write(W); }), bytes);
    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* Rd) { TRMusterInfo t(Rd); });

    // Sub-version 32: whole numbers, sections in percent, Windows colours (red in the low byte).
    const QByteArray old = WrittenBytes([](TWriter* W) {
        for (int32_t v : {int32_t(rmType2), 0x0000FF, 3, 40})
            W->WriteInteger(v);
        W->WriteBoolean(true);
        for (int32_t v : {20, 30, 80, 12, 0, 25, 0, 25, 0, 25, 0, 13, 1, 2, 3, 4})
            W->WriteInteger(v);
        W->WriteBoolean(true);
        W->WriteBoolean(false);
        for (int32_t v : {2, 0x00FF00, 0xFF0000, 60})
            W->WriteInteger(v);
    });
    TBytesReader r32(old, 32);
    TRMusterInfo o(r32.get());
    EXPECT_EQ(o.Typ(), rmType2);
    EXPECT_EQ(o.Farbe(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(o.Abschnitt(0), 0.12f);
    EXPECT_FLOAT_EQ(o.Abschnitt(2), 0.25f);
    EXPECT_FLOAT_EQ(o.Laenge(), 80);
    EXPECT_EQ(o.Steigung(3), 4);
    const std::vector<ARGB> farben = {0xFF00FF00, 0xFF0000FF};
    EXPECT_EQ(o.Colors(), farben) << "opaque, red and blue in their places";
    EXPECT_FLOAT_EQ(o.ColorWidth(), 60);

    // A count of a million strips or colours that the record cannot hold is a read error.
    TRMusterInfo none;
    none.SetColors({});
    const QByteArray noColours = WrittenBytes([&](TWriter* W) { none.Write(W); });
    const QByteArray millionColours = noColours.left(noColours.size() - 13) +
                                      WrittenBytes([](TWriter* W) { W->WriteInteger(1000000); }) + noColours.right(11);
    TBytesReader hc(millionColours);
    EXPECT_THROW(TRMusterInfo t(hc.get()), EReadError);
    TBytesReader hs(WrittenBytes([](TWriter* W) { W->WriteInteger(1000000); }));
    TRMusterInfos list;
    EXPECT_THROW(list.Read(hs.get()), EReadError);
    // More strips than a frame holds: the rest are read past, so what follows the list is read as it stands.
    TRMusterInfos many;
    while (many.Count() < MaxMusterStreifen + 10)
        many.Add(std::make_unique<TRMusterInfo>());
    many.GetInfo(MaxMusterStreifen - 1)->SetFarbe(0xFF123456);
    TBytesReader rm(WrittenBytes([&](TWriter* W) {
        many.Write(W);
        W->WriteInteger(4711);
    }));
    list.Read(rm.get());
    ASSERT_EQ(list.Count(), MaxMusterStreifen);
    EXPECT_EQ(list.GetInfo(MaxMusterStreifen - 1)->Farbe(), 0xFF123456u);
    EXPECT_EQ(rm->ReadInteger(), 4711);
}

// A strip's lengths are read into the ranges its dialogs take: a strip of teeth metres high drew its
// lines far off a frame of centimetres, and one of no thickness drew nothing.
TEST(MusterStreifen, LengthsAreReadIntoTheDialogsRanges)
{
    struct TCase {
        float Stored, Dicke, Abstand, Hoehe, Laenge, ColorWidth;
    };
    for (const TCase& c : {TCase{45000, 20, 100, 100, 500, 500}, TCase{0, 1, 0, 0, 10, 10},
                           TCase{-5, 1, 0, 0, 10, 10}, TCase{12, 12, 12, 12, 12, 12}}) {
        TRMusterInfo m;
        m.SetColored(true);
        m.SetDicke(c.Stored), m.SetAbstand(c.Stored), m.SetHoeheO(c.Stored), m.SetHoeheU(c.Stored);
        m.SetLaenge(c.Stored), m.SetColorWidth(c.Stored);
        TBytesReader r(WrittenBytes([&](TWriter* W) { m.Write(W); }));
        const TRMusterInfo back(r.get());
        EXPECT_EQ(back.Dicke(), c.Dicke) << c.Stored;
        EXPECT_EQ(back.Abstand(), c.Abstand) << c.Stored;
        EXPECT_EQ(back.HoeheO(), c.Hoehe) << c.Stored;
        EXPECT_EQ(back.HoeheU(), c.Hoehe) << c.Stored;
        EXPECT_EQ(back.Laenge(), c.Laenge) << c.Stored;
        EXPECT_EQ(back.ColorWidth(), c.ColorWidth) << c.Stored;
    }
}

// ---------------------------------------------------------------- symbol placement

namespace {

TSymbolLayout Square(TRSymbolArt Art)
{
    TSymbolLayout l;
    l.Art = Art;
    l.R = TGPRectF{0, 0, 1000, 1000};
    l.WH = l.HH = l.AV = l.CV = 100;
    l.MinAbstand = 5;
    return l;
}

// The symbols of one side, by their position along it.
std::vector<TSymbolCell> Side(const TSymbolPlan& P, char Which)
{
    std::vector<TSymbolCell> out;
    for (const TSymbolCell& c : P.Cells) {
        const bool row = !c.Vertical;
        const bool take = (Which == 'T' && row && c.Cell.Y < 500) || (Which == 'B' && row && c.Cell.Y >= 500) ||
                          (Which == 'L' && !row && c.Cell.X < 500) || (Which == 'R' && !row && c.Cell.X >= 500);
        if (take)
            out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [Which](const TSymbolCell& a, const TSymbolCell& b) {
        return Which == 'T' || Which == 'B' ? a.Cell.X < b.Cell.X : a.Cell.Y < b.Cell.Y;
    });
    return out;
}

} // namespace

TEST(SymbolRahmen, CountsAndGapsOfASquareField)
{
    struct TCase {
        TRSymbolArt Art;
        int NV;
        size_t PerColumn;
    };
    for (const TCase c : {TCase{rsaShape, 7, 7}, TCase{rsaTTFont, 9, 7}, TCase{rsaEMFImage, 9, 7}}) {
        const TSymbolPlan p = PlanSymbole(Square(c.Art));
        EXPECT_EQ(p.NH, 9) << int(c.Art);
        EXPECT_EQ(p.NV, c.NV) << int(c.Art);
        const auto top = Side(p, 'T');
        ASSERT_EQ(top.size(), 9u) << int(c.Art);
        EXPECT_EQ(Side(p, 'B').size(), 9u);
        EXPECT_EQ(Side(p, 'L').size(), c.PerColumn) << int(c.Art);
        EXPECT_EQ(Side(p, 'R').size(), c.PerColumn) << int(c.Art);
        EXPECT_FLOAT_EQ(top[1].Cell.X - top[0].Cell.X, 112.5f) << "gap 12.5";
        EXPECT_FLOAT_EQ(top.back().Cell.X, 900);
    }
    // Shapes fill the span between the rows: 790 high, 7 shapes with gaps of (790 - 700) / 6.
    const auto left = Side(PlanSymbole(Square(rsaShape)), 'L');
    EXPECT_FLOAT_EQ(left.front().Cell.Y, 105);
    EXPECT_FLOAT_EQ(left[1].Cell.Y - left[0].Cell.Y, 115);
    EXPECT_FLOAT_EQ(left.back().Cell.Y + 100, 895);
}

TEST(SymbolRahmen, SizeVariations)
{
    TSymbolLayout l = Square(rsaShape);
    l.VarGroesse = rsvIKleiner;
    l.MinGroesse = 50;
    const auto top = Side(PlanSymbole(l), 'T');
    ASSERT_EQ(top.size(), 9u);
    const float expected[9] = {1, 8.f / 9, 7.f / 9, 6.f / 9, 5.f / 9, 6.f / 9, 7.f / 9, 8.f / 9, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(top[size_t(i)].Size, expected[i], 1e-5) << i;

    // Shrinking clockwise along the rows, growing clockwise along the columns.
    l.VarGroesse = rsvKleiner;
    const TSymbolPlan p = PlanSymbole(l);
    const auto t = Side(p, 'T'), b = Side(p, 'B'), r = Side(p, 'R'), lf = Side(p, 'L');
    EXPECT_GT(t.front().Size, t.back().Size);
    EXPECT_LT(b.front().Size, b.back().Size) << "the bottom row runs from the right";
    EXPECT_LT(r.front().Size, r.back().Size);
    EXPECT_GT(lf.front().Size, lf.back().Size) << "the left column runs upwards";

    // Metafiles change the cell instead: the first cell full, the middle one at the smallest size.
    TSymbolLayout m = Square(rsaEMFImage);
    m.VarGroesse = rsvIKleiner;
    const auto mt = Side(PlanSymbole(m), 'T');
    ASSERT_EQ(mt.size(), 9u);
    EXPECT_FLOAT_EQ(mt.front().Cell.Width, 100);
    EXPECT_FLOAT_EQ(mt.front().Size, 1);
    EXPECT_LT(mt[4].Cell.Width, 100);
    EXPECT_GT(mt[4].Cell.Width, 40);
}

TEST(SymbolRahmen, EdgesOfThePlacement)
{
    // A symbol longer than the side leaves its row empty.
    TSymbolLayout wide = Square(rsaShape);
    wide.WH = 1200;
    const TSymbolPlan w = PlanSymbole(wide);
    EXPECT_EQ(w.NH, 0);
    EXPECT_TRUE(Side(w, 'T').empty());

    // One symbol per row: at the left end, except the bottom row of a one-directional kind.
    TSymbolLayout one = Square(rsaShape);
    one.WH = 600;
    one.VarGroesse = rsvWKleiner;
    const TSymbolPlan o = PlanSymbole(one);
    ASSERT_EQ(o.NH, 1);
    EXPECT_FLOAT_EQ(Side(o, 'T')[0].Cell.X, 0);
    EXPECT_FLOAT_EQ(Side(o, 'B')[0].Cell.X, 400);

    // A fixed distance: symbols exactly d apart and the row centred.
    TSymbolLayout fix = Square(rsaTTFont);
    fix.FixAbstand = true;
    fix.Spiegeln = false;
    const auto ft = Side(PlanSymbole(fix), 'T');
    EXPECT_FLOAT_EQ(ft[1].Cell.X - ft[0].Cell.X, 105);
    EXPECT_FLOAT_EQ(ft.front().Cell.X, (1000 - 940) / 2.0f);

    // Turned to face the frame only when asked.
    TSymbolLayout turn = Square(rsaTTFont);
    const TSymbolPlan tp = PlanSymbole(turn);
    EXPECT_EQ(Side(tp, 'B')[0].Turn, 2);
    EXPECT_EQ(Side(tp, 'R')[0].Turn, 1);
    EXPECT_EQ(Side(tp, 'L')[0].Turn, 3);
    turn.Spiegeln = false;
    for (const TSymbolCell& c : PlanSymbole(turn).Cells)
        EXPECT_EQ(c.Turn, 0);
    TSymbolLayout meta = Square(rsaEMFImage);
    const TSymbolPlan mp = PlanSymbole(meta);
    EXPECT_TRUE(Side(mp, 'B')[0].MirrorV);
    EXPECT_TRUE(Side(mp, 'R')[0].MirrorH);
    EXPECT_FALSE(Side(mp, 'L')[0].MirrorH);
    EXPECT_EQ(Side(mp, 'B')[0].Turn, 0);

    // Extents that make the count undefined, or a count beyond any sheet, leave the sides empty.
    for (const auto& [we, d, span] : {std::tuple{0.0f, 0.0f, 1000.0f}, std::tuple{0.4f, 1.0f, 1e6f},
                                      std::tuple{NAN, 5.0f, 1000.0f}, std::tuple{-300.0f, 5.0f, 1000.0f}}) {
        TSymbolLayout z = Square(rsaTTFont);
        z.WH = z.AV = we;
        z.MinAbstand = d;
        z.R.Width = z.R.Height = span;
        EXPECT_TRUE(PlanSymbole(z).Cells.empty()) << we << " " << d;
    }
}

// ---------------------------------------------------------------- the field

TEST(FeldRahmen, NewFieldAndItsNames)
{
    TTestLayout layout;
    TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
    EXPECT_EQ(f.FeldType(), ftDynRahmen);
    EXPECT_TRUE(f.CanRotateType());
    ASSERT_EQ(f.LinienInfos()->Count(), 3);
    const std::pair<ARGB, float> lines[3] = {{0xFF0000FF, 2}, {0xFFFF0000, 4}, {0xFF0000FF, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.LinienInfos()->GetLinie(i)->Farbe(), lines[i].first);
        EXPECT_FLOAT_EQ(f.LinienInfos()->GetLinie(i)->Dicke(), lines[i].second);
        EXPECT_FLOAT_EQ(f.LinienInfos()->GetLinie(i)->Abstand(), 5);
    }
    EXPECT_FALSE(f.HasFilling());
    EXPECT_EQ(f.MusterInfos()->Count(), 1);
    EXPECT_EQ(f.SShapeInfoH()->ShapeForm(), 162);
    EXPECT_EQ(f.SFontCharH()->FontName(), QStringLiteral("Wingdings"));
    EXPECT_EQ(f.SMetaInfoH(), nullptr);
    const char* names[] = {"Linien-Rahmen", "Bilder-Rahmen", "Symbol-Rahmen", "Muster-Rahmen", "Schmuck-Rahmen"};
    for (int32_t k = rtLinien; k <= rtSchmuck; ++k) {
        f.SetRahmenType(k);
        EXPECT_EQ(f.FeldName(), QString::fromUtf8(names[k]));
    }

    // The line frame: three lines and the inside 2 + 5 + 4 + 5 + 2 + 5 = 23 in from the field.
    f.SetRahmenType(rtLinien);
    const QImage img = Painted(f, 300, 200);
    EXPECT_EQ(img.pixel(1, 100), 0xFF0000FFu);
    EXPECT_EQ(img.pixel(9, 100), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(17, 100), 0xFF0000FFu);
    EXPECT_EQ(img.pixel(150, 100), 0xFFFFFFFFu) << "no inner fill";
    EXPECT_NEAR(f.InnerRect().X, 23, 1e-3);

    // The ornament kind paints nothing at all, and a kind beyond the five neither.
    for (int32_t k : {int32_t(rtSchmuck), 42}) {
        f.SetRahmenType(k);
        f.InnerFill()->SetDoFill(true);
        EXPECT_EQ(NonWhite(Painted(f, 300, 200)), 0) << k;
    }
}

TEST(FeldRahmen, PictureFrameBorderAndSymbolFrames)
{
    TTestLayout layout;
    TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
    f.SetRahmenType(rtBild);
    f.SetBilderRahmenType(brtFlach);
    f.SetBilderRahmenFarbe(0x0000FF);
    QImage img = Painted(f, 300, 200);
    EXPECT_EQ(img.pixel(25, 100), 0xFFFF0000u) << "the border of 50, red";
    EXPECT_EQ(img.pixel(150, 100), 0xFFFFFFFFu);
    // An unknown texture name is kept and leaves the border unfilled.
    f.SetBilderRahmenFuellung(fueMuster);
    f.SetRMusterName(QStringLiteral("Gibt es nicht"));
    EXPECT_EQ(f.BilderRahmenName(), QStringLiteral("Gibt es nicht"));
    EXPECT_EQ(NonWhite(Painted(f, 300, 200)), 0);

    // Shape symbols along the sides, font characters, and a metafile kind without metafile.
    f.SetRahmenType(rtSymbol);
    f.SetSymbolArt(rsaShape);
    img = Painted(f, 1000, 1000);
    EXPECT_NE(img.pixel(50, 50), 0xFFFFFFFFu) << "the first shape's centre";
    EXPECT_EQ(img.pixel(500, 500), 0xFFFFFFFFu);
    EXPECT_NEAR(f.InnerRect().X, 100, 1e-3);
    EXPECT_NEAR(f.InnerRect().Y, 105, 1e-3);
    for (int32_t art : {int32_t(rsaTTFont), int32_t(rsaEMFImage)}) {
        f.SetSymbolArt(art);
        EXPECT_GT(NonWhite(Painted(f, 1000, 600)), 0) << art;
    }
}

namespace {

// A frame of every kind with non-default values, for the record tests.
std::vector<std::unique_ptr<TFeldRahmen>> EveryKind(TLayoutBereich* Bereich)
{
    std::vector<std::unique_ptr<TFeldRahmen>> out;
    for (int32_t k = rtLinien; k <= rtSchmuck; ++k) {
        auto f = std::make_unique<TFeldRahmen>(Bereich, nullptr, 10, 20);
        f->SetRahmenType(k);
        f->SetFuellungInnen(true);
        f->SetHBildAusr(halRight);
        f->InnerFill()->SetDoFill(true);
        f->LinienInfos()->GetLinie(1)->SetLinienDicke(6.5f);
        f->SetBilderRahmenBreite(70);
        f->SetBilderRahmenType(brtVertieft);
        f->SetRMusterName(QStringLiteral("Unbekannte Textur"));
        f->SetSymbolArt(k == rtSymbol ? rsaEMFImage : rsaShape);
        f->SetSFontVert(true);
        f->SFontCharV()->SetChar(QChar(0x263A));
        f->SFontCharV()->SetFontSize(17.5f);
        f->SFontCharV()->SetFontColor(0x80123456);
        f->CreateMetaInfoH(QByteArray("\x01\x00\x00\x00 metafile bytes", 20), 120, 80);
        f->CreateMetaInfoV(QByteArray("another"), 60, 90);
        f->SetSShapeVert(true);
        f->SShapeInfoV()->SetShapeForm(20);
        f->SShapeInfoV()->Fill()->SetFillType(pftMultiColor);
        f->SShapeInfoV()->SetBlendCenter(true);
        f->SShapeInfoH()->Line()->SetUsed(true);
        f->SetSVarGroesse(rsvKleiner);
        f->SetSMinGroesse(30);
        f->SetSFixAbstand(true);
        f->MusterInfos()->Add(std::make_unique<TRMusterInfo>());
        f->MusterInfos()->GetInfo(1)->SetColored(true);
        f->MusterInfos()->GetInfo(1)->SetSteigung(1, rstTypeD);
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace

TEST(FeldRahmen, EveryKindRoundTripsByteForByte)
{
    TTestLayout layout;
    for (const auto& f : EveryKind(layout.Bereich())) {
        const QByteArray bytes = RecordBytes(f.get());
        EXPECT_EQ(bytes.left(6), QByteArray::fromHex("090409FF0000")) << "the field type 0xFF09";
        const QByteArray body = bytes.mid(6);
        TBytesReader r(body);
        TFeldRahmen back(nullptr, nullptr, 0, 0);
        back._Read(r.get());
        EXPECT_EQ(r->BytesLeft(), 0) << f->RahmenType();
        EXPECT_EQ(RecordBytes(&back), bytes) << f->RahmenType();
        TFeldRahmen clone(f.get());
        EXPECT_EQ(RecordBytes(&clone), bytes) << f->RahmenType();
        if (f->RahmenType() == rtSymbol) {
            ASSERT_NE(back.SMetaInfoV(), nullptr);
            EXPECT_EQ(back.SMetaInfoV()->EMF(), QByteArray("another"));
            EXPECT_EQ(back.SFontCharV()->FontColor(), 0x80123456u);
            EXPECT_FLOAT_EQ(back.SFontCharV()->FontSize(), 17.5f);
        }
        if (f->RahmenType() == rtBild) {
            EXPECT_EQ(back.BilderRahmenName(), QStringLiteral("Unbekannte Textur"));
        }
        ExpectEveryTruncationRefused(body, CurrentSubVersion, [](TReader* Rd) {
            TFeldRahmen t(nullptr, nullptr, 0, 0);
            t._Read(Rd);
        });
    }
    // The metafile symbols come back only when they were there.
    TFeldRahmen none(layout.Bereich(), nullptr, 0, 0);
    none.SetRahmenType(rtSymbol);
    TBytesReader r(RecordBytes(&none).mid(6));
    TFeldRahmen back(nullptr, nullptr, 0, 0);
    back.CreateMetaInfoH("x", 1, 1);
    back._Read(r.get());
    EXPECT_EQ(back.SMetaInfoH(), nullptr);
    EXPECT_EQ(back.SMetaInfoV(), nullptr);
}

TEST(FeldRahmen, SubVersion35KeepsVerticalSymbolsAtDefaultsAndTakesTheOldHexagon)
{
    TTestLayout layout;
    TFeldRahmen src(layout.Bereich(), nullptr, 10, 20);
    const QByteArray bytes = WrittenBytes([&](TWriter* W) {
        src.TFeldBasis::_Write(W);
        W->WriteInteger(rtSymbol);
        src.InnerFill()->Write(W);
        // An empty picture record of the old form.
        for (int i = 0; i < 3; ++i)
            W->WriteInteger(0);
        W->WriteString(QString());
        W->WriteString(QString());
        W->WriteInteger(0);
        W->WriteBoolean(false);
        W->WriteString(QString());
        W->WriteString(QString());
        W->WriteInteger(0);
        W->WriteBoolean(false);
        W->WriteInteger(0);
        W->WriteBoolean(false);
        W->WriteFloat(0);
        W->WriteInteger(int64_t(0));
        W->WriteBoolean(false);
        W->WriteInteger(int64_t(0));
        W->WriteBoolean(false);
        for (int i = 0; i < 4; ++i)
            W->WriteInteger(0);
        W->WriteBoolean(false);
        W->WriteBoolean(false);
        W->WriteInteger(int64_t(0));
        W->WriteInteger(0);
        W->WriteBoolean(false);
        for (int v : {0, 0, 0, 0, 0, 256, 255, 0, 0})
            W->WriteInteger(v);
        // Picture flags, alignments, inner fill inside.
        W->WriteBoolean(false);
        W->WriteBoolean(false);
        W->WriteInteger(1);
        W->WriteInteger(1);
        W->WriteBoolean(false);
        // The symbols: shapes kind, an old font character, no metafiles.
        W->WriteInteger(rsaShape);
        W->WriteBoolean(true);
        W->WriteString(QStringLiteral("Symbol"));
        W->WriteInteger(24);
        W->WriteInteger(0x00FF00);
        W->WriteChar(QLatin1Char('*'));
        W->WriteBoolean(false);
        W->WriteBoolean(false);
        W->WriteBoolean(false);
        W->WriteInteger(8);
        W->WriteBoolean(true);
        W->WriteInteger(rsvGroesser);
        W->WriteInteger(40);
    });
    TBytesReader r(bytes, 35);
    TFeldRahmen f(nullptr, nullptr, 0, 0);
    f.SetSFontVert(true);
    f._Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(f.RahmenType(), rtSymbol);
    EXPECT_EQ(f.SymbolArt(), rsaShape);
    EXPECT_EQ(f.SFontCharH()->FontName(), QStringLiteral("Symbol"));
    EXPECT_FLOAT_EQ(f.SFontCharH()->FontSize(), 24);
    EXPECT_EQ(f.SFontCharH()->FontColor(), 0xFF00FF00u);
    EXPECT_EQ(f.SFontCharV()->FontName(), QStringLiteral("Wingdings")) << "no vertical character in old records";
    EXPECT_EQ(f.SShapeInfoV()->ShapeForm(), 162);
    EXPECT_FALSE(f.SShapeVert());
    EXPECT_FALSE(f.SSpiegeln());
    EXPECT_EQ(f.SMinAbstand(), 8);
    EXPECT_EQ(f.SVarGroesse(), rsvGroesser);
    EXPECT_TRUE(f.LinienInfos()->Form()->Alt6EckForm());
}

TEST(FeldRahmen, HostileRecordsAreRefused)
{
    TTestLayout layout;
    auto kinds = EveryKind(layout.Bereich());
    // A strip list claiming a million strips, or a metafile longer than the record.
    TFeldRahmen& muster = *kinds[rtMuster];
    const QByteArray head = RecordBytes(&muster).mid(6);
    const QByteArray strips = WrittenBytes([&](TWriter* W) { muster.MusterInfos()->Write(W); });
    QByteArray million = head.left(head.size() - strips.size());
    million += WrittenBytes([](TWriter* W) { W->WriteInteger(1000000); });
    million += strips.mid(1);
    TBytesReader r(million);
    TFeldRahmen t(nullptr, nullptr, 0, 0);
    EXPECT_THROW(t._Read(r.get()), EReadError);

    QByteArray meta = RecordBytes(kinds[rtSymbol].get()).mid(6);
    const int at = meta.indexOf(QByteArray("\x01\x00\x00\x00 metafile", 13));
    ASSERT_GT(at, 4);
    meta[at - 1] = char(0x7F);
    TBytesReader rm(meta);
    TFeldRahmen tm(nullptr, nullptr, 0, 0);
    EXPECT_THROW(tm._Read(rm.get()), EReadError);
}
