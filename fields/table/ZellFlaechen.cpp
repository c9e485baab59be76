/*
 * Does interval arithmetic on sorted spans and turns the results into rectangles for painting.
 * MergedSpans brings loose intervals into the ascending, disjoint form that the other span
 * functions expect and keep. UncoveredRects builds on them: it cuts the window into row bands and
 * subtracts the covered columns in each, and UncoveredArea puts its rectangles into one path.
 */
#include "fields/table/ZellFlaechen.h"

#include <algorithm>
#include <cmath>

namespace {

// Finds the first span starting beyond V, so only the one before it can contain V. The start
// counts as inside, the end does not: with {0,10} and {20,30}, 0 is held and 10 is not. Spans must
// be ascending.
bool Holds(const TSpans& Spans, double V)
{
    const auto it = std::upper_bound(Spans.begin(), Spans.end(), V,
                                     [](double v, const std::pair<double, double>& s) { return v < s.first; });
    return it != Spans.begin() && V < std::prev(it)->second;
}

void AddRect(QPainterPath& Out, double X0, double X1, double Y0, double Y1)
{
    Out.addRect(QRectF(X0, Y0, X1 - X0, Y1 - Y0));
}

} // namespace

TSpans MergedSpans(TSpans Spans)
{
    TSpans s;
    s.reserve(Spans.size());
    for (auto [a, b] : Spans) {
        // NaN would already fail the a < b test below; this check is what keeps infinite ends out.
        if (!std::isfinite(a) || !std::isfinite(b))
            continue;
        if (a > b)
            std::swap(a, b);
        if (a < b)
            s.emplace_back(a, b);
    }
    // The rows and columns of a table come in order: a table of a million rows need not be sorted.
    if (!std::is_sorted(s.begin(), s.end()))
        std::sort(s.begin(), s.end());
    TSpans merged;
    for (const auto& span : s) {
        // Touching spans fuse as well: {0,5} and {5,8} become {0,8}. The maximum keeps the longer
        // end when a span lies inside the previous one, as {2,4} in {0,10}.
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

TSpans SpansWithin(const TSpans& Spans, double Lo, double Hi)
{
    TSpans s;
    for (const auto& [a, b] : Spans) {
        const double l = std::max(a, Lo), h = std::min(b, Hi);
        if (l < h)
            s.emplace_back(l, h);
    }
    return s;
}

TSpans SpansMinus(const TSpans& A, const TSpans& B)
{
    TSpans s;
    // k skips the spans of B that end before the current span of A and never goes back, which
    // needs both lists ascending. The inner loop uses its own j because one span of B can reach
    // into several of A.
    size_t k = 0;
    for (auto [a, b] : A) {
        while (k < B.size() && B[k].second <= a)
            ++k;
        for (size_t j = k; j < B.size() && B[j].first < b; ++j) {
            if (B[j].first > a)
                s.emplace_back(a, B[j].first);
            // a moves to where the uncovered rest begins. For {0,10} minus {2,4} and {6,12} this
            // gives {0,2} and {4,6}; a ends at 12, so no tail is added.
            a = std::max(a, B[j].second);
        }
        if (a < b)
            s.emplace_back(a, b);
    }
    return s;
}

TSpans SpansAnd(const TSpans& A, const TSpans& B)
{
    TSpans s;
    size_t i = 0, j = 0;
    while (i < A.size() && j < B.size()) {
        const double l = std::max(A[i].first, B[j].first), h = std::min(A[i].second, B[j].second);
        if (l < h)
            s.emplace_back(l, h);
        // The span that ends first can meet nothing further, so only that side advances.
        // {0,5},{8,12} with {3,9} gives {3,5}, then {8,9}.
        if (A[i].second < B[j].second)
            ++i;
        else
            ++j;
    }
    return s;
}

TSpans SpansMoved(const TSpans& Spans, double By)
{
    TSpans s = Spans;
    for (auto& [a, b] : s) {
        a += By;
        b += By;
    }
    return s;
}

QPainterPath BlocksArea(const std::vector<TZellBlock>& Blocks)
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (const TZellBlock& block : Blocks)
        for (const auto& [y0, y1] : block.Y)
            for (const auto& [x0, x1] : block.X)
                AddRect(area, x0, x1, y0, y1);
    return area;
}

std::vector<QRectF> UncoveredRects(const QRectF& Window, const std::vector<TZellBlock>& Covered)
{
    std::vector<QRectF> area;
    // A window with negative width or height is turned round first; one without area yields no
    // rectangles.
    const QRectF w = Window.normalized();
    if (w.isEmpty())
        return area;
    // The rows where what is covered changes.
    std::vector<double> ys = {w.top(), w.bottom()};
    for (const TZellBlock& block : Covered)
        for (const auto& [y0, y1] : SpansWithin(block.Y, w.top(), w.bottom())) {
            ys.push_back(y0);
            ys.push_back(y1);
        }
    std::sort(ys.begin(), ys.end());
    // Equal edges from several blocks would otherwise give bands of zero height.
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const TSpans across = {{w.left(), w.right()}};
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const double y0 = ys[k], y1 = ys[k + 1];
        // No block starts or ends inside a band, so its middle stands for the whole band. A window
        // of 0 to 10 both ways with a block at X 2 to 4, Y 3 to 6 has the bands 0-3, 3-6 and 6-10;
        // the middle one leaves 0-2 and 4-10, making four rectangles.
        const double mitte = (y0 + y1) / 2;
        TSpans belegt;
        for (const TZellBlock& block : Covered)
            if (Holds(block.Y, mitte))
                belegt.insert(belegt.end(), block.X.begin(), block.X.end());
        // Spans gathered from several blocks may overlap and be out of order, so they are merged
        // before SpansMinus can walk them.
        for (const auto& [x0, x1] : SpansMinus(across, MergedSpans(std::move(belegt))))
            area.emplace_back(QPointF(x0, y0), QPointF(x1, y1));
    }
    return area;
}

QPainterPath UncoveredArea(const QRectF& Window, const std::vector<TZellBlock>& Covered)
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (const QRectF& r : UncoveredRects(Window, Covered))
        AddRect(area, r.left(), r.right(), r.top(), r.bottom());
    return area;
}
