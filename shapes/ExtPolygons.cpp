// TGPExtPolygons: building, painting, the text rectangle, copy and the shape record. The text warp
// is in TextWarp.cpp.
#include "shapes/ExtPolygons.h"

#include "shapes/ShapeEditing.h"

#include "shapes/PathRuns.h"
#include "shapes/ShapeBuilders.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/rtl/Lists.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds a shape from outlines kept in unit coordinates and maps them into a target box for
// painting and contours. Outlines come from a predefined form, a rectangle, a path or a stored
// record. Code that replaces them drops the selection first, because the current outline and the
// target of the alter values are plain pointers into the list. The text rectangle is a fraction of
// the box and follows the first outline's text area until a command or a drag pins it. Dragging
// its frame needs a fixed order: draw the frame, press on it, then move.
constexpr float FrameTolerance = 3.0f;
constexpr float MinTextRectSize = 0.1f;
// The smallest outline record: a float, four floats, an integer, four empty lists and a count.
constexpr int64_t SmallestOutlineBytes = 11 * 2;

} // namespace

// ---------------------------------------------------------------- construction

TGPExtPolygons::TGPExtPolygons() : FPolygonInfos(std::make_unique<TGPExtPolygonInfos>()) {}

TGPExtPolygons::TGPExtPolygons(int32_t ClipForm) : TGPExtPolygons()
{
    // The list is still empty here, so Add stores the identifier instead of turning the shape into
    // a user form.
    Add(ClipForm);
    if (!FPolygons.empty())
        FTextRect = FPolygons.front()->InnerRect();
}

TGPExtPolygons::TGPExtPolygons(TReader* Reader, int32_t Version) : TGPExtPolygons()
{
    // The delegated constructor has already finished, so a read error raised from here on still
    // runs the destructor.
    Read(Reader, Version);
    // A shape needs an outline; a record without one is broken.
    if (FPolygons.empty())
        TReader::ReadError();
    // The text area stands in for the text rectangle unless the user moved it.
    if (FStandardTR)
        FTextRect = FPolygons.front()->InnerRect();
}

TGPExtPolygons::TGPExtPolygons(const TGPExtPolygons& Source) : TGPExtPolygons() { Copy(Source); }

TGPExtPolygons::~TGPExtPolygons()
{
    // Runs in the destructor body, while the outlines and the other members still exist.
    ForgetEditedShape(this);
}

// ---------------------------------------------------------------- building

void TGPExtPolygons::OutlineTextAreaChanged(const TGPExtPolygon* Outline)
{
    // Compared by address: an outline that is not yet in the list, or is not the first, leaves the
    // text rectangle alone.
    if (FStandardTR && !FPolygons.empty() && FPolygons.front().get() == Outline)
        FTextRect = Outline->InnerRect();
}

void TGPExtPolygons::ApplyClipForm(int32_t Value)
{
    // Only the low 16 bits count, as in the field: 65541 equals a stored 5. An equal identifier
    // keeps the outlines with all their edits.
    if (uint16_t(Value) == FClipForm)
        return;
    // Must come before Add, which would otherwise append to the old outlines and mark the shape as
    // a user form.
    Clear();
    Add(Value);
    // The text follows the new form's text area unless the user placed it.
    if (FStandardTR && !FPolygons.empty())
        FTextRect = FPolygons.front()->InnerRect();
}

