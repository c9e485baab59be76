// Writing and reading a layout of 500 fields that carry only the field base record: the layout
// record of the program layout with its page and region, then the field stream. Target: 5 ms or less each way.
#include "BenchMain.h"
#include "document/fields/Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// Builds a layout with 500 bare fields, writes it through TWriter into a memory stream and reads
// it back through TReader, timing each direction on its own. The layout record comes first and the
// field stream second, and reading must keep that order. Both benchmarks register the field class
// before they fill the layout.
constexpr int32_t FeldCount = 500;

class TBenchFeld : public TFeldBasis {
public:
    TBenchFeld() : TFeldBasis(nullptr, nullptr, 0, 0) { SetFeldType(ftFlaeche); }
    void _Write(TWriter* Writer) override
    {
        WriteFeldKopf(Writer);
        TFeldBasis::_Write(Writer);
    }
};

void RegisterBenchFeld()
{
    // The type must equal the one the TBenchFeld constructor sets. The factory ignores the region,
    // preview and position it is given.
    RegisterFeldKlasse(ftFlaeche,
                       {[](TLayoutBereich*, TPreview*, float, float) { return new TBenchFeld(); }, {}, {}, {}});
}

void FillLayout(TTGALayout& Layout, TFelder& Felder)
{
    for (int32_t i = 0; i < FeldCount; ++i) {
        auto* feld = new TBenchFeld();
        feld->SetBereich(Layout.GetBereich(0, 0, 0));
        // A grid of 20 columns and 25 rows: field 47 lands in column 7, row 2, at x = 210, y = 24.
        feld->SetPosX(float(i % 20) * 30);
        feld->SetPosY(float(i / 20) * 12);
        feld->SetWidth(120);
        feld->SetHeight(40);
        Felder.Add(feld);
    }
}

void WriteAll(TTGALayout& Layout, TFelder& Felder, TMemoryStream& Stream)
{
    // The writer is destroyed on return, so callers look at the stream only after it is gone.
    TWriter w(&Stream, 1024);
    Layout._Write(&w);
    Felder._Write(&w);
}

void BM_WriteLayout500(benchmark::State& State)
{
    RegisterBenchFeld();
    TTGALayout layout;
    TFelder felder(nullptr);
    FillLayout(layout, felder);
    int64_t bytes = 0;
    for (auto _ : State) {
        TMemoryStream ms;
        WriteAll(layout, felder, ms);
        bytes = ms.Size();
        benchmark::DoNotOptimize(ms.Memory());
    }
    State.counters["bytes"] = double(bytes);
}

void BM_ReadLayout500(benchmark::State& State)
{
    RegisterBenchFeld();
    TTGALayout layout;
    TFelder felder(nullptr);
    FillLayout(layout, felder);
    TMemoryStream ms;
    WriteAll(layout, felder, ms);
    for (auto _ : State) {
        // Each round rereads the same bytes from the start with a new reader.
        ms.SetPosition(0);
        TReader r(&ms, 1024);
        if (!layout._Read(&r))
            State.SkipWithError("layout record refused");
        felder._Read(&r);
        benchmark::DoNotOptimize(felder.Count());
    }
    // The list was already full before the first read, so this passes only if _Read replaces the
    // old fields instead of appending to them.
    if (felder.Count() != FeldCount)
        State.SkipWithError("fields lost");
}

} // namespace

BENCHMARK(BM_WriteLayout500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLayout500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
