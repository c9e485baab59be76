// What painting the parts of pattern elements costs, estimated in nanoseconds of one core, and what
// one paint may spend. The estimate weighs each part by the device pixels its fill rectangle covers:
// a petal as large as the page costs thousands of times a petal of a few pixels, whatever the
// number of parts says.
#pragma once

#include <cstdint>

class TMyGraphics;
struct TGPRectF;

// How a part is filled, as its cost goes.
enum TPartFillKind : uint8_t {
    pfkPlain,    // one solid colour
    pfkLinear,   // a linear gradient, or a plain colour laid by the gradient painter (LargePlainPixels)
    pfkShape,    // a shape gradient: a path gradient through a clip of the part's outline
    pfkConic,    // the conic gradient: a fan of wedges through such a clip
    pfkTexture,  // a tiled picture
    pfkHatch,    // a hatch
    pfkOutline,  // a pen drawing the part's outline
    pfkNothing,  // nothing is painted
};

// What a part's fill rectangle covers on the device: its pixels, and the rows it may span turned by
// any angle (a thin ray as long as the page spans thousands of rows with few pixels).
struct TPartSize {
    double Pixels = 0;
    double Rows = 0;
    // The pixels of the paint, which no part covers more of.
    double Paint = 0;
};
// The size of Rect (world units) on Graphics, at most that of the paint (PaintPixels); nothing when
// it cannot be told.
TPartSize DevicePartSize(const TMyGraphics* Graphics, const TGPRectF& Rect, double PaintPixels);

// The estimated cost of filling a part of Size, at Places places (the same part of as many
// elements): a shape gradient's clip of an outline is kept for the same outline elsewhere, so after
// its first few places it costs a fraction.
double PartFillCost(TPartFillKind Kind, const TPartSize& Size, double Places = 1);

// What a plain fill costs for each pixel of its part, in nanoseconds, beyond its fixed costs.
inline constexpr double PlainPixelCost = 16;

// Parts of more device pixels or rows than these fill their plain colour through the gradient
// painter, whose first fill costs a fraction of the coverage masks' (TPatternFill::FillPlain).
inline constexpr double LargePlainPixels = 65536;
inline constexpr double LargePlainRows = 256;
bool LargePlainPart(const TPartSize& Size);

// What one paint of PaintPixels device pixels may spend, in nanoseconds of one core: enough for a
// field of a few pixels to show a few costly elements, and no more than a page's share however large
// the area, so that a page at 300 dpi paints in well under half a second. A printer or a PDF file
// (Graphics' painter's device) gets ten times as much: a printed page is painted once and must show
// what its pattern was designed to be, yet a hostile pattern still cannot hold a print job for minutes.
double PaintBudget(const TMyGraphics* Graphics, double PaintPixels);
// Whether Graphics paints to a printer or a PDF file, which keep outlines as vectors.
bool PaintsToPrint(const TMyGraphics* Graphics);

// One field's paint shares one budget among all its fills: while a scope is open on this thread,
// PaintBudget gives no more than what the fills painted before have left of the budget of the field's
// device pixels, so that a field of many costly fills (a table with a pattern in every cell, the
// twelve fills of a nutrition table, a text filled letter by letter) costs what one fill of its size
// may. A scope opened while another is open (a group's members) changes nothing: the outer one goes on.
class TFieldPaintBudget {
public:
    // Rect in Graphics' world units; a field whose pixels cannot be told gets the least budget.
    TFieldPaintBudget(const TMyGraphics* Graphics, const TGPRectF& Rect);
    ~TFieldPaintBudget();
    TFieldPaintBudget(const TFieldPaintBudget&) = delete;
    TFieldPaintBudget& operator=(const TFieldPaintBudget&) = delete;

private:
    bool FOpened = false;
};
// Takes what a fill is about to spend (its estimate, in nanoseconds) from the open field's budget;
// nothing without an open scope.
void SpendPaintBudget(double Cost);
