// The base of the patterns a fill lays over its background, the shared "no pattern", the pattern
// record's factory, the grid of repeated elements (TPatternRepeat) and the star outlines several
// kinds share.
//
// Painting: a pattern is painted through Paint, which holds the pattern's own lock for the whole
// paint, so the user-interface thread and the zoom thread never run through one pattern's element
// fills and working data at the same time. On a canvas without premultiplied alpha the elements
// with their own fills go through a premultiplied layer (PremultipliedLayer.h). The grid walk places at most MaxPatternElements elements
// per paint and nothing when a step is not a positive number; its own fills keep to a budget of time
// by the device pixels each part covers (PaintCost.h).
#pragma once

#include "fills/PaintCost.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>

class TFillBasic;
class TGPBitmap;
class TGPGraphicsPath;
class TPatternRandomGen;
class TMyGraphics;
class TReader;
class TWriter;

enum TPatternType : uint8_t {
    ptNone,
    ptFlower,
    ptStar,
    ptCircles,
    ptRays,
    ptStripes,
    ptThreads,
    ptTiles,
    ptVichy,
    ptTartan,
    ptKonfetti,
    ptQuadrate,
    ptShapes,
    ptRauten,
    ptXmasStar,
    ptTexturen
};

// Elements one paint of a pattern places at most (a grid of 0.1 mm over A4 would be six million).
inline constexpr int32_t MaxPatternElements = 250000;
// Parts of one element (petals, corners, rays, rhombs) drawn at most; a damaged count above it draws
// this many.
inline constexpr int32_t MaxElementParts = 1000;

class TPatternBasic : public TObject {
public:
    TPatternBasic(TPatternType PatternType, bool CanFill) : FPatternType(PatternType), FCanPatternFill(CanFill) {}
    TPatternBasic(const TPatternBasic&) = delete;
    TPatternBasic& operator=(const TPatternBasic&) = delete;

    TPatternType PatternType() const { return FPatternType; }
    bool CanPatternFill() const { return FCanPatternFill; }
    void SetCanPatternFill(bool Value) { FCanPatternFill = Value; }

    // Reads a pattern record: the kind its type names, NoPattern for 0 and unknown types (nothing more
    // is read).
    static TPatternBasic* Load(TReader* Reader);

    // A new copy of the same kind; NoPattern clones to itself.
    virtual TPatternBasic* Clone() const { return NoPattern; }
    // Takes the settings of a pattern of the same kind (the base: CanPatternFill).
    virtual void CopySettings(const TPatternBasic* Source) { FCanPatternFill = Source->FCanPatternFill; }
    // The settings after the type (the base: CanPatternFill).
    virtual void ReadSettings(TReader* Reader);
    // Each element with its own fills and lines.
    virtual void Draw(TMyGraphics*, const TGPRectF& /*OutRect*/) {}
    // All elements as one area filled with ElementFill.
    virtual void Draw(TMyGraphics*, const TGPRectF& /*OutRect*/, TFillBasic* /*ElementFill*/) {}
    // Type, then CanPatternFill for every type but ptNone; kinds add their values after it.
    virtual void Write(TWriter* Writer) const;

    // Whether the plain drawing is one picture or texture laid over the area: it gains nothing from a
    // premultiplied layer, which would only blend its half-covered pixels twice.
    virtual bool PaintsInOnePass() const { return false; }
    // Takes what Draw reads of the painting thread's own state, on that thread under the lock: Paint may
    // hand Draw to a pool thread.
    virtual void TakePaintState() {}

    // Draw under the pattern's lock; ElementFill nil paints the elements with their own fills,
    // through a premultiplied layer where that is faster.
    void Paint(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill);

    // The shared "no pattern": never freed by an owner.
    static TPatternBasic* NoPattern;

private:
    TPatternType FPatternType;
    bool FCanPatternFill;
    std::mutex FPaintLock;
};

// Frees a pattern unless it is the shared NoPattern.
void FreePattern(TPatternBasic* Pattern);

// One element repeated on a grid: OffsetX/OffsetY shift the grid, DeltaX/DeltaY are the gaps added
// to the element's size, Stagger shifts every second row by one step and spaces a row's elements two
// steps apart.
class TPatternRepeat : public TPatternBasic {
public:
    using TPatternBasic::TPatternBasic;

    float OffsetX() const { return FOffsetX; }
    void SetOffsetX(float Value) { FOffsetX = Value; }
    float OffsetY() const { return FOffsetY; }
    void SetOffsetY(float Value) { FOffsetY = Value; }
    float DeltaX() const { return FDeltaX; }
    void SetDeltaX(float Value) { FDeltaX = Value; }
    float DeltaY() const { return FDeltaY; }
    void SetDeltaY(float Value) { FDeltaY = Value; }
    bool Stagger() const { return FStagger; }
    void SetStagger(bool Value) { FStagger = Value; }

    void CopySettings(const TPatternBasic* Source) override;
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // Every element through DrawElement, in walk order, with one scratch path.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    // The outlines of all elements (alternate fill mode) as the clip of ElementFill over OutRect.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill) override;

