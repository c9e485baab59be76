// Stored inputs that once cost far more than a label is worth, measured on what a person waits for:
// - a Christmas-star fill of 2,000 stars of 100 points each, smaller than a pixel, on a 60 x 40 pixel
//   fill (target 50 ms), and 2,000 stars of up to 100 points and up to 6 mm on an A4 region at
//   300 dpi (target 500 ms), with each kind's own outer gradient and with solid colours (the star
//   outlines alone, without the cost of 2,000 gradient fills);
// - a flower fill of dust-sized flowers, each of a thousand petals with a shape gradient, on a field's
//   display picture of 120 x 80 pixels (target 50 ms);
// - RTF with one word of 100,000 characters behind a left indent that leaves room for a single
//   character a line, laid out into a text box (target 100 ms).
// The paints count the CPU time of every thread of the process (the raster engine fills large areas
// with helper threads): on a machine busy with other work that figure, not the wall time, is the
// paint's own cost.
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/RtfText.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternXmasStar.h"
#include "platform/gdiplus/Image.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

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
    for (auto _ : State) {
        State.PauseTiming();
        img.fill(Qt::white);
        TFillInfo fresh(0xFFFFFFF0, true, frtReadFirst);
        fresh.Copy(&Info);
        State.ResumeTiming();
        TMyGraphics g(&img, false, true);
        g.ScaleTransform(PixelsPerUnit, PixelsPerUnit);
        fresh.Fill(&g, Area, false);
        benchmark::DoNotOptimize(img.constBits());
    }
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
BENCHMARK(BM_RtfWordOf100000Characters)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
