// Side-by-side timing of a case and its Qt yardstick in one process: every repetition runs each case
// once in turn, so a busy machine slows them alike; the medians of wall and process CPU time (all
// threads, Qt's fill workers included) and their ratios to the first case are printed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace interleaved {

struct TCase {
    const char* Name;
    std::function<void()> Run;
};

inline double CpuMs()
{
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V.empty() ? 0 : V[V.size() / 2];
}

// Cases in groups of GroupSize, the first of each group the yardstick of the others.
inline void Run(const char* Title, const std::vector<TCase>& Cases, int Repetitions, size_t GroupSize = 0)
{
    if (GroupSize == 0)
        GroupSize = Cases.size();
    std::vector<std::vector<double>> Wall(Cases.size()), Cpu(Cases.size());
    for (int Rep = 0; Rep < Repetitions; ++Rep)
        for (size_t I = 0; I < Cases.size(); ++I) {
            const double C0 = CpuMs();
            const auto T0 = std::chrono::steady_clock::now();
            Cases[I].Run();
            Wall[I].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
            Cpu[I].push_back(CpuMs() - C0);
        }
    std::printf("\n%s, %d interleaved repetitions, medians:\n", Title, Repetitions);
    std::printf("  %-24s %10s %8s %10s %8s\n", "", "wall ms", "ratio", "CPU ms", "ratio");
    for (size_t I = 0; I < Cases.size(); ++I) {
        const size_t Ref = I / GroupSize * GroupSize;
        const double W = Median(Wall[I]), C = Median(Cpu[I]);
        std::printf("  %-24s %10.3f %7.2fx %10.3f %7.2fx\n", Cases[I].Name, W, W / Median(Wall[Ref]), C,
                    C / Median(Cpu[Ref]));
    }
}

} // namespace interleaved
