// The painted boxes of followed pages: a short list of painters per thread, each with its boxes.
#include "platform/gdi/PageInk.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct TPageInk {
    const QPainter* Painter = nullptr;
    bool Anywhere = false;
    std::vector<QRectF> Boxes;
};

// Beyond this many boxes a page counts as painted anywhere: the look-up stays short.
constexpr size_t PageInkMaxBoxes = 1024;

std::array<TPageInk, 4>& PageInks()
{
    thread_local std::array<TPageInk, 4> inks;
    return inks;
}

TPageInk* FollowedPageInk(const QPainter* Painter)
{
    if (!Painter)
        return nullptr;
    for (TPageInk& ink : PageInks())
        if (ink.Painter == Painter)
            return &ink;
    return nullptr;
}

bool PageInkFinite(const QRectF& Box)
{
    return std::isfinite(Box.left()) && std::isfinite(Box.top()) && std::isfinite(Box.right()) &&
        std::isfinite(Box.bottom()) && Box.width() >= 0 && Box.height() >= 0;
}

} // namespace

void BeginPageInk(const QPainter* Painter)
{
    if (!Painter)
        return;
    TPageInk* ink = FollowedPageInk(Painter);
    if (!ink) {
        // A free place, else the first painter gives way (it then counts as painted anywhere).
        auto& inks = PageInks();
        auto free = std::find_if(inks.begin(), inks.end(), [](const TPageInk& I) { return !I.Painter; });
        ink = free != inks.end() ? &*free : &inks.front();
    }
    ink->Painter = Painter;
    ink->Anywhere = false;
    ink->Boxes.clear();
}

void EndPageInk(const QPainter* Painter)
{
    if (TPageInk* ink = FollowedPageInk(Painter)) {
        ink->Painter = nullptr;
        ink->Boxes = {};
    }
}

void NotePageInk(const QPainter* Painter, const QRectF& Box)
{
    TPageInk* ink = FollowedPageInk(Painter);
    if (!ink || ink->Anywhere)
        return;
    if (!PageInkFinite(Box) || ink->Boxes.size() >= PageInkMaxBoxes) {
        ink->Anywhere = true;
        ink->Boxes.clear();
        return;
    }
    ink->Boxes.push_back(Box);
}

void NotePageInkAnywhere(const QPainter* Painter)
{
    if (TPageInk* ink = FollowedPageInk(Painter)) {
        ink->Anywhere = true;
        ink->Boxes.clear();
    }
}

bool PageInkMeets(const QPainter* Painter, const QRectF& Box)
{
    const TPageInk* ink = FollowedPageInk(Painter);
    if (!ink || ink->Anywhere || !PageInkFinite(Box))
        return true;
    // Touching counts, and so does the next device pixel: smoothed edges reach into it.
    const QRectF near = Box.adjusted(-1, -1, 1, 1);
    return std::any_of(ink->Boxes.begin(), ink->Boxes.end(), [&near](const QRectF& B) {
        return B.left() <= near.right() && near.left() <= B.right() && B.top() <= near.bottom() &&
            near.top() <= B.bottom();
    });
}
