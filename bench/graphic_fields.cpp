// A sheet of 24 labels (3 × 8 of 70 × 37 mm on A4) painted at 300 dpi as printing paints it, each
// label holding the four graphic kinds: a picture field showing a 1600 × 1200 JPEG through
// "Helligkeit / Kontrast" and "Negativ (invertieren)", a form with its vertical gradient and a soft
// drop shadow, a horizontal line with pattern elements, and a shape with two lines of text. The
// picture's effect chain runs once for the sheet, not once per label: the benchmark fails when the
// picture's output changes between labels. Target: a sheet in 150 ms or less.
//
// PassepartoutSheet: the same sheet with one passe-partout on each label, 66 × 33 mm, showing the same
// JPEG clipped to its oval opening inside its rounded mat with the blue-green gradient. Target: a sheet
// in 120 ms or less.
#include "BenchMain.h"
#include "SheetFields.h"

#include "../tests/document/TestLayout.h"

#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/FeldForm.h"
#include "fields/graphic/FeldLinie.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/FeldShape.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/gdiplus/FontSetup.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace sheet;

// A photo-like picture: smooth gradients with fine noise.
QString WriteJpeg(const QTemporaryDir& Dir)
{
    constexpr int W = 1600, H = 1200;
    QImage image(W, H, QImage::Format_RGB32);
    uint32_t seed = 4711;
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t noise = (seed >> 28) & 0x0F;
            line[x] = 0xFF000000u | ((x * 255 / W + noise) & 0xFF) << 16 | ((y * 255 / H + noise) & 0xFF) << 8 |
                (((x + y) / 12 + noise) & 0xFF);
        }
    }
    const QString path = Dir.filePath(QStringLiteral("foto.jpg"));
    image.save(path, "JPG", 90);
    return path;
}

template <class T>
void Place(T& Feld, float X, float Y, float W, float H)
{
    Feld.SetPosX(X);
    Feld.SetPosY(Y);
    Feld.SetWidth(W);
    Feld.SetHeight(H);
}

void GraphicFieldsSheet(benchmark::State& State)
{
    QTemporaryDir dir;
    // One label region gives the fields their place; the sheet paints it on every label.
    TTestLayout layout(1, EtiBreite, EtiHoehe);
    TLayoutBereich* bereich = layout.Bereich();
    TFeldBild bild(WriteJpeg(dir), bereich, nullptr, 0, 0);
    Place(bild, 20, 20, 240, 180);
    auto* helligkeit = bild.BildInfos()->Add<TBF_Helligkeit>();
    helligkeit->SetHelligkeit(50);
    bild.BildInfos()->Add<TBF_Inverse>();

    TFeldForm form(bereich, nullptr, 0, 0);
    Place(form, 290, 20, 180, 130);
    form.Schatten()->SetArt(saSchatten);
    form.Schatten()->SetHarterSchatten(false);

    TFeldLinie linie(bereich, nullptr, 0, 0);
    Place(linie, 20, 230, 660, 40);
    linie.SetMuster(true);
    linie.SetMusterType(mtRaute);

    TFeldShape shape(bereich, nullptr, 0, 0);
    Place(shape, 490, 20, 190, 190);
    shape.SetUseParentFont(false);
    shape.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    shape.DefinedFontInfo()->SetSize(9);
    shape.SetText(QStringLiteral("Frisch\rvom Hof"));

    // The picture's output is built before timing and kept for every label and round.
    const TGPBitmap* out = bild.BildInfos()->GetOutBitmap();
    PaintSheet(State, {&bild, &form, &linie, &shape});
    if (!out || bild.BildInfos()->GetOutBitmap() != out)
        State.SkipWithError("the picture's effect chain ran again");
    if (!shape.TextChars() || form.FormInfos()->OuterPath() == nullptr)
        State.SkipWithError("the shape's text or the form was not painted");
}
BENCHMARK(GraphicFieldsSheet)->Unit(benchmark::kMillisecond);

void PassepartoutSheet(benchmark::State& State)
{
    QTemporaryDir dir;
    TTestLayout layout(1, EtiBreite, EtiHoehe);
    TFeldPassepartout pp(layout.Bereich(), nullptr, 0, 0);
    Place(pp, 20, 20, 660, 330);
    pp.InnerBild()->LoadFromFile(WriteJpeg(dir));
    pp.InnerBild()->Invalidate();
    pp.SetZeigeBild(true);

    const TGPBitmap* out = pp.InnerBild()->GetOutBitmap();
    PaintSheet(State, {&pp});
    if (!out || pp.InnerBild()->GetOutBitmap() != out)
        State.SkipWithError("the picture's output was built again");
    if (pp.InnerRect().IsEmptyArea())
        State.SkipWithError("the passe-partout was not painted");
}
BENCHMARK(PassepartoutSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }
