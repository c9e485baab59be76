// Layouts whose stored preview was made hostile, through every reader that meets them without a file
// being opened (target 1 s and 300 MB of peak memory each): the desktop's thumbnailer (its own process,
// as its desktop entry calls it: -s 256 INPUT OUTPUT), Qt's picture loading through the plugin "tgl" by
// file name and from a device without positions, and the open dialog's tile. The layouts: the five files
// of tests/fixtures/hostile as found (20 text chunks of 7.9 MB, 100 of 1 MB, picture data running on for
// 1 GB, a stored preview of 5,792 px square, a million repeated transparencies), their families at ten
// times the size (200 and 1,000 text chunks, picture data running on for 10 GB behind 4 x 4 and 4,096 x
// 4,096 pixels; 4.86 million transparencies, as many as the largest preview taken has room for, ten
// million, and 5.67 million empty picture data chunks, written straight to their files), and a label of
// 2 m x 1 m written by the program. peak_MB is the thumbnailer's peak resident memory (measured by
// /usr/bin/time), or the process's during the run for the readers inside it, base_MB its resident memory
// before (the layouts of every row held); shown counts the pixels of the pictures read, refused the
// refusals, and a row with neither stops with an error.
#include "BenchMain.h"
#include "PeakMemory.h"
#include "app/layoutfile/LayoutDatei.h"
#include "app/opendialog/OpenFileLists.h"
#include "document/fields/Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/ProgOptionen.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "tests/common/GzipFixture.h"
#include "tests/common/HostilePreviews.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <tuple>
#include <vector>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A layout of one label of 2 m x 1 m as the program writes it, its preview painted.
QByteArray TwoMetreLabel()
{
    TEtikettenBlatt blatt;
    TFelder felder{nullptr};
    GlobalFelderHook = [&felder] { return &felder; };
    QByteArray bytes;
    {
        TTGALayout layout;
        blatt.SetEtikettenTyp(etRechteck2);
        blatt.Etikett1()->SetBreite(20000);
        blatt.Etikett1()->SetHoehe(10000);
        layout.SetEtikettenBlatt(&blatt);
        layout.SetEtikett(true);
        bytes = WriteLayoutBytes(&layout, &felder, [&layout](TMyGraphics* g) { PaintLayoutThumbnail(&layout, g); });
    }
    felder.ClearList();
    GlobalFelderHook = nullptr;
    return bytes;
}

struct TCase {
    QString Name;
    QByteArray Layout; // empty for the families written straight to their file, too large to hold
};

const std::vector<TCase>& Cases()
{
    static const std::vector<TCase> cases = [] {
        std::vector<TCase> all;
        for (const char* name : {"crash-thumbnailer-preview-png-ztxt-20x7.9MB.tgl.gz", "mem-preview-png-ztxt-100x1MB.tgl.gz",
                                 "slow-preview-png-trailing-idat-1GB.tgl.gz",
                                 "borderline-own-thumbnail-label-11584x11584.tgl.gz",
                                 "slow-preview-png-trns-duplicate-1000000.tgl.gz"})
            all.push_back({QString::fromLatin1(name).chopped(3), GunzipFile(Fixture("hostile/") + QLatin1String(name))});
        for (const HostilePreview::TFamily& f : HostilePreview::Families())
            all.push_back({QString::fromLatin1(f.Name) + QStringLiteral(".tgl"), HostilePreview::Layout(f.Png)});
        all.push_back({QStringLiteral("label-2m-x-1m.tgl"), TwoMetreLabel()});
        for (const TCase& c : all) {
            QFile f(Folder().filePath(c.Name));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(c.Layout);
        }
        for (const auto& [name, type, count] : {std::tuple{"trns-4860000.tgl", "tRNS", int64_t(4860000)},
                                                std::tuple{"trns-10000000.tgl", "tRNS", int64_t(10000000)},
                                                std::tuple{"idat-empty-5670000.tgl", "IDAT", int64_t(5670000)}}) {
            const QString file = Folder().filePath(QLatin1String(name));
            if (HostilePreview::WriteLayoutWithRepeatedChunk(file, type, QByteArray(type[0] == 't' ? 2 : 0, '\0'), count))
                all.push_back({QLatin1String(name), {}});
        }
        return all;
    }();
    return cases;
}

const char* const ReaderNames[] = {"thumbnailer", "plugin by name", "plugin sequential", "open dialog tile"};

// The thumbnailer run once on File under /usr/bin/time: its picture's pixels (0 when refused) and its peak
// resident memory (a child spawned by this process would report this process's own as its peak).
std::pair<int64_t, int64_t> RunThumbnailer(const QString& File, bool& Refused)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tagora-thumbnailer");
    const QString outPath = Folder().filePath(QStringLiteral("thumb.png"));
    const QString timePath = Folder().filePath(QStringLiteral("time.txt"));
    QFile::remove(outPath);
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("/usr/bin/time"), {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), timePath,
                                              program, QStringLiteral("-s"), QStringLiteral("256"), File, outPath});
    p.waitForFinished(60000);
    Refused = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 1;
    QFile time(timePath);
    const int64_t kilobytes = time.open(QIODevice::ReadOnly) ? time.readAll().trimmed().split('\n').last().toLongLong() : 0;
    const QImage thumb(outPath, "PNG");
    return {int64_t(thumb.width()) * thumb.height(), kilobytes * 1024};
}

// One reader inside the process on the case: the picture's pixels, or 0 and Refused.
int64_t ReadInProcess(const TCase& Case, int Reader, bool& Refused)
{
    const QString file = Folder().filePath(Case.Name);
    Refused = false;
    if (Reader == 1 || Reader == 2) {
        std::unique_ptr<QIODevice> device;
        if (Case.Layout.isEmpty())
            device = std::make_unique<HostilePreview::TSequentialFile>(file);
        else
            device = std::make_unique<HostilePreview::TSequentialBytes>(Case.Layout);
        QImageReader byName(file);
        QImageReader sequential(device.get());
        QImageReader& reader = Reader == 1 ? byName : sequential;
        const QImage image = reader.read();
        Refused = image.isNull() && reader.errorString() == QStringLiteral("Fehler beim Lesen des Images");
        return int64_t(image.width()) * image.height();
    }
    TLoadedFiles files;
    TImageFileInfo* info = files.LoadFile(Folder().path() + u'/', QFileInfo(file));
    if (!info)
        return 0;
    ReadLayoutThumbnail(info);
    Refused = info->ImageState() == bfisNoImage;
    return info->Image() ? int64_t(info->Image()->GetWidth()) * info->Image()->GetHeight() : 0;
}

void BM_HostilePreview(benchmark::State& State)
{
    const TCase& c = Cases()[size_t(State.range(0))];
    const int reader = int(State.range(1));
    State.SetLabel(QStringLiteral("%1, %2").arg(c.Name, QLatin1String(ReaderNames[reader])).toStdString());
    int64_t peak = 0, base = 0, shown = 0, refused = 0;
    for (auto _ : State) {
        bool wasRefused = false;
        if (reader == 0) {
            const auto [pixels, memory] = RunThumbnailer(Folder().filePath(c.Name), wasRefused);
            shown += pixels;
            peak = std::max(peak, memory);
        } else {
            State.PauseTiming();
            base = StatusBytes("VmRSS:");
            ResetPeakResident();
            State.ResumeTiming();
            shown += ReadInProcess(c, reader, wasRefused);
            peak = std::max(peak, StatusBytes("VmHWM:"));
        }
        refused += wasRefused ? 1 : 0;
    }
    State.counters["peak_MB"] = double(peak) / (1 << 20);
    State.counters["base_MB"] = double(base) / (1 << 20);
    State.counters["shown"] = double(shown);
    State.counters["refused"] = double(refused);
    if (shown == 0 && refused == 0)
        State.SkipWithError("neither a picture nor a refusal");
}

} // namespace

BENCHMARK(BM_HostilePreview)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {.App = TBenchApp::Gui, .Before = [] {
                                          QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
                                          InitEtikettenModul({Folder().path(), Folder().path(), Folder().path(),
                                                              Folder().path()});
                                          SharedPrinter()->SetScaling(cscMM10);
                                          (void)Cases();
                                      }});
}
