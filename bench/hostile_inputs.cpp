// Stored inputs that once cost far more than a label is worth, measured on what a person waits for:
// - a Christmas-star fill of 2,000 stars of 100 points each, smaller than a pixel, on a 60 x 40 pixel
//   fill (target 50 ms), and 2,000 stars of up to 100 points and up to 6 mm on an A4 region at
//   300 dpi (target 500 ms), with each kind's own outer gradient and with solid colours (the star
//   outlines alone, without the cost of 2,000 gradient fills);
// - a flower fill of dust-sized flowers, each of a thousand petals with a shape gradient, on a field's
//   display picture of 120 x 80 pixels (target 50 ms);
// - one flower of a thousand petals (or a ring of a thousand circles) with a conic or shape gradient,
//   as large as the argument makes them, and the flower the dialog makes, over A4 at 300 dpi (target
//   500 ms), and the most a stored pattern of other kinds asks for there;
// - RTF with one word of 100,000 characters behind a left indent that leaves room for a single
//   character a line, laid out into a text box (target 100 ms).
// The paints count the CPU time of every thread of the process (the raster engine fills large areas
// with helper threads): on a machine busy with other work that figure, not the wall time, is the
// paint's own cost.
#include "BenchMain.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/PathEffects.h"
#include "drawing/text/RtfText.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternHelpers.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternXmasStar.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <optional>

namespace {

// Every kind of star with the given points and sizes, as many as the count allows.
void SetStars(TPatternXmasStar& Xmas, int32_t PointsMin, int32_t PointsMax, float SizeMin, float SizeMax)
{
    Xmas.SetDoRepeat(false);
    Xmas.SetAnzahlSterne(MaxScatterStars);
    Xmas.SetSternArten(true, true, true);
    for (TPatternXmasStarTypeInfo* t : {Xmas.Weih(), Xmas.Abgr(), Xmas.Konk()}) {
        t->SpitzenMin = PointsMin;
        t->SpitzenMax = PointsMax;
        t->SizeMin = SizeMin;
        t->SizeMax = SizeMax;
        t->AngleMin = 0;
        t->AngleMax = 90;
        t->SharpMin = 20;
        t->SharpMax = 90;
    }
}

// Every paint is the first of a freshly read fill: its stars are scattered and outlined anew. The
// canvas exists before (its first fill, which maps its memory, is not the pattern's cost).
void PaintFill(benchmark::State& State, const TFillInfo& Info, int Width, int Height, float PixelsPerUnit,
               const TGPRectF& Area)
{
    QImage img(Width, Height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    // The copy painted is dropped outside the timing too: a stored fill of a million dots takes longer
    // to free than to paint.
    std::optional<TFillInfo> fresh;
    for (auto _ : State) {
        State.PauseTiming();
        img.fill(Qt::white);
        fresh.reset();
        fresh.emplace(0xFFFFFFF0, true, frtReadFirst);
        fresh->Copy(&Info);
        State.ResumeTiming();
        TMyGraphics g(&img, false, true);
        g.ScaleTransform(PixelsPerUnit, PixelsPerUnit);
        fresh->Fill(&g, Area, false);
        benchmark::DoNotOptimize(img.constBits());
    }
    CountInk(State, img);
}

void BM_ChristmasStarsSmallerThanAPixel(benchmark::State& State)
{
    TPatternXmasStar xmas;
    SetStars(xmas, 100, 100, 0.5f, 0.5f);
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&xmas);
    PaintFill(State, info, 60, 40, 1.0f, TGPRectF{0, 0, 60, 40});
}

void BM_ChristmasStarsOnA4(benchmark::State& State)
{
    TPatternXmasStar xmas;
    SetStars(xmas, 3, 100, 10, 60);
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&xmas);
    constexpr float PixelsPerUnit = 300.0f / 254.0f;
    PaintFill(State, info, 2481, 3508, PixelsPerUnit, TGPRectF{0, 0, 2100, 2970});
}

