// The small integer records of the platform: points, sizes and rectangles in logical or device units.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using LONG = int32_t;
using BOOL = int32_t;
using COLORREF = uint32_t; // 0x00BBGGRR

// Equality compares the coordinates exactly, and a default point is (0, 0), not a marked "unset"
// value.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int32_t AX, int32_t AY) : X(AX), Y(AY) {}
    QPoint ToQPoint() const { return QPoint(X, Y); }
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int32_t ACx, int32_t ACy) : cx(ACx), cy(ACy) {}
    constexpr int32_t Width() const { return cx; }
    constexpr int32_t Height() const { return cy; }
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom lie outside the rectangle, as with the platform's rectangles.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom)
        : Left(ALeft), Top(ATop), Right(ARight), Bottom(ABottom)
    {}
    constexpr TRect(const TPoint& TopLeft, const TPoint& BottomRight)
        : Left(TopLeft.X), Top(TopLeft.Y), Right(BottomRight.X), Bottom(BottomRight.Y)
    {}
    // Right is exclusive, so no 1 is added: Left 4 and Right 10 give 6. Flipped edges give a
    // negative width, so normalize first where a true extent is needed.
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
    constexpr TPoint BottomRight() const { return TPoint(Right, Bottom); }
    // Flipped rectangles count as empty too, not just those of zero width or height.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // The half-open test lets adjoining rectangles share an edge without both claiming a point:
    // (0, 0, 10, 10) holds (9, 9) but not (10, 10).
    constexpr bool Contains(const TPoint& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    // The rectangle with Left <= Right and Top <= Bottom.
    constexpr TRect Normalized() const
    {
        // Each axis is ordered on its own: (10, 2, 4, 8) becomes (4, 2, 10, 8).
        return TRect(Left < Right ? Left : Right, Top < Bottom ? Top : Bottom, Left < Right ? Right : Left,
                     Top < Bottom ? Bottom : Top);
    }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect& R)
    {
        // QRect's right() and bottom() are the last pixels inside, so the exclusive edges come
        // from origin plus size: origin (2, 3) with size 4 by 5 gives Right 6 and Bottom 8.
        return TRect(R.left(), R.top(), R.left() + R.width(), R.top() + R.height());
    }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

inline constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    return TRect(Left, Top, Right, Bottom);
}
inline constexpr TPoint Point(int32_t X, int32_t Y) { return TPoint(X, Y); }

inline constexpr COLORREF RGB(uint8_t R, uint8_t G, uint8_t B)
{
    // Red takes the lowest byte, opposite to Qt's QRgb: RGB(0x12, 0x34, 0x56) is 0x00563412, so
    // the two formats cannot be exchanged without reordering.
    return COLORREF(R) | (COLORREF(G) << 8) | (COLORREF(B) << 16);
}
inline constexpr uint8_t GetRValue(COLORREF C) { return uint8_t(C & 0xFF); }
inline constexpr uint8_t GetGValue(COLORREF C) { return uint8_t((C >> 8) & 0xFF); }
// The mask drops the top byte, so bits set there don't alter the blue.
inline constexpr uint8_t GetBValue(COLORREF C) { return uint8_t((C >> 16) & 0xFF); }
