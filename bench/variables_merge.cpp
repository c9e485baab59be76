// Mail merge: indexing a data file of 1,000,000 records (about 100 MB, generated into a temporary folder), going
// to records anywhere in it as a person does (well under a second each), and expanding a text with five
// placeholders and three merge references for 10,000 records.
#include "BenchMain.h"
#include "platform/rtl/SysUtils.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Resident memory of the process in bytes.
int64_t ResidentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes Records lines of about 100 bytes each, with a names line.
QString DataFile(int Records)
{
    const QString path = Folder().filePath(QStringLiteral("daten_%1.csv").arg(Records));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk = "Name;Vorname;Strasse;PLZ;Ort;Telefon\r\n";
    for (int i = 0; i < Records; ++i) {
        chunk += QStringLiteral("M\u00FCller-%1;\"Eva %1\";Hauptstra\u00DFe %2;%3;Stuttgart-Bad Cannstatt;0711 / "
                                "%1-%2\r\n")
                     .arg(i, 7, 10, QLatin1Char('0'))
                     .arg(i % 997)
                     .arg(70000 + i % 9999)
                     .toUtf8();
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

void Attach(TSeriendruckInfo& Sd, const QString& Path)
{
    Sd.Trennen();
    Sd.SetDefault();
    Sd.CreateNewFields({"Name", "Vorname", "Strasse", "PLZ", "Ort", "Telefon"});
    Sd.SetFileType(sdft_Text);
    Sd.SetSeparator(QLatin1Char(';'));
    Sd.SetDelimiter(QLatin1Char('"'));
    Sd.SetFileName(Path);
}

void BM_LoadAndIndexMillionRecords(benchmark::State& State)
{
    const QString path = DataFile(1000000);
    TSeriendruckInfo& sd = SeriendruckInfo();
    Attach(sd, path);
    const int64_t base = ResidentBytes();
    int64_t peak = 0;
    for (auto _ : State) {
        Attach(sd, path);
        if (!sd.LoadValues())
            State.SkipWithError(sd.LastErrorText().toUtf8().constData());
        peak = std::max(peak, ResidentBytes() - base);
        benchmark::DoNotOptimize(sd.RecordCount());
    }
    State.counters["records"] = sd.RecordCount();
    State.counters["MB_file"] = double(QFile(path).size()) / (1 << 20);
    State.counters["MB_above_base"] = double(peak) / (1 << 20);
    // The last record is read back from the file on demand.
    State.counters["last_ok"] = sd.StoredValue(sd.RecordCount() - 1, 0) == QStringLiteral("M\u00FCller-0999999");
}
BENCHMARK(BM_LoadAndIndexMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// Going to records of the million as the preview, the record dialog and the record buttons do: one far in, the
// ones before it and one anywhere; a record is read from the nearest indexed start on.
void BM_JumpInMillionRecords(benchmark::State& State)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    Attach(sd, DataFile(1000000));
    if (!sd.LoadValues())
        State.SkipWithError(sd.LastErrorText().toUtf8().constData());
    uint32_t seed = 1;
    int64_t length = 0;
    for (auto _ : State) {
        seed = seed * 1664525u + 1013904223u;
        for (const int32_t r : {900000, 899999, 899998, int32_t(seed % 1000000)})
            length += sd.StoredValue(r, 0).size();
    }
    benchmark::DoNotOptimize(length);
    State.counters["jumps"] = benchmark::Counter(double(State.iterations()) * 4, benchmark::Counter::kIsRate);
    State.counters["at_900000_ok"] = sd.StoredValue(900000, 0) == QStringLiteral("M\u00FCller-0900000");
}
BENCHMARK(BM_JumpInMillionRecords)->Unit(benchmark::kMicrosecond);

void BM_ExpandTenThousandRecords(benchmark::State& State)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    Attach(sd, DataFile(10000));
    sd.LoadValues();
    sd.SetEditMode(false);
    Variablen().Clear();
    auto* price = new TVarKonstateNum("Preis");
    price->SetWert(3.5);
    Variablen().Add(price);
    SetAutoTextClock([] { return EncodeDate(2026, 12, 10); });
    AutoTextZeit = EncodeDate(2026, 12, 10) + EncodeTime(14, 5, 0, 0);
    const QString text = QString::fromUtf8(
        "Nr. {#A5} vom {&TT.MM.JJJJ} um {!hh:mm}, KW {/WW}, Preis {$Preis,2}\r»Vorname« »Name«\r»PLZ« Stuttgart");
    int64_t length = 0;
    for (auto _ : State) {
        for (int32_t r = 0; r < 10000; ++r) {
            sd.SetFilteredNo(r);
            const QString out = ExpandAutoText(sd.GetText(text));
            length += out.size();
            AdvanceAutoTextCounters();
        }
    }
    benchmark::DoNotOptimize(length);
    State.counters["records"] = 10000;
    SetAutoTextClock({});
}
BENCHMARK(BM_ExpandTenThousandRecords)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Core}); }
