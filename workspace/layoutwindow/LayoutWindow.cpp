/*
 * Frames the sheet preview with scroll bars, rulers and bevels and keeps them in step.
 * ArrangeParts places the parts from the window size, and zoom, paper size and scrolling then
 * change the preview's scale or offset, from which MMToPixelX and MMToPixelY place the ruler
 * ticks. Mouse events of the preview are shifted to the user's origin before they go to the
 * owner's handlers. Scroll bar moves run through TScrollBar95::Scroll, which limits the position,
 * asks the handler and only then stores it.
 */
#include "workspace/layoutwindow/LayoutWindow.h"

#include "platform/rtl/Math.h"
#include "ui/controls/ControlPaint.h"
#include "platform/vcl/Colors.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace {

int32_t RulerSize(int32_t Value) { return std::clamp(Value, 12, 64); }

// The window's font for a ruler's numbers, a pixel smaller at a time until Fits says they fit
// (Linux fonts are often larger than the rulers leave room for); never below 6 pixels.
QFont RulerFont(QFont Font, const std::function<bool(const QFontMetrics&)>& Fits)
{
    // QFontInfo gives the size really used; the font's own pixelSize() is -1 when it was set in
    // points.
    for (int32_t px = QFontInfo(Font).pixelSize(); px > 6 && !Fits(QFontMetrics(Font)); --px)
        Font.setPixelSize(px - 1);
    return Font;
}

} // namespace

// ---------------------------------------------------------------- TScrollBar95

TScrollBar95::TScrollBar95(Qt::Orientation Kind, QWidget* Parent) : TWinControlBase<QScrollBar>(Parent)
{
    setOrientation(Kind);
    setFocusPolicy(Qt::NoFocus);
    Apply();
}

void TScrollBar95::Apply()
{
    // Setting range and value makes Qt call sliderChange; the flag keeps that from coming back
    // into Scroll as if the user had moved the bar.
    FApplying = true;
    const auto done = qScopeGuard([this] { FApplying = false; });
    // FMax is the last unit of the content, while Qt wants the last position of the page's start.
    // With FMin 0, FMax 1000 and a page of 200 the range is 0 to 801.
    setRange(FMin, std::max(FMin, FMax - std::max(0, FPageSize) + 1));
    setPageStep(std::max(0, FPageSize));
    setSingleStep(std::max(1, FSmallChange));
    setValue(FPosition);
}

void TScrollBar95::SetMin(int32_t Value)
{
    FMin = Value;
    Apply();
}

void TScrollBar95::SetMax(int32_t Value)
{
    if (Value == FMax)
        return;
    // A shrinking content pulls the position back first, through SetPosition, so that the scroll
    // handler hears of it. From 1000 to 500 with a page of 200, position 700 becomes 301.
    if (FPosition > Value - FPageSize + 1)
        SetPosition(Value - FPageSize + 1);
    FMax = Value;
    Apply();
}

void TScrollBar95::SetPageSize(int32_t Value)
{
    FPageSize = std::max(0, Value);
    Apply();
    // The platform bar keeps its position within the new page.
    const int32_t adjusted = std::clamp(FPosition, FMin, std::max(FMin, FMax - FPageSize + 1));
    // A larger page lowers the last position: with FMax 1000 and the page going from 200 to 300,
    // position 801 becomes 701. The handler is called only if the position really changes.
    if (adjusted != FPosition)
        SetPosition(adjusted);
}

void TScrollBar95::SetPosition(int32_t Value)
{
    // Only the lower limit is applied here; Scroll applies the upper one. The handler is called
    // even when the position stays the same.
    Value = std::max(Value, FMin);
    Scroll(scPosition, Value);
}

void TScrollBar95::SetSmallChange(int32_t Value)
{
    FSmallChange = Value;
    Apply();
}

void TScrollBar95::SetLargeChange(int32_t Value) { FLargeChange = Value; }

void TScrollBar95::Scroll(TScrollCode ScrollCode, int32_t ScrollPos)
{
    // A page larger than the content leaves nothing to scroll, and the formula below would give
    // zero or a negative position.
    if (FPageSize > FMax)
        ScrollPos = 0;
    else if (ScrollPos > FMax - FPageSize + 1)
        ScrollPos = FMax - FPageSize + 1;
    // The handler gets the position by reference and may change it, so it is stored only
    // afterwards. Until then Position() still returns the old one.
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
    FPosition = ScrollPos;
    Apply();
}

void TScrollBar95::sliderChange(SliderChange Change)
{
    QScrollBar::sliderChange(Change);
    if (FApplying || Change != SliderValueChange)
        return;
    // A drag of the thumb reports scTrack for each change. Arrows and clicks beside the thumb have
    // no release to wait for, so their change counts as the end of scrolling at once.
    Guarded([&] { Scroll(isSliderDown() ? scTrack : scEndScroll, value()); });
}

void TScrollBar95::mouseReleaseEvent(QMouseEvent* Event)
{
    // Asked before the base class handles the release, which ends the sliding state. The closing
    // scEndScroll makes the sheet follow when it did not do so during the drag.
    const bool dragged = isSliderDown();
    TWinControlBase<QScrollBar>::mouseReleaseEvent(Event);
    if (dragged)
        Guarded([&] { Scroll(scEndScroll, value()); });
}

void TScrollBar95::focusInEvent(QFocusEvent* Event)
{
    // Without Focus the bar refuses the keyboard focus.
    if (!Focus) {
        clearFocus();
        return;
    }
    TWinControlBase<QScrollBar>::focusInEvent(Event);
}

// ---------------------------------------------------------------- TLayoutWindow

TLayoutWindow::TLayoutWindow(QWidget* Parent) : TCustomControlBase(Parent)
{
    FHorzScrollBar = new TScrollBar95(Qt::Horizontal, this);
    FVertScrollBar = new TScrollBar95(Qt::Vertical, this);
    FHorzScrollBar->OnScroll = [this](TObject* s, TScrollCode c, int32_t& p) { HorzScroll(s, c, p); };
    FVertScrollBar->OnScroll = [this](TObject* s, TScrollCode c, int32_t& p) { VertScroll(s, c, p); };
    FPreview = new TPreview(this);
    // A screen reader names the work area; the property panel beside it can be as large and as empty.
    FPreview->setAccessibleName(QStringLiteral("Arbeitsbereich"));
    FPreview->SetOffsetH(0);
    FPreview->SetOffsetV(0);
    FPreview->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        // The preview counts from the corner of the sheet in tenths of a millimetre, the origin is
        // in whole millimetres. With OriginX 5 a press at 120 is reported as 70. Release, move and
        // VisibleRect use the same shift.
        if (OnLayoutMouseDown)
            OnLayoutMouseDown(this, b, s, x - OriginX * 10, y - OriginY * 10);
    };
    FPreview->OnMouseMove = [this](TObject*, TShiftState s, int32_t x, int32_t y) { PreviewMouseMove(s, x, y); };
    FPreview->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        if (OnLayoutMouseUp)
            OnLayoutMouseUp(this, b, s, x - OriginX * 10, y - OriginY * 10);
    };
    FPreview->OnClick = [this](TObject*) {
        if (OnClick)
            OnClick(this);
    };
    FPreview->OnDblClick = [this](TObject*) {
        if (OnLayoutDblClick)
            OnLayoutDblClick(this);
    };
    FPreview->OnPaint = [this](TObject*) {
        if (OnPaint)
            OnPaint(this);
    };
    FPreview->OnMouseLeaving = [this](TObject*) { PreviewMouseLeaving(); };
    FPreview->OnAcceptFiles = [this](TObject*, const QStringList& f, bool& a) {
        if (OnAcceptFiles)
            OnAcceptFiles(this, f, a);
    };
    FPreview->OnDropFiles = [this](TObject*, const QStringList& f, const TPoint& p) {
        if (OnDropFiles)
            OnDropFiles(this, f, p);
    };
    resize(100, 100);
    // Qt holds back the resize event of a hidden widget until it is shown, so the parts get their
    // first places here.
    ArrangeParts();
}