    virtual void AddElementPath(const TGPPointF& /*Center*/, TGPGraphicsPath* /*Path*/) {}
    virtual void DrawElement(TMyGraphics* /*Graphics*/, TGPGraphicsPath* /*Path*/, const TGPPointF& /*Center*/) {}
    // Width and height are one element's extent; the position is not used.
    virtual TGPRectF ElementBounds() { return TGPRectF{}; }
    // Parts one element draws; the walk places fewer elements when each one is costly.
    virtual int32_t ElementParts() const { return 1; }
    // What Count elements cost on Graphics in a paint of PaintPixels device pixels, in nanoseconds
    // (PaintCost.h), their parts in their full or their plain form: each part by its fill and the
    // device pixels of its fill rectangle. The base counts ElementParts plain fills sharing the
    // element's bounds, by their pixels only.
    virtual double ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count);

    // Calls Visit for every centre of the grid over OutRect in walk order; nothing when a step is not a
    // positive number; stops after MaxPatternElements parts (centres times ElementParts) or Limit
    // centres. Returns the number of centres visited.
    int32_t WalkGrid(const TGPRectF& OutRect, const std::function<void(const TGPPointF&)>& Visit,
                     int32_t Limit = MaxPatternElements);
    // Centres one paint of OutRect on Graphics (nil: no graphics to judge by) places at most: the parts
    // bound, and no more than ElementsPerPixel parts for each device pixel of OutRect (many more are too
    // small to be seen, and a grid of dust-sized elements would only cost time), with a few elements
    // more however small the area while they have no more than LeastParts parts together. OwnFills:
    // the plain drawing, which also keeps to what its form costs (PlanPaint).
    int32_t PaintLimit(const TMyGraphics* Graphics, const TGPRectF& OutRect, bool OwnFills = false);

    // How one plain drawing of OutRect on Graphics draws its elements: each with its own fills while
    // their cost fits the paint's budget (PaintBudget); else with their parts in the plain form; else
    // fewer elements so (CutSlack); and when one element alone costs more, as many of its parts as fit, spread
    // evenly over the element (a ring of a thousand petals as large as the page overlaps itself many
    // times, and every second petal leaves the same ring).
    struct TPaintPlan {
        bool Plain = false;
        int32_t Elements = MaxPatternElements;
        int32_t Parts = MaxElementParts;
    };
    TPaintPlan PlanPaint(const TMyGraphics* Graphics, const TGPRectF& OutRect);
    // Which of Count parts the J-th of Drawn parts drawn is, spread evenly.
    static int32_t SpreadPart(int32_t J, int32_t Drawn, int32_t Count)
    {
        return Drawn >= Count ? J : int32_t(int64_t(J) * Count / std::max(Drawn, 1));
    }

    static constexpr double ElementsPerPixel = 4;
    static constexpr double LeastParts = 4096;
    // How far above the budget the plain estimate of all elements of at most DialogParts parts (the
    // dialogs' forty petals or circles and a centre) may go before elements are left out.
    static constexpr double CutSlack = 3;
    static constexpr int32_t DialogParts = 41;

protected:
    // The element's bounds about Center with a margin for the smoothed edges of its parts on Graphics:
    // what a clip that holds for one element needs to cover.
    TGPRectF ElementClip(const TMyGraphics* Graphics, const TGPPointF& Center);

    // The plan of the plain Draw under way (PlanPaint).
    TPaintPlan FPlan;
    bool PlainParts() const { return FPlan.Plain; }

private:
    int32_t CountLimit(const TMyGraphics* Graphics, const TGPRectF& OutRect) const;

    float FOffsetX = 0;
    float FOffsetY = 0;
    float FDeltaX = 0;
    float FDeltaY = 0;
    bool FStagger = false;
};

// Points of a star outline at most (the dialogs offer up to 40); merging the figures of stars with
// thousands of points takes far too long.
inline constexpr int32_t MaxStarPoints = 100;

// Star outlines about Center, Spitzen points, diameter Groesse, turned by Drehung degrees (counter-
// clockwise on the page; 0 puts a point straight up), Schaerfe in percent (the valleys lie at
// (100 - Schaerfe) % of the radius). Fewer than one point or more than MaxStarPoints add nothing.
void AddConcaveStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int32_t Spitzen, float Groesse, float Drehung,
                        float Schaerfe);
// Tips and valleys rounded by handles of Abrundung times the radius; 0 gives straight sides.
void AddRoundedStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int32_t Spitzen, float Groesse, float Drehung,
                        float Schaerfe, float Abrundung);
// A concave star and a smaller one turned by half a point, merged into one contour.
void AddXmasStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int32_t Spitzen, float Groesse, float Drehung,
                     float Schaerfe);

// What the thread pattern's line walk plots into: its picture and the strand's colour (the alpha of
// Color is not used).
struct TThreadPixelData {
    TGPBitmap* Bitmap = nullptr;
    ARGB Color = 0;
    // The generator of the picture's alphas; nil: the program's shared one.
    TPatternRandomGen* Random = nullptr;
};
// One point of a strand: X and Y wrap once into the picture (a coordinate below 0 moves on by the
// width or height, one at or beyond it moves back by it), and that pixel takes the colour with a
// random alpha of 128 to 254. A point still outside after the wrap, or no picture, plots nothing.
void PlotThreadPixel(int32_t X, int32_t Y, const TThreadPixelData* Data);
