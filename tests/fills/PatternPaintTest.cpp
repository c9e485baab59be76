#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "PatternSamples.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternXmasStar.h"

#include "../common/StreamBytes.h"
#include "common/Fixtures.h"
#include "drawing/filters/GPBmpStuff.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QPicture>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

QImage Painted(QSize Size, const std::function<void(TMyGraphics*)>& Paint)
{
    QImage img(Size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        TMyGraphics g(&img, false, true);
        Paint(&g);
    }
    return img;
}

// A page of A4 at 300 dpi to plan paints on, in tenths of a millimetre.
struct TA4Page {
    TA4Page() { Graphics.ScaleTransform(300.0f / 254.0f, 300.0f / 254.0f); }
    QImage Canvas{2481, 3508, QImage::Format_ARGB32};
    TMyGraphics Graphics{&Canvas, false, true};
    const TGPRectF Area{0, 0, 2100, 2970};
};

bool White(const QImage& Img, int X, int Y) { return Img.pixel(X, Y) == qRgb(255, 255, 255); }

// Rhombs that note where their cubes go instead of drawing them.
class TRecordedRauten : public TPatternRauten {
public:
    void DrawElement(TMyGraphics*, TGPGraphicsPath*, const TGPPointF& Center) override { Centres.push_back(Center); }
    std::vector<TGPPointF> Centres;
};

} // namespace

TEST(PatternPaint, HorizontalStripesStartOnTheTopEdgeAndAreOneUnitTaller)
{
    TPatternStripes stripes;
    stripes.SetAngle(0);
    SetSampleColours(stripes.GetStripe(0)->Fill(), {0xFF000000});
    const QImage img = Painted({40, 130}, [&](TMyGraphics* g) { stripes.Draw(g, TGPRectF{0, 0, 40, 100}); });
    for (int band = 0; band <= 5; ++band) {
        const int top = band * 20;
        EXPECT_FALSE(White(img, 20, top + 1)) << "band at " << top;
        EXPECT_FALSE(White(img, 20, top + 10)) << "band at " << top << " is 11 tall";
        EXPECT_TRUE(White(img, 20, top + 15)) << "gap after " << top;
    }
    EXPECT_TRUE(White(img, 20, 125)) << "no band starts below the area";
}

TEST(PatternPaint, StripeWalksThatCannotAdvanceAreBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        float Angle, Size, Gap;
    };
    for (const Case& c : {Case{"flat, nothing wide", 0, 0, 0}, Case{"oblique, no width", 30, 0, 10},
                          Case{"oblique, eaten by the gap", 30, 10, -10}, Case{"upright, negative", 90, -5, 0},
                          Case{"NaN angle", nan, 10, 10}, Case{"NaN width", 45, nan, 10}}) {
        TPatternStripes stripes;
        stripes.SetAngle(c.Angle);
        stripes.GetStripe(0)->SetSize(c.Size);
        stripes.GetStripe(0)->SetGap(c.Gap);
        Painted({40, 40}, [&](TMyGraphics* g) { stripes.Draw(g, TGPRectF{0, 0, 40, 40}); });
        SUCCEED() << c.Name;
    }
    TPatternStripes empty;
    empty.DeleteStripe(0);
    const QImage img = Painted({40, 40}, [&](TMyGraphics* g) { empty.Draw(g, TGPRectF{0, 0, 40, 40}); });
    EXPECT_TRUE(White(img, 20, 20));
}

TEST(PatternPaint, ObliqueStripesCoverTheAreaFromTheFirstBandThatTouchesIt)
{
    TPatternStripes stripes;
    stripes.SetAngle(45);
    SetSampleColours(stripes.GetStripe(0)->Fill(), {0xFF000000});
    stripes.GetStripe(0)->SetGap(0);
    // Bands without gaps cover everything.
    const QImage img = Painted({60, 60}, [&](TMyGraphics* g) { stripes.Draw(g, TGPRectF{5, 5, 50, 50}); });
    for (int y = 8; y < 52; y += 7)
        for (int x = 8; x < 52; x += 7)
            EXPECT_FALSE(White(img, x, y)) << x << "," << y;
}

