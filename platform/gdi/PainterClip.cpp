// The stamps of shared painters' clips: a short list per thread, newest last.
#include "platform/gdi/PainterClip.h"

#include <algorithm>
#include <array>

namespace {

struct TPainterClipStamp {
    const QPainter* Painter = nullptr;
    uint64_t Stamp = 0;
};

struct TPainterClipStamps {
    std::array<TPainterClipStamp, 8> Entries{};
    uint64_t Next = 0;
};

TPainterClipStamps& PainterClipStamps()
{
    thread_local TPainterClipStamps stamps;
    return stamps;
}

} // namespace

uint64_t StampPainterClip(const QPainter* Painter)
{
    TPainterClipStamps& stamps = PainterClipStamps();
    const uint64_t stamp = ++stamps.Next;
    auto& entries = stamps.Entries;
    auto found = std::find_if(entries.begin(), entries.end(),
                              [Painter](const TPainterClipStamp& E) { return E.Painter == Painter; });
    if (found == entries.end())
        found = entries.begin(); // the oldest gives way
    // The painter's entry moves to the end, the newest place.
    std::rotate(found, found + 1, entries.end());
    entries.back() = {Painter, stamp};
    return stamp;
}

bool PainterClipStamped(const QPainter* Painter, uint64_t Stamp)
{
    if (Stamp == 0)
        return false;
    const auto& entries = PainterClipStamps().Entries;
    return std::any_of(entries.begin(), entries.end(),
                       [Painter, Stamp](const TPainterClipStamp& E) { return E.Painter == Painter && E.Stamp == Stamp; });
}
