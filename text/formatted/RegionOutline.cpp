// TLine and TLines: the outline of a region of bands, and its drawing.
#include "text/formatted/RegionOutline.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"

// Turns the scan rectangles of a region into directed axis-parallel segments and reduces them to
// the border of the whole area. AddRegion breaks each rectangle into four edges, and
// RemoveOverlaps cancels the horizontal stretches where a bottom edge, running left, meets a top
// edge, running right. What remains is drawn segment by segment by DrawOutline or chained into
// closed figures by GetPath. These steps share the FLines list, which AddRegion appends to and
// GetPath uses up, so any drawing has to come before GetPath.
TLine::TLine(float Sx, float Sy, float Ex, float Ey)
    : FStartX(Sx), FStartY(Sy), FEndeX(Ex), FEndeY(Ey), FHorizontal(Sy == Ey)
{
    // A segment of no length has Sy == Ey, so it counts as horizontal, and as ldLeft because Ex >
    // Sx fails.
    if (FHorizontal)
        FDirection = Ex > Sx ? ldRight : ldLeft;
    else
        FDirection = Sy < Ey ? ldDown : ldUp;
}

// Meant for a horizontal segment: the Y values and FHorizontal stay as the constructor set them.
void TLine::ChangeHorzLine(float Sx, float Ex)
{
    FStartX = Sx;
    FEndeX = Ex;
    FDirection = Ex > Sx ? ldRight : ldLeft;
}

void TLine::ChangeVertLine(float Sy, float Ey)
{
    FStartY = Sy;
    FEndeY = Ey;
    FDirection = Ey > Sy ? ldDown : ldUp;
}

void TLines::AddRect(const TGPRectF& R)
{
    const float r = R.X + R.Width, b = R.Y + R.Height;
    // Each edge starts where the one before it ends. The directions matter later: RemoveOverlaps
    // knows a top edge by ldRight and a bottom edge by ldLeft.
    FLines.push_back(std::make_unique<TLine>(R.X, R.Y, r, R.Y));
    FLines.push_back(std::make_unique<TLine>(r, R.Y, r, b));
    FLines.push_back(std::make_unique<TLine>(r, b, R.X, b));
    FLines.push_back(std::make_unique<TLine>(R.X, b, R.X, R.Y));
}

void TLines::AddRegion(const TGPRegion* Region)
{
    // With the identity matrix the rectangles come back in the region's own coordinates.
    const TGPMatrix identity;
    const int32_t n = Region->GetRegionScansCount(&identity);
    if (n <= 0)
        return;
    std::vector<TGPRectF> rects(static_cast<size_t>(n));
    int32_t count = n;
    if (Region->GetRegionScans(&identity, rects.data(), &count) != Ok)
        return;
    for (int32_t i = 0; i < std::min(count, n); ++i)
        AddRect(rects[size_t(i)]);
    RemoveOverlaps();
}

void TLines::RemoveOverlaps()
{
    // Every step removes a bottom edge or moves on, but the walk is bounded all the same.
    size_t budget = FLines.size() * FLines.size() * 4 + 16;
    size_t i = 0;
    while (i < FLines.size() && budget-- > 0) {
        const TLine* l = FLines[i].get();
        if (l->Direction() != ldLeft) {
            ++i;
            continue;
        }
        // L runs from its right end (start) to its left end (end); R from left to right.
        size_t j = i + 1;
        for (; j < FLines.size(); ++j) {
            const TLine* r = FLines[j].get();
            // The Y values are compared exactly, so bands cancel only where the bottom of one
            // equals the top of the other.
            if (r->Direction() != ldRight || r->StartY() != l->StartY())
                continue;
            const auto inR = [&](float x) { return r->StartX() <= x && x <= r->EndeX(); };
            if (inR(l->StartX()) || inR(l->EndeX()) || (l->EndeX() <= r->StartX() && r->EndeX() <= l->StartX()))
                break;
        }
        if (j == FLines.size()) {
            ++i;
            continue;
        }
        // The numbers are copied out first, because the erase calls below free both segments.
        const float lStart = l->StartX(), lEnd = l->EndeX(), y = l->StartY();
        const float rStart = FLines[j]->StartX(), rEnd = FLines[j]->EndeX();
        FLines.erase(FLines.begin() + qsizetype(j));
        std::vector<std::unique_ptr<TLine>> rest;
        // What is left of the two edges at the left end, then at the right. A bottom from 100 to
        // 20 over a top from 40 to 80 leaves 20 to 40 and 100 to 80; the shared 40 to 80 is gone.
        if (lEnd > rStart)
            rest.push_back(std::make_unique<TLine>(rStart, y, lEnd, y));
        else if (lEnd < rStart)
            rest.push_back(std::make_unique<TLine>(lEnd, y, rStart, y));
        if (lStart != rEnd)
            rest.push_back(std::make_unique<TLine>(lStart, y, rEnd, y));
        FLines.insert(FLines.begin() + qsizetype(j), std::make_move_iterator(rest.begin()),
                      std::make_move_iterator(rest.end()));
        FLines.erase(FLines.begin() + qsizetype(i));
    }
}

