// The builder table and the rectangle every identifier without a builder falls back to.
#include "shapes/ShapeBuilders.h"

#include "shapes/ExtPolygon.h"

#include <array>

namespace {

struct TBuilderTable {
    std::array<TOutlineBuilder, ShapeFormCount> Outlines{};
    std::array<TCompoundBuilder, ShapeFormCount> Compounds{};
};

// Made on first use: catalogues register from static initialisers in any order.
TBuilderTable& BuilderTable()
{
    static TBuilderTable table;
    return table;
}

} // namespace

bool RegisterOutlineBuilders(std::initializer_list<TOutlineBuilderEntry> Entries)
{
    bool all = true;
    for (const TOutlineBuilderEntry& e : Entries) {
        if (IsSingleOutlineShapeForm(e.Form) && e.Builder)
            BuilderTable().Outlines[e.Form] = e.Builder;
        else
            all = false;
    }
    return all;
}

bool RegisterCompoundBuilders(std::initializer_list<TCompoundBuilderEntry> Entries)
{
    bool all = true;
    for (const TCompoundBuilderEntry& e : Entries) {
        if (IsCompoundShapeForm(e.Form) && e.Builder)
            BuilderTable().Compounds[e.Form] = e.Builder;
        else
            all = false;
    }
    return all;
}

TOutlineBuilder OutlineBuilder(int32_t Form)
{
    return Form >= 0 && Form < ShapeFormCount ? BuilderTable().Outlines[size_t(Form)] : nullptr;
}

TCompoundBuilder CompoundBuilder(int32_t Form)
{
    return Form >= 0 && Form < ShapeFormCount ? BuilderTable().Compounds[size_t(Form)] : nullptr;
}

void BuildRectangle(TGPExtPolygon* Outline)
{
    Outline->AddLine(TGPPointF{0, 0}, TGPPointF{1, 0});
    Outline->AddLine(TGPPointF{1, 0}, TGPPointF{1, 1});
    Outline->AddLine(TGPPointF{1, 1}, TGPPointF{0, 1});
    Outline->AddLine(TGPPointF{0, 1}, TGPPointF{0, 0});
    // Stored with the outline although no warp uses them (no deform kind).
    Outline->SetTLParts({0});
    Outline->SetRLParts({1});
    Outline->SetBLParts({2});
    Outline->SetLLParts({3});
}
