// A costly pattern fill in a field other than an area (a frame's inner fill, a table's column fill,
// the fills of a nutrition table) keeps to the same bound as in an area: each paint of it draws no more elements than the paint's
// device pixels allow, however the field paints it.
#include "fields/graphic/FeldRahmen.h"
#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldText.h"

#include "../common/StreamBytes.h"
#include "../document/TestLayout.h"
#include "common/Fixtures.h"
#include "document/layout/Layer.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "fills/patterns/PatternFlower.h"
#include "text/effects/SchriftInfo.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// What the flowers of one test drew: the most elements of any one paint, and the paints.
struct TDrawnFlowers {
    int32_t MostInAPaint = 0;
    int32_t Paints = 0;
    int64_t Petals = 0; // over all paints
};

// Flowers that count what each paint draws; copies (a fill keeps a copy) count into the same tally.
class TCountingFlower : public TPatternFlower {
public:
    TCountingFlower(const TPatternBasic* Source, std::shared_ptr<TDrawnFlowers> Drawn)
        : TPatternFlower(Source), FDrawn(std::move(Drawn))
    {}
    TPatternBasic* Clone() const override { return new TCountingFlower(this, FDrawn); }
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override
    {
        FThisPaint = 0;
        TPatternFlower::Draw(Graphics, OutRect);
        FDrawn->MostInAPaint = std::max(FDrawn->MostInAPaint, FThisPaint);
        ++FDrawn->Paints;
    }
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override
    {
        ++FThisPaint;
        FDrawn->Petals += std::min(FPlan.Parts, ElementParts());
        TPatternFlower::DrawElement(Graphics, Path, Center);
    }

private:
    std::shared_ptr<TDrawnFlowers> FDrawn;
    int32_t FThisPaint = 0;
};

// The stored flower fill of dust-sized flowers of a thousand petals with shape gradients, which a
// field's picture once spent seconds on.
std::unique_ptr<TPatternFlower> CostlyFlowers()
{
    QFile file(FixturePath(QStringLiteral("fills/flower-clipped-petals.fill")));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    TBytesReader r(file.readAll());
    TFillInfo info(r.get(), frtReadFirst);
    const auto* flower = dynamic_cast<const TPatternFlower*>(info.Pattern());
    return flower ? std::make_unique<TPatternFlower>(flower) : nullptr;
}

// Fill given the counting copy of the costly flowers.
void SetCountingFlowers(TFillInfo* Fill, const std::shared_ptr<TDrawnFlowers>& Drawn)
{
    const std::unique_ptr<TPatternFlower> flowers = CostlyFlowers();
    ASSERT_NE(flowers, nullptr);
    const TCountingFlower counting(flowers.get(), Drawn);
    Fill->SetDoFill(true);
    Fill->SetPattern(&counting);
}

// Paint at a field's display scale: 120 x 80 pixels for a field of 600 x 400 tenths of a millimetre.
QImage PaintedSmall(const std::function<void(TMyGraphics*)>& Paint)
{
    QImage img(120, 80, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    TMyGraphics g(&img, false, true);
    g.ScaleTransform(0.2f, 0.2f);
    Paint(&g);
    return img;
}

} // namespace

TEST(PatternFillBound, FramesAndTablesDrawAsFewCostlyElementsAsAnArea)
{
    const TGPRectF field{0, 0, 600, 400};
    // The area's own paint of the same rectangle: what one paint of these flowers may draw.
    auto area = std::make_shared<TDrawnFlowers>();
    TFillInfo areaFill(0xFFFFFFFF, true, frtNone);
    SetCountingFlowers(&areaFill, area);
    PaintedSmall([&](TMyGraphics* g) { areaFill.Fill(g, field, false); });
    ASSERT_EQ(area->Paints, 1);
    ASSERT_GE(area->MostInAPaint, 1);
    ASSERT_LE(area->MostInAPaint, 16);

    TTestLayout layout(1, 1000, 1000);
    {
        auto frame = std::make_shared<TDrawnFlowers>();
        TFeldRahmen f(layout.Bereich(), nullptr, 0, 0);
        f.SetRahmenType(rtLinien);
        SetCountingFlowers(f.InnerFill(), frame);
        PaintedSmall([&](TMyGraphics* g) { f.PaintRahmen(g, field); });
        EXPECT_GE(frame->Paints, 1) << "the frame's inner fill";
        EXPECT_LE(frame->MostInAPaint, area->MostInAPaint) << "the frame's inner fill";
    }
    {
        auto table = std::make_shared<TDrawnFlowers>();
        TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
        t.SetWidth(field.Width);
        t.SetHeight(field.Height);
        ASSERT_GE(t.SpAnzahl(), 1);
        t.SetInhalte(3, std::vector<QStringList>(size_t(t.SpAnzahl()), QStringList{"a", "b", "c"}));
        SetCountingFlowers(t.GetSpalte(0)->Fuellung(), table);
        PaintedSmall([&](TMyGraphics* g) { t.Paint(g); });
        EXPECT_GE(table->Paints, 1) << "the column's fill";
        EXPECT_LE(table->MostInAPaint, area->MostInAPaint) << "the column's fill";
    }
}

// A nutrition table whose twelve fills all hold the costly flowers (one such table took minutes for a
// thumbnail): each of its fills' paints keeps to the area's bound.
TEST(PatternFillBound, ANutritionTableOfCostlyFillsDrawsAsFewElementsAPaintAsAnArea)
{
    NWKInfos().Clear();
    NWKInfos().Energie()->SetMenge100(1000);
    NWKInfos().Fett()->SetMenge100(12.5);
    auto area = std::make_shared<TDrawnFlowers>();
    TFillInfo areaFill(0xFFFFFFFF, true, frtNone);
    SetCountingFlowers(&areaFill, area);
    PaintedSmall([&](TMyGraphics* g) { areaFill.Fill(g, TGPRectF{0, 0, 600, 400}, false); });
    ASSERT_GE(area->MostInAPaint, 1);

    TTestLayout layout(1, 1000, 1000);
    auto drawn = std::make_shared<TDrawnFlowers>();
    TFeldNWKTabelle feld(layout.Bereich(), nullptr, 0, 0);
    feld.SetWidth(600);
    feld.SetHeight(400);
    for (TFillInfo* fill : {feld.AbstandFuellung.get(), feld.TabFuellung.get(), feld.TitelFuellung.get(),
                            feld.KZeFuellung.get(), feld.ZeFuellungA.get(), feld.ZeFuellungB.get(),
                            feld.HinwFuellung.get(), feld.NRVZeFuellung.get(), feld.VMFuellung.get(),
                            feld.VMKZeFuellung.get(), feld.VMZeFuellungA.get(), feld.VMZeFuellungB.get()})
        SetCountingFlowers(fill, drawn);
    PaintedSmall([&](TMyGraphics* g) { feld.Paint(g); });
    NWKInfos().Clear();
    EXPECT_GE(drawn->Paints, 1);
    EXPECT_LE(drawn->MostInAPaint, area->MostInAPaint);
}

// A field of many costly fills, painted as its layer paints it: a text filled letter by letter and a
// table with the flowers in every cell draw, all their fills together, about the petals that the
// area's one paint of the field's size draws (each fill keeps one petal at least), not that many
// times over.
TEST(PatternFillBound, AllFillsOfAFieldShareOneBudget)
{
    const TGPRectF field{0, 0, 600, 400};
    auto area = std::make_shared<TDrawnFlowers>();
    TFillInfo areaFill(0xFFFFFFFF, true, frtNone);
    SetCountingFlowers(&areaFill, area);
    PaintedSmall([&](TMyGraphics* g) { areaFill.Fill(g, field, false); });
    ASSERT_GE(area->Petals, 1);

    TTestLayout layout(1, 1000, 1000);
    const auto paintedByLayer = [&](TFeldBasis* Feld, const std::shared_ptr<TDrawnFlowers>& Drawn) {
        TLayer layer(nullptr, QStringLiteral("Ebene"));
        layer.AddFeld(Feld);
        PaintedSmall([&](TMyGraphics* g) { layer.Paint(g); });
        layer.DelFeld(Feld);
        EXPECT_GE(Drawn->Paints, 8);
        EXPECT_LE(Drawn->Petals, 2 * area->Petals);
    };
    {
        SCOPED_TRACE("text filled letter by letter");
        auto drawn = std::make_shared<TDrawnFlowers>();
        TFeldText text(layout.Bereich(), nullptr, 0, 0);
        text.SetWidth(field.Width);
        text.SetHeight(field.Height);
        text.SetText(QStringLiteral("Frohe Weihnachten"));
        text.SchriftInfo()->SetTextFuellung(tfFuellung);
        text.SchriftInfo()->SetTextRotFuellung(trfZeichen);
        SetCountingFlowers(text.SchriftInfo()->Fuellung(), drawn);
        paintedByLayer(&text, drawn);
    }
    {
        SCOPED_TRACE("table with the flowers in every cell");
        auto drawn = std::make_shared<TDrawnFlowers>();
        TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
        t.SetWidth(field.Width);
        t.SetHeight(field.Height);
        t.SetInhalte(12, std::vector<QStringList>(size_t(t.SpAnzahl()), QStringList(12, QStringLiteral("x"))));
        for (int32_t i = 0; i < t.SpAnzahl(); ++i)
            SetCountingFlowers(t.GetSpalte(i)->Fuellung(), drawn);
        paintedByLayer(&t, drawn);
    }
}