void TGPExtPolygons::Add(int32_t ClipForm)
{
    // Tested before anything is appended: only the first form put into an empty shape gives it its
    // identifier.
    if (!FPolygons.empty())
        MarkUserForm();
    else
        FClipForm = uint16_t(ClipForm);
    // Null for a simple form and also when no builder is found; both cases end in a single
    // outline.
    const TCompoundBuilder compound = IsCompoundShapeForm(ClipForm) ? CompoundBuilder(ClipForm) : nullptr;
    if (compound) {
        // The builder appends its outlines through the shape. This branch does not touch
        // FTextAllowed, so a builder that wants it changed calls SetTextAllowed.
        compound(this);
    } else {
        const TGPExtPolygonInfos& v = *FPolygonInfos;
        // A symmetric setting feeds one alter value to all four parameters, otherwise each
        // parameter has its own.
        const bool sym = v.Symetrisch();
        auto outline = std::make_unique<TGPExtPolygon>(this, ClipForm, (sym ? v.AltValue() : v.AltValue1()) / 100,
                                                       (sym ? v.AltValue() : v.AltValue2()) / 100,
                                                       (sym ? v.AltValue() : v.AltValue3()) / 100,
                                                       (sym ? v.AltValue() : v.AltValue4()) / 100);
        // Taken before the move below empties the unique_ptr. The outline itself stays where it is
        // on the heap, so the pointer remains valid.
        FCurrent = outline.get();
        FPolygons.push_back(std::move(outline));
        // A form whose text area has no width takes no text.
        FTextAllowed = FCurrent->InnerRect().Width > 0;
    }
    FHitAnchor = NoAnchor;
    // For a compound form this selects the last outline added and makes it the target of the alter
    // values.
    SelectPolygon(FCurrent);
}

void TGPExtPolygons::Add(const TGPRectF& RelRect)
{
    // Called before the outline is appended, so a listener of OnClipFormChanged still sees the old
    // list.
    MarkUserForm();
    FPolygons.push_back(std::make_unique<TGPExtPolygon>(this, RelRect));
    FHitAnchor = NoAnchor;
    SelectPolygon(FPolygons.back().get());
}

TGPExtPolygon* TGPExtPolygons::AddCompoundOutline()
{
    FPolygons.push_back(std::make_unique<TGPExtPolygon>(this));
    // Moves only FCurrent; the alter values get their target when Add calls SelectPolygon after
    // the builder returns.
    FCurrent = FPolygons.back().get();
    return FCurrent;
}

void TGPExtPolygons::AddFromPath(TGPGraphicsPath* SourcePath)
{
    MarkUserForm();
    TGPRectF b;
    // A path flat on either axis would divide by zero, so it is taken over in its own coordinates.
    if (SourcePath->GetBounds(&b) == Ok && b.Width != 0 && b.Height != 0) {
        // Maps x to (x - X) / Width. With X = 10 and Width = 20, 10 becomes 0 and 30 becomes 1.
        // The caller's path itself is changed.
        const TGPMatrix m(1 / b.Width, 0, 0, 1 / b.Height, -b.X / b.Width, -b.Y / b.Height);
        SourcePath->Transform(&m);
    }
    TGPExtPolygon* outline = nullptr;
    TGPPointF first;
    ForEachPathRun(SourcePath, [&](const TPathRun& Run) {
        // Each figure gets its own outline. The runs that follow go into it until the next figure
        // begins, so the first run has to begin one.
        if (Run.BeginsFigure) {
            FPolygons.push_back(std::make_unique<TGPExtPolygon>(this));
            outline = FPolygons.back().get();
            FCurrent = outline;
            first = Run.Points[0];
        }
        if (Run.Bezier)
            outline->AddBeziers(Run.Points, Run.Count);
        else
            outline->AddLines(Run.Points, Run.Count, false);
        // An outline is closed whether or not its figure was: an open figure gets its closing line.
        if (Run.EndsFigure) {
            const TGPPointF& last = Run.Points[Run.Count - 1];
            // A figure that already returns to its start gets no extra line of zero length.
            if (!(last == first))
                outline->AddLine(last, first);
            // Rebuilt once per figure, after the closing line, so that the path includes it.
            outline->RebuildPath();
        }
    });
    FHitAnchor = NoAnchor;
    // If the path held no figure, FCurrent is unchanged and is simply selected again.
    SelectPolygon(FCurrent);
}

void TGPExtPolygons::Clear()
{
    // Has to precede the clearing below, or FCurrent and the alter values would point at destroyed
    // outlines.
    SelectPolygon(nullptr);
    FHitAnchor = NoAnchor;
    FPolygons.clear();
    FPartIdx = -1;
}

void TGPExtPolygons::MarkUserForm()
{
    // Makes the notification fire once, on the change, and not for each later addition.
    if (FClipForm == esfUserForm)
        return;
    // Set before the callback, so a listener that asks for ClipForm already gets the user form.
    FClipForm = esfUserForm;
    if (OnClipFormChanged)
        OnClipFormChanged(this, esfUserForm);
}

void TGPExtPolygons::BlowUp()
{
    // The ranges start inverted, so a shape without outlines fails the extent test below and
    // nothing is scaled.
    float minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (const auto& p : FPolygons)
        p->UnionPartBounds(minX, maxX, minY, maxY);
    // Without an extent on both axes there is nothing to scale to the square.
    if (!(maxX > minX) || !(maxY > minY))
        return;
    // A second pass, because the common bounds are known only after the first. All outlines get
    // the same origin and extent, which keeps their positions to each other: a shape from 0.25 to
    // 0.75 passes 0.25 and 0.5.
    for (const auto& p : FPolygons)
        p->NormalizeParts(minX, minY, maxX - minX, maxY - minY);
}

void TGPExtPolygons::SelectPolygon(TGPExtPolygon* Outline)
{
    // Outline must belong to FPolygons or be null, since neither FCurrent nor the alter values
    // keep it alive.
    FCurrent = Outline;
    FPolygonInfos->SetParent(Outline);
}

// ---------------------------------------------------------------- paths and painting

void TGPExtPolygons::GetPath(TGPGraphicsPath* Path, const TGPRectF& TargetRect) const
{
    Path->Reset();
    // AddToPath only appends, so callers can collect several shapes in one path; the reset above
    // is what makes this method start afresh.
    AddToPath(Path, TargetRect);
}

void TGPExtPolygons::AddToPath(TGPGraphicsPath* Path, const TGPRectF& TargetRect) const
{
    for (const auto& p : FPolygons)
        p->AddPath(Path, TargetRect);
}

void TGPExtPolygons::Draw(TGPGraphics* Graphics, const TGPPen* Pen, const TGPRectF& OutRect) const
{
    TGPGraphicsPath path;
    AddToPath(&path, OutRect);
    Graphics->DrawPath(Pen, &path);
}

void TGPExtPolygons::Fill(TGPGraphics* Graphics, const TGPBrush* Brush, const TGPRectF& OutRect) const
{
    TGPGraphicsPath path;
    // All outlines go into one path, so where they overlap the path's fill mode decides, rather
    // than each being painted over the other.
    AddToPath(&path, OutRect);
    Graphics->FillPath(Brush, &path);
}

void TGPExtPolygons::Draw(TGPGraphics* Graphics, const TGPPen* Pen) const
{
    // Backwards, so the first outline is painted last and ends up on top.
    for (auto it = FPolygons.rbegin(); it != FPolygons.rend(); ++it)
        (*it)->Draw(Graphics, Pen);
}

void TGPExtPolygons::Clipping(TGPGraphics* Graphics) const
{
    // A shape without outlines leaves the graphics unclipped.
    Graphics->ResetClip();
    if (FPolygons.empty())
        return;
    // The first region has to replace the clip: after the reset it is infinite, and a union with
    // it would stay infinite.
    FPolygons.back()->SetClip(Graphics, CombineModeReplace);
    for (auto it = FPolygons.rbegin() + 1; it != FPolygons.rend(); ++it)
        (*it)->SetClip(Graphics, CombineModeUnion);
}

void TGPExtPolygons::GetInnerPath(TGPGraphicsPath* Path, TGPGraphicsPath* InnerPath, const TGPRectF& OutRect,
                                  float Space) const
{
    // Here the contour is formed outline by outline from OutRect and Path is not used; the other
    // branch works on Path alone and ignores OutRect.
    if (IsOlderCompoundShapeForm(FClipForm)) {
        for (const auto& p : FPolygons)
            p->GetInnerPath(InnerPath, OutRect, Space);
    } else {
        InnerContourPath(Path, InnerPath, Space, false);
    }
    // Merges overlapping pieces into one outline and flattens curves to lines that deviate by at
    // most 0.25.
    InnerPath->Outline(nullptr, 0.25f);
}

