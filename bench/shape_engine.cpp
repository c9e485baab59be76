// The shape engine's timed paths: rendering the thumbnails of all 438 predefined shapes at start
// (target 100 ms; forms whose catalogue builder has not landed render as the rectangle, so measure
// again as the catalogues land), building the geometric shapes of the catalogue once, warping
// a text path of 60 glyphs into an outline that bends it both ways (target 5 ms), and a stored shape
// of one curve of many points read and painted with its fill and outline (target 1 s; beyond
// MaxShapePoints the record is refused at reading), and the inner contour of that curve (target 1 s).
#include "BenchMain.h"
#include "shapes/CurvePart.h"
#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/PolygonBitmaps.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Streams.h"

#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/UnitedContours.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void AllShapeThumbnails(benchmark::State& State)
{
    for (auto _ : State) {
        TGPPolygonBitmaps bitmaps;
        benchmark::DoNotOptimize(bitmaps.Bitmap(438));
    }
}
BENCHMARK(AllShapeThumbnails)->Unit(benchmark::kMillisecond);

// The geometric shapes of the catalogue, 1 to 158 without the compound 126, each built once as a
// stand-alone outline (target 6 ms for the 157).
void BuildGeometricCatalogue(benchmark::State& State)
{
    int64_t parts = 0;
    for (auto _ : State) {
        parts = 0;
        for (int32_t id = 1; id <= 158; ++id) {
            if (id == esfSternSymbol1)
                continue;
            const TGPExtPolygon outline(id);
            parts += outline.PartCount();
        }
        benchmark::DoNotOptimize(parts);
    }
    State.counters["parts"] = double(parts);
}
BENCHMARK(BuildGeometricCatalogue)->Unit(benchmark::kMillisecond);

