/*
 * Splits a text path at its markers into one object per character, which can then be turned,
 * moved, grouped into lines or surrounded by a glow. Text that nothing changes is only copied at
 * first; Count and GetItems make the split when characters are first needed, under a lock and an
 * atomic flag. The glow unites scan rectangles of each character into one region, which is kept
 * under a second lock, painted into a bitmap, blurred and drawn. Two free routines set characters
 * one below the other and fill a path aligned in a frame.
 */
#include "drawing/text/GPTextCharPaths.h"

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>

namespace {

// The matrix turns clockwise for positive angles because Y grows downwards. Callers pass the
// negated character angle, so a positive character angle turns counter-clockwise. With angle 0 the
// points keep their exact values.
void TurnPath(TGPGraphicsPath* Path, float Angle, const TGPPointF& About)
{
    if (Angle == 0)
        return;
    TGPMatrix M;
    M.RotateAt(Angle, About);
    Path->Transform(&M);
}

void MovePath(TGPGraphicsPath* Path, float DX, float DY)
{
    if (DX == 0 && DY == 0)
        return;
    TGPMatrix M;
    M.Translate(DX, DY);
    Path->Transform(&M);
}

TGPRectF BoundsOf(const TGPGraphicsPath* Path)
{
    TGPRectF B;
    Path->GetBounds(&B);
    return B;
}

// Line segments of a flattened path, closing segments of closed figures included.
struct TSegment {
    TGPPointF A, B;
};

// Expects a flattened path, since each point is taken as the corner of a straight line. A closed
// triangle of points 0, 1, 2 gives the segments 0-1, 1-2 and 2-0; the same figure left open gives
// only the first two. A figure of a single point gives none.
std::vector<TSegment> SegmentsOf(const TGPGraphicsPath& Flat)
{
    std::vector<TSegment> Segs;
    const auto& Pts = Flat.Points();
    const auto& Types = Flat.Types();
    size_t Start = 0;
    for (size_t K = 0; K < Pts.size(); ++K) {
        if ((Types[K] & PathPointTypePathTypeMask) == PathPointTypeStart)
            Start = K;
        const bool LastOfFigure =
            K + 1 >= Pts.size() || (Types[K + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
        if (!LastOfFigure)
            Segs.push_back({Pts[K], Pts[K + 1]});
        else if ((Types[K] & PathPointTypeCloseSubpath) && K > Start)
            Segs.push_back({Pts[K], Pts[Start]});
    }
    return Segs;
}

// Lowest and highest crossing of the segments with the vertical line at X (Vertical) or the
// leftmost and rightmost with the horizontal line at Y.
bool Crossings(const std::vector<TSegment>& Segs, float V, bool Vertical, float& Lo, float& Hi)
{
    bool Any = false;
    for (const auto& S : Segs) {
        const float A1 = Vertical ? S.A.X : S.A.Y, A2 = Vertical ? S.B.X : S.B.Y;
        const float B1 = Vertical ? S.A.Y : S.A.X, B2 = Vertical ? S.B.Y : S.B.X;
        // The range is half open: a corner shared by two segments running on in the same direction
        // counts for one of them only. A segment parallel to the scan line has A1 equal to A2 and
        // never passes, which also keeps the division below from dividing by zero.
        const bool In = (V >= A1 && V < A2) || (V >= A2 && V < A1);
        if (!In)
            continue;
        // Linear interpolation: for a segment from (0, 10) to (4, 30) and a vertical line at 1
        // this gives 10 + 20 * 1 / 4 = 15.
        const float C = B1 + (B2 - B1) * (V - A1) / (A2 - A1);
        if (!Any)
            Lo = Hi = C;
        else {
            Lo = std::min(Lo, C);
            Hi = std::max(Hi, C);
        }
        Any = true;
    }
    // Only the outermost crossings are returned, so holes between them vanish. When nothing is
    // hit, Lo and Hi keep the caller's values.
    return Any;
}

// Steps of one unit, coarser for absurd extents so that the passes stay bounded.
float ScanStep(float Extent) { return std::max(1.0f, Extent / 20000.0f); }

} // namespace

// ---------------------------------------------------------------- TGPTextCharInfo

TGPTextCharInfo::TGPTextCharInfo(TGPGraphicsPath* Path, float Rotate, const TGPPointF& Offset)
{
    // Measured before the turn, so the box is that of the upright character. The turn is about the
    // box's centre, and only the offset moves the box afterwards.
    FCharRect = BoundsOf(Path);
    TurnPath(Path, -Rotate, RectCenterF(FCharRect));
    MovePath(Path, Offset.X, Offset.Y);
    OffsetRectF(FCharRect, Offset.X, Offset.Y);
    FRotate = Rotate;
    FCharPath.reset(Path->Clone());
    // Winding fill keeps overlapping figures of the same direction solid, where alternate fill
    // would cut a hole at the overlap.
    FCharPath->SetFillMode(FillModeWinding);
}

TGPTextCharInfo::TGPTextCharInfo(const TGPGraphicsPath* Path, const TGPPointF& Center, float Rotate,
                                 const TGPRectF& LineRect)
{
    FRotate = Rotate;
    FCharPath.reset(Path->Clone());
    FCharRect = BoundsOf(FCharPath.get());
    // The width comes from the character and the height from the line, so characters given the
    // same LineRect get boxes of equal height.
    FCharRect.Y = LineRect.Y;
    FCharRect.Height = LineRect.Height;
    // FCenter is still at its default here, so a path built about the origin moves by the whole of
    // Center.
    MoveAndRotate(Center, Rotate);
}

TGPTextCharInfo::TGPTextCharInfo(const TGPGraphicsPath* Path, const TGPRectF& Bounds)
    : FCharPath(Path->Clone()), FCharRect(Bounds), FCenter(RectCenterF(Bounds))
{}

TGPTextCharInfo::~TGPTextCharInfo() = default;

void TGPTextCharInfo::MoveAndRotate(const TGPPointF& CharPos, float Angle)
{
    // Expects the path to stand at FCenter and unturned: the move is the difference to FCenter,
    // and the turn is added to any the path already has, while FRotate is simply set. The move
    // comes first because the turn is about the new place.
    MovePath(FCharPath.get(), CharPos.X - FCenter.X, CharPos.Y - FCenter.Y);
    TurnPath(FCharPath.get(), -Angle, CharPos);
    CenterRectFAt(FCharRect, CharPos);
    FRotate = Angle;
}

void TGPTextCharInfo::AddOversized(TGPRegion* Region, float Thickness, TGPPointF& Ptl, TGPPointF& Pbl, TGPPointF& Ptr,
                                   TGPPointF& Pbr) const
{
    // The scan needs straight lines, so a copy is flattened to within 0.25 units; FCharPath keeps
    // its curves.
    TGPGraphicsPath Flat(*FCharPath);
    Flat.Flatten(nullptr, 0.25f);
    const TGPRectF B = BoundsOf(&Flat);
    const std::vector<TSegment> Segs = SegmentsOf(Flat);
    const float T = Thickness;
    Ptr.Y = 100000;
    Pbr.Y = -100000;

    // Column pass: runs of columns with the same extent become rectangles grown by T.
    bool First = true;
    bool RunOpen = false;
    float X0 = 0, Y0 = 0, Y1 = 0;
    bool LastHit = false;
    float LastX = 0, LastLo = 0, LastHi = 0;
    // Up to an extent of 20000 the step is 1; an extent of 40000 is scanned in steps of 2, which
    // bounds the pass at about 20000 columns.
    const float StepX = ScanStep(B.Width);
    float X = B.X;
    for (; X <= B.X + B.Width; X += StepX) {
        float Lo = 0, Hi = 0;
        const bool Hit = Crossings(Segs, X, true, Lo, Hi);
        // A run lasts while both crossings stay exactly equal. An upright stem becomes one
        // rectangle; a slanted edge gives about one for each column.
        if (RunOpen && (!Hit || Lo != Y0 || Hi != Y1)) {
            // A run from X0 = 10 to X = 14 with Y from 5 to 25 and T = 2 becomes the rectangle at
            // (8, 3), 8 wide and 24 high.
            Region->Union(TGPRectF(X0 - T, Y0 - T, X - X0 + 2 * T, Y1 - Y0 + 2 * T));
            RunOpen = false;
        }
        if (!Hit)
            continue;
        LastHit = true;
        LastX = X;
        LastLo = Lo;
        LastHi = Hi;
        // Columns within a run have the same extent as its first one, so the corner points are
        // compared only when a run starts. The last column is remembered for the step after the
        // loop.
        if (RunOpen)
            continue;
        RunOpen = true;
        X0 = X;
        Y0 = Lo;
        Y1 = Hi;
        if (First) {
            Ptl = Ptr = TGPPointF(X, Lo);
            Pbl = Pbr = TGPPointF(X, Hi);
            First = false;
        } else {
            // On equal height the left points stay where they are (strict comparison) and the
            // right points move on (equality included). In a T all columns have the same top: Ptl
            // stays at the first column, while Ptr passes to the start of the last run.
            if (Lo < Ptl.Y)
                Ptl = TGPPointF(X, Lo);
            if (Hi > Pbl.Y)
                Pbl = TGPPointF(X, Hi);
            if (Lo <= Ptr.Y)
                Ptr = TGPPointF(X, Lo);
            if (Hi >= Pbr.Y)
                Pbr = TGPPointF(X, Hi);
        }
    }
    if (RunOpen)
        Region->Union(TGPRectF(X0 - T, Y0 - T, X - X0 + 2 * T, Y1 - Y0 + 2 * T));
    // Carries the right points from the start of the last run to its last column, provided that
    // column is as high or as low as the best so far. For the T this puts Ptr at the right end of
    // the bar.
    if (LastHit) {
        if (LastLo <= Ptr.Y)
            Ptr = TGPPointF(LastX, LastLo);
        if (LastHi >= Pbr.Y)
            Pbr = TGPPointF(LastX, LastHi);
    }

    // Row pass: fills the bays that the columns leave open at the sides.
    RunOpen = false;
    float R0 = 0, XL = 0, XR = 0;
    const float StepY = ScanStep(B.Height);
    // Rows start T below the top and end T above the bottom, so a character lower than 2 * T gets
    // no row at all.
    float Y = B.Y + T;
    for (; Y <= B.Y + B.Height - T; Y += StepY) {
        float Lo = 0, Hi = 0;
        const bool Hit = Crossings(Segs, Y, false, Lo, Hi);
        if (RunOpen && (!Hit || Lo != XL || Hi != XR)) {
            // Row rectangles are not grown. In a U the middle columns meet only the bottom arc,
            // but a row through both stems reaches from the outer left to the outer right edge and
            // so closes the bay.
            Region->Union(TGPRectF(XL, R0, XR - XL, Y - R0));
            RunOpen = false;
        }
        if (!Hit || RunOpen)
            continue;
        RunOpen = true;
        R0 = Y;
        XL = Lo;
        XR = Hi;
    }
    if (RunOpen)
        Region->Union(TGPRectF(XL, R0, XR - XL, Y - R0));
}

// ---------------------------------------------------------------- TGPTextCharPaths

TGPTextCharPaths::TGPTextCharPaths() = default;

TGPTextCharPaths::TGPTextCharPaths(TGPGraphicsPath* TextPath, bool Rotate, bool Offset, const TSingleDynArray& Rotates,
                                   const TPointFDynArray& Offsets, TGPGraphicsPath* RotPath, const TGPRectF&, float)
{
    // A switch without entries counts as off, so such text also takes the deferred way.
    const bool Turned = Rotate && !Rotates.empty();
    const bool Moved = Offset && !Offsets.empty();
    if (!Turned && !Moved && TextPath->MarkersStartFigures()) {
        // The characters joined again are the text path itself: it is split when a character is
        // first asked for, which plain text never does.
        FSource = std::make_unique<TGPGraphicsPath>(*TextPath);
        // Set after FSource and with release order: a thread that sees the flag through the
        // acquire load in Split also sees the finished path.
        FUnsplit.store(true, std::memory_order_release);
        if (RotPath) {
            // RotPath takes over the figures but keeps the fill mode its owner has set.
            const FillMode Mode = RotPath->GetFillMode();
            *RotPath = *TextPath;
            RotPath->SetFillMode(Mode);
        }
        return;
    }
    SplitPath(TextPath, Rotate, Offset, Rotates, Offsets, RotPath);
}

void TGPTextCharPaths::SplitNow() const
{
    const std::lock_guard<std::mutex> Lock(FSplitLock);
    // Asked again under the lock: of two threads that both saw the flag set, the second finds the
    // work done. The mutex already orders the data, so a relaxed load is enough.
    if (!FUnsplit.load(std::memory_order_relaxed))
        return;
    // SplitPath must not call Count or GetItems while it runs from here. The flag is still set, so
    // they would come back to this function and lock the same non-recursive mutex again. Append
    // goes straight to FChars for that reason.
    SplitPath(FSource.get(), false, false, {}, {}, nullptr);
    FSource.reset();
    // Cleared last: from this moment other threads read FChars without taking the lock.
    FUnsplit.store(false, std::memory_order_release);
}

void TGPTextCharPaths::SplitPath(const TGPGraphicsPath* TextPath, bool Rotate, bool Offset,
                                 const TSingleDynArray& Rotates, const TPointFDynArray& Offsets,
                                 TGPGraphicsPath* RotPath) const
{
    if (RotPath)
        RotPath->Reset();
    const TGPRectF TB = BoundsOf(TextPath);
    float Px = TB.X, Py = TB.Y;
    size_t I = 0, J = 0;
    float A = 0;
    TGPPointF O;
    TGPGraphicsPathIterator It(TextPath);
    TGPGraphicsPath S;
    while (It.NextMarker(&S) > 0) {
        // A range without points makes no character and uses up no entry of Rotates or Offsets.
        if (S.GetPointCount() == 0)
            continue;
        // Missing entries leave the characters unturned or unmoved.
        if (Rotate && !Rotates.empty()) {
            // The lists repeat over the text: with two angles the characters take entries 0, 1, 0,
            // 1 and so on.
            A = Rotates[I];
            I = (I + 1) % Rotates.size();
        }
        if (Offset && !Offsets.empty()) {
            O = Offsets[J];
            J = (J + 1) % Offsets.size();
        }
        // The constructor turns and moves S itself, so the AddPath further down hands RotPath the
        // changed character, not the original.
        auto* Info = new TGPTextCharInfo(&S, A, O);
        Append(Info);
        const TGPRectF& R = Info->CharRect();
        const float Cx = R.X + R.Width / 2;
        // A new line begins when the centre does not advance to the right or the box starts below
        // the bottom of the previous one. After a centre at 50, a character centred at 8 starts a
        // line. The boxes include the offsets, so a large offset can also start one.
        Info->SetNewLine(Px >= Cx || R.Y > Py);
        Px = Cx;
        Py = R.Y + R.Height;
        if (RotPath)
            RotPath->AddPath(&S, false);
    }
}

TGPTextCharPaths::TGPTextCharPaths(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const QString& Text,
                                   const TGPFontFamily* Family, float Size, int32_t Style, bool RotateChars,
                                   TAlignment Alignment)
{
    PlaceAlongPath(Graphics, Path, Text, Family, Size, Style, RotateChars, Alignment);
}

TGPTextCharPaths::~TGPTextCharPaths() = default;

void TGPTextCharPaths::AddCharPath(const TGPGraphicsPath* CharPath, const TGPPointF& CharPos, float Angle,
                                   const TGPRectF& LineRect)
{
    // Deferred characters must be in the list before the new one is appended, or the later split
    // would place them after it.
    Split();
    Append(new TGPTextCharInfo(CharPath, CharPos, Angle, LineRect));
}

void TGPTextCharPaths::TwistChars(bool DoRotate, bool DoOffset, const TSingleDynArray& Rotates,
                                  const TPointFDynArray& Offsets)
{
    size_t I = 0, J = 0;
    for (int32_t K = 0; K < Count(); ++K) {
        TGPTextCharInfo* C = GetItems(K);
        if (DoRotate && !Rotates.empty()) {
            const float A = Rotates[I];
            I = (I + 1) % Rotates.size();
            // The turn is added to the one the character already has, about the centre of its box.
            // The box itself is only moved, never turned, so repeated calls keep the same centre
            // of rotation as long as no offset is applied.
            TurnPath(C->FCharPath.get(), -A, RectCenterF(C->FCharRect));
            C->FRotate += A;
        }
        if (DoOffset && !Offsets.empty()) {
            const TGPPointF O = Offsets[J];
            J = (J + 1) % Offsets.size();
            MovePath(C->FCharPath.get(), O.X, O.Y);
            OffsetRectF(C->FCharRect, O.X, O.Y);
        }
    }
}

void TGPTextCharPaths::DrawGlowChars(TMyGraphics* Graphics, const TGPRectF& TxtRect, ARGB Color, float Thickness,
                                     float Offset)
{
    // The glow region is a cache of the characters; painting on the zoom thread builds it too.
    std::unique_lock<std::mutex> Lock(FRegionLock);
    if (!FRegion) {
        FRegion = std::make_unique<TGPRegion>();
        FRegion->MakeEmpty();
        TGPPointF Ptl, Pbl, Ptr, Pbr, PrevR, PrevBR;
        for (int32_t K = 0; K < Count(); ++K) {
            const TGPTextCharInfo* C = GetItems(K);
            C->AddOversized(FRegion.get(), Thickness, Ptl, Pbl, Ptr, Pbr);
            // The first letter of a line has no neighbour to its left; bridging there would pull a
            // band across to the end of the line above.
            if (K > 0 && !C->NewLine()) {
                // Bridges the gap to the letter before.
                TGPGraphicsPath Bridge;
                // The corners run round the quadrilateral: this letter's top left, the previous
                // letter's top right and bottom right, this letter's bottom left. Another order
                // could make the polygon cross itself.
                const TGPPointF Q[4] = {Ptl, PrevR, PrevBR, Pbl};
                Bridge.AddPolygon(Q, 4);
                FRegion->Union(&Bridge);
            }
            PrevR = Ptr;
            PrevBR = Pbr;
        }
    }
    TGPRectF D = TxtRect;
    // The region reaches Thickness beyond the letters and the blur spreads it further, so the
    // bitmap needs a margin: 20 units for a Thickness of 4.
    InflateRectF(D, 5 * Thickness, 5 * Thickness);
    const double BW = std::ceil(double(D.Width)), BH = std::ceil(double(D.Height));
    // An empty or absurd destination draws nothing rather than allocating without limit.
    if (!(BW >= 1 && BH >= 1) || BW * BH > 64.0 * 1024 * 1024)
        return;
    TGPBitmap Bitmap(int32_t(BW), int32_t(BH), PixelFormat32bppARGB);
    // The empty pixels carry the glow colour with alpha 0, so that the blur softens the edge
    // without mixing in another colour.
    BmpClearToColor(&Bitmap, Color & 0x00FFFFFFu);
    {
        TMyGraphics BG(&Bitmap);
        BG.SetPageUnit(UnitMillimeter);
        BG.SetPageScale(Graphics->Faktor());
        BG.SetSmoothingMode(SmoothingModeHighQuality);
        // Puts the top left of the widened rectangle at the bitmap's origin. Offset is added to D
        // only later, so it shifts the finished picture and not the drawing inside it.
        BG.TranslateTransform(-D.X, -D.Y);
        const TGPSolidBrush Brush(Color);
        BG.FillRegion(&Brush, FRegion.get());
    }
    // The shared region has been read; blurring and drawing touch only the local bitmap, so other
    // threads need not wait for them.
    Lock.unlock();
    BmpGaussianBlur(&Bitmap, int32_t(Round(Thickness)) + 2);
    const GraphicsState State = Graphics->Save();
    Graphics->SetSmoothingMode(SmoothingModeHighQuality);
    Graphics->SetCompositingQuality(CompositingQualityGammaCorrected);
    D.X += Offset;
    Graphics->DrawImage(&Bitmap, D, false, false, false);
    Graphics->Restore(State);
}

void TGPTextCharPaths::FillMultiColors(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath, const TGPColors& Colors,
                                       bool Oszilierend)
{
    if (Colors.empty())
        return;
    const int32_t N = int32_t(Colors.size());
    int32_t K = 0, Dir = 1;
    TGPGraphicsPathIterator It(TextPath);
    TGPGraphicsPath S;
    while (It.NextMarker(&S) > 0) {
        const TGPSolidBrush Brush(Colors[size_t(K)]);
        Graphics->FillPath(&Brush, &S);
        // With one colour the index must stay at 0: the swinging step below would turn round and
        // arrive at -1.
        if (N == 1)
            continue;
        if (!Oszilierend) {
            K = (K + 1) % N;
            continue;
        }
        // Swings between the ends without repeating the end colours: three colours are taken in
        // the order 0, 1, 2, 1, 0, 1.
        if (K + Dir < 0 || K + Dir >= N)
            Dir = -Dir;
        K += Dir;
    }
}

bool TGPTextCharPaths::GetLineRects(TRectFDynArray& LineRects, bool TextBounds) const
{
    LineRects.clear();
    if (Count() == 0)
        return false;
    TGPGraphicsPath Joined;
    // A line without any character yields no rectangle.
    auto Close = [&] {
        if (Joined.GetPointCount() > 0)
            LineRects.push_back(BoundsOf(&Joined));
        Joined.Reset();
    };
    for (int32_t K = 0; K < Count(); ++K) {
        const TGPTextCharInfo* C = GetItems(K);
        // The flag belongs to the first character of a line, so the line before is closed ahead of
        // adding it. The last line has no successor and is closed after the loop.
        if (C->NewLine())
            Close();
        Joined.AddPath(C->CharPath(), false);
    }
    Close();
    if (TextBounds && !LineRects.empty()) {
        // Joins the line rectangles by their edges: (0, 0, 50, 10) and (5, 12, 60, 10) become (0,
        // 0, 65, 22).
        float L = LineRects[0].X, T = LineRects[0].Y;
        float R = L + LineRects[0].Width, B = T + LineRects[0].Height;
        for (const auto& Q : LineRects) {
            L = std::min(L, Q.X);
            T = std::min(T, Q.Y);
            R = std::max(R, Q.X + Q.Width);
            B = std::max(B, Q.Y + Q.Height);
        }
        LineRects.assign(1, TGPRectF(L, T, R - L, B - T));
    }
    return !LineRects.empty();
}

void TGPTextCharPaths::GetTextPath(TGPGraphicsPath* TextPath) const
{
    TextPath->Reset();
    for (int32_t K = 0; K < Count(); ++K)
        TextPath->AddPath(GetItems(K)->CharPath(), false);
}

void TGPTextCharPaths::SetCount(int32_t Value)
{
    // The list can only be shortened: a negative value empties it, and a value at or above the
    // present count changes nothing. Count makes a deferred split first, so there are characters
    // to cut.
    Value = std::max(Value, 0);
    if (Value >= Count())
        return;
    FChars.Resize(Value);
}

// ---------------------------------------------------------------- unit routines

QString CharsToLines(const QString& Text)
{
    QString R;
    for (qsizetype K = 0; K < Text.size(); ++K) {
        // The break goes before each character but the first, so "AB" becomes "A", CR LF, "B" with
        // none at the end, and an empty text stays empty.
        if (!R.isEmpty())
            R += QStringLiteral("\r\n");
        R += Text[K];
        // A surrogate pair is one character.
        if (Text[K].isHighSurrogate() && K + 1 < Text.size() && Text[K + 1].isLowSurrogate())
            R += Text[++K];
    }
    return R;
}

void FillPathAligned(TMyGraphics* Graphics, TGPSolidBrush* Brush, const TGPGraphicsPath* Path, const TGPRectF& Rect,
                     const TGPRectF& Frame, uint8_t HorzAlign, int32_t VertAlign)
{
    // The path lies at the origin, so the frame's corner is already the move for left and top.
    // With a frame at X = 10 and 100 wide and a Rect 40 wide, right alignment moves by 70 and
    // centring by 40. A Rect larger than the frame sticks out on both sides when centred.
    float DX = Frame.X, DY = Frame.Y;
    if (HorzAlign == 1)
        DX += Frame.Width - Rect.Width;
    else if (HorzAlign == 2)
        DX += (Frame.Width - Rect.Width) / 2;
    if (VertAlign == 1)
        DY += (Frame.Height - Rect.Height) / 2;
    else if (VertAlign == 2)
        DY += Frame.Height - Rect.Height;
    TGPGraphicsPath Copy(*Path);
    MovePath(&Copy, DX, DY);
    Graphics->FillPath(Brush, &Copy);
}
