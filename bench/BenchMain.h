// The start-up every benchmark program shares: the offscreen platform unless another is set, the Qt
// application the benchmarks need, the program's fonts where they draw text, then the benchmarks named
// on the command line (all by default) and what a program reports after them.
//
//   int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }
#pragma once

#include "platform/gdiplus/FontSetup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

enum class TBenchApp { Core, Gui, Widgets };

struct TBenchStart {
    TBenchApp App = TBenchApp::Gui;
    bool Fonts = false;           // the program's fonts (RegisterProgramFonts)
    std::function<void()> Before = nullptr; // with the application made, before the benchmarks
    std::function<void()> After = nullptr;  // after the benchmarks, while the application still stands
};

inline int RunBenchmarks(int argc, char** argv, const TBenchStart& Start = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    switch (Start.App) {
    case TBenchApp::Core: app = std::make_unique<QCoreApplication>(argc, argv); break;
    case TBenchApp::Gui: app = std::make_unique<QGuiApplication>(argc, argv); break;
    case TBenchApp::Widgets: app = std::make_unique<QApplication>(argc, argv); break;
    }
    if (Start.Fonts)
        RegisterProgramFonts();
    if (Start.Before)
        Start.Before();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Start.After)
        Start.After();
    return 0;
}
