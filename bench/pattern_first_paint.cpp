// The first paint of each pattern kind at the fill dialog's defaults, in a process of its own: what a
// person waits for when the program has just started and the first field with that pattern appears.
// One field of 70 x 37 mm at 100 % zoom on a screen of 96 dpi (265 x 140 pixels), its background white.
// Target: 100 ms each, the Christmas stars first.
//
// Every iteration forks a child that starts the GUI application, makes the pattern as the dialog makes
// it and times its first fill; the parent never touches Qt, so each child starts cold (only the
// libraries are mapped, as in a fresh program). The time reported is the child's CPU time of the paint
// in all its threads (the raster engine fills large areas with helper threads), page faults and the
// first binding of symbols included; the wall time is the counter "wall_ms", the pixels the pattern painted
// the counter "ink" (a row that painted nothing fails).
#include "BenchMain.h"
#include "DialogPatterns.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "foundation/settings/Zentral.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace dialogpatterns;

double Seconds(clockid_t Clock)
{
    timespec t{};
    clock_gettime(Clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct TChildTimes {
    double Cpu = -1;
    double Wall = -1;
    int64_t Ink = 0; // the pixels the fill painted over the white field
};

// In the child: start the application, make the pattern and its fill, time the first paint.
[[noreturn]] void PaintInChild(TKind Kind, int Pipe)
{
    int argc = 1;
    char name[] = "bench_pattern_first_paint";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TChildTimes times;
    {
        QGuiApplication app(argc, argv);
        // The program's first start draws the default bitmap pattern's picture into its folders.
        QTemporaryDir folder;
        PatternFolder = folder.path() + u'/';
        if (Kind == kBitmap)
            WriteDefaultTexturePicture(PatternFolder + QString::fromUtf8(DefaultTextureName));
        const std::unique_ptr<TPatternBasic> pattern = DialogPattern(Kind);
        TFillInfo info(0xFFFFFFFF, true, frtNone);
        info.SetPattern(pattern.get());
        constexpr float PixelsPerUnit = 96.0f / 254.0f;
        const TGPRectF field{0, 0, 700, 370};
        QImage img(int(field.Width * PixelsPerUnit + 1), int(field.Height * PixelsPerUnit + 1),
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wall = Seconds(CLOCK_MONOTONIC);
        {
            TMyGraphics g(&img, false, true);
            g.ScaleTransform(PixelsPerUnit, PixelsPerUnit);
            info.Fill(&g, field, false);
        }
        times.Cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
        times.Wall = Seconds(CLOCK_MONOTONIC) - wall;
        times.Ink = InkOf(img);
    }
    const bool written = write(Pipe, &times, sizeof times) == ssize_t(sizeof times);
    _exit(written ? 0 : 1);
}

TChildTimes FirstPaint(TKind Kind)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        PaintInChild(Kind, pipes[1]);
    }
    close(pipes[1]);
    TChildTimes times;
    if (child > 0 && read(pipes[0], &times, sizeof times) != ssize_t(sizeof times))
        times = {};
    close(pipes[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return times;
}

void BM_FirstPaint(benchmark::State& State)
{
    const auto kind = TKind(State.range(0));
    State.SetLabel(KindNames[kind]);
    double wall = 0;
    int64_t ink = 0;
    for (auto _ : State) {
        const TChildTimes times = FirstPaint(kind);
        if (times.Cpu < 0) {
            State.SkipWithError("the child process failed");
            break;
        }
        State.SetIterationTime(times.Cpu);
        wall += times.Wall;
        ink = times.Ink;
    }
    State.counters["wall_ms"] = benchmark::Counter(wall * 1000, benchmark::Counter::kAvgIterations);
    State.counters["ink"] = double(ink);
    if (ink == 0)
        State.SkipWithError("nothing was painted");
}

} // namespace

BENCHMARK(BM_FirstPaint)
    ->DenseRange(0, kKinds - 1)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// No application here: every child starts its own.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int status = RunSpecifiedBenchmarksJudged();
    benchmark::Shutdown();
    return status;
}