TLayoutWindow::~TLayoutWindow() = default;

void TLayoutWindow::LayoutUpdate() { FPreview->Invalidate(); }

// ---------------------------------------------------------------- properties

void TLayoutWindow::SetZoom(int32_t Value)
{
    Value = std::max(50, Value);
    if (Value == FZoom)
        return;
    FZoom = Value;
    update();
    // The order matters: the preview takes the new zoom first, the bars are then fitted to its new
    // print rectangle, and that may move their positions.
    FPreview->SetZoom(Value);
    UpdateScrollBars();
    // The offsets are taken over by hand because a position corrected by the bar arrives as
    // scPosition, which HorzScroll and VertScroll pass on only with UpdateRuler set.
    FPreview->SetOffsetH(FHorzScrollBar->Position());
    FPreview->SetOffsetV(FVertScrollBar->Position());
    RepaintRulers();
}

void TLayoutWindow::SetShowRuler(bool Value)
{
    if (Value == FShowRuler)
        return;
    FShowRuler = Value;
    ArrangeParts();
}

void TLayoutWindow::SetRulerWidth(int32_t Value)
{
    // Limited before the comparison, so a request for 5 with 12 already in force changes nothing.
    Value = RulerSize(Value);
    if (Value == FRulerWidth)
        return;
    FRulerWidth = Value;
    ArrangeParts();
}

void TLayoutWindow::SetRulerHeight(int32_t Value)
{
    Value = RulerSize(Value);
    if (Value == FRulerHeight)
        return;
    FRulerHeight = Value;
    ArrangeParts();
}

void TLayoutWindow::SetUnitText(const QString& Value)
{
    if (Value == FUnitText)
        return;
    FUnitText = Value;
    update();
}

void TLayoutWindow::SetShowScrollBars(bool Value)
{
    if (Value == FShowScrollBars)
        return;
    FShowScrollBars = Value;
    // Only the bars disappear; ArrangeParts keeps their margin free, so the preview does not
    // change its size.
    FHorzScrollBar->setVisible(Value);
    FVertScrollBar->setVisible(Value);
}

void TLayoutWindow::SetBevelOuter(TPanelBevel Value)
{
    FBevelOuter = Value;
    ArrangeParts();
}

void TLayoutWindow::SetBevelInner(TPanelBevel Value)
{
    FBevelInner = Value;
    ArrangeParts();
}

void TLayoutWindow::SetBevelWidth(int32_t Value)
{
    FBevelWidth = Value;
    ArrangeParts();
}

void TLayoutWindow::SetBorderWidth(int32_t Value)
{
    FBorderWidth = Value;
    ArrangeParts();
}

void TLayoutWindow::SetColor(TColor Value)
{
    FColor = Value;
    update();
}

void TLayoutWindow::SetCentered(bool Value)
{
    FPreview->SetCentered(Value);
    update();
}

void TLayoutWindow::SetUserWidth(int32_t Value)
{
    FPreview->SetUserWidth(Value);
    // The repaint also refits the scroll bars to the new size, as paintEvent starts with
    // UpdateScrollBars.
    update();
}

void TLayoutWindow::SetUserHeight(int32_t Value)
{
    FPreview->SetUserHeight(Value);
    update();
}

void TLayoutWindow::SetUserBorderX(int32_t Value)
{
    FPreview->SetUserBorderX(Value);
    update();
}

void TLayoutWindow::SetUserBorderY(int32_t Value)
{
    FPreview->SetUserBorderY(Value);
    update();
}

TRect TLayoutWindow::VisibleRect() const
{
    TRect r = FPreview->VisibleRect();
    return TRect(r.Left - OriginX * 10, r.Top - OriginY * 10, r.Right - OriginX * 10, r.Bottom - OriginY * 10);
}

// ---------------------------------------------------------------- operations

// A new paper size is a new scale: the rulers are drawn again with it.
void TLayoutWindow::SetUserSize(int32_t Height, int32_t Width, int32_t BorderX, int32_t BorderY)
{
    FPreview->SetUserSize(Height, Width, BorderX, BorderY);
    UpdateScrollBars();
    RepaintRulers();
}

void TLayoutWindow::UpdateUserSize()
{
    // Ten pixels of the client area count as one unit of paper size: an area 400 wide and 300 high
    // gives a width of 40 and a height of 30.
    FPreview->SetUserSize(FClientRect.Height() / 10, FClientRect.Width() / 10);
    UpdateScrollBars();
    RepaintRulers();
}

void TLayoutWindow::SetViewport(double Width, double Height, double OffsetX, double OffsetY)
{
    FPreview->SetViewport(Width, Height, OffsetX, OffsetY);
    RepaintRulers();
}

int32_t TLayoutWindow::OptimalZoom(double Breite, double Hoehe) const
{
    // An empty area would divide by zero, so the present zoom is the answer.
    if (Breite <= 0 || Hoehe <= 0)
        return FZoom;
    // The smaller of the two zooms lets both directions fit. A sheet of 100 by 150 and an area of
    // 50 by 100 give 200 and 150, so 150 is returned. The lower limit of 50 is left to SetZoom.
    return static_cast<int32_t>(
        std::min(Round(FPreview->PrintWidth() / Breite * 100), Round(FPreview->PrintHeight() / Hoehe * 100)));
}

bool TLayoutWindow::PtInLayoutRect(int32_t X, int32_t Y) const
{
    // In sheet units of the preview's scale (tenths of a millimetre in the workspace).
    const int32_t s = FPreview->PrintScale;
    // X and Y count from the corner of the sheet, not from the user's origin, and the edges belong
    // to it: at scale 10 a width of 210 accepts 0 to 2100.
    return X >= 0 && X <= FPreview->PrintWidth() * s && Y >= 0 && Y <= FPreview->PrintHeight() * s;
}

void TLayoutWindow::DrawSelectRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    FPreview->DrawSelectRect(Left, Top, Right, Bottom);
}

void TLayoutWindow::DrawSelectRect(const TRect& Rect) { FPreview->DrawSelectRect(Rect); }

void TLayoutWindow::MouseWheelDown(TShiftState Shift, const TPoint&)
{
    TScrollBar95* bar = Shift.testFlag(ssShift) ? FHorzScrollBar : FVertScrollBar;
    bar->SetPosition(bar->Position() + bar->SmallChange());
    // SetPosition reports scPosition, which moves the sheet only with UpdateRuler set; a wheel
    // step has no later end, so scEndScroll is sent right after it, with the position already
    // limited.
    bar->Scroll(scEndScroll, bar->Position());
}

void TLayoutWindow::MouseWheelUp(TShiftState Shift, const TPoint&)
{
    TScrollBar95* bar = Shift.testFlag(ssShift) ? FHorzScrollBar : FVertScrollBar;
    bar->SetPosition(bar->Position() - bar->SmallChange());
    bar->Scroll(scEndScroll, bar->Position());
}

int32_t TLayoutWindow::MMToPixelX(double MM) const
{
    const int32_t s = FPreview->PrintScale;
    // The result counts from the left edge of the preview. With ScaleX 4, zoom 200 and an offset
    // of 30, 10 mm are 80 - 30 = 50 pixels. Rounding comes before the offset is taken off, so
    // scrolling shifts all ticks by the same whole pixels.
    return static_cast<int32_t>(Round(MM * s * FPreview->ScaleX() / s * (FZoom / 100.0))) - FPreview->OffsetH();
}

int32_t TLayoutWindow::MMToPixelY(double MM) const
{
    const int32_t s = FPreview->PrintScale;
    return static_cast<int32_t>(Round(MM * s * FPreview->ScaleY() / s * (FZoom / 100.0))) - FPreview->OffsetV();
}

void TLayoutWindow::UpdateScrollBars()
{
    const TRect& pr = FPreview->PrintRect();
    const auto update = [](TScrollBar95* bar, int32_t max, int32_t page) {
        // Both calls may pull the position back and so call the scroll handler. A page of 600
        // pixels gives steps of 60 and 300.
        bar->SetMax(max);
        bar->SetPageSize(page);
        bar->setEnabled(max > page);
        bar->SetSmallChange(page / 10);
        bar->SetLargeChange(page / 2);
    };
    update(FHorzScrollBar, pr.Width(), FPreview->width());
    update(FVertScrollBar, pr.Height(), FPreview->height());
}

// ---------------------------------------------------------------- arranging

void TLayoutWindow::ArrangeParts()
{
    // A bevel takes up room for every kind but bvNone, so bvSpace keeps its width although
    // paintEvent draws nothing for it.
    const int32_t b = FBorderWidth + (FBevelOuter != bvNone ? FBevelWidth : 0);
    TRect cr(b, b, width() - b, height() - b);
    // Only the thickness of the rulers is known here; their length is filled in below, once the
    // preview has its place.
    FHorzRuler = TRect(0, cr.Top + 1, 0, cr.Top + FRulerHeight - 2);
    FVertRuler = TRect(cr.Left + 1, 0, cr.Left + FRulerWidth - 2, 0);
    int32_t a = cr.Top, c = cr.Left;
    if (FShowRuler) {
        a += FRulerHeight;
        c += FRulerWidth;
    }
    if (FBevelInner != bvNone) {
        a += FBevelWidth;
        c += FBevelWidth;
    }
    // The bars are 13 pixels thick and start 15 from the edge, inside the 17 pixels that are taken
    // off the client area below.
    FHorzScrollBar->setGeometry(c, cr.Bottom - 15, std::max(0, cr.Right - c - 2), 13);
    FVertScrollBar->setGeometry(cr.Right - 15, a, 13, std::max(0, cr.Bottom - a - 15));
    if (FShowRuler) {
        cr.Left += FRulerWidth;
        cr.Top += FRulerHeight;
    }
    cr.Right -= 17;
    cr.Bottom -= 17;
    if (FBevelInner != bvNone) {
        cr.Left += FBevelWidth;
        cr.Top += FBevelWidth;
        cr.Right -= FBevelWidth;
        cr.Bottom -= FBevelWidth;
    }
    FClientRect = cr;
    // The preview lies one pixel inside FClientRect on each side. Rulers and mouse marks add that
    // pixel again when they turn preview positions into window positions.
    FPreview->setGeometry(cr.Left + 1, cr.Top + 1, std::max(0, cr.Width() - 2), std::max(0, cr.Height() - 2));
    FHorzRuler.Left = FPreview->x();
    FHorzRuler.Right = FPreview->x() + FPreview->width();
    FVertRuler.Top = FPreview->y();
    FVertRuler.Bottom = FPreview->y() + FPreview->height();
    FPreview->SetOffsetH(FHorzScrollBar->Position());
    FPreview->SetOffsetV(FVertScrollBar->Position());
    update();
}

void TLayoutWindow::resizeEvent(QResizeEvent* Event)
{
    TCustomControlBase::resizeEvent(Event);
    ArrangeParts();
}

// ---------------------------------------------------------------- scrolling

void TLayoutWindow::HorzScroll(TObject*, TScrollCode Code, int32_t& Pos)
{
    // Without UpdateRuler the sheet and rulers stay put during a thumb drag and jump at its end.
    // The owner's handler is told of each step in either case.
    if (UpdateRuler || Code == scEndScroll) {
        FPreview->SetOffsetH(Pos);
        RepaintRulers();
    }
    if (OnHorzScroll)
        OnHorzScroll(FHorzScrollBar, Code, Pos);
}

void TLayoutWindow::VertScroll(TObject*, TScrollCode Code, int32_t& Pos)
{
    if (UpdateRuler || Code == scEndScroll) {
        FPreview->SetOffsetV(Pos);
        RepaintRulers();
    }
    if (OnVertScroll)
        OnVertScroll(FVertScrollBar, Code, Pos);
}

void TLayoutWindow::RepaintRulers()
{
    // Only the two ruler strips: the sheet beside them keeps its picture.
    if (!FShowRuler)
        return;
    update(QRect(0, 0, width(), FHorzRuler.Bottom + 2));
    update(QRect(0, 0, FVertRuler.Right + 2, height()));
}

// ---------------------------------------------------------------- rulers

TLayoutWindow::TRulerSteps TLayoutWindow::HorzRulerSteps() const
{
    const QFontMetrics fm(font());
    const auto px = [this](int32_t m) { return MMToPixelX(m); };
    int32_t tw = fm.horizontalAdvance(QStringLiteral("00000"));
    // On sheets wider than 500 mm the millimetre ticks give way to centimetre ticks as soon as 20
    // mm are narrower than a five-digit number.
    if (FPreview->PrintWidth() > 500 && px(30) - px(10) < tw) {
        if (px(200) - px(100) < tw)
            return {10, 50, 100, 200};
        if (px(100) - px(50) < tw)
            return {10, 50, 100, 100};
        return {10, 50, 50, 50};
    }
    tw = fm.horizontalAdvance(QStringLiteral("000"));
    // Numbers stand every 10, 20 or 50 mm, as their width allows. If "000" takes 21 pixels, 3
    // pixels per millimetre give 30 for 10 mm and a number at each; 2 per millimetre give 20, too
    // few, and a number every 20 mm.
    if (px(20) - px(10) >= tw)
        return {1, 5, 10, 10};
    if (px(30) - px(10) >= tw)
        return {1, 5, 10, 20};
    return {1, 5, 10, 50};
}

TLayoutWindow::TRulerSteps TLayoutWindow::VertRulerSteps() const
{
    const QFontMetrics fm(font());
    const auto px = [this](int32_t m) { return MMToPixelY(m); };
    // Numbers stand one below the other here, so their height counts, with 4 pixels of space
    // between them.
    const int32_t th = fm.tightBoundingRect(QStringLiteral("X")).height() + 4;
    if (FPreview->PrintHeight() > 500 && px(30) - px(10) < th)
        return px(200) - px(100) < th ? TRulerSteps{10, 50, 100, 200} : TRulerSteps{10, 50, 100, 100};
    if (px(20) - px(10) >= th)
        return {1, 5, 10, 10};
    if (px(30) - px(10) >= th)
        return {1, 5, 10, 20};
    return {1, 5, 10, 50};
}

void TLayoutWindow::DrawHorzRuler(QPainter& Canvas, bool Erase)
{
    // Five pixels more on the left leave room for a number centred on the first tick.
    const TRect r(FHorzRuler.Left - 5, FHorzRuler.Top, FHorzRuler.Right, FHorzRuler.Bottom);
    Canvas.save();
    Canvas.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
    if (Erase)
        Canvas.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), QColorOf(FColor));
    const int32_t y0 = FClientRect.Top - FBevelWidth - 2;
    Canvas.setPen(QPen(Qt::black, 1));
    const TRulerSteps st = HorzRulerSteps();
    // Pixels between two of the finest ticks; the scroll offset cancels out. At 3 or fewer these
    // ticks are left out and the middle ones are drawn short in their place.
    const int32_t s = MMToPixelX(st.Step) + FPreview->OffsetH() - (MMToPixelX(0) + FPreview->OffsetH());
    // The numbers have to fit between the top of the strip and the 6-pixel ticks, with one pixel
    // to spare.
    const QFont numbers = RulerFont(font(), [&](const QFontMetrics& M) { return M.height() <= y0 - 7 - r.Top; });
    Canvas.setFont(numbers);
    const QFontMetrics fm(numbers);
    // A sheet that begins inside the preview moves the scale along with it. A negative left edge
    // is not added, as MMToPixelX already takes off the scroll offset.
    const int32_t sheetLeft = std::max(0, FPreview->SheetRect().Left);
    // v is the millimetre value seen from the origin, v + OriginX the place on the sheet: origin
    // 20 on a sheet of 210 runs from -20 to 190. The number drawn is in centimetres, so -20 shows
    // as -2.
    for (int32_t v = -OriginX; v <= FPreview->PrintWidth() - OriginX; v += st.Step) {
        const int32_t x = MMToPixelX(v + OriginX) + FClientRect.Left + 1 + sheetLeft;
        if (x > r.Right)
            break;
        if (v % st.Middle != 0) {
            if (s > 3)
                Canvas.drawLine(x, y0 - 3, x, y0);
        } else if (v % st.Long != 0) {
            Canvas.drawLine(x, s <= 3 ? y0 - 3 : y0 - 6, x, y0);
        } else {
            if (v % st.Label == 0) {
                const QString text = QString::number(v / 10);
                const int32_t tw = fm.horizontalAdvance(text);
                const int32_t left = x + (-tw) / 2;
                const QRect box(left, y0 - 7 - fm.height(), tw, fm.height());
                // A number that would stick out of the strip is left out, not cut off; its tick is
                // still drawn.
                if (box.left() >= r.Left && box.right() < r.Right && box.top() >= r.Top)
                    Canvas.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
            }
            Canvas.drawLine(x, y0 - 6, x, y0);
        }
    }
    Canvas.restore();
}

void TLayoutWindow::DrawVertRuler(QPainter& Canvas, bool Erase)
{
    // Ten pixels more at the top hold the upper half of the first number, whose box reaches 10
    // pixels above its tick.
    const TRect r(FVertRuler.Left, FVertRuler.Top - 10, FVertRuler.Right, FVertRuler.Bottom);
    Canvas.save();
    Canvas.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
    if (Erase)
        Canvas.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), QColorOf(FColor));
    const int32_t x0 = FClientRect.Left - FBevelWidth - 2;
    Canvas.setPen(QPen(Qt::black, 1));
    const TRulerSteps st = VertRulerSteps();
    const int32_t s = MMToPixelY(st.Step) - MMToPixelY(0);
    const int32_t sheetTop = std::max(0, FPreview->SheetRect().Top);
    const int32_t room = x0 - 8 - r.Left - 1;
    // The longest number stands at one of the two ends of the scale, so these two decide the font
    // for all. A height of 297 with origin 0 gives "0" and "29".
    const QString ends[] = {QString::number(-OriginY / 10), QString::number((FPreview->PrintHeight() - OriginY) / 10)};
    const QFont numbers = RulerFont(font(), [&](const QFontMetrics& M) {
        return std::max(M.horizontalAdvance(ends[0]), M.horizontalAdvance(ends[1])) <= room;
    });
    Canvas.setFont(numbers);
    for (int32_t v = -OriginY; v <= FPreview->PrintHeight() - OriginY; v += st.Step) {
        const int32_t y = MMToPixelY(v + OriginY) + FClientRect.Top + 1 + sheetTop;
        if (v % st.Middle != 0) {
            if (s > 3)
                Canvas.drawLine(x0 - 3, y, x0, y);
        } else if (v % st.Long != 0) {
            Canvas.drawLine(s <= 3 ? x0 - 3 : x0 - 6, y, x0, y);
        } else {
            if (v % st.Label == 0)
                Canvas.drawText(QRect(r.Left, y - 10, x0 - 8 - r.Left, 20),
                                Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, QString::number(v / 10));
            Canvas.drawLine(x0 - 6, y, x0, y);
        }
    }
    Canvas.restore();
}

void TLayoutWindow::paintEvent(QPaintEvent*)
{
    // Setters such as SetUserWidth only ask for a repaint, so the bars catch up with the sheet
    // here.
    UpdateScrollBars();
    QPainter canvas(this);
    canvas.fillRect(rect(), QColorOf(FColor));
    const auto bevel = [&](const QRect& r, TPanelBevel kind) {
        if (kind == bvNone || kind == bvSpace)
            return;
        const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
        // A lowered bevel swaps light and dark; each turn of the loop draws one frame, a pixel
        // further in.
        const QColor tl = kind == bvLowered ? dark : light, br = kind == bvLowered ? light : dark;
        for (int32_t i = 0; i < FBevelWidth; ++i) {
            const QRect q = r.adjusted(i, i, -i, -i);
            canvas.setPen(tl);
            canvas.drawLine(q.topLeft(), q.topRight());
            canvas.drawLine(q.topLeft(), q.bottomLeft());
            canvas.setPen(br);
            canvas.drawLine(q.bottomLeft(), q.bottomRight());
            canvas.drawLine(q.topRight(), q.bottomRight());
        }
    };
    bevel(rect(), FBevelOuter);
    const TRect& cr = FClientRect;
    bevel(
        QRect(cr.Left - FBevelWidth, cr.Top - FBevelWidth, cr.Width() + 2 * FBevelWidth, cr.Height() + 2 * FBevelWidth),
        FBevelInner);
    if (FShowRuler) {
        canvas.setPen(Qt::black);
        if (!FUnitText.isEmpty())
            canvas.drawText(QPoint(FVertRuler.Left + 1, FHorzRuler.Top + 1 + canvas.fontMetrics().ascent()), FUnitText);
        // The whole background has just been filled, so the rulers need not erase their strips.
        DrawHorzRuler(canvas, false);
        DrawVertRuler(canvas, false);
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        if (FHorzMark)
            canvas.drawLine(*FHorzMark + 1, FHorzRuler.Top, *FHorzMark + 1, FHorzRuler.Bottom);
        if (FVertMark)
            canvas.drawLine(FVertRuler.Left, *FVertMark + 1, FVertRuler.Right, *FVertMark + 1);
    }
}

// ---------------------------------------------------------------- mouse

void TLayoutWindow::PreviewMouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    const int32_t s = FPreview->PrintScale;
    const std::optional<int32_t> oldH = FHorzMark, oldV = FVertMark;
    // Off the sheet the marks vanish, but the move is still reported below, so a drag can go on
    // past the edge.
    if (X < 0 || X > FPreview->PrintWidth() * s || Y < 0 || Y > FPreview->PrintHeight() * s) {
        FHorzMark.reset();
        FVertMark.reset();
    } else {
        FHorzMark = MMToPixelX(double(X) / s) + FClientRect.Left + std::max(0, FPreview->SheetRect().Left);
        FVertMark = MMToPixelY(double(Y) / s) + FClientRect.Top + std::max(0, FPreview->SheetRect().Top);
        FPreview->SetMouseCapture(true);
    }
    // Moves that stay within the same screen pixel cost no repaint of the rulers.
    if (oldH != FHorzMark || oldV != FVertMark)
        RepaintRulers();
    if (OnLayoutMouseMove)
        OnLayoutMouseMove(this, Shift, X - OriginX * 10, Y - OriginY * 10);
}

void TLayoutWindow::PreviewMouseLeaving()
{
    if (FHorzMark || FVertMark) {
        FHorzMark.reset();
        FVertMark.reset();
        RepaintRulers();
    }
    if (OnLayoutMouseLeaving)
        OnLayoutMouseLeaving(this);
}
