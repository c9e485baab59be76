// Painting the 24 labels of an A4 sheet (3 x 8 labels of 70 x 37 mm) at 300 dpi, each with a table
// of 4 columns (fixed, relative, automatic, fixed), a header row and 3 rows, in the default fills
// and lines, as printing paints them.
// Besides: one table of many cells (10 x 100, 10 x 400 and 50 x 1,000 cells: columns x rows) in a field
// of 60 x 30 mm on a label at 300 dpi, every cell with its text and fill, a gap fill and the shadow
// (target 200 ms for 50 x 1,000). And a table of 50 x 1,000 cells all of which show, each with its
// text, on a roll label of 36 cm x 3.91 m at 96 dpi (target 200 ms), which counts the cells whose text
// shows and fails unless all do. And a table of a million rows of height NaN, 0 and automatic in a field
// of 60 x 30 mm at 96, 300 and 600 dpi. Every row counts the ink it painted.
#include "BenchMain.h"
#include "SheetFields.h"

#include "fills/Fuellungen.h"

#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sheet;

void TableSheet300Dpi(benchmark::State& State)
{
    const TEtikett etikett;
    const auto tabelle = sheet::Tabelle(etikett.Bereich(), sheet::EtiBreite, sheet::EtiHoehe);
    sheet::PaintSheet(State, {tabelle.get()});
}
BENCHMARK(TableSheet300Dpi)->Unit(benchmark::kMillisecond);

// A table at (50, 50) on Bereich of Breite x Hoehe, of Spalten x Zeilen cells, each showing "column/row"
// in Liberation Sans of Groesse points; its columns SpaltenBreite wide in a plain colour, its rows
// ZeilenHoehe high.
std::unique_ptr<TTGA_FeldTabelle> ZellenTabelle(TLayoutBereich* Bereich, int32_t Spalten, int32_t Zeilen, float Breite,
                                                float Hoehe, float SpaltenBreite, float ZeilenHoehe, int32_t Groesse)
{
    auto t = std::make_unique<TTGA_FeldTabelle>(Bereich, nullptr, 0, 0);
    t->SetPosX(50);
    t->SetPosY(50);
    t->SetWidth(Breite);
    t->SetHeight(Hoehe);
    t->SetUseParentFont(false);
    t->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    t->DefinedFontInfo()->SetSize(Groesse);
    t->SetInhHoeheAuto(false);
    t->SetInhHoeheFix(ZeilenHoehe);
    while (t->SpAnzahl() < Spalten)
        t->AddSpalte();
    std::vector<QStringList> inhalte(static_cast<size_t>(Spalten));
    for (int32_t i = 0; i < Spalten; ++i) {
        for (int32_t r = 0; r < Zeilen; ++r)
            inhalte[size_t(i)] << QStringLiteral("%1/%2").arg(i).arg(r);
        t->GetSpalte(i)->SetBreiteFest(SpaltenBreite);
        t->GetSpalte(i)->Fuellung()->Reset(bfColor1, 0xFFFFFF80, 0xFFFFFF80, true);
    }
    t->SetInhalte(Zeilen, inhalte);
    return t;
}

// The cells of a grid of Spalten x Zeilen cells, SpaltenBreite x ZeilenHoehe with gaps of Abstand (in
// tenths of a millimetre), whose text shows in Image at Aufloesung dpi: ink clearly darker than the
// cell fill inside the cell. The grid starts at the top left of the fill colour Fuellung.
int64_t CellsShowingText(const QImage& Image, QRgb Fuellung, int32_t Spalten, int32_t Zeilen, float SpaltenBreite,
                         float ZeilenHoehe, float Abstand, float Aufloesung)
{
    const QImage img = Image.convertToFormat(QImage::Format_ARGB32);
    int links = img.width(), oben = img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) == Fuellung) {
                links = std::min(links, x);
                oben = std::min(oben, y);
            }
    const double k = Aufloesung / 254.0;
    int64_t zellen = 0;
    for (int32_t r = 0; r < Zeilen; ++r)
        for (int32_t i = 0; i < Spalten; ++i) {
            // A pixel in from the cell's edges, which may blend into the gap.
            const int x0 = int(links + i * (SpaltenBreite + Abstand) * k) + 1,
                      y0 = int(oben + r * (ZeilenHoehe + Abstand) * k) + 1;
            const int x1 = std::min(img.width(), int(links + (i * (SpaltenBreite + Abstand) + SpaltenBreite) * k) - 1),
                      y1 = std::min(img.height(), int(oben + (r * (ZeilenHoehe + Abstand) + ZeilenHoehe) * k) - 1);
            bool text = false;
            for (int y = y0; y < y1 && !text; ++y)
                for (int x = x0; x < x1 && !text; ++x)
                    text = qGray(img.pixel(x, y)) < qGray(Fuellung) - 24;
            zellen += text;
        }
    return zellen;
}

// Paints Feld anew every round on a white bitmap of Breite x Hoehe tenths of a millimetre at Aufloesung
// dpi, and counts its ink.
QImage PaintRounds(benchmark::State& State, TFeldBasis& Feld, float Breite, float Hoehe, float Aufloesung)
{
    const auto pixels = [Aufloesung](float Tenths) { return int(Tenths / 254.0f * Aufloesung + 0.5f); };
    TGPBitmap bitmap(pixels(Breite), pixels(Hoehe), PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    g.ScaleTransform(Aufloesung / 254.0f, Aufloesung / 254.0f);
    g.Clear(0xFFFFFFFF);
    for (auto _ : State) {
        State.PauseTiming();
        g.Clear(0xFFFFFFFF);
        State.ResumeTiming();
        Feld.Paint(&g);
    }
    const QImage image = bitmap.ToQImage();
    CountInk(State, image);
    return image;
}

void ManyCells(benchmark::State& State)
{
    TTestLayout layout(1, 700, 400);
    const auto t = ZellenTabelle(layout.Bereich(), int32_t(State.range(0)), int32_t(State.range(1)), 600, 300, 100, 50, 8);
    t->ZWrFuellung()->Reset(bfVert, 0xFF00C000, 0xFF008080, true);
    t->SetInhSchatten(true);
    PaintRounds(State, *t, 700, 400, Dpi);
}
BENCHMARK(ManyCells)->Args({10, 100})->Args({10, 400})->Args({50, 1000})->Unit(benchmark::kMillisecond);

// 50 columns of 6 mm and 1,000 rows of 2.9 mm with the table's own gaps of 1 mm between them, 34.9 cm x
// 3.899 m, in a field of 35 cm x 3.9 m on a roll label: every cell shows.
void ManyCellsAllShowing(benchmark::State& State)
{
    TTestLayout layout(1, 3600, 39100);
    const auto t = ZellenTabelle(layout.Bereich(), 50, 1000, 3500, 39000, 60, 29, 4);
    t->SetSpKZeigen(false);
    const QImage image = PaintRounds(State, *t, 3600, 39100, 96);
    // Every cell shows its text, the last row's and the last column's as the first.
    const int64_t cells = CellsShowingText(image, 0xFFFFFF80, 50, 1000, 60, 29, t->HorzAbstand(), 96);
    State.counters["cells"] = double(cells);
    if (cells != 50 * 1000)
        State.SkipWithError(("the texts of " + std::to_string(50 * 1000 - cells) + " cells do not show").c_str());
}
BENCHMARK(ManyCellsAllShowing)->Unit(benchmark::kMillisecond);

// The largest table there is, 10 x 100,000 cells (a million), in a field of 60 x 30 mm painted at 96,
// 300 and 600 dpi each round: rows of height NaN and of height 0 (no room for their texts) and rows of
// automatic height. Only the rows that reach into the field are drawn and measured (target 1 s for the
// three).
void MillionCells(benchmark::State& State)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TTestLayout layout(1, 700, 400);
    const auto t = ZellenTabelle(layout.Bereich(), 10, MaxTabZeilen, 600, 300, 200, 50, 8);
    t->SetInhHoeheAuto(State.range(0) == 2);
    t->SetInhHoeheFix(State.range(0) == 0 ? nan : 0);
    State.SetLabel(State.range(0) == 0 ? "height NaN" : State.range(0) == 1 ? "height 0" : "automatic heights");
    std::vector<std::unique_ptr<TGPBitmap>> bitmaps;
    for (const float dpi : {96.0f, 300.0f, 600.0f})
        bitmaps.push_back(std::make_unique<TGPBitmap>(int(700 / 254.0f * dpi + 0.5f), int(400 / 254.0f * dpi + 0.5f),
                                                      PixelFormat32bppARGB));
    for (auto _ : State) {
        for (size_t k = 0; k < bitmaps.size(); ++k) {
            const float dpi = k == 0 ? 96.0f : k == 1 ? 300.0f : 600.0f;
            TMyGraphics g(bitmaps[k].get());
            g.Clear(0xFFFFFFFF);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            g.ScaleTransform(dpi / 254.0f, dpi / 254.0f);
            t->Paint(&g);
        }
    }
    CountInk(State, bitmaps.back()->ToQImage());
}
BENCHMARK(MillionCells)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }
