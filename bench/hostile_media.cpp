// Pictures that declare far more than they hold, opened as a person opens them and one label painted at
// screen (96 dpi) and printer (300 dpi) resolution (target 1 s and 300 MB of peak memory each):
// - the layout whose picture field holds a metafile of 132 bytes declaring a frame of 20,000 pixels;
// - that metafile, a GIF of 35 bytes declaring a canvas of 8,192 x 8,192, and metafiles made by hand with
//   the frames of public test suites' files (an EMF of 14,031 x 9,921 and a WMF of 8,268 x 11,693 pixels),
//   each through every loader: a picture field on the label, a fill picture, a bitmap pattern with its
//   caches, a structure, the TIFF picture class, BitmapFromFile and the picture made into pixels;
// - a GIF of 71 bytes whose screen of 16,519 x 1,797 pixels holds one frame of 7 x 5, through the same loaders.
// Every run converts the metafile anew (the converter's kept results are forgotten). peak_MB is the
// process's peak resident memory during the run, base_MB the resident memory before it; a row whose
// slowest run took over 1 s or whose peak is over 300 MB fails. The fixtures are those of the source tree
// the benchmark was built from (or of the folder BENCH_FIXTURES names); without them it fails at once.
#include "BenchMain.h"
#include "ExpectedInk.h"
#include "PeakMemory.h"
#include "app/ProgramParts.h"
#include "app/layoutfile/LayoutDatei.h"
#include "document/fields/Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/graphics/TiffImage.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "fills/FillBasic.h"
#include "fills/patterns/PatternTexture.h"
#include "foundation/styles/Strukturen.h"
#include "pictures/ImageCache.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/MetafileProcess.h"
#include "platform/printing/Printer.h"
#include "tests/common/PaintedLabel.h"
#include "tests/platform/gdiplus/ImageTestUtil.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// What one run may cost.
constexpr double MaxRunMs = 1000;
constexpr double MaxPeakMegabytes = 300;

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString Hostile(const char* Name) { return Fixture("hostile/") + QLatin1String(Name); }

QString Written(const QString& Name, const QByteArray& Bytes)
{
    const QString path = Folder().filePath(Name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Bytes);
    return path;
}

struct TDocument {
    TDocument()
    {
        GlobalFelderHook = [this] { return &Felder; };
        Layout = std::make_unique<TTGALayout>();
        Blatt.SetEtikettenTyp(etRechteck2);
        Blatt.Etikett1()->SetBreite(700);
        Blatt.Etikett1()->SetHoehe(370);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
    }
    ~TDocument()
    {
        Felder.ClearList();
        Layout.reset();
        GlobalFelderHook = nullptr;
    }
    TEtikettenBlatt Blatt;
    TFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
};

// The label painted at both resolutions; what was painted over the label's background (its top left
// pixel) at both.
int64_t PaintBothResolutions(TTGALayout* Layout)
{
    int64_t ink = 0;
    for (const double dpi : {96.0, 300.0}) {
        const QImage label = PaintedLabel(Layout, dpi).convertToFormat(QImage::Format_ARGB32);
        ink += InkOf(label, label.isNull() ? 0xFFFFFFFFu : label.pixel(0, 0));
    }
    return ink;
}

