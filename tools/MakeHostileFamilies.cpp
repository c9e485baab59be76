// Writes the layouts that measure the families of two hostile files, each saved by the program's own
// layout writer into FOLDER, for bench_hostile_files:
// - effect-CC-N.tgl: a label of 100 x 70 mm whose picture field shows a 320 x 240 picture through one
//   effect of code CC (2 to 38) with every parameter reading bounds at the extreme N of
//   tests/pictures/EffektExtremes.h (0: 10^9, 1: -10^9, 2: INT_MAX, 3: INT_MIN, 4: NaN);
// - passepartout-N-G.tgl: a label of 100 x 70 mm holding 3 passe-partouts, the forms 3 G to 3 G + 2
//   as their openings (and others outside), whose sizes, raised width and indentation all take the
//   extreme N, their size rules taking turns, each showing the picture in its opening.
//   QT_QPA_PLATFORM=offscreen make_hostile_families FOLDER
#include "FixtureLayout.h"

#include "../tests/pictures/EffektExtremes.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "pictures/ImageInfos.h"
#include "platform/printing/Printer.h"
#include "ui/properties/FieldKindList.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int32_t FormsPerLabel = 3;

QByteArray Picture()
{
    QImage image(320, 240, QImage::Format_RGB32);
    uint32_t seed = 4711;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(x * 255 / 320, y, int((seed >> 24) & 0xFF)));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool WriteEffekt(const QDir& Target, int32_t Code, size_t Extreme)
{
    TFixtureSheet sheet;
    sheet.Breite = 1000;
    sheet.Hoehe = 700;
    return WriteFixtureLayout(Target.filePath(QStringLiteral("effect-%1-%2.tgl").arg(Code).arg(Extreme)), sheet,
                              [&](TLayoutBereich* Bereich, TLayer* Layer) {
                                  auto* feld = new TFeldBild(Bereich, nullptr, 50, 50);
                                  feld->SetWidth(900);
                                  feld->SetHeight(600);
                                  feld->BildInfos()->SetMemImage(Picture());
                                  TBildFilterBasis* effekt = feld->BildInfos()->AddEffekt(TBildFilterTyp(Code));
                                  EffektExtremes::TSetVisitor set{EffektExtremes::Values()[Extreme]};
                                  EffektExtremes::VisitParams(effekt, set);
                                  Layer->AddFeld(feld);
                              });
}

bool WritePassepartouts(const QDir& Target, size_t Extreme, int32_t Group)
{
    const auto x = float(EffektExtremes::Values()[Extreme]);
    TFixtureSheet sheet;
    sheet.Breite = 1000;
    sheet.Hoehe = 700;
    return WriteFixtureLayout(
        Target.filePath(QStringLiteral("passepartout-%1-%2.tgl").arg(Extreme).arg(Group)), sheet,
        [&](TLayoutBereich* Bereich, TLayer* Layer) {
            for (int32_t i = 0; i < FormsPerLabel; ++i) {
                const int32_t form = (FormsPerLabel * Group + i) % PassepartoutFormCount;
                auto* feld = new TFeldPassepartout(Bereich, nullptr, float(20 + (i % 3) * 320), float(20 + (i / 3) * 220));
                feld->SetWidth(300);
                feld->SetHeight(200);
                feld->InnerForm()->SetPPTyp(form);
                feld->OuterForm()->SetPPTyp((form * 7 + 3) % PassepartoutFormCount);
                feld->InnerForm()->SetDellung(x);
                feld->OuterForm()->SetDellung(x);
                feld->SetRaisedWidth(x);
                feld->InnerBild()->SetMemImage(Picture());
                feld->SetZeigeBild(true);
                for (TPPFormSize* size : {feld->InnerSize(), feld->BildSize()}) {
                    size->SetSizeType(TPPFormSizeType(i % 3));
                    size->SetRelative(x);
                    size->SetRelMarginLeft(x), size->SetRelMarginTop(x), size->SetRelMarginRight(x),
                        size->SetRelMarginBottom(x);
                    size->SetAbsMarginLeft(x), size->SetAbsMarginTop(x), size->SetAbsMarginRight(x),
                        size->SetAbsMarginBottom(x);
                }
                Layer->AddFeld(feld);
            }
        });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "make_hostile_families FOLDER\n");
        return 2;
    }
    const QDir target(app.arguments().last());
    QTemporaryDir dir;
    InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
    SharedPrinter()->SetScaling(cscMM10);
    RegisterLayoutDienste();
    RegisterSeitenHilfen();
    RegisterFieldKinds();
    bool ok = true;
    for (size_t extreme = 0; extreme < EffektExtremes::Values().size(); ++extreme) {
        for (int32_t code = FirstEffektCode; code <= LastEffektCode; ++code)
            ok = WriteEffekt(target, code, extreme) && ok;
        for (int32_t group = 0; FormsPerLabel * group < PassepartoutFormCount; ++group)
            ok = WritePassepartouts(target, extreme, group) && ok;
    }
    DoneEtikettenModul();
    return ok ? 0 : 1;
}
