// Turns the compound shapes' notation into outlines. The notation is read once into point tables;
// building a shape copies its table into new outlines.
#include "shapes/catalogue/compound/CompoundShapes.h"

#include "shapes/CurvePart.h"
#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeBuilders.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A line repeats its ends as start, start, end, end, so P[0] and P[3] are its end points just as
// they are for a Bézier.
struct TNotePart {
    bool Bezier;
    std::array<TGPPointF, 4> P; // start, controls (Béziers), end in P[3] for both kinds
};

struct TNoteOutline {
    std::vector<TNotePart> Parts;
};

struct TNoteShape {
    int32_t Form = 0;
    enum { AreaNone, AreaRect, AreaWhole } Area = AreaNone;
    TGPRectF Rect{};
    std::vector<TNoteOutline> Outlines;
};

// A cursor that moves forward over the text without copying it, so the characters must outlive the
// reader.
class TReaderState {
public:
    explicit TReaderState(std::string_view Text) : FText(Text) {}

    void SkipBlanks()
    {
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\n' || FText[FPos] == '\t'))
            ++FPos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return FPos >= FText.size();
    }
    // Answers '\0' at the end of the text, which matches no command or bar and so ends the loops
    // in ReadShape.
    char Peek()
    {
        SkipBlanks();
        return FPos < FText.size() ? FText[FPos] : '\0';
    }
    char Take()
    {
        const char c = Peek();
        if (c)
            ++FPos;
        return c;
    }
    // Stops in front of a bar as well as a space, so the bar after the area word is left for
    // ReadShape to take.
    std::string_view Word()
    {
        SkipBlanks();
        const size_t start = FPos;
        while (FPos < FText.size() && FText[FPos] != ' ' && FText[FPos] != '|')
            ++FPos;
        return FText.substr(start, FPos - start);
    }
    // std::from_chars does not skip leading blanks, hence the skip before it. It ignores the
    // locale, so the decimal sign is a point everywhere.
    float Number()
    {
        SkipBlanks();
        float v = 0;
        const auto [ptr, ec] = std::from_chars(FText.data() + FPos, FText.data() + FText.size(), v);
        if (ec != std::errc{})
            std::abort(); // the notation is part of the program; a fault in it is a build fault
        FPos = size_t(ptr - FText.data());
        return v;
    }
    // For "0.327,0" the first number ends at the comma, Take consumes the comma and the second
    // number reads 0. Any other separator aborts.
    TGPPointF Point()
    {
        const float x = Number();
        if (Take() != ',')
            std::abort();
        return TGPPointF{x, Number()};
    }

private:
    std::string_view FText;
    size_t FPos = 0;
};

const TNoteShape* FindIn(const std::vector<TNoteShape>& Shapes, int32_t Form)
{
    for (const auto& s : Shapes)
        if (s.Form == Form)
            return &s;
    return nullptr;
}

// An area word other than "rect" and "whole" leaves AreaNone.
TNoteShape ReadShape(const TCompoundNotation& N)
{
    TReaderState r(N.Text);
    TNoteShape s;
    s.Form = N.Form;
    const std::string_view area = r.Word();
    if (area == "rect") {
        s.Area = TNoteShape::AreaRect;
        s.Rect.X = r.Number();
        s.Rect.Y = r.Number();
        s.Rect.Width = r.Number();
        s.Rect.Height = r.Number();
    } else if (area == "whole") {
        s.Area = TNoteShape::AreaWhole;
    }
    // The inner loop stops at a bar or at the end of the text, so this Take either opens the next
    // outline or gets '\0' and finishes the shape.
    while (r.Take() == '|') {
        TNoteOutline o;
        TGPPointF at{};
        while (!r.AtEnd() && r.Peek() != '|') {
            const char k = r.Take();
            // M moves the current point without adding a part. L and C start from that point and
            // leave it at their own end, which keeps the chain connected.
            if (k == 'M') {
                at = r.Point();
            } else if (k == 'L') {
                const TGPPointF e = r.Point();
                o.Parts.push_back(TNotePart{false, {at, at, e, e}});
                at = e;
            } else if (k == 'C') {
                const TGPPointF a = r.Point();
                const TGPPointF b = r.Point();
                const TGPPointF e = r.Point();
                o.Parts.push_back(TNotePart{true, {at, a, b, e}});
                at = e;
            } else {
                std::abort();
            }
        }
        s.Outlines.push_back(std::move(o));
    }
    return s;
}

// Parses all notations together when the first compound shape is built, not at registration, so a
// fault in one line stops the program there whichever shape was asked for. Forms must be unique:
// FindIn returns the first match, and std::sort does not keep equal entries in order.
std::vector<TNoteShape>& Shapes()
{
    static std::vector<TNoteShape> shapes = [] {
        std::vector<TCompoundNotation> all;
        for (const auto& n : PictogramNotations())
            all.push_back(n);
        for (const auto& n : OrnamentNotations())
            all.push_back(n);
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.Form < b.Form; });
        std::vector<TNoteShape> v;
        v.reserve(all.size());
        for (const auto& n : all)
            v.push_back(ReadShape(n));
        return v;
    }();
    return shapes;
}

void BuildCompound(TGPExtPolygons* Shape, const TNoteShape& S)
{
    bool first = true;
    for (const auto& o : S.Outlines) {
        TGPExtPolygon* outline = Shape->AddCompoundOutline();
        for (const auto& p : o.Parts) {
            if (p.Bezier)
                outline->AddBeziers(p.P.data(), 4);
            else
                outline->AddLine(p.P[0], p.P[3]);
        }
        outline->RebuildPathScaled(Shape->Scale());
        // The first outline alone settles the text area and whether text is allowed: "rect 0.2 0.2
        // 0.6 0.5" has a width of 0.6 and allows it. Later outlines add geometry only.
        if (first) {
            if (S.Area == TNoteShape::AreaRect)
                outline->SetInnerRect(S.Rect);
            else if (S.Area == TNoteShape::AreaWhole)
                outline->CalcInnerRectFromEdges();
            Shape->SetTextAllowed(outline->InnerRect().Width > 0);
            first = false;
        }
    }
}

// The builder receives just the shape, so the form is baked into a separate function for each
// identifier. A form without notation adds no outline.
template <int32_t Form>
void BuildForm(TGPExtPolygons* Shape)
{
    if (const TNoteShape* s = FindIn(Shapes(), Form))
        BuildCompound(Shape, *s);
}

// A new compound shape needs its identifier here as well as its notation. Keep the array size
// equal to the number of entries: with too few, the rest would be zero and form 0 would be
// registered.
constexpr std::array<int32_t, 60> CompoundForms{
    126, 163, 164, 165, 169, 175, 187, 188, 195, 196, 338, 339, 340, 341, 342, 343, 344, 345, 346, 347,
    348, 349, 350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367,
    368, 369, 370, 371, 372, 373, 374, 375, 376, 377, 378, 379, 380, 381, 412, 413, 414, 416, 419, 428};

// Expands to one table entry per index; index 0 gives form 126 with BuildForm<126>.
template <size_t... I>
bool RegisterAll(std::index_sequence<I...>)
{
    return RegisterCompoundBuilders({{TGPExtShapeForm(CompoundForms[I]), &BuildForm<CompoundForms[I]>}...});
}

const bool GRegistered = RegisterAll(std::make_index_sequence<CompoundForms.size()>{});

} // namespace

bool CompoundBuildersRegistered() { return GRegistered; }