// Runs Work once per iteration on a fresh document, the converter's kept results forgotten, and reports
// the peak resident memory, and the ink Work painted (below 0: it paints nothing by design); where
// MustShow, a run that painted nothing fails. Where Expected is known (what the picture shows averaged,
// worked out from its pixels), the ink must match it within two pixels and half of it: the program's
// device pixels may lie a fraction of a pixel off the grid the expectation is worked out on.
void Measured(benchmark::State& State, const std::function<int64_t(TDocument&)>& Work, bool MustShow = true,
              std::optional<int64_t> Expected = std::nullopt)
{
    int64_t peak = 0, base = 0, ink = -1;
    double slowestMs = 0;
    for (auto _ : State) {
        State.PauseTiming();
        GdipCodecs::SetMetafileConverter(GdipCodecs::MetafileConverter());
        ImageCache().Clear();
        base = StatusBytes("VmRSS:");
        ResetPeakResident();
        State.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        {
            TDocument doc;
            ink = Work(doc);
        }
        slowestMs = std::max(
            slowestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, StatusBytes("VmHWM:"));
    }
    State.counters["peak_MB"] = double(peak) / (1 << 20);
    State.counters["base_MB"] = double(base) / (1 << 20);
    if (ink >= 0)
        State.counters["ink"] = double(ink);
    if (Expected)
        State.counters["expected_ink"] = double(*Expected);
    if (Expected && std::abs(ink - *Expected) > 2 + *Expected / 2)
        State.SkipWithError(("painted " + std::to_string(ink) + " pixels of ink where the picture averaged shows " +
                             std::to_string(*Expected))
                                .c_str());
    else if (ink == 0 && MustShow && !Expected)
        State.SkipWithError("nothing was painted");
    else if (slowestMs > MaxRunMs || double(peak) / (1 << 20) > MaxPeakMegabytes)
        State.SkipWithError(("over " + std::to_string(int(MaxRunMs)) + " ms or " +
                             std::to_string(int(MaxPeakMegabytes)) + " MB: " + std::to_string(int(slowestMs)) +
                             " ms, " + std::to_string(peak >> 20) + " MB")
                                .c_str());
}

void BM_OpenLayoutWithMetafileOfHugeFrame(benchmark::State& State)
{
    Measured(State, [](TDocument& Doc) {
        TLayoutDatei datei(Doc.Layout.get(), &Doc.Felder);
        datei.OnMeldung = [](const QString&, const QStringList&) {};
        return datei.LoadLayout(Hostile("openlayout-oom-picture-field-emf-20000px.tgl"))
            ? PaintBothResolutions(Doc.Layout.get())
            : int64_t{0};
    });
}

const char* const LoaderNames[] = {"picture field", "fill picture",   "bitmap pattern", "structure",
                                   "TIFF",          "BitmapFromFile", "ToQImage"};

QString PictureFile(int Index)
{
    switch (Index) {
    case 0: return Hostile("emf-frame-20000px.emf");
    case 1: return Hostile("gif-canvas-8192x8192.gif");
    case 2: return Written(QStringLiteral("suite.emf"), ImageTestUtil::MakeEmf(nullptr, 356387, 251993));
    case 3:
        return Written(QStringLiteral("suite.wmf"),
                       ImageTestUtil::MakePlaceableWmf({0, 0, 8268, 11693}, 96, nullptr, {20, 20, 80, 80}));
    default: return Fixture("fuzz/rasterimage-slow-gif-screen-16519x1797-6404767c");
    }
}

// The picture field of Load, 40 x 25 mm.
constexpr double FieldWidth = 400, FieldHeight = 250;

// What Loader makes of File, painted where it paints: the ink over the label's background or on the empty
// bitmap; -1 for the loaders that only decode.
int64_t Load(TDocument& Doc, const QString& File, int Loader)
{
    switch (Loader) {
    case 0: {
        auto* feld = new TFeldBild(File, Doc.Layout->LayoutEtikett1(), nullptr, 50, 50);
        feld->SetWidth(float(FieldWidth));
        feld->SetHeight(float(FieldHeight));
        static_cast<TLayoutSeite*>(Doc.Layout->Etikett1())->Layers()->AktLayer()->AddFeld(feld);
        return PaintBothResolutions(Doc.Layout.get());
    }
    case 1: {
        TFillImage fill(File);
        int64_t ink = 0;
        for (double dpi : {96.0, 300.0}) {
            TGPBitmap bitmap(int(400 / 254.0 * dpi), int(250 / 254.0 * dpi), PixelFormat32bppARGB);
            {
                TMyGraphics g(&bitmap);
                g.SetPageUnit(UnitMillimeter);
                g.SetPageScale(0.1f);
                fill.Fill(&g, TGPRectF{0, 0, 400, 250}, false);
            }
            ink += InkOf(bitmap.QtImage(), 0);
        }
        return ink;
    }
    case 2: {
        TPatternTexture texture;
        texture.Load(File);
        int64_t ink = 0;
        for (double dpi : {96.0, 300.0}) {
            TGPBitmap bitmap(int(400 / 254.0 * dpi), int(250 / 254.0 * dpi), PixelFormat32bppARGB);
            {
                TMyGraphics g(&bitmap);
                texture.Draw(&g, TGPRectF{0, 0, float(bitmap.GetWidth()), float(bitmap.GetHeight())});
            }
            ink += InkOf(bitmap.QtImage(), 0);
        }
        return ink;
    }
    case 3: {
        TStruktur structure(File);
        TGPBitmap bitmap(int(400 / 254.0 * 300), int(250 / 254.0 * 300), PixelFormat32bppARGB);
        {
            TMyGraphics g(&bitmap);
            structure.Fill(&g, TGPRectF{0, 0, float(bitmap.GetWidth()), float(bitmap.GetHeight())}, false);
        }
        return InkOf(bitmap.QtImage(), 0);
    }
    case 4: {
        TTiffImage tiff;
        try {
            tiff.LoadFromFile(File);
        } catch (...) {}
        return -1;
    }
    case 5: {
        const std::unique_ptr<TGPBitmap> bitmap(BitmapFromFile(File));
        benchmark::DoNotOptimize(bitmap->GetWidth());
        return -1;
    }
    default: {
        const std::unique_ptr<TGPImage> image(TGPImage::FromFile(File));
        benchmark::DoNotOptimize(image->ToQImage().width());
        return -1;
    }
    }
}

// What a picture field shows of File at both resolutions, each device pixel the average of the picture's
// pixels under it, over white: worked out from the picture's own pixels. None for a metafile, or for a
// picture that is not read (the field shows that it is missing).
std::optional<int64_t> AveragedFieldInk(const QString& File)
{
    const TGPImage image(File);
    const QImage picture = image.IsValid() && !image.IsMetafile() ? image.ToQImage() : QImage();
    if (picture.isNull())
        return std::nullopt;
    const QSizeF fitted = FittedSize(picture.size(), QSizeF(FieldWidth, FieldHeight));
    int64_t ink = 0;
    for (const double dpi : {96.0, 300.0})
        ink += AveragedInk(picture, fitted.width() * dpi / 254, fitted.height() * dpi / 254, true);
    // The picture's pixels go back to the system, so that they count in no row's peak.
    malloc_trim(0);
    return ink;
}

void BM_PictureLoaders(benchmark::State& State)
{
    const QString file = PictureFile(int(State.range(0)));
    const int loader = int(State.range(1));
    State.SetLabel(
        QStringLiteral("%1, %2").arg(QFileInfo(file).fileName(), QLatin1String(LoaderNames[loader])).toStdString());
    // A picture field shows the metafile of the huge frame, the suite's EMF and the square of the suite's
    // WMF (averaged into the pixels it covers, it is no longer lost between samples). A field of a GIF shows
    // what the GIF's pixels show averaged: its canvas of 8,192 x 8,192, and nothing of the 15 opaque pixels on
    // a screen of 16,519 x 1,797 (fitted to the field, they cover a fiftieth of a pixel). What the other
    // loaders make of a frame or canvas far larger than its content may lie below a pixel: their ink is
    // counted, not required.
    const bool mustShow = loader == 0 && State.range(0) <= 3;
    const std::optional<int64_t> expected = loader == 0 ? AveragedFieldInk(file) : std::nullopt;
    const auto load = [&](TDocument& Doc) { return Load(Doc, file, loader); };
    Measured(State, load, mustShow, expected);
}

} // namespace

BENCHMARK(BM_OpenLayoutWithMetafileOfHugeFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureLoaders)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    if (!FixturesThere(Fixture("hostile")) || !FixturesThere(Fixture("fuzz")))
        return 1;
    return RunBenchmarks(argc, argv,
                         {.App = TBenchApp::Widgets, .Before = [] {
                              RegisterProgramParts();
                              InitEtikettenModul({Folder().path(), Folder().path(), Folder().path(), Folder().path()});
                              SharedPrinter()->SetScaling(cscMM10);
                          }});
}
