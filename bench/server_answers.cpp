// What a server on the configured address may answer to the program's own requests, served by the test
// suite's local server on 127.0.0.1 and taken as the program takes it (target: within 1 s of work and
// 300 MB each, or refused):
// - the version file of the update check: the 10 MB answer kept in tests/fixtures/hostile/server, one
//   that never ends (no length announced: 200 MB or more of it would come) and one that announces 10 GB;
// - the list of pattern packages at start, as the first start (nothing announced yet) and a later one
//   take it: the stored answers (names with line breaks, 30,000 names) and lists of 100,000 and 300,000
//   names made here (an answer over the list's cap is refused whole: names 0);
//   The stored 1,000 names outside the options file's code page and a list of 10,000 such names;
// - a package archive unpacked: the stored bomb of one entry inflating to 4 GB, and a package of 10,000
//   small entries made here; the stored 1,000 entries 1,000 folders deep and the family at ten times
//   (one entry 10,000 folders deep, 10,000 entries 1,000 deep, 1,000 entries 10,000 deep, 100,000 entries
//   of 2.5 KB).
// Each row reports the process's peak memory so far (peak_mb): run one row at a time
// (--benchmark_filter) for its own figure. A row that took or refused nothing stops with an error.
//   bench_server_answers [benchmark flags]
#include "BenchMain.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ProgUpdate.h"
#include "app/online/ServerKeys.h"
#include "app/online/TexturePackages.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Streams.h"
#include "tests/common/GzipFixture.h"
#include "tests/common/ZipBytes.h"

// The test suite's local server, compiled into this program rather than shared through a library.
#include "tests/common/TestHttpServer.cpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <memory>