TEST(PatternPaint, StarColoursRestartWithEveryPaintFlowerColoursGoOn)
{
    TFillInfo stars(true, frtReadFirst);
    TPatternStar star;
    star.SetRadius(10);
    SetSampleColours(star.Fill(), {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    stars.SetPattern(&star);
    const QSize size{90, 50};
    auto paint = [&](TFillInfo& Info) {
        return Painted(size, [&](TMyGraphics* g) { Info.Fill(g, TGPRectF{0, 0, 90, 50}, false); });
    };
    const QImage first = paint(stars);
    EXPECT_EQ(paint(stars), first);
    EXPECT_EQ(first.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(first.pixel(30, 10), qRgb(0, 255, 0));

    TFillInfo flowers(true, frtReadFirst);
    TPatternFlower flower;
    SetSampleColours(flower.PentalFill(), {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    SetSampleColours(flower.CenterFill(), {0xFFFFFF00});
    flowers.SetPattern(&flower);
    const QImage once = paint(flowers);
    EXPECT_NE(paint(flowers), once) << "the petal colours continue where the last paint ended";
}

TEST(PatternPaint, ElementGradientRunsOnceAcrossAllStars)
{
    TPatternStar star;
    star.SetRadius(10);
    star.SetConcav(0);
    const TGPRectF area{0, 0, 200, 40};
    TFillInfo stars(true, frtReadFirst);
    stars.SetPattern(&star);
    stars.SetFillPF(new TFillBlending(bfHorz, 0xFF000000, 0xFFFFFFFF));
    TFillInfo plain(bfHorz, 0xFF000000, 0xFFFFFFFF, true, frtReadFirst);
    const QImage withStars = Painted({200, 40}, [&](TMyGraphics* g) { stars.Fill(g, area, false); });
    const QImage gradient = Painted({200, 40}, [&](TMyGraphics* g) { plain.Fill(g, area, false); });
    ASSERT_NE(gradient.pixel(10, 10), gradient.pixel(190, 10)) << "the gradient runs across the area";
    for (int x : {10, 50, 110, 190})
        EXPECT_LE(std::abs(qRed(withStars.pixel(x, 10)) - qRed(gradient.pixel(x, 10))), 2) << "star at " << x;
    EXPECT_TRUE(White(withStars, 20, 1)) << "between the stars";
}

TEST(PatternPaint, FillPathBesideAContourLine)
{
    TFillInfo info(0xFF000000, true, frtReadFirst);
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF{10, 10, 20, 20});
    const TGPRectF rect{10, 10, 20, 20};
    auto paint = [&](std::function<void(TMyGraphics*)> Paint) { return Painted({40, 40}, Paint); };
    const QImage plain = paint([&](TMyGraphics* g) { info.FillPath(g, rect, &square); });
    EXPECT_EQ(paint([&](TMyGraphics* g) { info.FillPath(g, rect, &square, 4, laCenter); }), plain);
    EXPECT_TRUE(White(plain, 9, 20));
    EXPECT_FALSE(White(plain, 11, 20));

    const QImage inner = paint([&](TMyGraphics* g) { info.FillPath(g, rect, &square, 4, laInner); });
    EXPECT_FALSE(White(inner, 8, 20)) << "the line's band is filled too";
    EXPECT_TRUE(White(inner, 6, 20));
    const QImage outer = paint([&](TMyGraphics* g) { info.FillPath(g, rect, &square, 4, laOuter); });
    EXPECT_TRUE(White(outer, 11, 20)) << "the line's band is left out";
    EXPECT_FALSE(White(outer, 13, 20));
}

TEST(PatternPaint, PaintBoxPreviewOfNoFill)
{
    auto preview = [](TFillInfo* Info, QSize Size) {
        QImage img(Size, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        TFillInfo::FillPaintBox(Info, p, QRect(QPoint(0, 0), Size));
        return img;
    };
    const QImage narrow = preview(nullptr, {250, 100});
    EXPECT_TRUE(White(narrow, 25, 10)) << "no cross at 250 pixels";
    TFillInfo none(true, frtReadFirst);
    const QImage wide = preview(&none, {251, 100});
    EXPECT_FALSE(White(wide, 25, 10)) << "the cross from corner to corner";
    EXPECT_TRUE(White(wide, 25, 80));
    bool text = false;
    for (int x = 80; x < 170; ++x)
        text = text || (qRed(wide.pixel(x, 50)) == qGreen(wide.pixel(x, 50)) && qRed(wide.pixel(x, 50)) < 200);
    EXPECT_TRUE(text) << "\"Keine Füllung\" in the middle";

    TFillInfo red(0xFFFF0000, true, frtReadFirst);
    EXPECT_EQ(preview(&red, {100, 40}).pixel(50, 20), qRgb(255, 0, 0));
}

TEST(PatternPaint, CubesTileInRowsOfTheirOwn)
{
    TRecordedRauten cubes;
    cubes.Draw(nullptr, TGPRectF{0, 0, 250, 150});
    ASSERT_FALSE(cubes.Centres.empty());
    std::vector<float> rows;
    for (const TGPPointF& c : cubes.Centres)
        if (rows.empty() || rows.back() != c.Y)
            rows.push_back(c.Y);
    ASSERT_GE(rows.size(), size_t(2));
    EXPECT_FLOAT_EQ(rows[0], 50);
    EXPECT_NEAR(rows[1] - rows[0], 86.6, 0.01);
    EXPECT_EQ(cubes.Centres[0].X, 0);
    EXPECT_EQ(cubes.Centres[1].X, 100);
    for (const TGPPointF& c : cubes.Centres)
        if (c.Y == rows[1]) {
            EXPECT_EQ(c.X, -50) << "every second row starts half a cube to the left";
            break;
        }
}

TEST(PatternPaint, RayCountsOutsideTheDialogsRangeAreBounded)
{
    for (int32_t rays : {0, -5, 1000000000}) {
        TPatternRays pattern;
        pattern.SetRays(rays);
        pattern.SetInnerSize(0.3f);
        SetSampleColours(pattern.InnerFill(), {0xFFFF0000});
        const QImage img = Painted({60, 60}, [&](TMyGraphics* g) {
            pattern.Draw(g, TGPRectF{0, 0, 60, 60});
            TFillBlending fill(0xFF00FF00);
            pattern.Draw(g, TGPRectF{0, 0, 60, 60}, &fill);
        });
        EXPECT_FALSE(White(img, 30, 30)) << rays << ": the inner circle is still there";
    }
}

TEST(PatternPaint, RayWedgesMeetTheBorder)
{
    TPatternRays rays;
    const TPatternRays::TGeometry g = rays.Geometry(TGPRectF{0, 0, 100, 50});
    const TGPPointF right = TPatternRays::BorderPoint(g, 0);
    EXPECT_FLOAT_EQ(right.X, 100);
    EXPECT_FLOAT_EQ(right.Y, 25);
    const TGPPointF down = TPatternRays::BorderPoint(g, 90);
    EXPECT_NEAR(down.X, 50, 1e-3);
    EXPECT_FLOAT_EQ(down.Y, 50);
    // From the right edge to the bottom edge: the corner between them is part of the wedge.
    TGPGraphicsPath wedge;
    rays.AddClippedWedge(g, &wedge, 20, 10, 40);
    bool corner = false;
    for (const TGPPointF& p : wedge.Points())
        corner = corner || (p.X == 100 && p.Y == 50);
    EXPECT_TRUE(corner);
    // The automatic length reaches the farthest corner.
    EXPECT_NEAR(g.Len, std::hypot(50.0, 25.0), 1e-3);
}

TEST(PatternPaint, ScatteredStarsStayForOneAreaAndFollowTheKindList)
{
    TPatternXmasStar xmas;
    xmas.SetDoRepeat(false);
    xmas.SetAnzahlSterne(20);
    const TGPRectF area{0, 0, 800, 600};
    xmas.ScatterStars(area);
    ASSERT_FALSE(xmas.RandomStars().empty());
    const TPatternXmasStarInfo* first = xmas.RandomStars()[0].get();
    const TGPPointF at = first->Center();
    Painted({80, 60}, [&](TMyGraphics* g) { xmas.Draw(g, area); });
    ASSERT_FALSE(xmas.RandomStars().empty());
    EXPECT_EQ(xmas.RandomStars()[0].get(), first) << "the same area keeps its stars";
    EXPECT_EQ(xmas.RandomStars()[0]->Center().X, at.X);
    for (const auto& star : xmas.RandomStars()) {
        const float m = star->Radius() * 1.05f;
        EXPECT_GE(star->PosX() - m, area.X - 0.01f) << "complete stars stay inside";
        EXPECT_LE(star->PosY() + m, area.Y + area.Height + 0.01f);
    }
    xmas.Verteilen();
    EXPECT_TRUE(xmas.RandomStars().empty());

    xmas.SetSternArten(false, true, false);
    ASSERT_EQ(xmas.SternArten(), TPatternWeihSternTypen{pwtKonkav});
    xmas.ScatterStars(area);
    for (const auto& star : xmas.RandomStars())
        EXPECT_EQ(star->SternTyp(), pwtKonkav);
    xmas.SetSternArten(true, false, true);
    EXPECT_EQ(xmas.SternArten(), (TPatternWeihSternTypen{pwtWeihnachts, pwtAbgerundet}));

    // Damaged counts: bounded attempts, or none.
    xmas.SetAnzahlSterne(1000000000);
    xmas.ScatterStars(area);
    EXPECT_LE(int32_t(xmas.RandomStars().size()), MaxScatterStars);
    xmas.SetSternArten(false, false, false);
    xmas.ScatterStars(area);
    EXPECT_TRUE(xmas.RandomStars().empty());

    for (int i = 0; i < 50; ++i) {
        const float size = TPatternXmasStar::RandomSize(120, 75);
        EXPECT_GE(size, 75);
        EXPECT_LE(size, 120);
        EXPECT_EQ(size, std::floor(size));
    }
    EXPECT_EQ(TPatternXmasStar::RandomSize(80, 80), 80);
    EXPECT_EQ(TPatternXmasStar::RandomPoints(5, 5), 5);
}

// Crowded scatterings, stars of one size and of random sizes, inside the area and at its edges: every
// star keeps its distance to every star placed before it (1.2 times the sum of their radii).
TEST(PatternPaint, ScatteredStarsKeepTheirDistanceToEveryOtherStar)
{
    struct Case {
        TGPRectF Area;
        float SizeMin, SizeMax;
        bool Complete;
    } cases[] = {
        {{0, 0, 60, 40}, 0.5f, 0.5f, true},   {{-30, 10, 200, 150}, 4, 30, true},
        {{0, 0, 2100, 2970}, 10, 60, false},  {{5, 5, 300, 20}, 0, 90, false},
    };
    for (const Case& c : cases) {
        TPatternXmasStar xmas;
        xmas.SetDoRepeat(false);
        xmas.SetAnzahlSterne(MaxScatterStars);
        xmas.SetVollstaendig(c.Complete);
        for (TPatternXmasStarTypeInfo* t : {xmas.Weih(), xmas.Abgr(), xmas.Konk()}) {
            t->SizeMin = c.SizeMin;
            t->SizeMax = c.SizeMax;
        }
        xmas.ScatterStars(c.Area);
        const auto& stars = xmas.RandomStars();
        ASSERT_GT(stars.size(), 5u);
        int32_t tooClose = 0;
        for (size_t i = 0; i < stars.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const double reach = (stars[i]->Radius() + stars[j]->Radius()) * 1.2;
                const double d = std::hypot(double(stars[i]->PosX()) - stars[j]->PosX(),
                                            double(stars[i]->PosY()) - stars[j]->PosY());
                tooClose += d < reach - 1e-3 * std::max(1.0, reach);
            }
        EXPECT_EQ(tooClose, 0) << c.SizeMin << ".." << c.SizeMax << " in " << c.Area.Width << " x " << c.Area.Height;
    }
}

// On a picture the star and rhomb patterns stroke one element and move (or turn) that area to
// every element; replayed from a recording (a device that is not a picture) each element is stroked
// on its own. Both give the same outlines: pixels differ only at the anti-aliased edges, and by little.
TEST(PatternPaint, OutlinesSharedByTheElementsMatchElementsStrokedOneByOne)
{
    TPatternStar star;
    star.SetRadius(25);
    star.SetConcav(30);
    star.Fill()->SetFillType(pftMultiColor);
    star.Line()->SetWidth(3);
    TPatternRauten cubes;
    TPatternRauten rhombStars;
    rhombStars.SetStars(true);
    for (const TPatternBasic* pattern : std::initializer_list<const TPatternBasic*>{&star, &cubes, &rhombStars}) {
        TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
        info.SetPattern(pattern);
        const TGPRectF area{3, 7, 330, 240};
        constexpr float Scale = 300.0f / 254.0f;
        auto paint = [&](QPaintDevice* Device) {
            QPainter p(Device);
            TMyGraphics g(&p, false, true);
            g.ScaleTransform(Scale, Scale);
            info.Fill(&g, area, false);
        };
        QImage shared(400, 300, QImage::Format_ARGB32_Premultiplied);
        shared.fill(Qt::white);
        paint(&shared);
        QPicture recording;
        paint(&recording);
        QImage stroked(400, 300, QImage::Format_ARGB32_Premultiplied);
        stroked.fill(Qt::white);
        {
            QPainter p(&stroked);
            p.drawPicture(0, 0, recording);
        }
        int outline = 0, apart = 0;
        double sum = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const QRgb a = shared.pixel(x, y), b = stroked.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                outline += qBlue(b) > 200 && qRed(b) < 60 && qGreen(b) < 60;
                apart += d > 96;
                sum += d;
            }
        EXPECT_GT(outline, 1000) << int(pattern->PatternType()) << ": blue outlines painted";
        EXPECT_LT(apart, 400 * 300 / 200) << int(pattern->PatternType());
        EXPECT_LT(sum / (400 * 300), 2.0) << int(pattern->PatternType());
    }
}

TEST(PatternPaint, PatternsInsideFillDescriptionsRoundTrip)
{
    TPatternXmasStar xmas;
    TPatternRays rays;
    TPatternRauten rhombs;
    for (TFillReadType position : {frtReadFirst, frtNone, frtReadLast}) {
        for (const TPatternBasic* pattern : std::initializer_list<const TPatternBasic*>{&xmas, &rays, &rhombs}) {
            TFillInfo info(0xFF203040, true, position);
            info.SetPattern(pattern);
            info.SetFillPF(new TFillBlending(bfVert, 0xFF000000, 0xFFFFFFFF));
            const QByteArray bytes = WrittenBytes([&](TWriter* w) { info.Write(w); });
            TBytesReader r(bytes);
            TFillInfo back(r.get(), position);
            EXPECT_EQ(r->BytesLeft(), 0);
            EXPECT_EQ(back.Pattern()->PatternType(), pattern->PatternType());
            EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
        }
    }
}

TEST(PatternPaint, ASurfaceFillGivenARegionsFillKeepsItsOwnRecordForm)
{
    TFillInfo region(0xFF00FF00, true, frtReadFirst);
    TPatternStar star;
    region.SetPattern(&star);
    TFillInfo surface(false, frtNone);
    surface.Copy(&region);
    EXPECT_EQ(surface.DoFillRead(), frtNone);
    EXPECT_TRUE(surface.DoFill());
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { surface.Write(w); });
    TBytesReader r(bytes);
    TFillInfo back(r.get(), frtNone);
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(back.Pattern()->PatternType(), ptStar);

    // Clearing keeps the position too; a clone keeps the source's.
    surface.Copy(nullptr);
    EXPECT_EQ(surface.DoFillRead(), frtNone);
    const std::unique_ptr<TFillInfo> clone(region.Clone());
    EXPECT_EQ(clone->DoFillRead(), frtReadFirst);
}

TEST(PatternPaint, ElementGradientOverManyStarsMatchesTheGradientClippedToThem)
{
    // Enough stars for the outline to be filled in pieces; each kind must give the pixels of the
    // gradient laid over the area and clipped to all outlines at once.
    TPatternStar star;
    star.SetRadius(6);
    star.SetDeltaX(3);
    star.SetDeltaY(3);
    const TGPRectF area{0, 0, 300, 150};
    // A plain colour over many figures is drawn from coverage masks placed to a quarter of a pixel:
    // its edge pixels may differ a little more.
    const struct {
        TBlendFillType Kind;
        int Tolerance;
    } cases[] = {{bfDiagTL, 8}, {bfVert, 8},    {bfHorzM, 8},    {bfDiagForew, 8},
                 {bfConic, 8},  {bfToOuter, 8}, {bfSquareTL, 8}, {bfColor1, 20}};
    for (const auto& [kind, tolerance] : cases) {
        TFillBlending fill(kind, 0xFF2040A0, 0xC0F0C040);
        const QImage pieces = Painted({300, 150}, [&](TMyGraphics* g) { star.Paint(g, area, &fill); });
        const QImage clipped = Painted({300, 150}, [&](TMyGraphics* g) {
            TGPGraphicsPath outlines(FillModeAlternate);
            star.WalkGrid(area, [&](const TGPPointF& Center) { star.AddElementPath(Center, &outlines); });
            fill.TFillBasic::Fill(g, area, &outlines);
        });
        int worst = 0;
        for (int y = 0; y < pieces.height(); ++y)
            for (int x = 0; x < pieces.width(); ++x) {
                const QRgb a = pieces.pixel(x, y);
                const QRgb b = clipped.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, tolerance) << "gradient kind " << int(kind);
        EXPECT_FALSE(White(pieces, 141, 81)) << "a star's centre is filled, kind " << int(kind);
    }
}

// A stored fill of 2,000 Christmas stars of 100 points, each smaller than a pixel on a 60 x 40 pixel
// fill: every star used to get its two figures merged into one outline, for seconds. A star smaller
// than a device pixel is a dot of its size, so the work follows the pixels, not the counts. The record
// now reads as the dialog's most (200 stars of 40 points); the pattern is given its counts again, as
// a caller may set them.
TEST(PatternPaint, ChristmasStarsSmallerThanAPixelAreDots)
{
    QFile file(FixturePath(QStringLiteral("fills/xmas-star-flood.fill")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TBytesReader r(file.readAll());
    TFillInfo info(r.get(), frtReadFirst);
    auto* xmas = dynamic_cast<TPatternXmasStar*>(info.Pattern());
    ASSERT_NE(xmas, nullptr);
    EXPECT_EQ(xmas->AnzahlSterne(), 200);
    EXPECT_EQ(xmas->Weih()->SpitzenMax, 40);
    xmas->SetAnzahlSterne(MaxScatterStars);
    for (TPatternXmasStarTypeInfo* t : {xmas->Weih(), xmas->Abgr(), xmas->Konk()})
        t->SpitzenMin = t->SpitzenMax = MaxStarPoints;
    const QImage img = Painted({60, 40}, [&](TMyGraphics* g) { info.Fill(g, TGPRectF{0, 0, 60, 40}, false); });
    ASSERT_GT(xmas->RandomStars().size(), 1000u);
    int64_t points = 0;
    for (const auto& star : xmas->RandomStars()) {
        ASSERT_LT(star->Groesse(), 1.0f);
        points += star->Path()->GetPointCount();
    }
    EXPECT_LE(points, 13 * int64_t(xmas->RandomStars().size())) << "an ellipse of four curves a star";
    int painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            painted += White(img, x, y) ? 0 : 1;
    EXPECT_GT(painted, 60 * 40 / 2) << "the dots still colour the fill";

    // At a zoom where the same stars are ten pixels wide they are outlines again.
    Painted({600, 400}, [&](TMyGraphics* g) {
        g->ScaleTransform(20, 20);
        info.Fill(g, TGPRectF{0, 0, 60, 40}, false);
    });
    EXPECT_GE(xmas->RandomStars()[0]->Path()->GetPointCount(), MaxStarPoints);
}

// A stored Christmas-star record is held to what the fill dialog can set: a star of 10^29 tenths of a
// millimetre, a sharpness of 10^18 or a thousand points would take seconds to minutes to outline.
TEST(PatternPaint, AStoredChristmasStarRecordIsHeldToTheDialogsRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int32_t Points;
        float Size, Angle, Sharp, Rounding;
        int32_t Stars;
        float Delta;
        int32_t PointsRead;
        float SizeRead, AngleRead, SharpRead, RoundingRead;
        int32_t StarsRead;
        float DeltaRead;
    } cases[] = {
        {4, 150, 30, 90, 0.2f, 20, 10, 4, 150, 30, 90, 0.2f, 20, 10},
        {1000, 2.35e29f, 1e9f, 1.6e18f, 7, 1000000000, 1e30f, 40, 5000, 180, 99, 0.99f, 200, 1000},
        {-5, -1, -1e9f, -3, -1, -7, -1e30f, 3, 0, -180, 0, 0, 10, -1000},
        {0, nan, nan, nan, nan, 0, nan, 3, 0, -180, 0, 0, 10, -1000},
    };
    for (const auto& c : cases) {
        TPatternXmasStar stored;
        stored.SetAnzahlSterne(c.Stars);
        stored.SetDeltaX(c.Delta);
        stored.SetOffsetY(c.Delta);
        for (TPatternXmasStarTypeInfo* t : {stored.Weih(), stored.Abgr(), stored.Konk()}) {
            t->SpitzenMin = t->SpitzenMax = c.Points;
            t->SizeMin = t->SizeMax = c.Size;
            t->AngleMin = t->AngleMax = c.Angle;
            t->SharpMin = t->SharpMax = c.Sharp;
            t->Abrundung = c.Rounding;
        }
        const QByteArray bytes = WrittenBytes([&](TWriter* w) { stored.Write(w); });
        TBytesReader r(bytes);
        ASSERT_EQ(r->ReadInteger(), ptXmasStar);
        TPatternXmasStar read(r.get());
        EXPECT_EQ(r->BytesLeft(), 0);
        EXPECT_EQ(read.AnzahlSterne(), c.StarsRead) << c.Stars;
        EXPECT_EQ(read.DeltaX(), c.DeltaRead) << c.Delta;
        EXPECT_EQ(read.OffsetY(), c.DeltaRead) << c.Delta;
        for (TPatternXmasStarTypeInfo* t : {read.Weih(), read.Abgr(), read.Konk()}) {
            EXPECT_EQ(t->SpitzenMin, c.PointsRead) << c.Points;
            EXPECT_EQ(t->SpitzenMax, c.PointsRead) << c.Points;
            EXPECT_EQ(t->SizeMin, c.SizeRead) << c.Size;
            EXPECT_EQ(t->SizeMax, c.SizeRead) << c.Size;
            EXPECT_EQ(t->AngleMin, c.AngleRead) << c.Angle;
            EXPECT_EQ(t->SharpMax, c.SharpRead) << c.Sharp;
            EXPECT_EQ(t->Abrundung, c.RoundingRead) << c.Rounding;
        }
    }
}

// The Christmas-star fill a fuzzer found (kind byte, sub-version byte, fill record): a star of up to
// 10^29 tenths of a millimetre and 96 points, merged for seconds. It reads within the dialog's ranges
// and paints a field of 60 x 40 pixels on screen and the same field at 300 dpi, every star's outline
// of a few thousand points at most.
TEST(PatternPaint, TheFuzzedChristmasStarFillPaintsOnScreenAndAt300Dpi)
{
    QFile file(FixturePath(QStringLiteral("xmas-star-fill-651.bin")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 651);
    ASSERT_EQ(uint8_t(bytes[0]) % 13, 12) << "a fill description";
    TBytesReader r(bytes.mid(2), uint8_t(bytes[1]) % (CurrentSubVersion + 1));
    TFillInfo info(false, frtReadFirst);
    info.Read(r.get());
    info.SetDoFill(true);
    auto* xmas = dynamic_cast<TPatternXmasStar*>(info.Pattern());
    ASSERT_NE(xmas, nullptr);
    for (const TPatternXmasStarTypeInfo* t : {xmas->Weih(), xmas->Abgr(), xmas->Konk()}) {
        EXPECT_LE(t->SizeMin, 5000);
        EXPECT_LE(t->SpitzenMax, 40);
    }
    for (const float scale : {1.0f, 300.0f / 96.0f}) {
        const QSize size(int(60 * scale), int(40 * scale));
        const QImage img = Painted(size, [&](TMyGraphics* g) {
            g->ScaleTransform(scale, scale);
            info.Fill(g, TGPRectF{0, 0, 60, 40}, false);
        });
        const auto* painted = dynamic_cast<TPatternXmasStar*>(info.Pattern());
        ASSERT_FALSE(painted->RandomStars().empty()) << scale;
        for (const auto& star : painted->RandomStars()) {
            EXPECT_LE(star->Spitzen, 40);
            EXPECT_LE(star->Path()->GetPointCount(), 5000) << "a merged outline of a few thousand points at most";
        }
        int coloured = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                coloured += White(img, x, y) ? 0 : 1;
        EXPECT_GT(coloured, 0) << scale;
    }
}

namespace {

// Flowers that count the elements a paint draws.
class TCountedFlower : public TPatternFlower {
public:
    explicit TCountedFlower(const TPatternBasic* Source) : TPatternFlower(Source) {}
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override
    {
        ++Drawn;
        Thread = QThread::currentThread();
        Plain = PlainParts();
        Parts = std::min(FPlan.Parts, Blaetter());
        TPatternFlower::DrawElement(Graphics, Path, Center);
    }
    int32_t Drawn = 0;
    QThread* Thread = nullptr;
    // How the last element was drawn: its petals plainly, and how many of them.
    bool Plain = false;
    int32_t Parts = 0;
};

} // namespace

// A stored fill of dust-sized flowers whose petal count is beyond any dialog's, each petal with a
// shape gradient: every petal is filled through clips of its outline, and a field's display picture
// of 120 x 80 pixels used to get a hundred flowers of a thousand such petals, for seconds. Parts filled
// through a clip weigh in the bound by what they cost, while a sane pattern keeps its whole grid. (The
// record is the one bench/hostile_inputs paints: radius 0.1, gap 0.05, petals 0.2 by 0.1, a million of
// them, a square gradient.)
TEST(PatternPaint, PetalsFilledThroughClipsWeighInThePaintBound)
{
    QFile file(FixturePath(QStringLiteral("fills/flower-clipped-petals.fill")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TBytesReader r(file.readAll());
    TFillInfo info(r.get(), frtReadFirst);
    const auto* stored = dynamic_cast<const TPatternFlower*>(info.Pattern());
    ASSERT_NE(stored, nullptr);
    ASSERT_GT(stored->Blaetter(), MaxElementParts);
    ASSERT_TRUE(IsShapeKind(stored->PentalFill()->BlendInfo().Fill()));

    TCountedFlower flower(stored);
    const TGPRectF field{0, 0, 120, 80};
    const QImage img = Painted({120, 80}, [&](TMyGraphics* g) { flower.Paint(g, field, nullptr); });
    EXPECT_GE(flower.Drawn, 1);
    EXPECT_TRUE(flower.Plain) << "no petal filled through a clip";
    EXPECT_LE(flower.Drawn, 16) << "the few flowers the paint's time holds";
    int painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            painted += White(img, x, y) ? 0 : 1;
    EXPECT_GT(painted, 0);

    // Flowers of the default size with such petals over A4 at 300 dpi: every centre of the grid.
    TPatternFlower sane;
    sane.PentalFill()->SetFillType(pftBlending);
    sane.PentalFill()->BlendInfo().SetFill(bfCircular);
    TA4Page page;
    const TGPRectF& a4 = page.Area;
    TMyGraphics& g = page.Graphics;
    EXPECT_GE(sane.PaintLimit(&g, a4, true), sane.WalkGrid(a4, [](const TGPPointF&) {}));
}

// One flower of a thousand petals (or a ring of a thousand circles), each with a conic gradient: the
// bound on elements always lets one through, and its parts alone used to fill a quarter of a million
// wedges through clips on a field of 60 x 40 pixels. When one element costs more than the paint may
// spend, its parts take the mean of their gradient's colours: the covered ring is one colour. The
// usual eight parts keep their gradients on the same field.
TEST(PatternPaint, AnElementCostlierThanThePaintFillsItsPartsPlainly)
{
    auto conic = [](TPatternFill* Fill) {
        Fill->SetFillType(pftBlending);
        Fill->BlendInfo().SetFill(bfConic);
        Fill->BlendInfo().SetColor1(0xFF0000FF);
        Fill->BlendInfo().SetColor2(0xFFFFFF00);
    };
    // Both elements are 38 wide about (19, 19), their parts covering the ring from 8 to 16 about it.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<TPatternBasic>(int32_t)>>> kinds = {
        {"flower",
         [&](int32_t Parts) {
             auto f = std::make_unique<TPatternFlower>();
             f->SetRadius(4);
             f->SetAbstand(1);
             f->SetBlattLaenge(14);
             f->SetBlattBreite(4);
             f->SetBlaetter(Parts);
             conic(f->PentalFill());
             f->PentalLine()->SetUsed(false);
             return std::unique_ptr<TPatternBasic>(std::move(f));
         }},
        {"circles",
         [&](int32_t Parts) {
             auto c = std::make_unique<TPatternCircles>();
             c->SetInnerRadius(4);
             c->SetOuterDistance(1);
             c->SetOuterRadius(7);
             c->SetOuterCircles(Parts);
             conic(c->OuterFill());
             c->OuterLine()->SetUsed(false);
             return std::unique_ptr<TPatternBasic>(std::move(c));
         }},
    };
    auto ringColours = [](const QImage& Img) {
        std::set<QRgb> colours;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width(); ++x) {
                const double d = std::hypot(x + 0.5 - 19, y + 0.5 - 19);
                if (d > 8 && d < 16)
                    colours.insert(Img.pixel(x, y));
            }
        return colours;
    };
    const TGPRectF field{0, 0, 60, 40};
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        const auto costly = make(1000);
        EXPECT_EQ(ringColours(Painted({60, 40}, [&](TMyGraphics* g) { costly->Paint(g, field, nullptr); })),
                  std::set<QRgb>{0xFF808080u})
            << "the mean of blue and yellow";
        const auto usual = make(8);
        EXPECT_GT(ringColours(Painted({60, 40}, [&](TMyGraphics* g) { usual->Paint(g, field, nullptr); })).size(), 20u);
    }
}

// The bound weighs every part by the device pixels it covers, not by the number of parts: sixteen
// petals with a shape gradient keep it at the dialog's default size on a label at 300 dpi, while the
// same sixteen petals at the dialog's largest size, each covering the label, take the mean of the
// gradient's colours. And one flower of a thousand petals as large as the page, which costs more than
// the paint may spend even plainly, draws as many petals as fit, spread evenly: the ring still covers
// the label.
TEST(PatternPaint, ThePaintBoundWeighsEachPartByTheDevicePixelsItCovers)
{
    constexpr float PixelsPerUnit = 300.0f / 254.0f;
    const TGPRectF label{0, 0, 1000, 500};
    const QSize canvas(1181, 591);
    auto flower = [&](float Length, float Width, int32_t Petals) {
        TPatternFlower f;
        f.SetBlattLaenge(Length);
        f.SetBlattBreite(Width);
        f.SetBlaetter(Petals);
        f.PentalFill()->SetFillType(pftBlending);
        f.PentalFill()->BlendInfo().SetFill(bfCircular);
        f.PentalFill()->BlendInfo().SetColor1(0xFF0000FF);
        f.PentalFill()->BlendInfo().SetColor2(0xFFFFFF00);
        f.CenterFill()->SetFillType(pftMultiColor);
        // Large flowers centred on the label.
        const float half = f.ElementBounds().Width / 2;
        if (half > label.Width) {
            f.SetOffsetX(label.Width / 2 - half);
            f.SetOffsetY(label.Height / 2 - half);
        }
        return std::make_unique<TCountedFlower>(&f);
    };
    auto paint = [&](TCountedFlower& F) {
        return Painted(canvas, [&](TMyGraphics* g) {
            g->ScaleTransform(PixelsPerUnit, PixelsPerUnit);
            F.Paint(g, label, nullptr);
        });
    };
    auto share = [](const QImage& Img, QRgb Colour) {
        int64_t n = 0;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width(); ++x)
                n += Img.pixel(x, y) == Colour ? 1 : 0;
        return double(n) / (double(Img.width()) * Img.height());
    };
    constexpr QRgb Mean = 0xFF808080u;

    const auto usual = flower(40, 20, 16);
    const QImage small = paint(*usual);
    EXPECT_FALSE(usual->Plain);
    EXPECT_EQ(usual->Drawn, usual->WalkGrid(label, [](const TGPPointF&) {}));
    EXPECT_LT(share(small, Mean), 0.05) << "the gradients stay";

    const auto large = flower(2000, 2000, 16);
    const QImage big = paint(*large);
    EXPECT_TRUE(large->Plain);
    EXPECT_EQ(large->Parts, 16);
    EXPECT_GT(share(big, Mean), 0.9);

    const auto thousand = flower(2000, 600, 1000);
    const QImage ring = paint(*thousand);
    EXPECT_TRUE(thousand->Plain);
    EXPECT_EQ(thousand->Drawn, 1);
    EXPECT_GT(thousand->Parts, 1);
    EXPECT_LT(thousand->Parts, 1000);
    EXPECT_GT(share(ring, Mean), 0.9) << "the spread petals still cover the ring";
}

// The flower the dialog makes, petals and centre with their default gradients, over a page of A4 at
// 300 dpi: every element with its gradients.
TEST(PatternPaint, TheDialogsFlowerKeepsItsGradientsOnAPage)
{
    TPatternFlower flower;
    TA4Page page;
    const TGPRectF& a4 = page.Area;
    TMyGraphics& g = page.Graphics;
    const TPatternRepeat::TPaintPlan plan = flower.PlanPaint(&g, a4);
    EXPECT_FALSE(plan.Plain);
    EXPECT_GE(plan.Elements, flower.WalkGrid(a4, [](const TGPPointF&) {}));
    EXPECT_GE(plan.Parts, flower.Blaetter());
}

// The dialog's flower with shape-gradient petals over A4: on a 300 dpi screen picture the page's
// budget may lay its petals plainly, but a printed page (a PDF file at 254 dpi) shows them as designed.
TEST(PatternPaint, APrintedPageKeepsTheFlowersGradients)
{
    TPatternFlower source;
    source.PentalFill()->SetFillType(pftBlending);
    source.PentalFill()->BlendInfo().SetFill(bfSquareM);
    TA4Page page;
    const TGPRectF& a4 = page.Area;
    TMyGraphics& onImage = page.Graphics;
    const int32_t grid = source.WalkGrid(a4, [](const TGPPointF&) {});
    EXPECT_TRUE(source.PlanPaint(&onImage, a4).Plain);

    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("page.pdf")));
    writer.setResolution(254);
    TCountedFlower printed(&source);
    {
        TMyGraphics onPdf(&writer, false, true);
        printed.Paint(&onPdf, a4, nullptr);
    }
    EXPECT_EQ(printed.Drawn, grid);
    EXPECT_FALSE(printed.Plain) << "each petal with its shape gradient";
    EXPECT_EQ(printed.Parts, source.Blaetter());
}

// A star of a thousand corners as large as the page crosses each row of A4 hundreds of times: its
// smoothed fill and more so its pen's band took seconds. Its outline is filled without smoothing and its
// pen drawn as a line of one pixel, which still shows; a grid of the dialog's stars keeps both.
TEST(PatternPaint, AStarOfAThousandPageSizedCornersDrawsItsPenAsAThinLine)
{
    TA4Page page;
    const TGPRectF& a4 = page.Area;
    TMyGraphics& g = page.Graphics;
    TPatternStar dialogs;
    const TPatternStar::TOutlineForm kept = dialogs.PlanOutlines(&g, a4);
    EXPECT_FALSE(kept.Rough);
    EXPECT_FALSE(kept.ThinPen);

    TPatternStar huge;
    huge.SetCorners(1000);
    huge.SetRadius(3000);
    const TPatternStar::TOutlineForm cheap = huge.PlanOutlines(&g, a4);
    EXPECT_TRUE(cheap.Rough);
    EXPECT_TRUE(cheap.ThinPen);
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("star.pdf")));
    writer.setResolution(254);
    TMyGraphics onPdf(&writer, false, true);
    const TPatternStar::TOutlineForm printed = huge.PlanOutlines(&onPdf, a4);
    EXPECT_FALSE(printed.Rough || printed.ThinPen) << "a PDF file takes the outline and its pen as vectors";

    // The thin pen shows between the corners (the pen blue, the fill another colour).
    const QImage img = Painted({250, 350}, [&](TMyGraphics* p) {
        p->ScaleTransform(250.0f / 2100, 250.0f / 2100);
        huge.Draw(p, a4);
    });
    int pen = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            pen += img.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
    EXPECT_GT(pen, 1000);
}

// On a single core the raster engine's hand-off of every larger fill to its worker threads is pure
// cost: a pattern is painted in a pool thread, where the fills stay, with the pixels it gets elsewhere.
TEST(PatternPaint, OnASingleCoreAPatternPaintsInAPoolThread)
{
    TPatternFlower source;
    source.PentalFill()->SetFillType(pftBlending);
    source.PentalFill()->BlendInfo().SetFill(bfToOuter);
    auto paint = [&](TCountedFlower& Flower) {
        return Painted({300, 200}, [&](TMyGraphics* g) { Flower.Paint(g, TGPRectF{0, 0, 300, 200}, nullptr); });
    };
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    TCountedFlower many(&source);
    const QImage elsewhere = paint(many);
    // A process that may use only one core already paints in a pool thread.
    if (CPU_COUNT(&all) > 1)
        EXPECT_EQ(many.Thread, QThread::currentThread());
    else
        EXPECT_TRUE(QThreadPool::globalInstance()->contains(many.Thread));

    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    TCountedFlower single(&source);
    const QImage alone = paint(single);
    sched_setaffinity(0, sizeof all, &all);
    ASSERT_NE(single.Thread, nullptr);
    EXPECT_NE(single.Thread, QThread::currentThread());
    EXPECT_TRUE(QThreadPool::globalInstance()->contains(single.Thread));
    EXPECT_EQ(single.Drawn, many.Drawn);
    EXPECT_EQ(alone, elsewhere);
}

// Stars of one shape share one merged outline; beyond the budget of merged points a star is its two
// figures, which fill the same pixels by the winding rule.
TEST(PatternPaint, ChristmasStarsShareMergedOutlinesAndStayWhole)
{
    auto star = [](float X, float Y) {
        auto s = std::make_unique<TPatternXmasStarInfo>(pwtWeihnachts);
        s->Spitzen = 7;
        s->Drehung = 10;
        s->Schaerfe = 60;
        s->SetGroesse(180);
        s->SetPosX(X);
        s->SetPosY(Y);
        return s;
    };
    TXmasStarOutlines outlines;
    auto a = star(100, 100), b = star(300, 100);
    a->UpdatePath(1, outlines);
    b->UpdatePath(1, outlines);
    EXPECT_EQ(outlines.Merged.size(), 1u);
    EXPECT_EQ(outlines.PointsLeft, MaxMergedStarPoints - 7);

    TXmasStarOutlines spent;
    spent.PointsLeft = 0;
    auto c = star(100, 100);
    c->UpdatePath(1, spent);
    EXPECT_TRUE(spent.Merged.empty());
    auto filled = [](const TGPGraphicsPath* Path) {
        return Painted({200, 200}, [&](TMyGraphics* g) {
            TGPSolidBrush black(0xFF000000);
            g->FillPath(&black, Path);
        });
    };
    const QImage merged = filled(a->Path()), figures = filled(c->Path());
    int differ = 0, inside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            inside += White(merged, x, y) ? 0 : 1;
            differ += std::abs(qRed(merged.pixel(x, y)) - qRed(figures.pixel(x, y))) > 128 ? 1 : 0;
        }
    EXPECT_GT(inside, 5000);
    EXPECT_LE(differ, inside / 100);
}

namespace {

// Scattered Christmas stars of every kind at one seed: the three kinds' own outer gradients, concave
// stars with a gradient from the centre through three colours, stars of up to 100 points (beyond the
// merging budget some are two figures), and the fixed arrangement below them.
QImage ChristmasStarPicture()
{
    TPatternXmasStar xmas;
    xmas.SetDoRepeat(false);
    xmas.SetAnzahlSterne(400);
    for (TPatternXmasStarTypeInfo* t : {xmas.Weih(), xmas.Abgr(), xmas.Konk()}) {
        t->SpitzenMin = 3;
        t->SpitzenMax = 100;
        t->SizeMin = 12;
        t->SizeMax = 70;
        t->AngleMin = 0;
        t->AngleMax = 90;
        t->SharpMin = 20;
        t->SharpMax = 90;
    }
    SetSampleColours(xmas.Konk()->Fill(), {0xFF1E90FF, 0xFFFFFFFF, 0xFF800000});
    xmas.Konk()->BlendCenter = true;
    TPatternXmasStar fixed;
    fixed.Weih()->SizeMax = 60;
    fixed.SetDeltaX(10);
    const uint32_t seed = RandSeed;
    RandSeed = 4711;
    QImage img = Painted({600, 600}, [&](TMyGraphics* g) {
        g->ScaleTransform(1.5f, 1.5f);
        xmas.Draw(g, TGPRectF{0, 0, 400, 260});
        fixed.Draw(g, TGPRectF{0, 270, 400, 130});
    });
    RandSeed = seed;
    return img;
}

} // namespace

// How the Christmas stars looked when the fixture was made: painting them faster keeps the picture.
TEST(PatternPaint, ChristmasStarsKeepTheirPicture)
{
    const QImage now = ChristmasStarPicture();
    const QString path = FixturePath(QStringLiteral("fills/xmas-stars.png"));
    if (qEnvironmentVariableIsSet("TAGORA_WRITE_FIXTURES")) {
        ASSERT_TRUE(now.save(path));
    }
    QImage before(path);
    ASSERT_FALSE(before.isNull()) << path.toStdString();
    before = before.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(before.size(), now.size());
    int64_t off = 0, sum = 0, ink = 0;
    int worst = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const QRgb a = before.pixel(x, y), b = now.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            ink += a != qRgb(255, 255, 255) ? 1 : 0;
            sum += d;
            off += d > 24 ? 1 : 0;
            worst = std::max(worst, d);
        }
    ASSERT_GT(ink, 50000) << "the stars cover much of the picture";
    EXPECT_LE(double(sum) / double(now.width() * now.height()), 0.5) << "mean difference per pixel";
    EXPECT_LE(off, ink / 500) << "pixels off by more than 24 levels; worst " << worst;
}
