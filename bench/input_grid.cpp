// The input grid with 10,000 rows of 10 columns (text, integer, float, date, check box, list): one page
// scrolled down and the whole screen painted, as a user paging through a mail-merge record list sees it.
// The target is under 16 ms a screen.
#include "BenchMain.h"
#include "ui/controls/grid/InputStuff.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

// Times paging through a grid whose cell contents are computed on request. The constructor builds
// the columns and installs callbacks that derive values from the row number, so no records are
// stored. Each benchmark pass then scrolls, renders the grid into one reused image and, after the
// loop, hands the last picture to CountInk.
constexpr int32_t kRows = 10000;

// Window must stay declared before Grid, whose initializer takes its address.
struct TBenchGrid {
    QWidget Window;
    TInputGrid* Grid = new TInputGrid(&Window);

    TBenchGrid()
    {
        Window.resize(1024, 700);
        Grid->setGeometry(0, 0, 1024, 700);
        const TGridColumnType kinds[] = {gctFixText,  gctEditText, gctEditValue, gctEditFloat,  gctEditDate,
                                         gctCheckBox, gctEditText, gctFixValue,  gctUpDownList, gctEditText};
        for (TGridColumnType k : kinds) {
            TGridColumn* c = Grid->Columns()->Add();
            c->ApplyGridColType(k);
            c->ApplyWidth(96);
            c->ApplyCaption(QStringLiteral("Feld %1").arg(Grid->ColCount()));
            c->Strings()->Add(QStringLiteral("eins"));
            c->Strings()->Add(QStringLiteral("zwei"));
        }
        Grid->ApplyOptions(Grid->Options() | igoRowHeader | igoRowNumbers | igoRowIndicator);
        Grid->ApplyFixedWidth(0);
        Grid->OnGetText = [](TObject*, int32_t ACol, int32_t ARow, void*, QString& Text, bool& OK) {
            Text = QStringLiteral("Datensatz %1 Feld %2").arg(ARow).arg(ACol);
            OK = true;
        };
        Grid->OnGetValue = [](TObject*, int32_t, int32_t ARow, void*, int32_t& Value, bool& OK) {
            // Alternates 0 and 1, staying within the two strings added to each column.
            Value = ARow % 2;
            OK = true;
        };
        Grid->OnGetFloat = [](TObject*, int32_t, int32_t ARow, void*, double& Value, bool& OK) {
            Value = ARow * 0.25;
            OK = true;
        };
        Grid->OnGetDateTime = [](TObject*, int32_t, int32_t ARow, void*, double& Value, bool& OK) {
            Value = 45000 + ARow;
            OK = true;
        };
        Grid->OnGetCheck = [](TObject*, int32_t, int32_t ARow, void*, bool& Value, bool& OK) {
            // True for every third row: rows 0, 3 and 6 are checked, 1 and 2 are not.
            Value = ARow % 3 == 0;
            OK = true;
        };
        Grid->ApplyRowCount(kRows);
        Window.show();
    }
};

void BM_InputGridScrollAndPaintScreen(benchmark::State& State)
{
    TBenchGrid b;
    QImage screen(b.Grid->size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    int32_t pages = 0;
    for (auto _ : State) {
        b.Grid->ModifyScrollBar(SB_VERT, SB_PAGEDOWN, 0, true);
        // Near the end the grid jumps back to the top, so that later passes still have pages to
        // scroll. With 30 visible rows this happens from top row 9970 on.
        if (b.Grid->TopRow() >= kRows - b.Grid->QueryVisibleRowCount())
            b.Grid->ModifyScrollBar(SB_VERT, SB_TOP, 0, true);
        // The painter is created per pass, so its destructor ends painting on the image before the
        // next pass or CountInk uses it.
        QPainter p(&screen);
        b.Grid->render(&p);
        ++pages;
    }
    State.counters["rows_per_screen"] = b.Grid->QueryVisibleRowCount();
    State.counters["pages"] = pages;
    CountInk(State, screen);
}

} // namespace

BENCHMARK(BM_InputGridScrollAndPaintScreen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }
