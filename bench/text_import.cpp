// The text import wizard opening a 100 MB CSV file (1,050,000 records, generated into a temporary folder): it reads
// only the lines it shows, so time and memory do not grow with the file. Memory is the process's peak resident size
// while the wizard opens and shows, above the resident size before (the wizard itself warmed up once on a small
// file, so that fonts and styles loaded on first use are part of the base); the very first open, with those loads,
// is reported beside it.
#include "BenchMain.h"
#include "variables/TextImportDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
int64_t StatusBytes(const char* Field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(Field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts a new peak: the high-water mark is set back to the current resident size.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString BigFile()
{
    const QString path = Folder().filePath(QStringLiteral("adressen_100mb.csv"));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk = "Name;Vorname;Strasse;PLZ;Ort;Telefon\r\n";
    for (int i = 0; i < 1050000; ++i) {
        chunk += QStringLiteral("M\u00FCller-%1;\"Eva %1\";Hauptstra\u00DFe %2;%3;Stuttgart-Bad Cannstatt;0711 / "
                                "%1-%2-%3\r\n")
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

void WarmUp()
{
    const QString path = Folder().filePath(QStringLiteral("klein.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("Name;Ort\r\nM\xC3\xBCller;K\xC3\xB6ln\r\n");
    file.close();
    TFrmTextImport wizard(path);
    wizard.show();
    wizard.BtnWeiter->click();
    QApplication::processEvents();
}

// The very first open in the process, before anything of the wizard was loaded: time and peak memory.
struct TColdOpen {
    double Milliseconds = 0;
    int64_t PeakAboveBase = 0;
};

const TColdOpen& ColdOpen(const QString& Path)
{
    static const TColdOpen cold = [&] {
        TColdOpen result;
        QApplication::processEvents();
        const int64_t base = StatusBytes("VmRSS");
        ResetPeak();
        QElapsedTimer timer;
        timer.start();
        TFrmTextImport wizard(Path);
        wizard.show();
        QApplication::processEvents();
        result.Milliseconds = double(timer.nsecsElapsed()) / 1e6;
        result.PeakAboveBase = StatusBytes("VmHWM") - base;
        return result;
    }();
    return cold;
}

// Opens the wizard on the file and shows its first page; with Preview also its preview page.
void OpenWizard(benchmark::State& State, bool Preview)
{
    const QString path = BigFile();
    const TColdOpen& cold = ColdOpen(path);
    WarmUp();
    int64_t peak = 0;
    bool guessed = true;
    for (auto _ : State) {
        State.PauseTiming();
        QApplication::processEvents();
        const int64_t base = StatusBytes("VmRSS");
        ResetPeak();
        State.ResumeTiming();
        {
            TFrmTextImport wizard(path);
            wizard.show();
            QApplication::processEvents();
            if (Preview) {
                wizard.BtnWeiter->click();
                QApplication::processEvents();
            }
            guessed = guessed && wizard.Separator() == QLatin1Char(';') && wizard.Quote() == QLatin1Char('"');
            peak = std::max(peak, StatusBytes("VmHWM") - base);
        }
    }
    State.counters["MB_file"] = double(QFile(path).size()) / (1 << 20);
    State.counters["MB_peak_above_base"] = double(peak) / (1 << 20);
    State.counters["guessed"] = guessed;
    State.counters["first_open_ms"] = cold.Milliseconds;
    State.counters["first_open_MB_peak_above_base"] = double(cold.PeakAboveBase) / (1 << 20);
}

void BM_TextImportOpen100MB(benchmark::State& State) { OpenWizard(State, false); }
BENCHMARK(BM_TextImportOpen100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TextImportOpenAndPreview100MB(benchmark::State& State) { OpenWizard(State, true); }
BENCHMARK(BM_TextImportOpenAndPreview100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }
