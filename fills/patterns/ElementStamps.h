// Stamps of pattern elements that look alike, for the patterns of thousands of small elements.
//
// On a picture the raster engine's cost of one small gradient-filled and outlined element lies
// mostly in setting up each fill, not in its few pixels. Elements of one look (the same outline,
// turn, fill and colours) that stand at the same place within a pixel give the same pixels: such
// an element is drawn once into a small image of its own and that image is laid down wherever the
// look comes back. Places are taken to 1/4096 of a pixel, and the stamp lays the element's own
// pixels over the target as drawing it there would, so what is painted differs from drawing each
// element only by rounding.
//
// Printers and other devices, perspective views, layers at partial opacity or other compositions,
// and elements too large to gain (over MaxSide pixels across) are drawn as before; so is the rest of
// a paint whose elements seldom come back at the same place within a pixel.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QImage>
#include <QPoint>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TGPExtPen;
class TGPGraphicsPath;
class TGPSolidBrush;
class TMyGraphics;
class TPatternFill;

class TElementStamps {
public:
    // Stamps wider or taller than this many pixels are not made.
    static constexpr int32_t MaxSide = 96;

    // Stamps for one paint through Graphics of elements that lie within Reach world units of their
    // anchor. Inactive where stamping does not apply.
    TElementStamps(TMyGraphics* Graphics, float Reach);
    ~TElementStamps();
    TElementStamps(const TElementStamps&) = delete;
    TElementStamps& operator=(const TElementStamps&) = delete;

    bool Active() const { return FActive; }
    // Lays down the element of look Look anchored at Anchor (world coordinates) from its stamp, made
    // the first time by Paint drawing the element through the graphics it is given, and returns
    // true; returns false, drawing nothing, when the caller is to draw the element itself.
    bool Draw(uint64_t Look, const TGPPointF& Anchor, const std::function<void(TMyGraphics*)>& Paint);

    // Off, every element is drawn (for tests that compare the two); on by default.
    static void SetAllowed(bool Allowed);

    // A look made of Parts (angles, colours) hashed together.
    static uint64_t Mix(uint64_t Look, uint64_t Part);
    static uint64_t Mix(uint64_t Look, double Part);

private:
    struct TStamp {
        QImage Image; // null: the element leaves no pixel
        QPoint Offset; // of the image's top left from the anchor's pixel
    };
    bool Make(const QPointF& Anchor, const QPointF& At, const std::function<void(TMyGraphics*)>& Paint, TStamp& Stamp);

    TMyGraphics* FGraphics;
    bool FActive = false;
    QTransform FWorldToPixels;
    int32_t FHalf = 0; // the stamp canvas reaches this many pixels around the anchor's pixel
    QImage FCanvas;
    std::unique_ptr<TMyGraphics> FCanvasGraphics;
    std::unordered_map<uint64_t, TStamp> FStamps;
    int64_t FBytes = 0;
    int32_t FHits = 0;
    int32_t FMisses = 0;
};

// The colours one element takes from its element fill, taken in turn before the element is drawn or
// stamped (the fill's colour index moves on as drawing it would move it), and the look they give.
struct TElementColours {
    // Whether elements filled by Fill and outlined by Pen (or not outlined) can be stamped: no colours
    // at random, no texture or hatch laid out over the page, no pen with a brush.
    static bool Stampable(const TPatternFill* Fill, const TGPExtPen* Pen);
    // Takes the next colour of Fill's list, or for a gradient from the centre (CenterBlend) the list
    // in the order drawing it takes it.
    void Take(TPatternFill* Fill, bool CenterBlend, bool Reverse);
    // Look with these colours mixed in.
    uint64_t Mixed(uint64_t Look) const;
    // Fills Path as Fill fills it, with the colours taken; Bounds as Fill takes them.
    void FillPath(TMyGraphics* Graphics, TPatternFill* Fill, const TGPRectF& Bounds,
                  const TGPGraphicsPath* Path) const;

    bool Center = false;
    const TGPSolidBrush* Brush = nullptr;
    std::vector<ARGB> Colors;
    std::vector<float> Positions;
};
