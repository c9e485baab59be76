// Glyph-outline text of 2,000 characters laid out in an 80 x 50 mm box and filled at 300 dpi, next
// to QPainter drawing the same text as a QTextLayout at the same size (the yardstick). And a text along
// a zig-zag path as the text-path tool draws one.
#include "BenchMain.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "text/glyphs/GPEnvelopeText.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace {

// Times glyph-outline text as a whole and in its parts: layout with fill, layout alone, fill alone
// and clearing alone, beside two Qt cases of the same text and box. Coordinates are tenths of a
// millimetre, and a scale of Dpi / 254 takes them to pixels. The cases that draw start each round
// from a white page, so the clearing is part of their time and GlyphOutlineClearOnly tells how
// much it is. The zig-zag case stands apart, with its own text, page and ink check.
constexpr float Dpi = 300;
constexpr float BoxW = 800, BoxH = 500; // tenths of a millimetre
constexpr float FontPt = 6;

// The words are 126 characters long, so the loop stops at 16 copies, 2,016 characters, and the
// last 16 are cut off.
QString SampleText()
{
    const QString Words = QStringLiteral("Zutaten: Weizenmehl, Wasser, Hefe, Salz, Sonnenblumenkerne (8 %), "
                                         "Roggenschrot, Gerstenmalz. Kann Spuren von Sesam enthalten. ");
    QString T;
    while (T.size() < 2000)
        T += Words;
    return T.left(2000);
}

// Rounds up so that the box fits whole: 800 units are 944.9 pixels and give 945, 500 units are
// 590.6 and give 591.
int PixelsOf(float TenthMM) { return int(std::ceil(TenthMM / 254.0f * Dpi)); }

void GlyphOutlineBlockText(benchmark::State& State)
{
    const QString Text = SampleText();
    TGPBitmap Bitmap(PixelsOf(BoxW), PixelsOf(BoxH), PixelFormat32bppARGB);
    TMyGraphics G(&Bitmap);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    G.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    const TFontInfo Font(QStringLiteral("Liberation Sans"), FontPt, 0xFF000000);
    const TGPSolidBrush Brush(0xFF000000);
    int64_t Laid = 0;
    for (auto _ : State) {
        // Without clearing, the soft edges of the glyphs would grow darker from round to round.
        G.Clear(0xFFFFFFFF);
        TGPBlockText Block; // made per call, as the fields do
        Block.SetFont(Font.GetLogFont(), true);
        // With the winding rule, outlines that overlap in the same direction stay filled; the
        // alternate rule would leave holes there.
        TGPGraphicsPath Path(FillModeWinding);
        TGPRectF Bounds;
        float LineHeight = 1;
        // Keeps what the last round returned, which is reported as the chars counter after the
        // loop.
        Laid = Block.GetBlockText(&Path, Text, TGPRectF(0, 0, BoxW, BoxH), btjustFull, StringAlignmentNear, false,
                                  false, false, QString(), Bounds, LineHeight);
        G.FillPath(&Brush, &Path);
    }
    State.counters["chars"] = double(Laid);
    CountInk(State, Bitmap.ToQImage());
}
BENCHMARK(GlyphOutlineBlockText)->Unit(benchmark::kMillisecond);

// The two halves of the above, apart.
void GlyphOutlineLayoutOnly(benchmark::State& State)
{
    const QString Text = SampleText();
    const TFontInfo Font(QStringLiteral("Liberation Sans"), FontPt, 0xFF000000);
    for (auto _ : State) {
        TGPBlockText Block;
        Block.SetFont(Font.GetLogFont(), true);
        TGPGraphicsPath Path(FillModeWinding);
        TGPRectF Bounds;
        float LineHeight = 1;
        Block.GetBlockText(&Path, Text, TGPRectF(0, 0, BoxW, BoxH), btjustFull, StringAlignmentNear, false, false,
                           false, QString(), Bounds, LineHeight);
        // Reading the point count makes the path's content used, so that the compiler cannot drop
        // the layout as dead work.
        benchmark::DoNotOptimize(Path.GetPointCount());
    }
}
BENCHMARK(GlyphOutlineLayoutOnly)->Unit(benchmark::kMillisecond);

void GlyphOutlineFillOnly(benchmark::State& State)
{
    const QString Text = SampleText();
    TGPBitmap Bitmap(PixelsOf(BoxW), PixelsOf(BoxH), PixelFormat32bppARGB);
    TMyGraphics G(&Bitmap);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    G.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    const TFontInfo Font(QStringLiteral("Liberation Sans"), FontPt, 0xFF000000);
    TGPBlockText Block;
    Block.SetFont(Font.GetLogFont(), true);
    TGPGraphicsPath Path(FillModeWinding);
    TGPRectF Bounds;
    float LineHeight = 1;
    // The layout is done once, before the loop; each round then fills the same finished path.
    Block.GetBlockText(&Path, Text, TGPRectF(0, 0, BoxW, BoxH), btjustFull, StringAlignmentNear, false, false, false,
                       QString(), Bounds, LineHeight);
    const TGPSolidBrush Brush(0xFF000000);
    for (auto _ : State) {
        G.Clear(0xFFFFFFFF);
        G.FillPath(&Brush, &Path);
    }
    CountInk(State, Bitmap.ToQImage());
}
BENCHMARK(GlyphOutlineFillOnly)->Unit(benchmark::kMillisecond);

// What clearing the bitmap alone costs of the two above.
void GlyphOutlineClearOnly(benchmark::State& State)
{
    TGPBitmap Bitmap(PixelsOf(BoxW), PixelsOf(BoxH), PixelFormat32bppARGB);
    TMyGraphics G(&Bitmap);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    G.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    for (auto _ : State)
        G.Clear(0xFFFFFFFF);
}
BENCHMARK(GlyphOutlineClearOnly)->Unit(benchmark::kMillisecond);

// QPainter filling the same outline path directly (premultiplied image): what the rasteriser alone
// costs for an outline of this size.
void QtFillOutlinePath(benchmark::State& State)
{
    const QString Text = SampleText();
    QImage Image(PixelsOf(BoxW), PixelsOf(BoxH), QImage::Format_ARGB32_Premultiplied);
    const TFontInfo Font(QStringLiteral("Liberation Sans"), FontPt, 0xFF000000);
    TGPBlockText Block;
    Block.SetFont(Font.GetLogFont(), true);
    TGPGraphicsPath Path(FillModeWinding);
    TGPRectF Bounds;
    float LineHeight = 1;
    Block.GetBlockText(&Path, Text, TGPRectF(0, 0, BoxW, BoxH), btjustFull, StringAlignmentNear, false, false, false,
                       QString(), Bounds, LineHeight);
    // Converted before the loop, so that neither the layout nor the conversion counts in the time.
    // The element count is reported to show how large the outline is.
    const QPainterPath Outline = Path.ToQPainterPath();
    State.counters["elements"] = double(Outline.elementCount());
    for (auto _ : State) {
        Image.fill(Qt::white);
        QPainter P(&Image);
        P.setRenderHint(QPainter::Antialiasing);
        P.scale(Dpi / 254.0, Dpi / 254.0);
        P.fillPath(Outline, Qt::black);
    }
    CountInk(State, Image);
}
BENCHMARK(QtFillOutlinePath)->Unit(benchmark::kMillisecond);

