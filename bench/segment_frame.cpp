// The segment frame window's preview repainted, as after every change a person makes: a 1600 × 1200
// photo cut into its sections, five segments per side, turned and mirrored corners, repeating middle
// segments, drawn at 40 % into the preview of the window at its size. Target: 30 ms or less.
#include "BenchMain.h"
#include "Photo.h"

#include "fields/graphic/segmentframe/SegmentRahmen.h"
#include "pictures/ImageInfos.h"
#include "ui/controls/PaintBox.h"
#include "ui/properties/segmentframe/SegmentRahmenDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void BM_PreviewRepaint(benchmark::State& State)
{
    TSegmentRahmen rahmen;
    TImageInfos picture;
    picture.SetMemImage(Photo());
    rahmen.SetImageInfos(&picture);
    rahmen.SetHorzAufteilung(srqaABCDE);
    rahmen.SetVertAufteilung(srqaABCDE);
    rahmen.SetSegmentCols(5);
    rahmen.SetSegmentRows(5);
    rahmen.CornerTR()->SetFlipHorz(true);
    rahmen.CornerBL()->SetRotation(180);
    rahmen.CornerBR()->SetRotation(90);
    rahmen.RightSegments()[1]->SetRotation(270);
    TDlgSegmentRahmen dialog;
    dialog.Begin(&rahmen);
    dialog.show();
    QApplication::processEvents();
    QImage target(dialog.PBRahmen->size(), QImage::Format_ARGB32);
    dialog.PBRahmen->render(&target); // the picture's output is built once, before timing
    for (auto _ : State)
        dialog.PBRahmen->render(&target);
    target.fill(Qt::white);
    dialog.PBRahmen->render(&target);
    if (dialog.PBRahmen->width() < 300)
        State.SkipWithError("the preview is not laid out");
    else
        CountInk(State, target);
    dialog.Finish(mrCancel);
}
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }
