// Painting the 24 labels of an A4 sheet (3 x 8 labels of 70 x 37 mm) at 300 dpi, each with a table
// of 4 columns (fixed, relative, automatic, fixed), a header row and 3 rows, in the default fills
// and lines, as printing paints them.
#include "SheetFields.h"

#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

namespace {

void TableSheet300Dpi(benchmark::State& State)
{
    const auto tabelle = sheet::Tabelle(sheet::EtiBreite, sheet::EtiHoehe);
    sheet::PaintSheet(State, {tabelle.get()});
}
BENCHMARK(TableSheet300Dpi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