void QtTextLayoutDraw(benchmark::State& State)
{
    const QString Text = SampleText();
    QImage Image(PixelsOf(BoxW), PixelsOf(BoxH), QImage::Format_ARGB32);
    QFont Font(QStringLiteral("Liberation Sans"));
    // 6 pt at 300 dpi are 6 / 72 x 300 = 25 pixels. A pixel size makes the font independent of the
    // resolution the image reports.
    Font.setPixelSize(int(std::lround(FontPt / 72.0f * Dpi)));
    for (auto _ : State) {
        Image.fill(Qt::white);
        QPainter P(&Image);
        P.setRenderHint(QPainter::Antialiasing);
        // Made anew in each round, as the block text is, so that shaping and line breaking are
        // timed along with the drawing. Passing the image gives the layout that device's font
        // metrics.
        QTextLayout Layout(Text, Font, &Image);
        QTextOption Option;
        Option.setAlignment(Qt::AlignJustify);
        Option.setWrapMode(QTextOption::WordWrap);
        Layout.setTextOption(Option);
        Layout.beginLayout();
        qreal Y = 0;
        // createLine returns an invalid line once the text is used up, which ends the loop. The
        // height of the image is not checked: lines below its edge are laid out all the same and
        // clipped when drawn.
        for (QTextLine Line = Layout.createLine(); Line.isValid(); Line = Layout.createLine()) {
            Line.setLineWidth(Image.width());
            Line.setPosition(QPointF(0, Y));
            Y += Line.height();
        }
        Layout.endLayout();
        Layout.draw(&P, QPointF(0, 0));
    }
    CountInk(State, Image);
}
BENCHMARK(QtTextLayoutDraw)->Unit(benchmark::kMillisecond);

// The pixels that are not white.
int64_t InkPixels(const TGPBitmap& Bitmap)
{
    // Compares with opaque white, so a transparent pixel would count as ink too. The page must
    // have been cleared to 0xFFFFFFFF before.
    const QImage Image = Bitmap.QtImage();
    int64_t Ink = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Ink += Image.pixel(X, Y) != 0xFFFFFFFFu;
    return Ink;
}

// 200 letters of 11 pt along a zig-zag of 1,000 points across a 70 x 37 mm label (a curve through points
// alternately at a fifth and at four fifths of the text's height), laid out and filled at 300 dpi as a
// text field on a curve does at every paint. Target: 50 ms.
void TextOnZigZagPath(benchmark::State& State)
{
    constexpr int Points = 1000;
    const TGPRectF Rect(20, 20, 660, 330);
    std::vector<TGPPointF> Pts;
    // Dividing by Points - 1 puts the last point exactly on the right edge, at 680. Even points
    // lie at 20 + 0.2 x 330 = 86, odd ones at 20 + 0.8 x 330 = 284, while neighbours are only
    // about 0.66 units apart in x.
    for (int I = 0; I < Points; ++I)
        Pts.emplace_back(Rect.X + Rect.Width * float(I) / (Points - 1), Rect.Y + Rect.Height * (I % 2 ? 0.8f : 0.2f));
    TGPGraphicsPath Curve;
    Curve.AddCurve(Pts.data(), Points);
    QString Text;
    while (Text.size() < 200)
        Text += QStringLiteral("Zickzackweg über Grate ");
    // Nine copies of the 23 characters make 207, cut back to 200 here.
    Text.truncate(200);
    const TFontInfo Font(QStringLiteral("Liberation Sans"), 11, 0xFF000000);
    // Owned here for the whole run; the rounds only borrow the pointer.
    const std::unique_ptr<TGPFontFamily> Family = Font.CreateFamily();
    // The label's full 700 x 370 units, which leaves a margin of 20 round Rect on every side.
    TGPBitmap Bitmap(PixelsOf(700), PixelsOf(370), PixelFormat32bppARGB);
    TMyGraphics G(&Bitmap);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    G.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    const TGPSolidBrush Brush(0xFF000000);
    int32_t Letters = 0;
    for (auto _ : State) {
        G.Clear(0xFFFFFFFF);
        // Built from the curve in each round, so placing the letters along it is timed together
        // with the fill.
        const TGPTextCharPaths Chars(&G, &Curve, Text, Family.get(), Font.SizeMM(), Font.GPStyle(), true,
                                     taLeftJustify);
        TGPGraphicsPath Path(FillModeWinding);
        Chars.GetTextPath(&Path);
        G.FillPath(&Brush, &Path);
        Letters = Chars.Count();
    }
    // Counted after the loop, on the page the last round left, so the scan over the pixels is not
    // timed.
    const int64_t Ink = InkPixels(Bitmap);
    State.counters["letters"] = double(Letters);
    State.counters["ink"] = double(Ink);
    // Marks the run as failed, so that the time of an empty page is not taken for a result.
    if (Ink == 0)
        State.SkipWithError("nothing was painted");
}
BENCHMARK(TextOnZigZagPath)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }
