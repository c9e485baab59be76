/*
 * Shows frames in animated balloon windows. A TBalloonComponent creates a TBalloonForm with its
 * settings and runs it modally; the form places itself with PlaceBalloonRect, takes the frame into
 * its client panel and lets it go when hidden. Showing starts the animation from showEvent, and
 * closing passes through done, which puts off the real end until the window has shrunk. The
 * caption bar has to exist before PlaceBalloon runs for its height to count in the balloon's size.
 */
#include "ui/controls/dialogs/ExtendedForms.h"

#include "drawing/gdiplus/PathHelpers.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "ui/controls/ControlPaint.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>

// ---------------------------------------------------------------- animation

uint32_t AnimationFlags(TAnimatedEffects Set, bool Slide, bool Hide)
{
    // Set holds one bit per effect. The centre effect shuts out directions and sliding; otherwise
    // one horizontal and one vertical direction can combine. Of two opposite directions, left to
    // right and top to bottom win.
    const auto has = [Set](TAnimateEffect e) { return (Set >> e) & 1u; };
    uint32_t flags = 0;
    if (has(aeCenter))
        flags = AW_CENTER;
    else {
        flags |= has(aeLeftToRight) ? AW_HOR_POSITIVE : has(aeRightToLeft) ? AW_HOR_NEGATIVE : 0;
        flags |= has(aeTopToBottom) ? AW_VER_POSITIVE : has(aeBottomToTop) ? AW_VER_NEGATIVE : 0;
        if (Slide)
            flags |= AW_SLIDE;
    }
    if (Hide)
        flags |= AW_HIDE;
    return flags;
}

TShadowForm::TShadowForm(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

TAnimatedForm::TAnimatedForm(QWidget* AOwner) : TShadowForm(AOwner) {}

// This setter and the three below rebuild the flags from the effects and the slide setting
// together, so they can be called in any order.
void TAnimatedForm::ApplyShowAnimation(TAnimatedEffects Value)
{
    FShowAnimation = Value;
    FShowFlags = AnimationFlags(FShowAnimation, FShowSlide, false);
}

void TAnimatedForm::ApplyHideAnimation(TAnimatedEffects Value)
{
    FHideAnimation = Value;
    FHideFlags = AnimationFlags(FHideAnimation, FHideSlide, true);
}

void TAnimatedForm::ApplyShowSlide(bool Value)
{
    FShowSlide = Value;
    FShowFlags = AnimationFlags(FShowAnimation, FShowSlide, false);
}

void TAnimatedForm::ApplyHideSlide(bool Value)
{
    FHideSlide = Value;
    FHideFlags = AnimationFlags(FHideAnimation, FHideSlide, true);
}

bool TAnimatedForm::AnimatesShow() const
{
    return QApplication::isEffectEnabled(Qt::UI_AnimateTooltip) && FShowFlags != 0;
}

// AnimationFlags puts AW_HIDE into the hide flags even without an effect, so "no animation" is
// that bit alone here and not 0 as for showing.
bool TAnimatedForm::AnimatesHide() const
{
    return QApplication::isEffectEnabled(Qt::UI_AnimateTooltip) && FHideFlags != AW_HIDE;
}

// The window must have its final geometry by now, because Animate takes the current one as the
// full bounds.
void TAnimatedForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (AnimatesShow())
        Animate(FShowFlags, ShowTime, false);
}

// QDialog turns close() and reject() into a call of this method, so they are animated too. The
// window stays visible and a modal loop keeps running until the animation ends. A second call in
// that time closes at once.
void TAnimatedForm::done(int Result)
{
    if (FHiding || !isVisible() || !AnimatesHide() || HideTime == 0) {
        QDialog::done(Result);
        return;
    }
    FHiding = true;
    QPropertyAnimation* animation = Animate(FHideFlags, HideTime, true);
    QObject::connect(animation, &QAbstractAnimation::finished, this, [this, Result] {
        QDialog::done(Result);
        // The animation leaves the window one pixel wide or high, so the full bounds are put back
        // for the next showing. This comes after the hiding, so the user does not see it jump.
        setGeometry(FFullGeometry);
        FHiding = false;
    });
}

QPropertyAnimation* TAnimatedForm::Animate(uint32_t Flags, uint32_t Time, bool Hide)
{
    // The window grows from (or shrinks to) the edge the flags name, or its centre.
    if (FAnimation) {
        FAnimation->stop(); // a showing still rolling in ends at its full bounds
        setGeometry(FFullGeometry);
    }
    // The small end of the animation is a strip one pixel thick, or a single pixel for the centre.
    // For a window at x 300 that is 200 wide, AW_HOR_POSITIVE gives x 300 with width 1 and
    // AW_HOR_NEGATIVE gives x 499 with width 1. Hiding runs from the full bounds to that strip.
    const QRect full = geometry();
    FFullGeometry = full;
    QRect start = full;
    if (Flags & AW_CENTER)
        start = QRect(full.center(), QSize(1, 1));
    if (Flags & AW_HOR_POSITIVE)
        start.setWidth(1);
    if (Flags & AW_HOR_NEGATIVE)
        start.setLeft(full.right());
    if (Flags & AW_VER_POSITIVE)
        start.setHeight(1);
    if (Flags & AW_VER_NEGATIVE)
        start.setTop(full.bottom());
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(int(Time));
    animation->setStartValue(Hide ? full : start);
    animation->setEndValue(Hide ? start : full);
    FAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

// ---------------------------------------------------------------- balloon placement

TBalloonGeometry PlaceBalloonRect(QSize FrameSize, int32_t CaptionHeight, QPoint Pos, TBeakSide Side, TBeakPos At,
                                  int32_t RoundCorner, int32_t BeakLength, int32_t BeakIndent, QSize Screen)
{
    // Size of the body without the beak; the cases below add BeakLength on the beak's side.
    int32_t width = FrameSize.width() + RoundCorner;
    int32_t height = FrameSize.height() + RoundCorner + CaptionHeight;
    // Start of the window along the beak's side, so that the beak meets p. With p 300, extent 200
    // and BeakIndent 20 the start is 280, 200 or 120, which puts the beak 20, 100 or 180 pixels
    // into the window.
    const auto along = [&](int32_t p, int32_t extent) {
        return At == bpNear ? p - BeakIndent : At == bpCenter ? p - extent / 2 : p + BeakIndent - extent;
    };
    int32_t left = 0;
    int32_t top = 0;
    TBalloonGeometry g;
    switch (Side) {
    case bsLeft:
        left = Pos.x();
        top = along(Pos.y(), height);
        width += BeakLength;
        g.Show = Effects({aeLeftToRight});
        g.Hide = Effects({aeRightToLeft});
        break;
    case bsTop:
        top = Pos.y();
        left = along(Pos.x(), width);
        height += BeakLength;
        g.Show = Effects({aeTopToBottom});
        g.Hide = Effects({aeBottomToTop});
        break;
    case bsRight:
        // Computed before width grows by the beak, so that the right edge ends at Pos: for a body
        // of 220, a beak of 30 and Pos at 800, left is 550 and the full width 250.
        left = Pos.x() - width - BeakLength;
        top = along(Pos.y(), height);
        width += BeakLength;
        g.Show = Effects({aeRightToLeft});
        g.Hide = Effects({aeLeftToRight});
        break;
    case bsBottom:
        top = Pos.y() - height - BeakLength;
        left = along(Pos.x(), width);
        height += BeakLength;
        g.Show = Effects({aeBottomToTop});
        g.Hide = Effects({aeTopToBottom});
        break;
    }
    // Across the beak side: at least 4 from the near edge, 8 before the far one.
    switch (Side) {
    case bsLeft: left = std::max(left, 4); break;
    case bsTop: top = std::max(top, 4); break;
    case bsRight:
        if (left + width > Screen.width() - 8)
            left = Screen.width() - width - 8;
        break;
    case bsBottom:
        if (top + height > Screen.height() - 8)
            top = Screen.height() - height - 8;
        break;
    }
    // Along the beak side likewise.
    const auto keep = [](int32_t& value, int32_t extent, int32_t size) {
        // The near edge is tested first and wins. On a side of 1024, a start of 2 becomes 4, and a
        // start of 900 with an extent of 250 becomes 766.
        if (value <= 3)
            value = 4;
        else if (value + extent > size - 8)
            value = size - extent - 8;
    };
    if (Side == bsLeft || Side == bsRight)
        keep(top, height, Screen.height());
    else
        keep(left, width, Screen.width());
    g.Window = QRect(left, top, width, height);
    return g;
}

// ---------------------------------------------------------------- balloon form

TBalloonForm::TBalloonForm(QWidget* AOwner, QWidget* Frame) : TAnimatedForm(AOwner), FFrame(Frame)
{
    // The window is a rectangle but the balloon is not; what paintEvent leaves unpainted has to
    // stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    FClient = new TKalPanel(this);
    FClient->SetBevelOuter(bvNone);
    // In Qt a window does not inherit its parent's font by default, so it is copied.
    if (AOwner)
        setFont(AOwner->window()->font());
}

// Qt deletes the children of a dying widget, so a frame still inside FClient would be destroyed
// along with the balloon.
TBalloonForm::~TBalloonForm()
{
    // The frame is only borrowed.
    if (FFrame && FFrame->parentWidget() == FClient)
        FFrame->setParent(nullptr);
}

void TBalloonForm::CreateCaptionBar()
{
    FPnCaption = new TKalPanel(this);
    FPnCaption->resize(FPnCaption->width(), 30);
    FPnCaption->SetAlignment(taLeftJustify);
    FPnCaption->SetBevelEdges(beBottom);
    FPnCaption->SetBevelInner(bvRaised);
    FPnCaption->SetBevelOuter(bvLowered);
}

// The bar is made only for a first non-empty caption. Emptying the caption later clears the text
// but leaves the bar and its height.
void TBalloonForm::ApplyCaption(const QString& Value)
{
    if (!Value.isEmpty() && !FPnCaption)
        CreateCaptionBar();
    if (FPnCaption)
        FPnCaption->SetCaption(Value);
    FCaption = Value;
}

// Asks isHidden and not isVisible, so the answer is also right while the balloon itself is not on
// screen.
bool TBalloonForm::CloseBtn() const { return FBtnClose && !FBtnClose->isHidden(); }

// The button lives in the caption bar, so asking for it creates the bar even without a caption.
// Switching it off only hides it.
void TBalloonForm::ApplyCloseBtn(bool Value)
{
    if (Value) {
        if (!FPnCaption)
            CreateCaptionBar();
        if (!FBtnClose) {
            FBtnClose = new TCloseBtn(FPnCaption);
            FBtnClose->setGeometry(FPnCaption->width() - 34, 1, 33, 22);
            FBtnClose->OnClick = [this](TObject*) { close(); };
        }
    }
    if (FBtnClose)
        FBtnClose->setVisible(Value);
}

void TBalloonForm::PlaceBalloon(QPoint Pos, TBeakSide Side, TBeakPos At)
{
    // The outline lies 2 pixels inside the window on every side: the frame gets that room as well.
    const QSize frameSize = FFrame ? FFrame->size() + QSize(4, 4) : QSize(0, 0);
    const int32_t captionHeight = FPnCaption ? FPnCaption->height() : 0;
    // No screen is found when Pos lies outside all of them.
    QScreen* screen = QGuiApplication::screenAt(Pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    const TBalloonGeometry g =
        PlaceBalloonRect(frameSize, captionHeight, Pos, Side, At, RoundCorner, BeakLength, BeakIndent, screenSize);
    if (FFrame) {
        // The frame changes its parent here; hideEvent and the destructor undo this.
        FFrame->setParent(FClient);
        FFrame->show();
    }
    // These replace the configured animations for this showing.
    ApplyShowAnimation(g.Show);
    ApplyHideAnimation(g.Hide);
    setGeometry(g.Window);

    // The outline is the window less 2 pixels all round and less the beak. A window 250 wide with
    // a left beak of 30 gives an outline from x 32 that is 216 wide.
    QRect outline = QRect(0, 0, g.Window.width(), g.Window.height()).adjusted(2, 2, -2, -2);
    switch (Side) {
    case bsLeft: outline.setLeft(outline.left() + BeakLength); break;
    case bsTop: outline.setTop(outline.top() + BeakLength); break;
    case bsRight: outline.setRight(outline.right() - BeakLength); break;
    case bsBottom: outline.setBottom(outline.bottom() - BeakLength); break;
    }
    TGPGraphicsPath path(FillModeAlternate);
    // The beak's tip in window coordinates. It is measured from the final window, so it still aims
    // at Pos when the screen limits have moved the body along its side.
    const QPoint beak = Pos - g.Window.topLeft();
    (void)AddBalloonOutline(&path, TGPRect{outline.x(), outline.y(), outline.width(), outline.height()},
                            TPoint(beak.x(), beak.y()), RoundCorner, BeakSize);
    FBorder = path.ToQPainterPath();
    ApplyBalloonRegion();

    // Half the corner size off each side gives back just the frame's size. With RoundCorner 20, a
    // frame 196 wide makes a window of 196 + 4 + 20 + 30 = 250, an outline of 216 and an inner
    // width of 196.
    const QRect inner = outline.adjusted(RoundCorner / 2, RoundCorner / 2, -RoundCorner / 2, -RoundCorner / 2);
    int32_t top = inner.top();
    if (FPnCaption) {
        FPnCaption->setGeometry(inner.left(), top, inner.width(), FPnCaption->height());
        if (FBtnClose)
            FBtnClose->move(FPnCaption->width() - 34, 1);
        top += FPnCaption->height();
    }
    FClient->setGeometry(inner.left(), top, inner.width(), inner.bottom() + 1 - top);
    if (FFrame)
        FFrame->move(0, 0);
}

// The mask includes a stroke of 3, the same width as the pen in paintEvent; the path alone would
// cut off the outer half of the border. FBorder must be set before this call.
void TBalloonForm::ApplyBalloonRegion()
{
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    const QPainterPath widened = stroker.createStroke(FBorder).united(FBorder);
    setMask(QRegion(widened.toFillPolygon().toPolygon()));
}

void TBalloonForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(FBorder, QColorOf(Color));
    painter.setPen(QPen(QColorOf(BorderColor), 3));
    painter.drawPath(FBorder);
    KeepShadowBehind();
}

// Returns at once, and the balloon closes by itself after AutoClose milliseconds. The timer is
// made anew for each showing, since hideEvent throws it away.
void TBalloonForm::ShowAt(QPoint Pos, TBeakSide Side, TBeakPos At)
{
    delete FTimer;
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(AutoClose);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { close(); });
    PlaceBalloon(Pos, Side, At);
    show();
    FTimer->start();
}

// Blocks until the balloon is closed and returns the dialog's result. Without a timer, the
// handlers for mouse and activation below leave the balloon open.
int32_t TBalloonForm::ShowModalAt(QPoint Pos, TBeakSide Side, TBeakPos At)
{
    delete FTimer;
    FTimer = nullptr;
    PlaceBalloon(Pos, Side, At);
    return exec();
}

void TBalloonForm::hideEvent(QHideEvent* Event)
{
    // Later: the timer may be the one whose tick closes the balloon.
    if (FTimer)
        FTimer->deleteLater();
    FTimer = nullptr;
    TAnimatedForm::hideEvent(Event);
    // The frame leaves without a parent; whoever lent it puts it back in place.
    if (FFrame && FFrame->parentWidget() == FClient) {
        FFrame->hide();
        FFrame->setParent(nullptr);
    }
}

void TBalloonForm::enterEvent(QEnterEvent* Event)
{
    TAnimatedForm::enterEvent(Event);
    if (FTimer)
        FTimer->stop(); // the mouse rests on it
}

void TBalloonForm::leaveEvent(QEvent* Event)
{
    // Starts the full interval again, not just the rest of it.
    TAnimatedForm::leaveEvent(Event);
    if (FTimer)
        FTimer->start();
}

// A balloon from ShowAt closes when another window becomes active. A modal one has no timer and
// stays.
void TBalloonForm::changeEvent(QEvent* Event)
{
    TAnimatedForm::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && FTimer && isVisible() && !isActiveWindow())
        close();
}

// ---------------------------------------------------------------- component

QPoint TBalloonComponent::BeakPointAt(const QWidget* Control) const
{
    // The beak sits on the balloon's side facing the control, so a left beak points at the
    // control's right edge. For a control at x 100 that is 80 wide and an Offset of 5, the tip is
    // at 185. The geometry is in the parent's coordinates, hence the mapping by the parent; a
    // control without one is already in screen coordinates.
    const QRect r = Control->geometry();
    QPoint p;
    switch (BeakSide) {
    case bsLeft: p = QPoint(r.right() + 1 + Offset, r.top() + r.height() / 2); break;
    case bsTop: p = QPoint(r.left() + r.width() / 2, r.bottom() + 1 + Offset); break;
    case bsRight: p = QPoint(r.left() - Offset, r.top() + r.height() / 2); break;
    case bsBottom: p = QPoint(r.left() + r.width() / 2, r.top() - Offset); break;
    }
    return Control->parentWidget() ? Control->parentWidget()->mapToGlobal(p) : p;
}

// The caller owns the form. It also has FOwner as Qt parent, but a deleted child removes itself
// from its parent, so it is not deleted twice.
std::unique_ptr<TBalloonForm> TBalloonComponent::CreateBalloonForm(QWidget* Frame) const
{
    auto balloon = std::make_unique<TBalloonForm>(FOwner, Frame);
    balloon->ApplyShowAnimation(ShowAnimation);
    balloon->ApplyHideAnimation(HideAnimation);
    balloon->ApplyShowSlide(ShowSlide);
    balloon->ApplyHideSlide(HideSlide);
    balloon->ShowTime = ShowTime;
    balloon->HideTime = HideTime;
    balloon->RoundCorner = RoundCorner;
    balloon->BeakLength = BeakLength;
    balloon->BeakIndent = BeakIndent;
    balloon->BeakSize = BeakSize;
    balloon->Color = Color;
    balloon->BorderColor = BorderColor;
    return balloon;
}

int32_t TBalloonComponent::ShowAtPoint(QPoint Pos, QWidget* Frame)
{
    std::unique_ptr<TBalloonForm> balloon = CreateBalloonForm(Frame);
    // ShowModalAt blocks, so the call is queued and runs once the balloon's own event loop turns.
    // With the form as context, it is dropped if the form goes first.
    if (OnBalloonShown) {
        TBalloonForm* b = balloon.get();
        QTimer::singleShot(0, b, [this, b] { OnBalloonShown(b); });
    }
    return balloon->ShowModalAt(Pos, BeakSide, BeakPos);
}

int32_t TBalloonDialog::Execute(QWidget* BesideControl, QWidget* Frame)
{
    return Execute(BeakPointAt(BesideControl), Frame);
}

int32_t TBalloonDialog::Execute(QPoint ScreenPos, QWidget* Frame)
{
    QWidget* former = Frame->parentWidget();
    const QPoint at = Frame->pos();
    const bool visible = !Frame->isHidden();
    // Runs after ShowAtPoint has destroyed the balloon. The parent comes first, because setParent
    // hides a widget and moves it to the origin; position and visibility set earlier would be
    // lost.
    const auto giveBack = qScopeGuard([&] {
        Frame->setParent(former);
        Frame->move(at);
        Frame->setVisible(visible);
    });
    return ShowAtPoint(ScreenPos, Frame);
}

int32_t TBalloonDialog::Execute(QWidget* BesideControl, const TFrameClass& FrameClass)
{
    return Execute(BeakPointAt(BesideControl), FrameClass);
}

int32_t TBalloonDialog::Execute(QPoint ScreenPos, const TFrameClass& FrameClass)
{
    // The frame lives only for this call and is deleted on return, after the balloon, so its
    // values must be read while the balloon is open. FrameClass has to return a widget that may be
    // deleted here.
    std::unique_ptr<QWidget> frame(FrameClass(Owner()));
    frame->setParent(nullptr);
    return ShowAtPoint(ScreenPos, frame.get());
}