void TGPExtPolygons::GetOuterPath(TGPGraphicsPath* Path, TGPGraphicsPath* OuterPath, const TGPRectF& OutRect,
                                  float Space) const
{
    // Covers all compound forms, while GetInnerPath goes outline by outline only for the older
    // ones, so one form may take different branches in the two methods.
    if (OuterContourByOutline()) {
        for (const auto& p : FPolygons)
            p->GetOuterPath(OuterPath, OutRect, Space);
    } else {
        OuterContourPath(Path, OuterPath, Space, false);
    }
}

bool TGPExtPolygons::OuterContourByOutline() const { return IsCompoundShapeForm(FClipForm); }

std::unique_ptr<TGPBitmap> TGPExtPolygons::CreateBitmap(int32_t BmpWidth, int32_t BmpHeight) const
{
    auto bitmap = std::make_unique<TGPBitmap>(BmpWidth, BmpHeight, PixelFormat24bppRGB);
    // Declared after the bitmap it draws on, so it is destroyed first if an exception leaves the
    // method.
    TGPGraphics g(bitmap.get());
    g.Clear(0xFFFFFFFF);
    g.SetPageUnit(UnitPixel);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPGraphicsPath fill;
    // The outlines are gathered in one path and filled once, as in Fill.
    for (const auto& p : FPolygons)
        p->DrawToBitmap(&fill, BmpWidth, BmpHeight);
    g.FillPath(SharedBrush(), &fill);
    return bitmap;
}

void TGPExtPolygons::GetProgText(TStrings* Text) const
{
    // The name the generated text uses for the owner: a single outline is written against the
    // shape itself, several against the current outline.
    const QString parent = FPolygons.size() < 2 ? QStringLiteral("Self") : QStringLiteral("FCurrent");
    for (const auto& p : FPolygons) {
        p->GetProgText(Text, parent);
        Text->Add(QString());
    }
}

// ---------------------------------------------------------------- text rectangle

TGPRectF TGPExtPolygons::GetInnerRect() const
{
    return FPolygons.empty() ? TGPRectF{} : FPolygons.front()->InnerRect();
}

TGPRectF TGPExtPolygons::GetInnerRect(const TGPRectF& InnerRect) const
{
    return FPolygons.empty() ? TGPRectF{} : FPolygons.front()->GetInnerRect(InnerRect);
}

TGPRectF TGPExtPolygons::GetTextRect(const TGPRectF& InnerRect) const
{
    const TGPRectF& tr = FTextRect;
    // With a box at X = 100, 200 wide, a text rectangle at 0.25 and 0.5 wide starts at 150 and is
    // 100 wide.
    return TGPRectF{InnerRect.X + tr.X * InnerRect.Width, InnerRect.Y + tr.Y * InnerRect.Height,
                    tr.Width * InnerRect.Width, tr.Height * InnerRect.Height};
}

void TGPExtPolygons::ApplyTextRectCommand(const TGPRectF& Rect, bool Standard)
{
    if (FPolygons.empty())
        return;
    // Rectangle and flag change together; a rectangle marked standard is replaced when the first
    // outline's text area changes.
    FTextRect = Rect;
    FStandardTR = Standard;
}

void TGPExtPolygons::TextRectStandard() { ApplyTextRectCommand(GetInnerRect(), true); }

void TGPExtPolygons::TextRectOuter() { ApplyTextRectCommand(TGPRectF{0, 0, 1, 1}, false); }

void TGPExtPolygons::ChangeTextRect(const std::function<void(TGPRectF& Rect, const TGPRectF& Area)>& Change)
{
    // Change works on a copy. Without outlines it still runs, but ApplyTextRectCommand then
    // discards the result.
    TGPRectF r = FTextRect;
    Change(r, GetInnerRect());
    ApplyTextRectCommand(r, false);
}

void TGPExtPolygons::TextRectCenter()
{
    ChangeTextRect([](TGPRectF& R, const TGPRectF& A) {
        // With an area from 0.2, 0.6 wide, and a rectangle 0.2 wide, X becomes 0.4. The size stays
        // as it is.
        R.X = A.X + (A.Width - R.Width) / 2;
        R.Y = A.Y + (A.Height - R.Height) / 2;
    });
}

void TGPExtPolygons::TextRectCenterH()
{
    ChangeTextRect([](TGPRectF& R, const TGPRectF& A) { R.X = A.X + (A.Width - R.Width) / 2; });
}

void TGPExtPolygons::TextRectCenterV()
{
    ChangeTextRect([](TGPRectF& R, const TGPRectF& A) { R.Y = A.Y + (A.Height - R.Height) / 2; });
}

void TGPExtPolygons::TextRectToLeft()
{
    ChangeTextRect([](TGPRectF& R, const TGPRectF& A) {
        // Stretches to the left edge and keeps the right one. The width comes first because it
        // needs the old X: X = 0.4, width 0.3 and area start 0.1 give width 0.6.
        R.Width = R.X + R.Width - A.X;
        R.X = A.X;
    });
}

void TGPExtPolygons::TextRectToRight()
{
    // X stays, so only the right edge moves, to the end of the text area.
    ChangeTextRect([](TGPRectF& R, const TGPRectF& A) { R.Width = A.X + A.Width - R.X; });
}

void TGPExtPolygons::TextRectToTop()
{
    ChangeTextRect([](TGPRectF& R, const TGPRectF& A) {
        // Needs the old Y, so it has to precede the assignment below; the bottom edge stays in
        // place.
        R.Height = R.Y + R.Height - A.Y;
        R.Y = A.Y;
    });
}

void TGPExtPolygons::TextRectToBottom()
{
    ChangeTextRect([](TGPRectF& R, const TGPRectF& A) { R.Height = A.Y + A.Height - R.Y; });
}

void TGPExtPolygons::DrawEditTextRect(TGPGraphics* Graphics, const TGPRectF& InnerRect)
{
    // Kept for the mouse methods, which test against the frame as last drawn. Mouse positions must
    // therefore use the same units as InnerRect.
    FFrameRect = GetTextRect(InnerRect);
    SetSharedPenColor(TColor(255), 1.0f, DashStyleSolid);
    Graphics->DrawRectangle(SharedPen(), FFrameRect);
}

bool TGPExtPolygons::EditTextRectMouseDown(float MouseX, float MouseY)
{
    const TGPRectF& f = FFrameRect;
    FFrameHit = efhNone;
    // The sides are tested first and may be overridden below: with a frame at 10, 10, a press at
    // 11, 12 hits both edges and ends as the top.
    if (MouseY >= f.Y && MouseY <= f.GetBottom()) {
        if (std::abs(MouseX - f.X) <= FrameTolerance)
            FFrameHit = efhLeft;
        else if (std::abs(MouseX - f.GetRight()) <= FrameTolerance)
            FFrameHit = efhRight;
    }
    if (MouseX >= f.X && MouseX <= f.GetRight()) {
        if (std::abs(MouseY - f.Y) <= FrameTolerance)
            FFrameHit = efhTop;
        else if (std::abs(MouseY - f.GetBottom()) <= FrameTolerance)
            FFrameHit = efnBottom;
    }
    return FFrameHit != efhNone;
}

int32_t TGPExtPolygons::EditTextRectMouseMove(float MouseX, float MouseY) const
{
    // Needs no earlier press: it looks at the frame alone and changes nothing, and 0 means that no
    // edge is near.
    const TGPRectF& f = FFrameRect;
    if (MouseY >= f.Y && MouseY <= f.GetBottom() &&
        (std::abs(MouseX - f.X) <= FrameTolerance || std::abs(MouseX - f.GetRight()) <= FrameTolerance))
        return crShapeHSplit;
    if (MouseX >= f.X && MouseX <= f.GetRight() &&
        (std::abs(MouseY - f.Y) <= FrameTolerance || std::abs(MouseY - f.GetBottom()) <= FrameTolerance))
        return crShapeVSplit;
    return 0;
}

namespace {

// Moves the near side of [Pos, Pos + Size] to U, kept inside 0 and at least the minimum before the
// far side.
void MoveNearSide(float& Pos, float& Size, float U)
{
    // With Pos 0.2, Size 0.5 and U 0.9, the far side is 0.7, so u is held at 0.6 and Size becomes
    // 0.1.
    const float u = std::max(0.0f, std::min(U, Pos + Size - MinTextRectSize));
    // Uses the old Pos, so that the far side stays where it was.
    Size += Pos - u;
    Pos = u;
}

// Moves the far side to U, kept inside 1 and at least the minimum after the near side.
void MoveFarSide(float Pos, float& Size, float U)
{
    // With Pos 0.3, a U of 1.2 gives Size 0.7 and a U of 0.35 gives the minimum, 0.1.
    if (U > 1)
        Size = 1 - Pos;
    else if (U < Pos + MinTextRectSize)
        Size = MinTextRectSize;
    else
        Size = U - Pos;
}

} // namespace

void TGPExtPolygons::EditTextRectLineMove(float MouseX, float MouseY, const TGPRectF& InnerRect)
{
    // Without a grabbed edge there is nothing to move, and an empty box would divide by zero
    // below.
    if (FFrameHit == efhNone || InnerRect.Width == 0 || InnerRect.Height == 0)
        return;
    // The inverse of GetTextRect: in a box at 100, 200 wide, a mouse at 150 gives 0.25.
    const float u = (MouseX - InnerRect.X) / InnerRect.Width;
    const float v = (MouseY - InnerRect.Y) / InnerRect.Height;
    switch (FFrameHit) {
    case efhLeft: MoveNearSide(FTextRect.X, FTextRect.Width, u); break;
    case efhTop: MoveNearSide(FTextRect.Y, FTextRect.Height, v); break;
    case efhRight: MoveFarSide(FTextRect.X, FTextRect.Width, u); break;
    case efnBottom: MoveFarSide(FTextRect.Y, FTextRect.Height, v); break;
    default: return;
    }
    // From now on the rectangle no longer follows the first outline's text area.
    FStandardTR = false;
}

// ---------------------------------------------------------------- whole-shape changes

namespace {

// Applies Change to every part of every outline with the outline's bounds, then rebuilds its path.
template <class F>
void ChangeEachOutline(const std::vector<std::unique_ptr<TGPExtPolygon>>& Outlines, F Change)
{
    for (const auto& p : Outlines) {
        // A copy taken before any part changes, so all parts of the outline turn or mirror about
        // the same reference.
        const TGPRectF b = p->Bounds();
        for (const auto& part : p->Parts())
            Change(part.get(), b);
        p->RebuildPath();
    }
}

} // namespace

void TGPExtPolygons::Rotate(float Angle)
{
    ChangeEachOutline(FPolygons, [&](TGPPolyBasisPart* Part, const TGPRectF& B) {
        // The centre belongs to the outline, not to the shape, so several outlines each turn in
        // place.
        Part->Rotate(Angle, B.X + B.Width / 2, B.Y + B.Height / 2);
    });
}

void TGPExtPolygons::SpiegelnHorz()
{
    ChangeEachOutline(FPolygons, [](TGPPolyBasisPart* Part, const TGPRectF& B) { Part->SpiegelnHorz(B); });
}

void TGPExtPolygons::SpiegelnVert()
{
    ChangeEachOutline(FPolygons, [](TGPPolyBasisPart* Part, const TGPRectF& B) { Part->SpiegelnVert(B); });
}

void TGPExtPolygons::ZoomChanged(float Scale)
{
    FScale = Scale;
    // Only the current outline is rebuilt for the new scale; the others keep their paths.
    if (FCurrent)
        FCurrent->RebuildPathScaled(Scale);
}

// ---------------------------------------------------------------- alter values

TGPExtAlterValues TGPExtPolygons::GetAlterValues() const
{
    // Tells which corners or sides the alter values act on for the form; a user form falls to the
    // default and has none.
    switch (FClipForm) {
    case esfRoundRect:
    case esfInvRoundRect: return eavCorners;
    case esfRoundRect1: return eavTL_BR;
    case esfRoundRect2: return eavTR_BL;
    case esfRectHKoncav:
    case esfRectHKonvex: return eavLeftRight;
    case esfRectVKoncav:
    case esfRectVKonvex: return eavTopBottom;
    case esfRectKoncav:
    case esfRectKonvex: return eavSides;
    default: return eavNone;
    }
}

// ---------------------------------------------------------------- copy and record

void TGPExtPolygons::Copy(const TGPExtPolygons& Source)
{
    // Comes first so that the assignment of the alter values and the clearing below find no
    // outline selected. Source must be another shape, since the clearing would empty it too.
    SelectPolygon(nullptr);
    FClipForm = Source.FClipForm;
    FPolygonInfos->Assign(*Source.FPolygonInfos);
    FScale = Source.FScale;
    FClipBkGrd = Source.FClipBkGrd;
    FTextAllowed = Source.FTextAllowed;
    FTextRect = Source.FTextRect;
    // A moved text rectangle stays moved in a pasted or restored copy.
    FStandardTR = Source.FStandardTR;
    FPolygons.clear();
    // Each outline is copied with this shape as its owner, so the two shapes share none.
    for (const auto& p : Source.FPolygons)
        FPolygons.push_back(std::make_unique<TGPExtPolygon>(this, *p));
}

void TGPExtPolygons::Read(TReader* Reader, int32_t Version)
{
    FClipForm = uint16_t(Reader->ReadInteger());
    FPolygonInfos->Read(Reader);
    // Older records lack this flag, and the field keeps its value.
    if (Version >= 29)
        FTextAllowed = Reader->ReadBoolean();
    FTextRect.X = ReadShapeFloat(Reader, 0.0f);
    FTextRect.Y = ReadShapeFloat(Reader, 0.0f);
    FTextRect.Width = ReadShapeFloat(Reader, 1.0f);
    FTextRect.Height = ReadShapeFloat(Reader, 1.0f);
    if (Version >= 25) {
        FStandardTR = Reader->ReadBoolean();
    } else {
        // Before version 25 the flag may be absent. Looking ahead tells a boolean from the outline
        // count that would otherwise come next.
        const TValueType next = Reader->NextValue();
        if (next == vaFalse || next == vaTrue)
            FStandardTR = Reader->ReadBoolean();
    }
    const int32_t count = Reader->ReadInteger();
    // Refuses a count the rest of the stream cannot hold before any outline is read: 1000 outlines
    // need at least 22000 bytes. The product is taken in 64 bits so that it cannot overflow.
    if (count < 0 || int64_t(count) * SmallestOutlineBytes > Reader->BytesLeft())
        TReader::ReadError();
    // Only now are the old outlines dropped, so a refused count leaves them in place, though the
    // fields above have already been replaced.
    Clear();
    int64_t points = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto outline = std::make_unique<TGPExtPolygon>(this, Reader);
        points += outline->PointCount();
        // The limit applies to the points of all outlines together; the outline that exceeds it is
        // not added.
        if (points > MaxShapePoints)
            TReader::ReadError();
        FPolygons.push_back(std::move(outline));
    }
    // The alter values act on the last outline, as after building.
    if (!FPolygons.empty())
        SelectPolygon(FPolygons.back().get());
}

void TGPExtPolygons::Write(TWriter* Writer) const
{
    // The order must match Read. Both flags are always written, which is the layout Read expects
    // from version 29 on. Scale, background clipping and selection are not stored.
    Writer->WriteInteger(int32_t(FClipForm));
    FPolygonInfos->Write(Writer);
    Writer->WriteBoolean(FTextAllowed);
    Writer->WriteFloat(FTextRect.X);
    Writer->WriteFloat(FTextRect.Y);
    Writer->WriteFloat(FTextRect.Width);
    Writer->WriteFloat(FTextRect.Height);
    Writer->WriteBoolean(FStandardTR);
    Writer->WriteInteger(int32_t(FPolygons.size()));
    for (const auto& p : FPolygons)
        p->Write(Writer);
}
