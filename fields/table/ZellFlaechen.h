// The areas a table paints through: its cells, the gaps between them and the cells' shadow. The cells
// of a table lie in a grid, every column span across every row span, so each such area is a few blocks
// of spans across spans, made into rectangles band by band. No outline is ever united with another:
// the cost follows the rectangles, not their square.
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <utility>
#include <vector>

// Intervals along one axis, ascending, apart from each other and each of positive length.
using TSpans = std::vector<std::pair<double, double>>;

// The union of any intervals (a start beyond its end counts from the end; empty and not finite ones
// are dropped).
TSpans MergedSpans(TSpans Spans);
// The parts of Spans between Lo and Hi.
TSpans SpansWithin(const TSpans& Spans, double Lo, double Hi);
TSpans SpansMinus(const TSpans& A, const TSpans& B);
TSpans SpansAnd(const TSpans& A, const TSpans& B);
TSpans SpansMoved(const TSpans& Spans, double By);

// Every span of X across every span of Y.
struct TZellBlock {
    TSpans X, Y;
};

// The rectangles of the blocks, which must not overlap one another, in one outline (winding fill).
QPainterPath BlocksArea(const std::vector<TZellBlock>& Blocks);
// The part of Window that no block covers, as rectangles apart from each other (a row band of
// Window at a time, its free runs merged), in one outline; the blocks may overlap.
QPainterPath UncoveredArea(const QRectF& Window, const std::vector<TZellBlock>& Covered);
// The same rectangles one by one.
std::vector<QRectF> UncoveredRects(const QRectF& Window, const std::vector<TZellBlock>& Covered);
