// Huge mail-merge sources as a person meets them: "Als Liste anzeigen ..." over 1,000,000 records (about 100 MB)
// takes events within a second, its columns sized from a sample of the records; attaching 2 GB of data shows its
// progress in a window whose "Abbrechen" ends the reading within a second. The files are generated into a temporary
// folder at run time; the 2 GB file is deleted after its row.
#include "BenchMain.h"
#include "app/mainwindow/MailMergeBar.h"
#include "app/online/ServerWait.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/dialogs/Progress.h"
#include "ui/controls/grid/InputStuff.h"
#include "variables/DQListeDlg.h"
#include "variables/Seriendruck.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Records lines of about 100 bytes each after a names line; with Bytes, the records are repeated until the file
// holds that many bytes.
QString DataFile(const QString& Name, int32_t Records, int64_t Bytes = 0)
{
    const QString path = Folder().filePath(Name);
    if (QFile::exists(path))
        return path;
    QFile file(path);
    const QByteArray names = "Name;Vorname;Strasse;PLZ;Ort;Telefon\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(names) != names.size())
        return QString();
    int64_t written = names.size();
    bool ok = true;
    QByteArray block;
    const auto flush = [&] {
        ok = ok && file.write(block) == block.size();
        written += block.size();
    };
    for (int32_t i = 0; i < Records; ++i) {
        block += QStringLiteral("M\u00FCller-%1;\"Eva %1\";Hauptstra\u00DFe %2;%3;Stuttgart-Bad Cannstatt;0711 / %1-%2\r\n")
                     .arg(i, 7, 10, QLatin1Char('0'))
                     .arg(i % 997)
                     .arg(70000 + i % 9999)
                     .toUtf8();
        if (Bytes == 0 && block.size() > (1 << 20)) {
            flush();
            block.clear();
        }
    }
    do
        flush();
    while (ok && written < Bytes);
    return ok && file.flush() ? path : QString();
}

void Attach(TSeriendruckInfo& Sd, const QString& Path)
{
    Sd.Trennen();
    Sd.SetDefault();
    Sd.CreateNewFields({"Name", "Vorname", "Strasse", "PLZ", "Ort", "Telefon"});
    Sd.SetFileType(sdft_Text);
    Sd.SetSeparator(QLatin1Char(';'));
    Sd.SetDelimiter(QLatin1Char('"'));
    Sd.SetNamesFirst(true);
    Sd.SetFileName(Path);
}

// From the command to the list taking events: its columns sized, its first page filled and painted.
void BM_RecordListOfMillionRecords(benchmark::State& State)
{
    const QString path = DataFile(QStringLiteral("million.csv"), 1000000);
    TSeriendruckInfo& sd = SeriendruckInfo();
    Attach(sd, path);
    if (path.isEmpty() || !sd.LoadValues()) {
        State.SkipWithError("the data file could not be attached");
        return;
    }
    double longest = 0;
    int32_t rows = 0;
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        TDlgDQListe dlg;
        dlg.Open();
        dlg.show();
        QApplication::processEvents();
        longest = std::max(longest, double(timer.nsecsElapsed()) / 1e6);
        rows = dlg.IGListe->ItemCount();
        State.PauseTiming();
        CountWidgetInk(State, &dlg);
        dlg.Close();
        State.ResumeTiming();
    }
    State.counters["records"] = sd.RecordCount();
    State.counters["rows_shown"] = rows;
    State.counters["ms_until_events"] = longest;
    if (rows != TDlgDQListe::RowsPerPage)
        State.SkipWithError("the list shows no page of records");
    else if (longest > 1000)
        State.SkipWithError("the list took more than a second to take events");
    sd.Trennen();
}
BENCHMARK(BM_RecordListOfMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// Attaching 2 GB: the window shows how much is read; "Abbrechen" clicked once it does ends the reading.
void BM_AttachTwoGigabytesAndCancel(benchmark::State& State)
{
    constexpr int64_t size = int64_t(2) << 30;
    if (QStorageInfo(Folder().path()).bytesAvailable() < size + (int64_t(1) << 30)) {
        State.SkipWithError("less than 3 GB free for the data file");
        return;
    }
    const QString path = DataFile(QStringLiteral("zwei-gb.csv"), 100000, size);
    if (path.isEmpty()) {
        QFile::remove(Folder().filePath(QStringLiteral("zwei-gb.csv")));
        State.SkipWithError("the 2 GB data file could not be written");
        return;
    }
    SDIndexHook = [](const QString& FileName, const std::function<void(const TSDIndexProgress&)>& Index) {
        IndexDataSource(nullptr, FileName, Index);
    };
    TSeriendruckInfo& sd = SeriendruckInfo();
    double shownMs = 0, cancelMs = 0;
    int32_t percent = 0;
    bool cancelled = false;
    for (auto _ : State) {
        Attach(sd, path);
        QElapsedTimer timer, sinceClick;
        timer.start();
        bool clicked = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* wait = dynamic_cast<TDlgServerWait*>(QApplication::activeModalWidget());
            if (clicked || !wait || !wait->isVisible() || wait->Bar->Position() <= 0)
                return;
            shownMs = double(timer.nsecsElapsed()) / 1e6;
            percent = wait->Bar->Position();
            clicked = true;
            sinceClick.start();
            wait->BtnAbbrechen->click();
        });
        watch.start();
        const bool loaded = sd.LoadValues();
        cancelMs = clicked ? double(sinceClick.nsecsElapsed()) / 1e6 : -1;
        cancelled = !loaded && sd.LastError() == sdeCancelled;
    }
    SDIndexHook = nullptr;
    sd.Trennen();
    QFile::remove(path);
    State.counters["GB_file"] = double(size) / (1 << 30);
    State.counters["ms_until_progress"] = shownMs;
    State.counters["percent_shown"] = percent;
    State.counters["ms_to_cancel"] = cancelMs;
    if (!cancelled || cancelMs < 0)
        State.SkipWithError("the reading showed no progress or did not end on \"Abbrechen\"");
    else if (cancelMs > 1000)
        State.SkipWithError("\"Abbrechen\" took more than a second");
}
BENCHMARK(BM_AttachTwoGigabytesAndCancel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets, .Fonts = true}); }
