// The property panel. Showing a text field in it, its frames already made: the host's caption, the
// before-image, binding the six frames and stacking their groups (two text fields shown in turn, so
// every round makes a field current). Target: 10 ms or less. One recorded edit: the field moved,
// the undo step against the before-image, the new before-image, and the repaint of the label of a
// 3 × 8 sheet (70 × 37.1 mm) in the layout window. Target: 15 ms or less. Showing a shape field in the
// panel, its frames made (two shapes in turn). Target: 10 ms or less. The form dialog, made once, opened
// again for another form field and closed. Target: 60 ms or less. The shape picker filled with the 438
// shapes and all its cells painted, the thumbnails made once before. Target: 50 ms or less.
#include "BenchMain.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/graphic/FeldForm.h"
#include "fields/graphic/FeldShape.h"
#include "fields/text/FeldText.h"
#include "shapes/PolygonBitmaps.h"
#include "ui/properties/dialogs/FormDlg.h"
#include "platform/vcl/VclTypes.h"
#include "ui/properties/frames/FraShape.h"
#include "foundation/styles/FontInfo.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/EigenschaftenFra.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/layoutwindow/Preview.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QScrollArea>
#include <QLayout>
#include <QTemporaryDir>

#include <memory>

namespace {

// A label of a 3 × 8 sheet in the layout window, two text fields on it, the panel beside it.
struct TPanelScene {
    QTemporaryDir dir;
    TTGAFelder felder{nullptr};
    TTGALayout layout;
    TEtikettenBlatt blatt;
    TLayers layers{nullptr, 1, nullptr};
    TLayoutWindow window;
    std::unique_ptr<TTGAPainter> painter;
    QWidget owner;
    TFraEigenschaften* host = nullptr;
    TFeldText* a = nullptr;
    TFeldText* b = nullptr;
    TFeldShape* shapeA = nullptr;
    TFeldShape* shapeB = nullptr;
    TFeldForm* formA = nullptr;
    TFeldForm* formB = nullptr;