void BM_ChristmasStarsOnA4SolidColours(benchmark::State& State)
{
    TPatternXmasStar xmas;
    SetStars(xmas, 3, 100, 10, 60);
    for (TPatternXmasStarTypeInfo* t : {xmas.Weih(), xmas.Abgr(), xmas.Konk()})
        t->Fill()->SetFillType(pftMultiColor);
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&xmas);
    constexpr float PixelsPerUnit = 300.0f / 254.0f;
    PaintFill(State, info, 2481, 3508, PixelsPerUnit, TGPRectF{0, 0, 2100, 2970});
}

// The stored flower fill of dust-sized flowers with a damaged petal count (a thousand petals drawn),
// each petal with a shape gradient, filled through clips of its outline: a field's display picture of
// 120 x 80 pixels (target 50 ms).
void BM_FlowerOfClippedPetalsOnASmallField(benchmark::State& State)
{
    TPatternFlower flower;
    flower.SetRadius(0.1f);
    flower.SetAbstand(0.05f);
    flower.SetBlattLaenge(0.2f);
    flower.SetBlattBreite(0.1f);
    flower.SetBlaetter(1000000);
    flower.PentalFill()->SetFillType(pftBlending);
    flower.PentalFill()->BlendInfo().SetFill(bfSquareM);
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&flower);
    PaintFill(State, info, 120, 80, 1.0f, TGPRectF{0, 0, 120, 80});
}

// One flower of a thousand petals, each with a conic gradient, on a field of 60 x 40 pixels and over
// A4 at 300 dpi (targets 50 ms and 500 ms).
void FlowerOfPetals(benchmark::State& State, int Width, int Height, float PixelsPerUnit, const TGPRectF& Area,
                    float Scale, int32_t Petals, TBlendFillType Gradient)
{
    TPatternFlower flower;
    flower.SetRadius(4 * Scale);
    flower.SetAbstand(1 * Scale);
    flower.SetBlattLaenge(14 * Scale);
    flower.SetBlattBreite(4 * Scale);
    flower.SetBlaetter(Petals);
    flower.PentalFill()->SetFillType(pftBlending);
    flower.PentalFill()->BlendInfo().SetFill(Gradient);
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&flower);
    PaintFill(State, info, Width, Height, PixelsPerUnit, Area);
}

void BM_FlowerOfConicPetalsOnASmallField(benchmark::State& State)
{
    FlowerOfPetals(State, 60, 40, 1.0f, TGPRectF{0, 0, 60, 40}, 1, 1000, bfConic);
}

// A thousand petals with a shape gradient, as large as the argument makes them, on the small field.
void BM_FlowerOfShapeGradientPetalsOnASmallField(benchmark::State& State)
{
    FlowerOfPetals(State, 60, 40, 1.0f, TGPRectF{0, 0, 60, 40}, float(State.range(0)), 1000, bfSquareM);
}

// A ring of a thousand circles with a conic gradient about each centre on the small field.
void BM_RingOfConicCirclesOnASmallField(benchmark::State& State)
{
    TPatternCircles circles;
    circles.SetInnerRadius(4);
    circles.SetOuterDistance(1);
    circles.SetOuterRadius(7);
    circles.SetOuterCircles(1000);
    circles.OuterFill()->SetFillType(pftBlending);
    circles.OuterFill()->BlendInfo().SetFill(bfConic);
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&circles);
    PaintFill(State, info, 60, 40, 1.0f, TGPRectF{0, 0, 60, 40});
}

void BM_FlowerOfConicPetalsOnA4(benchmark::State& State)
{
    FlowerOfPetals(State, 2481, 3508, 300.0f / 254.0f, TGPRectF{0, 0, 2100, 2970}, float(State.range(0)), 1000,
                   bfConic);
}

// The costliest flower still filled with its gradients: five hundred petals with a shape gradient,
// as large as the argument makes them, over A4 at 300 dpi (target 500 ms).
void BM_FlowerOfShapeGradientPetalsOnA4(benchmark::State& State)
{
    FlowerOfPetals(State, 2481, 3508, 300.0f / 254.0f, TGPRectF{0, 0, 2100, 2970}, float(State.range(0)), 500,
                   bfSquareM);
}

// Sixty-three conic petals, the most still filled with their gradient (target 500 ms).
void BM_FlowerOfSixtyThreeConicPetalsOnA4(benchmark::State& State)
{
    FlowerOfPetals(State, 2481, 3508, 300.0f / 254.0f, TGPRectF{0, 0, 2100, 2970}, float(State.range(0)), 63,
                   bfConic);
}

// What one part of a pattern element costs, for the weights of the paint bound (fills/PaintCost.cpp):
// a petal of range(1) device pixels long and half as wide filled with the kind range(0) (plain colour,
// linear, shape and conic gradient, texture, hatch, outline), turned anew for every fill
// (range(2) 0) or moved by whole pixels at one turn (1), on an A4 canvas at 300 dpi.
void BM_WeighPartFill(benchmark::State& State)
{
    static TGPTexture* texture = [] {
        static QTemporaryDir dir;
        QImage tile(32, 32, QImage::Format_RGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                tile.setPixel(x, y, qRgb(x * 8, y * 8, (x ^ y) * 8));
        const QString file = dir.filePath(QStringLiteral("tile.png"));
        tile.save(file);
        return new TGPTexture(file);
    }();
    QImage img(2481, 3508, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    TMyGraphics g(&img, false, true);
    constexpr float ppu = 300.0f / 254.0f;
    g.ScaleTransform(ppu, ppu);
    const float len = float(State.range(1)) / ppu;
    TPatternFill fill;
    fill.BlendInfo().SetColor1(0xFF0000FF);
    fill.BlendInfo().SetColor2(0xFFFFFF00);
    std::unique_ptr<TGPExtPen> pen;
    switch (State.range(0)) {
    case 0: fill.SetFillType(pftMultiColor); break;
    case 1: fill.BlendInfo().SetFill(bfHorz); break;
    case 2: fill.BlendInfo().SetFill(bfSquareM); break;
    case 3: fill.BlendInfo().SetFill(bfConic); break;
    case 4: fill.SetFillType(pftTexture); fill.SetTexture(texture); break;
    case 5: fill.SetFillType(pftHatched); break;
    case 6: {
        fill.SetFillType(pftNone);
        TLineStyle line(0xFF008000, 1.0f, edsSolid, true);
        pen = PatternLinePen(&line);
        break;
    }
    default: break;
    }
    const TGPPointF center{1050, 1485};
    const TGPRectF petal{center.X + 2, center.Y - len / 4, len, len / 2};
    TGPGraphicsPath path(FillModeAlternate);
    AddPetalPath(petal, center, 0, &path);
    TGPRectF fillRect = petal;
    fillRect.X -= len / 10;
    fillRect.Y -= len / 20;
    fillRect.Width += len / 5;
    fillRect.Height += len / 10;
    float angle = 0;
    for (auto _ : State) {
        TGraphicsStateGuard guard(&g);
        if (State.range(2) == 0) {
            g.RotateDeg(center, angle);
            angle += 7.3f;
        } else {
            g.TranslateTransform(float(int(angle) % 7) * 20 / ppu, 0);
            angle += 1;
        }
        fill.Fill(&g, fillRect, &path, true, nullptr);
        if (pen)
            g.DrawPath(pen.get(), &path);
    }
    benchmark::DoNotOptimize(img.constBits());
    CountInk(State, img);
}

// The flower a person gets from the dialog (eight petals of 4 by 2 mm about a centre of 4 mm), its
// petals with the gradient the argument names (bfHorz, bfSquareM, bfConic), over A4 at 300 dpi.
void BM_DialogFlowerOnA4(benchmark::State& State)
{
    TPatternFlower flower;
    flower.PentalFill()->SetFillType(pftBlending);
    flower.PentalFill()->BlendInfo().SetFill(TBlendFillType(State.range(0)));
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&flower);
    PaintFill(State, info, 2481, 3508, 300.0f / 254.0f, TGPRectF{0, 0, 2100, 2970});
}

// The most a stored pattern of another kind asks for over A4 at 300 dpi (target 500 ms), by the
// argument: 0 a million confetti of up to 10 mm, 1 a grid of 500 by 500 squares, 2 a thousand rays with
// a shape gradient, 3 a star of a thousand corners as large as the page with a shape gradient and its
// outline, 4 a ring of a thousand conic circles as large as the page.
void BM_MostOfAKindOnA4(benchmark::State& State)
{
    std::unique_ptr<TPatternBasic> pattern;
    switch (State.range(0)) {
    case 0: {
        auto k = std::make_unique<TPatternKonfetti>();
        k->SetMinGroesse(100);
        k->SetMaxGroesse(100);
        k->SetBlaettchenMenge(1000000);
        k->NeueGroessen();
        k->Verteilen();
        pattern = std::move(k);
        break;
    }
    case 1: {
        auto q = std::make_unique<TPatternQuadrate>();
        q->SetSpalten(500);
        q->SetReihen(500);
        q->SetGroesse(10);
        pattern = std::move(q);
        break;
    }
    case 2: {
        auto r = std::make_unique<TPatternRays>();
        r->SetRays(1000000);
        r->RayFill()->SetFillType(pftBlending);
        r->RayFill()->BlendInfo().SetFill(bfSquareM);
        pattern = std::move(r);
        break;
    }
    case 3: {
        auto st = std::make_unique<TPatternStar>();
        st->SetCorners(1000);
        st->SetRadius(3000);
        st->Fill()->SetFillType(pftBlending);
        st->Fill()->BlendInfo().SetFill(bfSquareM);
        pattern = std::move(st);
        break;
    }
    default: {
        auto c = std::make_unique<TPatternCircles>();
        c->SetInnerRadius(100);
        c->SetOuterDistance(0);
        c->SetOuterRadius(1500);
        c->SetOuterCircles(1000);
        c->OuterFill()->SetFillType(pftBlending);
        c->OuterFill()->BlendInfo().SetFill(bfConic);
        c->SetOffsetX(1050 - 3200);
        c->SetOffsetY(1485 - 3200);
        pattern = std::move(c);
        break;
    }
    }
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(pattern.get());
    PaintFill(State, info, 2481, 3508, 300.0f / 254.0f, TGPRectF{0, 0, 2100, 2970});
}

// Confetti of range(0) dots of range(1) tenths of a millimetre spread over A4 at 300 dpi: the weights
// of the dots' paint bound (fills/patterns/PatternKonfetti.cpp).
void BM_WeighConfetti(benchmark::State& State)
{
    TPatternKonfetti k;
    k.SetMinGroesse(float(State.range(1)));
    k.SetMaxGroesse(float(State.range(1)));
    k.SetBlaettchenMenge(int32_t(State.range(0)));
    k.NeueGroessen();
    k.Verteilen();
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    info.SetPattern(&k);
    PaintFill(State, info, 2481, 3508, 300.0f / 254.0f, TGPRectF{0, 0, 2100, 2970});
}

void BM_RtfWordOf100000Characters(benchmark::State& State)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\li2800\\f0\\fs20 " +
        QByteArray("0123456789").repeated(10000) + "\\par}";
    TGPBitmap bitmap(200, 200, PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(0.1f);
    for (auto _ : State)
        benchmark::DoNotOptimize(LayoutRtfText(&g, rtf, TGPRectF{0, 0, 500, 500}, 0).size());
}

} // namespace

BENCHMARK(BM_ChristmasStarsSmallerThanAPixel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ChristmasStarsOnA4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ChristmasStarsOnA4SolidColours)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FlowerOfClippedPetalsOnASmallField)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FlowerOfConicPetalsOnASmallField)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FlowerOfShapeGradientPetalsOnASmallField)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RingOfConicCirclesOnASmallField)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FlowerOfConicPetalsOnA4)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FlowerOfShapeGradientPetalsOnA4)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FlowerOfSixtyThreeConicPetalsOnA4)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WeighPartFill)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {4, 12, 40, 120, 400, 1400}, {0, 1}})->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DialogFlowerOnA4)->Arg(bfHorz)->Arg(bfSquareM)->Arg(bfConic)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MostOfAKindOnA4)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WeighConfetti)->Args({100000, 1})->Args({100000, 10})->Args({10000, 100})->Args({1000, 1000})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RtfWordOf100000Characters)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
