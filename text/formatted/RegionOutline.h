// The outline of a region made of horizontal bands, as the highlighted area of a formatted-text
// selection is: every scan rectangle gives its four edges clockwise, and the stretches of
// horizontal edges that two touching bands share are removed, so that the line follows the border
// of the whole area rather than of each rectangle. Coordinates are the region's.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <memory>
#include <vector>

class TGPGraphics;
class TGPGraphicsPath;
class TGPImage;
class TGPPen;
class TGPRegion;
class TMyGraphics;

enum TLineDirection : uint8_t { ldRight, ldDown, ldLeft, ldUp };

// One axis-parallel segment.
class TLine : public TObject {
public:
    TLine(float Sx, float Sy, float Ex, float Ey);
    void ChangeHorzLine(float Sx, float Ex);
    void ChangeVertLine(float Sy, float Ey);

    float StartX() const { return FStartX; }
    float StartY() const { return FStartY; }
    float EndeX() const { return FEndeX; }
    float EndeY() const { return FEndeY; }
    bool Horizontal() const { return FHorizontal; }
    TLineDirection Direction() const { return FDirection; }

private:
    float FStartX, FStartY, FEndeX, FEndeY;
    bool FHorizontal;
    TLineDirection FDirection;
};

class TLines : public TObject {
public:
    // Adds the outline of Region's scan rectangles.
    void AddRegion(const TGPRegion* Region);
    void DrawOutline(TGPGraphics* Graphics, const TGPPen* Pen) const;
    // Every segment as a red arrow, so that the directions can be seen.
    void DrawTestLines(TGPGraphics* Graphics) const;
    void Clear() { FLines.clear(); }
    int32_t Count() const { return int32_t(FLines.size()); }
    const TLine* GetLine(int32_t Index) const { return FLines[size_t(Index)].get(); }
    // Chains the segments into Path, scaled to the bitmap's size (x / width, y / height). Segments
    // that do not join the figure begun so far start a figure of their own, so a region of several
    // pieces keeps all of them.
    void GetPath(const TGPImage* Bitmap, TGPGraphicsPath* Path);

private:
    void AddRect(const TGPRectF& R);
    void RemoveOverlaps();
    std::vector<std::unique_ptr<TLine>> FLines;
};

void DrawRegionOutline(TMyGraphics* Graphics, const TGPPen* Pen, const TGPRegion* Region);