// A flag-like outline: top and bottom edges as waves, sides bulging, text warped both ways.
std::unique_ptr<TGPExtPolygon> WavyOutline()
{
    auto o = std::make_unique<TGPExtPolygon>(nullptr);
    o->AddPart(std::make_unique<TGPPolyBezier4Part>(TGPPointF{0, 0.1f}, TGPPointF{0.3f, -0.1f}, TGPPointF{0.7f, 0.3f},
                                                    TGPPointF{1, 0.1f}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{1, 0.1f}, TGPPointF{0.9f, 0.5f}, TGPPointF{1, 0.9f}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier4Part>(TGPPointF{1, 0.9f}, TGPPointF{0.7f, 1.1f}, TGPPointF{0.3f, 0.7f},
                                                    TGPPointF{0, 0.9f}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{0, 0.9f}, TGPPointF{0.1f, 0.5f}, TGPPointF{0, 0.1f}, nullptr));
    o->SetDeformKind(edkBoth);
    o->SetTLParts({0});
    o->SetRLParts({1});
    o->SetBLParts({2});
    o->SetLLParts({3});
    o->RebuildPath();
    return o;
}

void WarpSixtyGlyphs(benchmark::State& State)
{
    // A field of 80 by 25 mm in tenths of a millimetre with two lines of 30 characters.
    const TGPRectF field{0, 0, 800, 250};
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    TGPGraphicsPath text;
    text.AddString(QStringLiteral("Frische Bergkäse aus dem Allgä"), -1, &family, FontStyleRegular, 80,
                   TGPPointF{20, 20}, nullptr);
    text.AddString(QStringLiteral("Hofladen Sommerwiese, seit 1924"), -1, &family, FontStyleRegular, 80,
                   TGPPointF{20, 130}, nullptr);
    const auto outline = WavyOutline();
    TGPGraphicsPath out;
    for (auto _ : State) {
        benchmark::DoNotOptimize(outline->DeformPath(field, &text, &out));
    }
    State.counters["points"] = double(out.GetPointCount());
}
BENCHMARK(WarpSixtyGlyphs)->Unit(benchmark::kMillisecond);

// The record of a shape whose one outline is a curve through Points points about the unit square's
// centre: a star of alternate radii (Crossing false), or points at random that cross the curve
// everywhere.
QByteArray OneCurveShape(int32_t Points, bool Crossing)
{
    TPointFDynArray points(static_cast<size_t>(Points));
    uint32_t random = 12345;
    for (int32_t i = 0; i < Points; ++i) {
        const double a = 2 * 3.14159265358979 * i / Points;
        random = random * 1103515245u + 12345u;
        const double r = Crossing ? double(random >> 8) / double(1u << 24) * 0.5 : (i % 2 ? 0.3 : 0.5);
        points[size_t(i)] = TGPPointF{float(0.5 + r * std::cos(a)), float(0.5 + r * std::sin(a))};
    }
    TGPExtPolygons shape;
    shape.Clear();
    TGPExtPolygon* outline = shape.AddCompoundOutline();
    outline->AddPart(std::make_unique<TGPPolyCurvePart>(points, outline));
    outline->RebuildPath();
    TMemoryStream ms;
    {
        TWriter writer(&ms, 1024);
        shape.Write(&writer);
    }
    return ms.ToBytes();
}

// Reading the shape and painting a field of 60 x 40 mm at 100 % zoom (227 x 151 pixels) with its fill
// and its outline half a millimetre wide.
void ShapeOfOneCurve(benchmark::State& State)
{
    const QByteArray record = OneCurveShape(int32_t(State.range(0)), State.range(1) != 0);
    const TGPRectF field{0, 0, 600, 400};
    constexpr float PixelsPerUnit = 96.0f / 254.0f;
    QImage img(int(field.Width * PixelsPerUnit) + 1, int(field.Height * PixelsPerUnit) + 1,
               QImage::Format_ARGB32_Premultiplied);
    bool refused = false;
    for (auto _ : State) {
        img.fill(Qt::white);
        TBytesStream stream(record);
        TReader reader(&stream, 1024);
        std::unique_ptr<TGPExtPolygons> shape;
        try {
            shape = std::make_unique<TGPExtPolygons>(&reader, CurrentSubVersion);
        } catch (const EReadError&) {
            refused = true;
            continue;
        }
        TMyGraphics g(&img, false, true);
        g.ScaleTransform(PixelsPerUnit, PixelsPerUnit);
        TGPGraphicsPath path;
        shape->GetPath(&path, field);
        const TGPSolidBrush brush(0xFF3060A0);
        g.FillPath(&brush, &path);
        const TGPPen pen(0xFF000000, 5);
        g.DrawPath(&pen, &path);
        benchmark::DoNotOptimize(img.constBits());
    }
    State.SetLabel(refused ? "refused at reading" : "read and painted");
    if (!refused)
        CountInk(State, img);
}
BENCHMARK(ShapeOfOneCurve)
    ->Args({MaxShapePoints - 1, 0}) // the curve's start counts twice: once as the part's, once as the curve's
    ->Args({MaxShapePoints - 1, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// The inner contour of the same shape's curve (a zigzag of alternate radii, or points at random) in a
// field of 60 x 40 mm, a band of 3 mm inside its outline: what a shape field's text and its inner frame
// lie in. Target: 1 s at MaxShapePoints.
void InnerContourOfOneCurve(benchmark::State& State)
{
    const QByteArray record = OneCurveShape(int32_t(State.range(0)), State.range(1) != 0);
    TBytesStream stream(record);
    TReader reader(&stream, 1024);
    const TGPExtPolygons shape(&reader, CurrentSubVersion);
    const TGPRectF field{0, 0, 600, 400};
    int32_t points = 0;
    for (auto _ : State) {
        // Every paint of a new shape or size is a first one: the united contours are kept between paints.
        ClearUnitedContoursCache();
        TGPGraphicsPath path, inner;
        shape.GetPath(&path, field);
        shape.GetInnerPath(&path, &inner, field, 30);
        points = inner.GetPointCount();
        benchmark::DoNotOptimize(points);
    }
    State.counters["contour_points"] = points;
}
BENCHMARK(InnerContourOfOneCurve)
    ->Args({1000, 0})
    ->Args({MaxShapePoints - 1, 0})
    ->Args({1000, 1})
    ->Args({MaxShapePoints - 1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }
