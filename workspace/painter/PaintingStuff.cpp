/*
 * Turns the painter's mode flags into one finished frame each time the window paints. The Start
 * and Begin calls only set a flag and ask the window to update; the images a mode needs are built
 * lazily by the next paint and dropped by the matching End call. Sheet-sized bitmaps hold the
 * parts that stand still, and their pixel origin is the sheet rectangle's top left, so every frame
 * goes back to the canvas at that corner. Page content comes through virtual hooks, many of them
 * empty here. The current page, layer, region and field are read from shared state at the time of
 * painting.
 */
#include "workspace/painter/PaintingStuff.h"

#include "document/fields/Felder.h"
#include "document/layout/LayoutSeite.h"
#include "drawing/filters/GPBmpStuff.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/ScreenCursor.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"

#include <QPainter>

#include <limits>

TWorkspaceFlags WorkspaceFlags;

// The cast is unchecked: the page's grid object must really be a TGitter, and likewise for the
// guide lines below.
TGitter* AktGitter() { return AktSeite ? static_cast<TGitter*>(AktSeite->Gitter()) : nullptr; }
TFuehrungslinien* AktFLinien() { return AktSeite ? static_cast<TFuehrungslinien*>(AktSeite->FLinien()) : nullptr; }

namespace {

constexpr uint32_t WorkspaceGrey = 0xFFF0F0F0;

// Draws a line twice: a white halo, then the pen.
void HaloLine(TMyGraphics* Graphics, const TGPPen* Pen, float HaloWidth, float X1, float Y1, float X2, float Y2)
{
    // This overwrites the shared pen, so a caller that set it up before must do so again
    // afterwards. The halo has to come first or it would cover the coloured line.
    SetSharedPen(0xFFFFFFFF, HaloWidth, DashStyleSolid);
    Graphics->DrawLine(SharedPen(), X1, Y1, X2, Y2);
    Graphics->DrawLine(Pen, X1, Y1, X2, Y2);
}

} // namespace

TPainter::TPainter(TLayoutWindow* LWPreview) : FLWPreview(LWPreview)
{
    // The widths given here are only starting values: each drawing method sets a width for its
    // zoom before it uses the pen. The dash pattern counts in pen widths, so the dashes grow and
    // shrink with the pen.
    FDashPen = std::make_unique<TGPPen>(0xFF008000, 1.0f);
    const float dashes[2] = {4, 4};
    FDashPen->SetDashPattern(dashes, 2);
    FSnapPen = std::make_unique<TGPPen>(0xFFFF0000, 1.0f);
    // Without a window no hook is installed. Zoom, Canvas and the destructor accept that case, but
    // mode switches such as BeginMoving use the window unchecked.
    if (!FLWPreview)
        return;
    TPreview* preview = FLWPreview->Preview();
    // The callback holds this painter by plain pointer, which is why the destructor must take it
    // off again. The field hooks below are shared by the whole program, so a painter created later
    // replaces them.
    preview->OnPaintOverlay = [this](QPainter& Canvas) { PaintMarksOverlay(Canvas); };
    // Fields made without a preview show in this one.
    FeldHooks.InvalidatePreview = [preview](TPreview* P) { (P ? P : preview)->Invalidate(); };
    FeldHooks.DrawFocusPolygon = [preview](TPreview* P, const std::vector<TPoint>& Points, const TRect* RotRect) {
        (P ? P : preview)->DrawFocusPolygon(Points, RotRect);
    };
}

TPainter::~TPainter()
{
    if (!FLWPreview)
        return;
    // The window and its preview must still exist at this point, so the painter has to be
    // destroyed before them.
    FLWPreview->Preview()->OnPaintOverlay = nullptr;
    FeldHooks.InvalidatePreview = nullptr;
    FeldHooks.DrawFocusPolygon = nullptr;
}

// The selection marks of the region view, drawn from the fields' state over every normal frame.
void TPainter::PaintMarksOverlay(QPainter& Canvas)
{
    // These are the modes that Paint sends away from PaintNormal; a new mode there needs its flag
    // here too, or the marks would appear over its frames.
    if (FMoving || FSizing || FLineMoving || WorkspaceFlags.TextPfadEditieren || WorkspaceFlags.TextRechteckEditieren ||
        !AktBereich || !AktLayer())
        return;
    // QTransform::translate acts on points before the existing mapping, so the origin shift is in
    // sheet units and is scaled along with everything else.
    QTransform mapping = FLWPreview->Preview()->SheetTransform();
    mapping.translate(10.0 * FLWPreview->OriginX, 10.0 * FLWPreview->OriginY);
    AktLayer()->PaintMarks(Canvas, mapping, AktBereich, false);
}

// The fallback of 100 keeps the mark sizes, which are divided by the zoom, finite when there is no
// window.
int32_t TPainter::Zoom() const { return FLWPreview ? FLWPreview->Zoom() : 100; }

QPainter* TPainter::Canvas() const { return FLWPreview ? FLWPreview->LayoutCanvas() : nullptr; }

// ---------------------------------------------------------------- workspace transform

void TPainter::ApplyWorkspaceTransform(TMyGraphics* Graphics) const
{
    TPreview* p = FLWPreview->Preview();
    const TRect& sr = p->SheetRect();
    const QTransform t = p->SheetTransform();
    // SheetTransform yields control pixels, while the cached bitmaps begin at the sheet
    // rectangle's corner, so the corner is subtracted. With dx 30 and Left 24, the sheet origin
    // lands on bitmap pixel 6; drawing the bitmap at 24 puts it back on 30. Only the scale factors
    // are taken over, so a rotated mapping would not survive here.
    Graphics->TranslateTransform(float(t.dx() - sr.Left), float(t.dy() - sr.Top));
    Graphics->ScaleTransform(float(t.m11()), float(t.m22()));
    Graphics->TranslateTransform(10.0f * FLWPreview->OriginX, 10.0f * FLWPreview->OriginY);
}

std::unique_ptr<TGPBitmap> TPainter::NewSheetBitmap() const
{
    const TRect& sr = FLWPreview->Preview()->SheetRect();
    // An empty sheet rectangle still gives a bitmap of one pixel instead of an invalid size.
    return std::make_unique<TGPBitmap>(std::max(1, sr.Width()), std::max(1, sr.Height()), PixelFormat32bppPARGB);
}

// ---------------------------------------------------------------- frames

void TPainter::Paint(bool MouseDown)
{
    // Pending events are not processed here: a paint must not start another paint.
    if (WorkspaceFlags.TextPfadEditieren || WorkspaceFlags.TextRechteckEditieren)
        PaintTextEdit(MouseDown);
    else if (FMoving)
        PaintMoving();
    else if (FSizing)
        PaintSizing();
    else if (FLineMoving)
        PaintLineMoving();
    else
        PaintNormal();
}

// FBmpBackground alone tells the callers whether this set exists, so it must be reset whenever any
// of the three images becomes outdated.
void TPainter::BuildCachedImages()
{
    FBmpBackground = NewSheetBitmap();
    {
        TMyGraphics g(FBmpBackground.get());
        g.Clear(WorkspaceGrey);
        ApplyWorkspaceTransform(&g);
        PaintRegionFrame(&g);
        PaintRegionBackground(&g);
        if (AktLayers)
            AktLayers->PaintBackground(&g, AktBereich, AktFeld);
        // LeaveRegion runs here without an EnterRegion before it, so an override must not count on
        // the two being paired.
        LeaveRegion(&g);
    }
    FBmpForeground = NewSheetBitmap();
    {
        TMyGraphics g(FBmpForeground.get());
        // Alpha 0 leaves the image transparent where nothing is painted, so the background and the
        // dragged fields show through when the frame is composed.
        g.Clear(0x00FFFFFF);
        ApplyWorkspaceTransform(&g);
        EnterRegion(&g);
        if (AktLayers)
            AktLayers->PaintForeground(&g, AktBereich, AktFeld);
        LeaveRegion(&g);
        AfterForeground(&g);
    }
    // Fields above the dragged ones stay visible without hiding them.
    BmpLimitAlpha(FBmpForeground.get(), 128);
    FBmpGitter = NewSheetBitmap();
    {
        TMyGraphics g(FBmpGitter.get());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0x00FFFFFF);
        ApplyWorkspaceTransform(&g);
        PaintGrid(&g);
    }
}

void TPainter::BuildMoveBitmaps()
{
    if (!AktLayer())
        return;
    // The scratch bitmap only carries a graphics with the right units and mapping, and is dropped
    // on return. The images stay with the layer, where PaintMoveBitmaps uses them until
    // FreeMoveBitmaps is called.
    auto scratch = NewSheetBitmap();
    TMyGraphics g(scratch.get());
    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(g.Faktor());
    g.Clear(0xFFFFFFFF);
    ApplyWorkspaceTransform(&g);
    AktLayer()->CreateMoveBitmaps(&g);
}

void TPainter::ComposeFrame(bool Sizing)
{
    QPainter* canvas = Canvas();
    if (!canvas)
        return;
    // Works on a copy, since drawing into the cached background would leave a trail of the dragged
    // fields in later frames.
    auto frame = std::make_unique<TGPBitmap>(FBmpBackground.get());
    {
        TMyGraphics g(frame.get());
        // Moving favours speed over smooth edges. The settings are made before Save, so they still
        // hold after Restore, when the foreground and grid images are drawn.
        if (!Sizing) {
            g.SetCompositingMode(CompositingModeSourceOver);
            g.SetCompositingQuality(CompositingQualityHighSpeed);
            g.SetSmoothingMode(SmoothingModeNone);
            g.SetPixelOffsetMode(PixelOffsetModeHalf);
            g.SetInterpolationMode(InterpolationModeNearestNeighbor);
        }
        const GraphicsState state = g.Save();
        ApplyWorkspaceTransform(&g);
        if (Sizing)
            PaintSizingFields(&g);
        else
            PaintMovingFields(&g);
        // The foreground and grid images are already in bitmap pixels and must be drawn unscaled.
        // Without the Restore they would be mapped a second time, and the transform applied again
        // for the guide marks would add to the first.
        g.Restore(state);
        g.DrawImage(FBmpForeground.get(), 0.0f, 0.0f);
        g.DrawImage(FBmpGitter.get(), 0.0f, 0.0f);
        ApplyWorkspaceTransform(&g);
        PaintGuideMarks(&g);
    }
    const TRect& sr = FLWPreview->Preview()->SheetRect();
    canvas->save();
    // The canvas is mapped to sheet units during OnPaint, but the frame is in control pixels. The
    // restore below brings the mapping back before AfterPaint runs.
    canvas->resetTransform();
    canvas->drawImage(sr.Left, sr.Top, frame->QtImageRef());
    canvas->restore();
    // Overrides receive null here and must not draw through the argument.
    AfterPaint(nullptr);
}

void TPainter::PaintMoving()
{
    // True on the first frame of a move and again after scrolling or zooming, which discard the
    // background.
    if (!FBmpBackground) {
        BuildCachedImages();
        BuildMoveBitmaps();
    }
    ComposeFrame(false);
}

void TPainter::PaintSizing()
{
    if (!FBmpBackground)
        BuildCachedImages();
    // The field images are renewed separately from the background, so UpdateSizing can ask for new
    // ones without repainting the rest of the page.
    if (FCreateFieldBmp) {
        FCreateFieldBmp = false;
        BuildMoveBitmaps();
    }
    ComposeFrame(true);
}

void TPainter::PaintLineMoving()
{
    // The whole page is painted once per drag, without the guide lines: they are what moves, so
    // each frame draws them afresh over this image.
    if (!FBmpLineMoving) {
        FBmpLineMoving = NewSheetBitmap();
        TMyGraphics g(FBmpLineMoving.get());
        g.Clear(0x00FFFFFF);
        ApplyWorkspaceTransform(&g);
        PaintRegionFrame(&g);
        PaintRegionBackground(&g);
        PaintLayers(&g);
        LeaveRegion(&g);
        PaintGrid(&g);
        PaintRegionMarks(&g);
    }
    BmpGrayScale(FBmpLineMoving.get(), 255);
    QPainter* canvas = Canvas();
    if (!canvas)
        return;
    auto frame = NewSheetBitmap();
    {
        TMyGraphics g(frame.get());
        g.Clear(WorkspaceGrey);
        // Drawn before the transform is applied because the image is already in bitmap pixels; the
        // guide lines after it need sheet units.
        g.DrawImage(FBmpLineMoving.get(), 0.0f, 0.0f);
        ApplyWorkspaceTransform(&g);
        PaintGuideLines(&g);
    }
    const TRect& sr = FLWPreview->Preview()->SheetRect();
    canvas->save();
    canvas->resetTransform();
    canvas->drawImage(sr.Left, sr.Top, frame->QtImageRef());
    canvas->restore();
}

void TPainter::PaintTextEdit(bool MouseDown)
{
    QPainter* canvas = Canvas();
    if (!canvas)
        return;
    // The page behind the edited text is painted once and reused until scrolling, zooming or
    // ClearEditBGBitmap discards it.
    if (!FEditBGBitmap) {
        const TScreenCursor busy;
        FEditBGBitmap = NewSheetBitmap();
        {
            TMyGraphics g(FEditBGBitmap.get());
            g.SetTextRenderingHint(TextRenderingHintAntiAlias);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            g.Clear(0xFFFFFFFF);
            ApplyWorkspaceTransform(&g);
            PaintWorkSpace(&g);
        }
        BmpGrayScale(FEditBGBitmap.get(), 128);
    }
    const TRect& sr = FLWPreview->Preview()->SheetRect();
    canvas->save();
    canvas->resetTransform();
    canvas->drawImage(sr.Left, sr.Top, FEditBGBitmap->QtImageRef());
    canvas->restore();
    if (!AktFeld)
        return;
    TMyGraphics g(canvas, false, false);
    // The canvas already has its sheet mapping back after the restore, so only the origin shift is
    // added; ApplyWorkspaceTransform would scale twice.
    g.TranslateTransform(10.0f * FLWPreview->OriginX, 10.0f * FLWPreview->OriginY);
    TLayoutBereich* bereich = AktFeld->Bereich();
    const bool flip = bereich && bereich->FlipShow() && !AktBereich;
    if (flip) {
        // Turns the drawing by 180° within the region: (x, y) becomes (width - x, height - y). In
        // a region of 800 by 500, the point (100, 50) lands on (700, 450). This applies only while
        // no region is open for editing.
        g.TranslateTransform(bereich->Breite(), bereich->Hoehe());
        g.ScaleTransform(-1, -1);
    }
    const auto scale = float(FLWPreview->Preview()->Scale());
    if (WorkspaceFlags.TextPfadEditieren)
        AktFeld->DrawEditTextPath(&g, scale, !MouseDown);
    else
        AktFeld->DrawEditTextRect(&g, scale, !MouseDown);
}

// ---------------------------------------------------------------- modes

void TPainter::StatusBeim(const QString& Text) const
{
    // The text is appended directly to the object count, which is why the callers' strings start
    // with a space.
    if (TGitter* gitter = AktGitter())
        gitter->ZeigeStatus(GlobalEditHelper()->AnzahlObjekte() + Text);
}

void TPainter::StartMoving(bool Mouse)
{
    // Repeated calls during a drag do nothing, neither a new update nor a new status text.
    if (FMoving)
        return;
    BeginMoving();
    if (Mouse)
        StatusBeim(QStringLiteral(" mit der Maus verschieben. Mit ~Strg~ nur horizontal oder vertikal. ~Umschalt~ + "
                                  "Ziehen löst Objekt von diagonalen Linien."));
}

void TPainter::StartSizing(bool Mouse)
{
    if (FSizing)
        return;
    BeginSizing();
    if (Mouse)
        StatusBeim(QStringLiteral(" Größe verändern. Mit ~Strg~ nur horizontal oder vertikal."));
}

void TPainter::BeginMoving()
{
    FMoving = true;
    FLWPreview->LayoutUpdate();
}

void TPainter::BeginSizing()
{
    FSizing = true;
    FCreateFieldBmp = true;
    FLWPreview->LayoutUpdate();
}

void TPainter::BeginLineMoving()
{
    FLineMoving = true;
    FLWPreview->LayoutUpdate();
}

void TPainter::StartLineMoving(bool)
{
    if (!FLineMoving)
        BeginLineMoving();
}

void TPainter::EndDrag(bool& Mode)
{
    if (!Mode)
        return;
    // Mode refers to FMoving or FSizing and is cleared before the update, so the next frame no
    // longer takes the drag path. FBmpGitter may stay, as the next drag rebuilds it together with
    // the background.
    Mode = false;
    FBmpBackground.reset();
    FBmpForeground.reset();
    if (AktLayer())
        AktLayer()->FreeMoveBitmaps();
    FLWPreview->LayoutUpdate();
}

void TPainter::EndMoving() { EndDrag(FMoving); }

void TPainter::EndSizing() { EndDrag(FSizing); }

void TPainter::EndLineMoving()
{
    if (!FLineMoving)
        return;
    FLineMoving = false;
    // Dropped so that the next guide line drag captures the page as it is then.
    FBmpLineMoving.reset();
    FLWPreview->LayoutUpdate();
}

void TPainter::UpdateSizing()
{
    if (!FSizing)
        return;
    // Only the field images are made anew by the next PaintSizing; the cached background and
    // foreground are kept.
    FCreateFieldBmp = true;
    if (AktLayer())
        AktLayer()->FreeMoveBitmaps();
    FLWPreview->LayoutUpdate();
}

void TPainter::KeyUp(uint16_t& Key, TShiftState Shift)
{
    // While a mouse button is held, releasing a key does not end the drag, so only drags without
    // the mouse finish here.
    if (GlobalEditHelper()->SelCount() == 0 || Shift.testFlag(ssLeft) || Shift.testFlag(ssRight))
        return;
    if (Key == 17 && FMoving)
        EndMoving();
    else if (Key == 16 && FSizing)
        EndSizing();
}

void TPainter::AfterScrolling(TPainter* Painter)
{
    if (!Painter)
        return;
    Painter->FEditBGBitmap.reset();
    // The cached images belong to the view they were made for: rebuilt for the new one.
    Painter->FBmpBackground.reset();
    Painter->FBmpForeground.reset();
    // Uses the Begin methods because the Start methods return at once when the mode is already on.
    // BeginSizing also requests new field images, whereas PaintMoving renews them along with the
    // background. Outside both modes no update is requested here.
    if (Painter->FMoving)
        Painter->BeginMoving();
    if (Painter->FSizing)
        Painter->BeginSizing();
}

void TPainter::AfterZooming(TPainter* Painter) { AfterScrolling(Painter); }

void TPainter::ClearEditBGBitmap(TPainter* Painter)
{
    if (Painter)
        Painter->FEditBGBitmap.reset();
}

// ---------------------------------------------------------------- hooks

void TPainter::PaintGrid(TMyGraphics* Graphics)
{
    if (TGitter* gitter = AktGitter()) {
        const TRect v = FLWPreview->VisibleRect();
        gitter->DrawGitter(Graphics, Zoom(), TGPRectF{float(v.Left), float(v.Top), float(v.Width()), float(v.Height())},
                           AktBereich);
    }
}

void TPainter::PaintLayers(TMyGraphics* Graphics)
{
    if (AktLayers)
        AktLayers->Paint(Graphics, AktBereich);
}

void TPainter::PaintGuideLines(TMyGraphics* Graphics)
{
    if (TFuehrungslinien* linien = AktFLinien())
        linien->DrawLines(Graphics, Zoom(), AktBereich, true);
}

void TPainter::PaintGuideMarks(TMyGraphics* Graphics)
{
    PaintGuideLines(Graphics);
    TFuehrungslinien* linien = AktFLinien();
    // A touched guide line takes precedence: the grid's touch marks and the snap cross appear only
    // when there is none. The alignment lines are drawn in either case.
    if (linien && linien->TouchPos() != tpNone) {
        linien->DrawTouched(Graphics, Zoom(), AktBereich, true);
        PaintTouchPos(Graphics, Zoom(), linien->TouchPos(), nullptr);
    } else if (TGitter* gitter = AktGitter(); gitter && AktFeld) {
        const TRect v = FLWPreview->VisibleRect();
        gitter->DrawTouched(Graphics, Zoom(),
                            TGPRectF{float(v.Left), float(v.Top), float(v.Width()), float(v.Height())}, AktBereich,
                            AktFeld);
        if (gitter->ZeigeSnapPos())
            PaintSnapPos(Graphics, Zoom());
    }
    PaintAlignLines(Graphics, Zoom());
}

void TPainter::PaintMovingFields(TMyGraphics* Graphics)
{
    TLayer* layer = AktLayer();
    if (!layer)
        return;
    if (AktBereich) {
        // MoveToOffset and MoveBack bracket the drawing; a return added between them would skip
        // MoveBack.
        AktBereich->MoveToOffset();
        layer->PaintMoveBitmaps(Graphics, AktBereich, Zoom());
        AktBereich->MoveBack();
    } else {
        layer->PaintMoveBitmaps(Graphics, Zoom());
    }
}

void TPainter::PaintWorkSpace(TMyGraphics* Graphics)
{
    // FZoomed works as a one-time signal: the zoom thread is told the new scale once, then the
    // flag is cleared. Nothing is drawn here, and an override that does not call this method has
    // to deal with the flag itself.
    if (!FZoomed)
        return;
    const double scale = FLWPreview->Preview()->Scale() / 10;
    ZoomThread().ZoomChanged(float(scale), float(scale));
    FZoomed = false;
    (void)Graphics;
}

// ---------------------------------------------------------------- marks over the page

void TPainter::PaintSnapPos(TMyGraphics* Graphics, int32_t Zoom)
{
    if (!AktFeld)
        return;
    // Dividing by the zoom keeps the cross the same size on screen. At zoom 100 the arms reach 10
    // units with a pen of 4 and a halo of 8; at zoom 200 these are 5, 2 and 4, which the doubled
    // magnification evens out.
    const float c = 1000.0f / Zoom, x = AktFeld->GetSnapPosX(), y = AktFeld->GetSnapPosY();
    FSnapPen->SetWidth(400.0f / Zoom);
    HaloLine(Graphics, FSnapPen.get(), 800.0f / Zoom, x - c, y - c, x + c, y + c);
    HaloLine(Graphics, FSnapPen.get(), 800.0f / Zoom, x - c, y + c, x + c, y - c);
}

void TPainter::PaintTouchPos(TMyGraphics* Graphics, int32_t Zoom, TTouchPos TouchPos, const TLayoutBereich* Bereich)
{
    if (!AktFeld || TouchPos == tpNone)
        return;
    const TGPRectF& b = AktFeld->RotBounds();
    // Positions count from 1, row by row, over a grid of three by three points on the field's
    // bounds. Position 6 gives i = 5, so column 2 and row 1: the middle of the right edge.
    const int32_t i = TouchPos - 1;
    const float x = b.X + b.Width * float(i % 3) / 2, y = b.Y + b.Height * float(i / 3) / 2;
    // A null region skips this test, as PaintGuideMarks does, and the cross is then drawn wherever
    // the field is.
    if (Bereich && !Bereich->PtIsInBereichRect(TGPPointF{x, y}))
        return;
    const float c = 1000.0f / Zoom;
    FSnapPen->SetWidth(400.0f / Zoom);
    HaloLine(Graphics, FSnapPen.get(), 800.0f / Zoom, x - c, y, x + c, y);
    HaloLine(Graphics, FSnapPen.get(), 800.0f / Zoom, x, y - c, x, y + c);
}

void TPainter::PaintAlignLines(TMyGraphics* Graphics, int32_t Zoom)
{
    if (!AktFeld || !AktLayers)
        return;
    // Halo and dashes share this width, so the white shows only in the gaps between the dashes.
    const float width = 300.0f / Zoom;
    FDashPen->SetWidth(width);
    const TGPRectF& b = AktFeld->RotBounds();
    const float aktLeft = b.X, aktTop = b.Y, aktRight = b.X + b.Width, aktBottom = b.Y + b.Height;
    constexpr float big = std::numeric_limits<float>::max();
    // A start of -1 and an end of the largest float mean that nothing was found on that side. An
    // edge whose pair keeps both values gets no line.
    float ls = -1, le = big, ts = -1, te = big, rs = -1, re = big, bs = -1, be = big;
    AktLayers->GetAlignLines(AktFeld, aktLeft, aktTop, aktRight, aktBottom, ls, le, ts, te, rs, re, bs, be);
    // A missing end is taken from the current field.
    const auto line = [&](float S, float E, float DefS, float DefE, bool Vertical, float At) {
        // One found end is enough. With S = -1 and E = 500 for the left edge of a field whose top
        // is 100, the line runs from 100 to 500.
        if (!(S > -1 || E < big))
            return;
        if (S <= -1)
            S = DefS;
        if (E >= big)
            E = DefE;
        if (Vertical)
            HaloLine(Graphics, FDashPen.get(), width, At, S, At, E);
        else
            HaloLine(Graphics, FDashPen.get(), width, S, At, E, At);
    };
    // The left and right edges give vertical lines and fall back on the field's top and bottom;
    // the top and bottom edges give horizontal lines and fall back on its left and right.
    line(ls, le, aktTop, aktBottom, true, aktLeft);
    line(ts, te, aktLeft, aktRight, false, aktTop);
    line(rs, re, aktTop, aktBottom, true, aktRight);
    line(bs, be, aktLeft, aktRight, false, aktBottom);
}