namespace {

// The stored answers of the tree the program was built from (the build folder sits in it).
QString StoredAnswerPath(const char* Name)
{
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    return QFileInfo(QString::fromLocal8Bit(self, n > 0 ? n : 0)).path() +
        QStringLiteral("/../tests/fixtures/hostile/server/") + QLatin1String(Name);
}

QByteArray StoredAnswer(const char* Name) { return GunzipFile(StoredAnswerPath(Name)); }

// A stored package kept as it was found, not gzipped.
QByteArray StoredPackage(const char* Name)
{
    QFile f(StoredAnswerPath(Name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ReportPeak(benchmark::State& State)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    State.counters["peak_mb"] = double(usage.ru_maxrss) / 1024.0;
}

// The server and the options pointing the program at it, for the whole run.
struct TServer {
    QMutex Lock;
    TTestResponse Answer;
    QTemporaryDir Dir;
    std::unique_ptr<TTestHttpServer> Http;
    std::unique_ptr<TProgOptionen> Options;

    TServer()
    {
        Http = std::make_unique<TTestHttpServer>([this](const QByteArray&) {
            QMutexLocker lock(&Lock);
            return Answer;
        });
        PatternFolder = Dir.filePath(QStringLiteral("Füllmuster/"));
        TextureFolder = PatternFolder + QStringLiteral("Texturen/");
        QDir().mkpath(PatternFolder);
        FreshOptions();
    }
    // Options as at a first start: nothing announced yet.
    void FreshOptions()
    {
        GlobalOptionen = nullptr;
        Options.reset();
        const QString ini = Dir.filePath(QStringLiteral("Optionen.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write("[Internet]\r\nServer=" + Http->BaseUrl().toLatin1() + "\r\n");
        f.close();
        Options = std::make_unique<TProgOptionen>();
        Options->ReadOptions(ini);
        GlobalOptionen = Options.get();
    }
    void Serve(const TTestResponse& Response)
    {
        QMutexLocker lock(&Lock);
        Answer = Response;
    }
};

TServer& Server()
{
    static TServer server;
    return server;
}

void VersionAnswer(benchmark::State& State, const TTestResponse& Response)
{
    Server().Serve(Response);
    int64_t refused = 0;
    for (auto _ : State) {
        QString version;
        std::optional<EHttpError> failure;
        benchmark::DoNotOptimize(CheckForNewVersion(5, 9, version, &failure));
        refused += failure.has_value() ? 1 : 0;
    }
    if (refused == 0)
        State.SkipWithError("the answer was not refused");
    ReportPeak(State);
}

// A package list of Count names as the server sends it: scrambled value-stream strings. Outside: names
// of letters outside the options file's code page.
QByteArray NameList(int32_t Count, bool Outside = false)
{
    TMemoryStream plain;
    {
        TWriter writer(&plain, 1024);
        writer.WriteString(ServerKeys::CmdTextFiles());
        for (int32_t i = 0; i < Count; ++i) {
            writer.WriteString(QStringLiteral("T"));
            writer.WriteString((Outside ? QStringLiteral("漢字%1.txt") : QStringLiteral("Muster %1.txt")).arg(i));
        }
        writer.WriteString(QStringLiteral("F"));
    }
    return ScrambleBytes(plain.ToBytes(), 200);
}

// The start-up fetch of the list and its announcement's marks, at a first start (LaterStart false:
// fresh options each time) or a later one (the marks of a first start kept).
void PackageList(benchmark::State& State, const QByteArray& Answer, bool LaterStart)
{
    if (Answer.isEmpty()) {
        State.SkipWithError("no answer");
        return;
    }
    Server().Serve(TTestResponse::Ok(Answer));
    Server().FreshOptions();
    if (LaterStart) {
        StartCheckTexture();
        WaitCheckTexture();
        MarkNewTexturePackages();
        DoneCheckTexture();
    }
    int64_t listed = 0;
    for (auto _ : State) {
        if (!LaterStart) {
            State.PauseTiming();
            Server().FreshOptions();
            State.ResumeTiming();
        }
        StartCheckTexture();
        WaitCheckTexture();
        benchmark::DoNotOptimize(MarkNewTexturePackages());
        listed += TexturePackageList() ? TexturePackageList()->Count() : 0;
        DoneCheckTexture();
    }
    State.counters["names"] = benchmark::Counter(double(listed), benchmark::Counter::kAvgIterations);
    ReportPeak(State);
}

// A package of Count small entries.
QByteArray ManyEntries(int32_t Count)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zip"));
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return {};
    static const QByteArray content(100, 'm');
    for (int32_t i = 0; i < Count; ++i) {
        zip_source_t* s = zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
        const QByteArray name = QStringLiteral("Muster/%1/%2.png").arg(i / 100).arg(i).toUtf8();
        zip_file_add(z, name.constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Package(benchmark::State& State, const QByteArray& Zip)
{
    if (Zip.isEmpty()) {
        State.SkipWithError("no package");
        return;
    }
    int64_t files = 0, refused = 0;
    for (auto _ : State) {
        QTemporaryDir dir;
        try {
            files += ExtractPackageInBackground(Zip, dir.filePath(QStringLiteral("Texturen")), QStringLiteral("P")).size();
        } catch (const EPackageError&) {
            ++refused;
        }
        State.PauseTiming();
        dir.remove();
        State.ResumeTiming();
    }
    if (files == 0 && refused == 0)
        State.SkipWithError("nothing unpacked or refused");
    State.counters["files"] = benchmark::Counter(double(files), benchmark::Counter::kAvgIterations);
    State.counters["refused"] = benchmark::Counter(double(refused), benchmark::Counter::kAvgIterations);
    ReportPeak(State);
}

void Register()
{
    HttpLoopbackOnly() = true;
    const auto unit = [](benchmark::internal::Benchmark* B) { B->Unit(benchmark::kMillisecond)->UseRealTime(); };
    unit(benchmark::RegisterBenchmark("version/found-10MB", [](benchmark::State& S) {
        VersionAnswer(S, TTestResponse::Ok(StoredAnswer("slow-update-version-10MB.txt.gz")));
    }));
    unit(benchmark::RegisterBenchmark("version/never-ends", [](benchmark::State& S) {
        VersionAnswer(S, TTestResponse::Misbehave(TTestResponse::Endless));
    }));
    unit(benchmark::RegisterBenchmark("version/announces-10GB", [](benchmark::State& S) {
        VersionAnswer(S, TTestResponse::Misbehave(TTestResponse::HugeLength, "5.10\r\n"));
    }));
    for (const bool later : {false, true}) {
        const std::string when = later ? "/later-start" : "/first-start";
        unit(benchmark::RegisterBenchmark(("list/found-line-breaks" + when).c_str(), [later](benchmark::State& S) {
            PackageList(S, StoredAnswer("ini-package-list-names-with-line-breaks.answer.gz"), later);
        }));
        unit(benchmark::RegisterBenchmark(("list/found-30000" + when).c_str(), [later](benchmark::State& S) {
            PackageList(S, StoredAnswer("slow-package-list-30000-names.answer.gz"), later);
        }));
        unit(benchmark::RegisterBenchmark(("list/found-1000-not-cp1252" + when).c_str(), [later](benchmark::State& S) {
            PackageList(S, StoredAnswer("ini-package-list-1000-names-not-in-cp1252.answer.gz"), later);
        }));
        unit(benchmark::RegisterBenchmark(("list/10000-not-cp1252" + when).c_str(), [later](benchmark::State& S) {
            PackageList(S, NameList(10000, true), later);
        }));
        for (const int32_t count : {100000, 300000})
            unit(benchmark::RegisterBenchmark(("list/" + std::to_string(count) + when).c_str(),
                                              [later, count](benchmark::State& S) {
                                                  PackageList(S, NameList(count), later);
                                              }));
    }
    unit(benchmark::RegisterBenchmark("package/found-bomb-4GB", [](benchmark::State& S) {
        Package(S, StoredAnswer("slow-package-zip-bomb-1-entry-4GB.zip.gz"));
    }));
    unit(benchmark::RegisterBenchmark("package/10000-entries", [](benchmark::State& S) { Package(S, ManyEntries(10000)); }));
    unit(benchmark::RegisterBenchmark("package/found-1000-entries-1000-levels", [](benchmark::State& S) {
        Package(S, StoredPackage("mem-slow-package-zip-1000-entries-1000-levels.zip"));
    }));
    const auto deep = [](int Levels) {
        return [Levels](uint32_t I) { return "d" + QByteArray::number(I) + QByteArray("/a").repeated(Levels) + "/x.png"; };
    };
    unit(benchmark::RegisterBenchmark("package/1-entry-10000-levels", [deep](benchmark::State& S) {
        Package(S, ZipBytes::Archive(1, deep(10000), ZipBytes::Deflated("x")));
    }));
    unit(benchmark::RegisterBenchmark("package/10000-entries-1000-levels", [deep](benchmark::State& S) {
        Package(S, ZipBytes::Archive(10000, deep(1000), ZipBytes::Deflated("x")));
    }));
    unit(benchmark::RegisterBenchmark("package/1000-entries-10000-levels", [deep](benchmark::State& S) {
        Package(S, ZipBytes::Archive(1000, deep(10000), ZipBytes::Deflated("x")));
    }));
    unit(benchmark::RegisterBenchmark("package/100000-entries-2.5KB", [](benchmark::State& S) {
        Package(S, ZipBytes::Archive(
                       100000, [](uint32_t I) { return "Muster/" + QByteArray::number(I / 100) + "/" + QByteArray::number(I) + ".png"; },
                       ZipBytes::Deflated(QByteArray(2500, 'm'))));
    }));
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {.App = TBenchApp::Core, .Before = Register, .After = [] {
                                          DoneCheckTexture();
                                          DoneHTTPClient();
                                          GlobalOptionen = nullptr;
                                      }});
}
