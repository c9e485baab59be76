// GDI+ geometry: points, sizes, rectangles and character ranges in float and integer form.
#pragma once

#include <algorithm>
#include <cstdint>

struct TGPPointF {
    float X = 0;
    float Y = 0;

    bool Equals(const TGPPointF& P) const { return X == P.X && Y == P.Y; }
    // Exact comparison without tolerance: coordinates reached by different float arithmetic may
    // differ, and a NaN makes a point unequal to itself.
    friend bool operator==(const TGPPointF&, const TGPPointF&) = default;
    friend TGPPointF operator+(const TGPPointF& A, const TGPPointF& B) { return {A.X + B.X, A.Y + B.Y}; }
    friend TGPPointF operator-(const TGPPointF& A, const TGPPointF& B) { return {A.X - B.X, A.Y - B.Y}; }
};

struct TGPPoint {
    int32_t X = 0;
    int32_t Y = 0;

    bool Equals(const TGPPoint& P) const { return X == P.X && Y == P.Y; }
    friend bool operator==(const TGPPoint&, const TGPPoint&) = default;
    friend TGPPoint operator+(const TGPPoint& A, const TGPPoint& B) { return {A.X + B.X, A.Y + B.Y}; }
    friend TGPPoint operator-(const TGPPoint& A, const TGPPoint& B) { return {A.X - B.X, A.Y - B.Y}; }
};

struct TGPSizeF {
    float Width = 0;
    float Height = 0;

    // Both sides must be 0: a size of 0 x 5 is not Empty here, while a rectangle of that size has
    // IsEmptyArea true.
    bool Empty() const { return Width == 0 && Height == 0; }
    bool Equals(const TGPSizeF& S) const { return Width == S.Width && Height == S.Height; }
    friend bool operator==(const TGPSizeF&, const TGPSizeF&) = default;
    friend TGPSizeF operator+(const TGPSizeF& A, const TGPSizeF& B) { return {A.Width + B.Width, A.Height + B.Height}; }
    friend TGPSizeF operator-(const TGPSizeF& A, const TGPSizeF& B) { return {A.Width - B.Width, A.Height - B.Height}; }
};

struct TGPSize {
    int32_t Width = 0;
    int32_t Height = 0;

    bool Empty() const { return Width == 0 && Height == 0; }
    bool Equals(const TGPSize& S) const { return Width == S.Width && Height == S.Height; }
    friend bool operator==(const TGPSize&, const TGPSize&) = default;
};

// Position and size are stored, right and bottom are derived: changing X alone moves the right
// edge too. Negative sizes are kept as given and count as an empty area.
struct TGPRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    TGPRectF Clone() const { return *this; }
    TGPPointF GetLocation() const { return {X, Y}; }
    TGPSizeF GetSize() const { return {Width, Height}; }
    TGPRectF GetBounds() const { return *this; }
    float GetLeft() const { return X; }
    float GetTop() const { return Y; }
    float GetRight() const { return X + Width; }
    float GetBottom() const { return Y + Height; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Equals(const TGPRectF& R) const { return X == R.X && Y == R.Y && Width == R.Width && Height == R.Height; }
    friend bool operator==(const TGPRectF&, const TGPRectF&) = default;
    // Right and bottom edges are outside, as on the platform.
    bool Contains(float PX, float PY) const { return PX >= X && PX < X + Width && PY >= Y && PY < Y + Height; }
    bool Contains(const TGPPointF& P) const { return Contains(P.X, P.Y); }
    // Edges may coincide, so a rectangle contains itself, though Contains for a point leaves out
    // the right and bottom edges.
    bool Contains(const TGPRectF& R) const
    {
        return X <= R.X && R.GetRight() <= GetRight() && Y <= R.Y && R.GetBottom() <= GetBottom();
    }
    // Moves every edge outwards, hence twice the amount on the size: {10, 10, 20, 20} by 5 gives
    // {5, 5, 30, 30}. Negative amounts shrink without a stop at zero: a width of 20 with DX -15
    // becomes -10.
    void Inflate(float DX, float DY)
    {
        X -= DX;
        Y -= DY;
        Width += 2 * DX;
        Height += 2 * DY;
    }
    void Offset(float DX, float DY)
    {
        X += DX;
        Y += DY;
    }
    void Offset(const TGPPointF& P) { Offset(P.X, P.Y); }
    // Strict comparisons: rectangles that only share an edge don't intersect. X ranges 0 to 10 and
    // 10 to 15 fail at 10 > 10.
    bool IntersectsWith(const TGPRectF& R) const
    {
        return GetLeft() < R.GetRight() && GetTop() < R.GetBottom() && GetRight() > R.GetLeft() &&
            GetBottom() > R.GetTop();
    }
    // Empty result (and false) when A and B do not overlap.
    static bool Intersect(TGPRectF& C, const TGPRectF& A, const TGPRectF& B)
    {
        // All edges are read before C is written, so C may be A or B; the one-argument Intersect
        // relies on this.
        const float L = std::max(A.GetLeft(), B.GetLeft()), T = std::max(A.GetTop(), B.GetTop());
        const float R = std::min(A.GetRight(), B.GetRight()), Bo = std::min(A.GetBottom(), B.GetBottom());
        // Without overlap the result isn't reset to zeros: X ranges 0 to 10 and 20 to 25 give L =
        // 20, R = 10 and width -10. Check the return value before using C.
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
    bool Intersect(const TGPRectF& R) { return Intersect(*this, *this, R); }
    // The smallest rectangle around both, gaps included. An empty operand isn't skipped: a default
    // rectangle joined with {10, 10, 5, 5} gives {0, 0, 15, 15}, so start a running union from the
    // first real rectangle.
    static bool Union(TGPRectF& C, const TGPRectF& A, const TGPRectF& B)
    {
        const float L = std::min(A.GetLeft(), B.GetLeft()), T = std::min(A.GetTop(), B.GetTop());
        const float R = std::max(A.GetRight(), B.GetRight()), Bo = std::max(A.GetBottom(), B.GetBottom());
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
};

// The integer twin of TGPRectF with the same rules. X + Width and Y + Height must fit in int32_t,
// as signed overflow is undefined.
struct TGPRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    TGPRect Clone() const { return *this; }
    TGPPoint GetLocation() const { return {X, Y}; }
    TGPSize GetSize() const { return {Width, Height}; }
    TGPRect GetBounds() const { return *this; }
    int32_t GetLeft() const { return X; }
    int32_t GetTop() const { return Y; }
    int32_t GetRight() const { return X + Width; }
    int32_t GetBottom() const { return Y + Height; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Equals(const TGPRect& R) const { return X == R.X && Y == R.Y && Width == R.Width && Height == R.Height; }
    friend bool operator==(const TGPRect&, const TGPRect&) = default;
    // Counts whole pixels: X = 2 with Width 3 holds columns 2, 3 and 4.
    bool Contains(int32_t PX, int32_t PY) const { return PX >= X && PX < X + Width && PY >= Y && PY < Y + Height; }
    bool Contains(const TGPPoint& P) const { return Contains(P.X, P.Y); }
    bool Contains(const TGPRect& R) const
    {
        return X <= R.X && R.GetRight() <= GetRight() && Y <= R.Y && R.GetBottom() <= GetBottom();
    }
    void Inflate(int32_t DX, int32_t DY)
    {
        X -= DX;
        Y -= DY;
        Width += 2 * DX;
        Height += 2 * DY;
    }
    void Offset(int32_t DX, int32_t DY)
    {
        X += DX;
        Y += DY;
    }
    void Offset(const TGPPoint& P) { Offset(P.X, P.Y); }
    bool IntersectsWith(const TGPRect& R) const
    {
        return GetLeft() < R.GetRight() && GetTop() < R.GetBottom() && GetRight() > R.GetLeft() &&
            GetBottom() > R.GetTop();
    }
    // C may be A or B here too. Rectangles that only touch give a size of 0 and false.
    static bool Intersect(TGPRect& C, const TGPRect& A, const TGPRect& B)
    {
        const int32_t L = std::max(A.GetLeft(), B.GetLeft()), T = std::max(A.GetTop(), B.GetTop());
        const int32_t R = std::min(A.GetRight(), B.GetRight()), Bo = std::min(A.GetBottom(), B.GetBottom());
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
    bool Intersect(const TGPRect& R) { return Intersect(*this, *this, R); }
    // False means that the bounding rectangle itself has no area, not that A and B lie apart.
    static bool Union(TGPRect& C, const TGPRect& A, const TGPRect& B)
    {
        const int32_t L = std::min(A.GetLeft(), B.GetLeft()), T = std::min(A.GetTop(), B.GetTop());
        const int32_t R = std::max(A.GetRight(), B.GetRight()), Bo = std::max(A.GetBottom(), B.GetBottom());
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
};

// Covers First up to but not including First + Length: 3 and 2 stand for the characters at 3 and
// 4.
struct TCharacterRange {
    int32_t First = 0;
    int32_t Length = 0;
    friend bool operator==(const TCharacterRange&, const TCharacterRange&) = default;
};
