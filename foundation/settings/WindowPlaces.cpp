/*
 * Fits a stored window rectangle to the present monitors. PlaceOnMonitors picks the work area,
 * WholeInside limits the size to it, and MovedInside then shifts the position, leaving room for
 * the frame around the bounds.
 */
#include "foundation/settings/WindowPlaces.h"

#include <algorithm>
#include <cstdint>

QMargins UsualWindowFrame()
{
    return {WindowFrameWidth, WindowTitleBarHeight - WindowFrameWidth, WindowFrameWidth, WindowFrameWidth};
}

QPoint MovedInside(const QRect& Bounds, const QRect& Work, const QMargins& Frame)
{
    const int left = Work.left() + Frame.left();
    const int top = Work.top() + Frame.top();
    // QRect::right() is left + width - 1, hence the + 1: a work area from 0, 1920 wide, without
    // frame lets an 800 wide window start at 1120 at most. The inner std::max keeps the upper
    // limit from falling below the lower, which std::clamp forbids; an oversized window stays at
    // the left or top edge.
    return {std::clamp(Bounds.left(), left, std::max(left, Work.right() + 1 - Frame.right() - Bounds.width())),
            std::clamp(Bounds.top(), top, std::max(top, Work.bottom() + 1 - Frame.bottom() - Bounds.height()))};
}

QRect WholeInside(const QRect& Bounds, const QRect& Work, const QMargins& Frame)
{
    const QSize size(std::max(1, std::min(Bounds.width(), Work.width() - Frame.left() - Frame.right())),
                     std::max(1, std::min(Bounds.height(), Work.height() - Frame.top() - Frame.bottom())));
    return QRect(MovedInside(QRect(Bounds.topLeft(), size), Work, Frame), size);
}

TWindowPlace PlaceOnMonitors(const QRect& Stored, const QList<QRect>& Works, const QRect& MainWork,
                             const QMargins& Frame)
{
    QRect work = MainWork;
    int64_t most = 0;
    for (const QRect& candidate : Works) {
        const QRect common = candidate.intersected(Stored);
        const int64_t area = common.isEmpty() ? 0 : int64_t{common.width()} * common.height();
        // On equal overlap the earlier monitor in Works wins.
        if (area > most) {
            most = area;
            work = candidate;
        }
    }
    QRect bounds = Stored;
    // Kept on a monitor that is gone: in the middle of the main window's one.
    if (most == 0)
        bounds.moveCenter(work.center());
    const QSize room = work.size().shrunkBy(Frame);
    TWindowPlace place;
    // Tests the stored size, since WholeInside cuts the bounds down to the room.
    place.Maximized = Stored.width() > room.width() || Stored.height() > room.height();
    // A window too large for the monitor it was kept on fills it; its normal bounds are the monitor's room.
    place.Bounds = WholeInside(bounds, work, Frame);
    return place;
}