void TLines::DrawOutline(TGPGraphics* Graphics, const TGPPen* Pen) const
{
    for (const auto& l : FLines)
        Graphics->DrawLine(Pen, l->StartX(), l->StartY(), l->EndeX(), l->EndeY());
}

void TLines::DrawTestLines(TGPGraphics* Graphics) const
{
    TGPPen pen(0xFFFF0000, 3);
    pen.SetEndCap(LineCapArrowAnchor);
    DrawOutline(Graphics, &pen);
}

void TLines::GetPath(const TGPImage* Bitmap, TGPGraphicsPath* Path)
{
    Path->Reset();
    if (FLines.empty())
        return;
    // Without a bitmap, or with an empty one, the divisor is 1 and the coordinates stay unscaled.
    const float w = Bitmap && Bitmap->GetWidth() > 0 ? float(Bitmap->GetWidth()) : 1.0f;
    const float h = Bitmap && Bitmap->GetHeight() > 0 ? float(Bitmap->GetHeight()) : 1.0f;
    const auto add = [&](float x1, float y1, float x2, float y2) { Path->AddLine(x1 / w, y1 / h, x2 / w, y2 / h); };
    const TLine* first = FLines.front().get();
    add(first->StartX(), first->StartY(), first->EndeX(), first->EndeY());
    float cx = first->EndeX(), cy = first->EndeY();
    FLines.erase(FLines.begin());
    size_t i = 0;
    while (i < FLines.size()) {
        const TLine* l = FLines[i].get();
        if (l->StartX() == cx && l->StartY() == cy) {
            add(l->StartX(), l->StartY(), l->EndeX(), l->EndeY());
            cx = l->EndeX();
            cy = l->EndeY();
            FLines.erase(FLines.begin() + qsizetype(i));
            continue;
        }
        size_t j = i;
        for (; j < FLines.size(); ++j) {
            const TLine* c = FLines[j].get();
            // RemoveOverlaps can leave a piece that runs against the chain, so a segment may also
            // join by its end; it is then added reversed to keep the path continuous.
            if ((c->StartX() == cx && c->StartY() == cy) || (c->EndeX() == cx && c->EndeY() == cy))
                break;
        }
        if (j < FLines.size()) {
            const TLine* c = FLines[j].get();
            if (c->StartX() == cx && c->StartY() == cy) {
                add(c->StartX(), c->StartY(), c->EndeX(), c->EndeY());
                cx = c->EndeX();
                cy = c->EndeY();
            } else {
                add(c->EndeX(), c->EndeY(), c->StartX(), c->StartY());
                cx = c->StartX();
                cy = c->StartY();
            }
            FLines.erase(FLines.begin() + qsizetype(j));
            continue;
        }
        // Nothing joins: the figure is done, and the next segment starts another.
        Path->CloseFigure();
        Path->StartFigure();
        // The segment is not added here: with the current point set to its start, the next pass
        // takes it through the first branch.
        cx = l->StartX();
        cy = l->StartY();
    }
    Path->CloseFigure();
}

void DrawRegionOutline(TMyGraphics* Graphics, const TGPPen* Pen, const TGPRegion* Region)
{
    TLines lines;
    lines.AddRegion(Region);
    lines.DrawOutline(Graphics, Pen);
}