    TPanelScene()
    {
        InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
        GlobalFelderHook = [this] { return &felder; };
        RegisterFeldText();
        RegisterFeldShape();
        RegisterFeldForm();
        CreateGlobalUndoRedo();
        TEtikettenInfo* e = blatt.Etikett1();
        e->SetBreite(700);
        e->SetHoehe(371);
        e->SetSpalten(3);
        e->SetReihen(8);
        layout.SetEtikettenBlatt(&blatt);
        layout.SetEtikett(true);
        GlobalLayout = &layout;
        TLayer* layer = layers.AddNewLayer();
        layers.ActivateLayer(layer);
        SetAktLayers(&layers);
        window.SetPrinterPage(false);
        window.SetPrintScale(10);
        window.resize(900, 600);
        window.SetUserSize(70, 37.1f, 0, 0);
        window.SetZoom(200);
        window.show();
        painter = std::make_unique<TTGAPainter>(&window);
        SetGlobalPainter(painter.get());
        window.OnPaint = [this](TObject*) { painter->Paint(false); };
        const auto text = [&](float y, const QString& t) {
            auto* f = new TFeldText(layout.LayoutEtikett1(), window.Preview(), 40, y);
            f->SetIstNeu(false);
            f->SetWidth(600);
            f->SetHeight(120);
            f->SetText(t);
            felder.Add(f);
            layer->AddFeld(f);
            return f;
        };
        a = text(30, QStringLiteral("Erika Mustermann\r\nHauptstraße 12"));
        b = text(200, QStringLiteral("70173 Stuttgart"));
        const auto put = [&](TFeldBasis* f) {
            f->SetIstNeu(false);
            f->SetWidth(250);
            f->SetHeight(150);
            felder.Add(f);
            layer->AddFeld(f);
            return f;
        };
        shapeA = static_cast<TFeldShape*>(put(new TFeldShape(layout.LayoutEtikett1(), window.Preview(), 20, 20)));
        shapeB = static_cast<TFeldShape*>(put(new TFeldShape(layout.LayoutEtikett1(), window.Preview(), 300, 20)));
        formA = static_cast<TFeldForm*>(put(new TFeldForm(layout.LayoutEtikett1(), window.Preview(), 20, 200)));
        formB = static_cast<TFeldForm*>(put(new TFeldForm(layout.LayoutEtikett1(), window.Preview(), 300, 200)));

        auto* zeile = new QHBoxLayout(&owner);
        auto* dock = new QWidget(&owner);
        dock->setLayout(new QHBoxLayout);
        zeile->addWidget(dock);
        host = TFraEigenschaften::DockTo(dock);
        TFieldProps& p = FieldProps();
        p.CreateGroups(&owner);
        owner.resize(480, 800);
        owner.show();
        host->Expand();
        // The frames are made by the first show of each kind.
        p.ShowProps(a);
        p.ShowProps(b);
        QCoreApplication::processEvents();
    }
    ~TPanelScene()
    {
        FieldProps().FreeFrames();
        SetGlobalPainter(nullptr);
        SetAktLayers(nullptr);
        felder.ClearList();
        FreeGlobalUndoRedo();
        GlobalFelderHook = nullptr;
        GlobalLayout = nullptr;
        DoneEtikettenModul();
    }
};

void BM_ShowTextFieldInPanel(benchmark::State& State)
{
    TPanelScene scene;
    TFieldProps& p = FieldProps();
    bool erstes = true;
    for (auto _ : State) {
        p.ShowProps(erstes ? scene.a : scene.b);
        scene.host->Stack()->layout()->activate();
        erstes = !erstes;
    }
    if (p.AktFeldProps() != (erstes ? scene.b : scene.a))
        State.SkipWithError("the panel does not show the field");
    else
        CountWidgetInk(State, &scene.owner);
}
BENCHMARK(BM_ShowTextFieldInPanel)->Unit(benchmark::kMillisecond);

void BM_RecordedEdit(benchmark::State& State)
{
    TPanelScene scene;
    TFieldProps& p = FieldProps();
    p.ShowProps(scene.a);
    const int32_t vorher = GlobalUndoRedo->UndoCount();
    float x = 40;
    for (auto _ : State) {
        x = x == 40 ? 50 : 40;
        scene.a->SetPosX(x);
        p.DoFieldChanged(QStringLiteral("(Lage geändert)"));
        scene.window.Preview()->PaintBitmap();
    }
    if (GlobalUndoRedo->UndoCount() == vorher) {
        State.SkipWithError("no undo step was recorded");
    } else {
        const QImage bild = scene.window.Preview()->Bitmap().convertToFormat(QImage::Format_ARGB32);
        CountInk(State, bild, bild.isNull() ? 0xFFFFFFFFu : bild.pixel(0, 0));
    }
}
BENCHMARK(BM_RecordedEdit)->Unit(benchmark::kMillisecond);

void BM_ShowShapeFieldInPanel(benchmark::State& State)
{
    TPanelScene scene;
    TFieldProps& p = FieldProps();
    p.ShowProps(scene.shapeA);
    p.ShowProps(scene.shapeB);
    bool erstes = true;
    for (auto _ : State) {
        p.ShowProps(erstes ? scene.shapeA : scene.shapeB);
        scene.host->Stack()->layout()->activate();
        erstes = !erstes;
    }
    if (p.AktFeldProps() != (erstes ? scene.shapeB : scene.shapeA))
        State.SkipWithError("the panel does not show the shape");
    else
        CountWidgetInk(State, &scene.owner);
}
BENCHMARK(BM_ShowShapeFieldInPanel)->Unit(benchmark::kMillisecond);

void BM_FormDialogReopen(benchmark::State& State)
{
    TPanelScene scene;
    TDlgFeldForm dlg;
    dlg.Vorbereiten(scene.formA, scene.window.Preview(), 0);
    dlg.Abschluss(mrNo);
    bool erstes = false;
    for (auto _ : State) {
        dlg.Vorbereiten(erstes ? scene.formA : scene.formB, scene.window.Preview(), -1);
        dlg.Abschluss(mrNo);
        erstes = !erstes;
    }
    dlg.Vorbereiten(scene.formA, scene.window.Preview(), -1);
    CountWidgetInk(State, &dlg);
    dlg.Abschluss(mrNo);
}
BENCHMARK(BM_FormDialogReopen)->Unit(benchmark::kMillisecond);

void BM_ShapePickerFillAndPaint(benchmark::State& State)
{
    std::vector<int32_t> ids;
    ShapeBitmaps()->FillClipForms([&](const TIntegerDynArray& Values) {
        for (int32_t v : Values)
            ids.push_back(v);
    });
    TShapePicker picker;
    picker.resize(420, 300);
    picker.show();
    picker.Fill(ids);
    QWidget* cells = picker.ScrollArea()->widget();
    QImage bild(cells->size(), QImage::Format_ARGB32_Premultiplied);
    cells->render(&bild); // the thumbnails are made once
    for (auto _ : State) {
        picker.Fill(ids);
        bild.fill(Qt::white);
        cells->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
    State.counters["shapes"] = double(ids.size());
    CountInk(State, bild);
}
BENCHMARK(BM_ShapePickerFillAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }
