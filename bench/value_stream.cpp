// Writing and reading 1,000,000 mixed values (integers, floats, strings) through the value stream.
#include "BenchMain.h"
#include "foundation/stream/ValueStream.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

constexpr int kValues = 1000000;

// The list is built on the first call and kept, so the conversion from UTF-8 is paid once and not
// for each of the strings written.
const QStringList& Texts()
{
    static const QStringList texts = [] {
        QStringList t;
        for (const char* s : {"Artikel", "Preis", "Mindesthaltbarkeit", "Etikett 4711", "Zutaten: Wasser, Salz", "x",
                              "Lieferant GmbH & Co. KG", "Charge 2024-117", "EAN 4006381333931", "Bio", "Gewicht netto",
                              "Frankfurt am Main", "Hinweis", "Lagerung kühl und trocken", "Größe M", "Straße 12"})
            t << QString::fromUtf8(s);
        return t;
    }();
    return texts;
}

// The kind of value number i follows from i % 3 alone. BM_ValueStreamRead repeats that choice to
// call the matching read, so a change of the mix belongs in both.
void WriteMixed(TWriter& W)
{
    const QStringList& texts = Texts();
    for (int i = 0; i < kValues; ++i) {
        switch (i % 3) {
        // The unsigned product wraps and the shift of 0 to 30 bits varies its size: i = 3 gives
        // 3668339987 >> 3 = 458542498. Only an unshifted product can come out negative.
        case 0: W.WriteInteger(static_cast<int32_t>((i * 2654435761u) >> (i % 31))); break;
        case 1: W.WriteFloat(i * 0.37 - 1234.5); break;
        // i / 3 numbers the strings one by one, so i = 2 takes text 0, i = 5 text 1, and i = 50
        // begins again at text 0.
        default: W.WriteString(texts[(i / 3) % texts.size()]); break;
        }
    }
}

void BM_ValueStreamWrite(benchmark::State& State)
{
    TMemoryStream ms;
    int64_t bytes = 0;
    for (auto _ : State) {
        // Without emptying the stream, a later pass would write over the bytes of the one before.
        ms.SetPosition(0);
        ms.SetSize(0);
        {
            // The block ends the writer before the size is taken, so its destruction belongs to
            // the measured time.
            TWriter w(&ms, 4096);
            WriteMixed(w);
        }
        bytes = ms.Size();
        benchmark::ClobberMemory();
    }
    if (bytes == 0)
        State.SkipWithError("nothing was written");
    State.SetBytesProcessed(bytes * static_cast<int64_t>(State.iterations()));
    State.counters["values/s"] =
        benchmark::Counter(double(kValues) * double(State.iterations()), benchmark::Counter::kIsRate);
}

void BM_ValueStreamRead(benchmark::State& State)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 4096);
        WriteMixed(w);
    }
    int64_t textChars = 0;
    for (auto _ : State) {
        ms.SetPosition(0);
        TReader r(&ms, 4096);
        // Counted anew in each pass, so the check at the end sees the text of one pass.
        textChars = 0;
        for (int i = 0; i < kValues; ++i) {
            switch (i % 3) {
            case 0: benchmark::DoNotOptimize(r.ReadInteger()); break;
            case 1: benchmark::DoNotOptimize(r.ReadFloat()); break;
            default: {
                QString s = r.ReadString();
                textChars += s.size();
                benchmark::DoNotOptimize(s);
                break;
            }
            }
        }
    }
    State.SetBytesProcessed(ms.Size() * static_cast<int64_t>(State.iterations()));
    State.counters["values/s"] =
        benchmark::Counter(double(kValues) * double(State.iterations()), benchmark::Counter::kIsRate);
    if (textChars == 0)
        State.SkipWithError("nothing was read");
}

} // namespace

BENCHMARK(BM_ValueStreamWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueStreamRead)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Core}); }
