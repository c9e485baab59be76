// Turns the written records of the outline files into outlines, and registers a builder for every
// shape the files give with its text area.
#include "shapes/catalogue/NotationTable.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/catalogue/Catalogue.h"

#include <array>
#include <memory>

namespace {

// Fills one slot per form from all the lists and leaves null where no record names the form. If
// two records share a form, the later one wins. Form is used directly as the index, so it has to
// lie between 0 and ShapeFormCount - 1.
std::array<const TNotationShape*, ShapeFormCount> IndexByForm()
{
    std::array<const TNotationShape*, ShapeFormCount> byForm{};
    for (int32_t l = 0; l < GNotationListCount; ++l)
        for (int32_t i = 0; i < GNotationLists[l]->Count; ++i) {
            const TNotationShape& s = GNotationLists[l]->Shapes[i];
            byForm[size_t(s.Form)] = &s;
        }
    return byForm;
}

const std::array<const TNotationShape*, ShapeFormCount>& ByForm()
{
    // Built on the first call, so the index is ready even when that call comes from
    // RegisterWritten during static initialisation.
    static const auto byForm = IndexByForm();
    return byForm;
}

// With Value2() at 0.5, Value 2 gives 0.25 and Value -2 gives 0.75. Value 0 marks a literal, and
// Literal is ignored for the others.
float Evaluate(const TNotationCoord& C, const TGPExtPolygon* O)
{
    if (C.Value == 0)
        return C.Literal;
    const int32_t n = C.Value < 0 ? -C.Value : C.Value;
    const float v = n == 1 ? O->Value1() : n == 2 ? O->Value2() : n == 3 ? O->Value3() : O->Value4();
    return C.Value < 0 ? float(1 - double(v) / 2) : float(double(v) / 2);
}

TIntegerDynArray List(const int16_t* Items, int32_t Count)
{
    TIntegerDynArray list;
    for (int32_t i = 0; i < Count; ++i)
        list.push_back(Items[i]);
    return list;
}

void Append(TGPExtPolygon* O, const TNotationShape& S)
{
    const TNotationCoord* c = S.Coords;
    // Takes the next x, y pair and moves on. Callers fetch each point in a statement of its own,
    // because the evaluation order of function arguments is unspecified and nested calls could
    // swap the points.
    const auto next = [&] {
        const TGPPointF p{Evaluate(c[0], O), Evaluate(c[1], O)};
        c += 2;
        return p;
    };
    // Kinds and Coords must agree, as nothing else marks where a part's points end: L and S use 4
    // coordinates, B uses 6 and C uses 8, so "LB" uses 10.
    for (const char* k = S.Kinds; *k; ++k) {
        const TGPPointF ps = next();
        switch (*k) {
        case 'L': {
            const TGPPointF pe = next();
            O->AddLine(ps, pe);
            break;
        }
        case 'S': {
            const TGPPointF pe = next();
            O->AddPart(std::make_unique<TGPPolyBezier3Part>(ps, pe, O));
            break;
        }
        case 'B': {
            const TGPPointF sp = next();
            const TGPPointF pe = next();
            O->AddPart(std::make_unique<TGPPolyBezier3Part>(ps, sp, pe, O));
            break;
        }
        default: {
            const TGPPointF s1 = next();
            const TGPPointF s2 = next();
            const TGPPointF pe = next();
            O->AddPart(std::make_unique<TGPPolyBezier4Part>(ps, s1, s2, pe, O));
            break;
        }
        }
    }
    if (S.Deform != edkNone)
        O->SetDeformKind(TGPExtDeformKind(S.Deform));
    // Counts of 2, 1, 0, 1 put the top list at 0 and 1, the right one at 2 and the left one at 3.
    // The setters must keep this order, and an empty list leaves its edge unset.
    const int16_t* list = S.Lists;
    void (TGPExtPolygon::*setters[4])(const TIntegerDynArray&) = {&TGPExtPolygon::SetTLParts, &TGPExtPolygon::SetRLParts,
                                                                  &TGPExtPolygon::SetBLParts, &TGPExtPolygon::SetLLParts};
    for (int32_t e = 0; e < 4; ++e) {
        if (S.ListCounts[e])
            (O->*setters[e])(List(list, S.ListCounts[e]));
        list += S.ListCounts[e];
    }
    const auto arg = [&](int32_t i) { return Evaluate(S.AreaArgs[i], O); };
    switch (S.Area) {
    case enaEdges: O->CalcInnerRectFromEdges(); break;
    // The two arguments are part indexes, read straight from Literal, so the parts must have been
    // added before.
    case enaMids: O->SetInnerRectByPartMids(int32_t(S.AreaArgs[0].Literal), int32_t(S.AreaArgs[1].Literal)); break;
    case enaCorners: O->SetInnerRectByCorners(TGPPointF{arg(0), arg(1)}, TGPPointF{arg(2), arg(3)}); break;
    case enaRect: O->SetInnerRect(TGPRectF{arg(0), arg(1), arg(2), arg(3)}); break;
    case enaNone: break;
    }
}

// The builder of every written shape: the outline carries the identifier it is built for.
void BuildWritten(TGPExtPolygon* O)
{
    const int32_t form = O->ClipForm();
    if (form < ShapeFormCount && ByForm()[size_t(form)])
        Append(O, *ByForm()[size_t(form)]);
}

bool RegisterWritten()
{
    bool all = true;
    for (int32_t form = 0; form < ShapeFormCount; ++form) {
        const TNotationShape* s = ByForm()[size_t(form)];
        // The registration stands before "&& all", so the remaining shapes are still registered
        // after one has failed.
        if (s && s->Registered)
            all = RegisterOutlineBuilders({{TGPExtShapeForm(form), &BuildWritten}}) && all;
    }
    return all;
}

const bool GNotationBuildersRegistered = RegisterWritten();

} // namespace

bool NotationBuildersRegistered() { return GNotationBuildersRegistered; }

// Ignores Registered, so hand-written builders can draw a record here and then set the text area
// from its parts. An unknown form returns false and leaves the outline untouched.
bool AppendNotationOutline(TGPExtPolygon* O, int32_t Form)
{
    if (Form < 0 || Form >= ShapeFormCount || !ByForm()[size_t(Form)])
        return false;
    Append(O, *ByForm()[size_t(Form)]);
    return true;
}
