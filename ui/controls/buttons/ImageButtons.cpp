/*
 * Draws picture buttons and handles their input, in two families: speed buttons painted completely
 * by hand on a plain widget, and push buttons that leave the frame and the click logic to Qt. Both
 * take a picture choice from ChooseGlyph and pass it to DrawGlyphButtonFace, which measures glyph
 * and caption and has ButtonFaceLayout place them. Speed buttons with the same parent and group
 * number keep each other's down state in step, and they share one repeat timer. Actions reach both
 * families through TImgButtonActionLink, which passes image, caption and checked state on where
 * the button supports them.
 */
#include "ui/controls/buttons/ImageButtons.h"

#include "foundation/settings/Basics.h"
#include "ui/controls/ControlPaint.h"
#include "ui/controls/buttons/MyImgList.h"
#include "ui/controls/buttons/StdImages.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

// ---------------------------------------------------------------- face layout

TButtonFace ButtonFaceLayout(const QRect& ClientRect, QPoint Offset, QSize GlyphSize, QSize CaptionSize,
                             TButtonLayout Layout, int32_t Margin, int32_t Spacing)
{
    // Positions are worked out relative to a client area starting at 0,0 and shifted at the end.
    // The axis across the layout direction is simply centred, with an odd leftover pixel going
    // before the item: a 13-pixel caption in a height of 30 starts at (30 - 13 + 1) / 2 = 9.
    // Margin and Spacing govern the other axis.
    const QSize client = ClientRect.size();
    const bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
    QPoint glyph, caption;
    if (across) {
        glyph.setY((client.height() - GlyphSize.height() + 1) / 2);
        caption.setY((client.height() - CaptionSize.height() + 1) / 2);
    } else {
        glyph.setX((client.width() - GlyphSize.width() + 1) / 2);
        caption.setX((client.width() - CaptionSize.width() + 1) / 2);
    }
    // This must come before the special values are read: with only one item there is no gap, and a
    // Spacing of -1 or -2 would otherwise push a lone caption away from its place.
    if (CaptionSize.width() == 0 || GlyphSize.width() == 0)
        Spacing = 0;
    const int32_t extent = across ? client.width() : client.height();
    const int32_t g = across ? GlyphSize.width() : GlyphSize.height();
    const int32_t c = across ? CaptionSize.width() : CaptionSize.height();
    if (Margin == -1 && Spacing == -1) {
        // Both automatic: the free room is split into three equal parts. With an extent of 100, a
        // glyph of 18 and a caption of 40, each part is 42 / 3 = 14, so with the glyph on the left
        // it starts at 14 and the caption at 46.
        Margin = (extent - g - c) / 3;
        Spacing = Margin;
    } else if (Margin == -1) {
        // Only the margin is automatic: glyph, gap and caption are centred as one block. With the
        // same sizes and a Spacing of 4 the margin is (100 - 62 + 1) / 2 = 19.
        Margin = (extent - (g + Spacing + c) + 1) / 2;
    } else if (Spacing == -1) {
        // Fixed margin, automatic gap: the caption is centred in the room left beside the glyph.
        // With a Margin of 4 the gap is (100 - 22 - 40) / 2 = 19, and the same 19 remain behind
        // the caption.
        Spacing = (extent - (Margin + g) - c) / 2;
    } else if (Spacing == -2) {
        // With -2 the caption is centred in the whole extent regardless of the glyph. With a
        // Margin of 4 the gap is 30 - 4 - 18 = 8, which puts the caption at 30, the middle
        // position for a width of 40.
        Spacing = (extent - c) / 2 - Margin - g;
    }
    int32_t gPos = 0, cPos = 0;
    if (Layout == blGlyphLeft || Layout == blGlyphTop) {
        gPos = Margin;
        cPos = gPos + g + Spacing;
    } else {
        // Right and bottom layouts mirror the calculation from the far edge. With a margin of 19
        // and a gap of 4 the glyph stands at 100 - 19 - 18 = 63 and the caption at 63 - 4 - 40 =
        // 19.
        gPos = extent - Margin - g;
        cPos = gPos - Spacing - c;
    }
    if (across) {
        glyph.setX(gPos);
        caption.setX(cPos);
    } else {
        glyph.setY(gPos);
        caption.setY(cPos);
    }
    const QPoint shift = ClientRect.topLeft() + Offset;
    return {glyph + shift, QRect(caption + shift, CaptionSize)};
}

// Gives the size that suits the same Margin and Spacing values ButtonFaceLayout reads. As there is
// no extent to divide yet, the automatic values become 4 pixels. A glyph of 18 by 18 with a
// caption of 40 by 13 side by side, both values -1, gives 62 by 18 plus 8 each way, so 70 by 26.
QSize ButtonOptSize(QSize GlyphSize, QSize CaptionSize, TButtonLayout Layout, int32_t Margin, int32_t Spacing)
{
    if (CaptionSize.width() == 0 || GlyphSize.width() == 0)
        Spacing = 0;
    if (Margin == -1) {
        Margin = 4;
        if (Spacing == -1)
            Spacing = 4;
    }
    const bool both = GlyphSize.width() > 0 && CaptionSize.width() > 0;
    // A negative gap that is still left, such as -2 or a -1 beside a fixed margin, depends on the
    // final extent and counts as zero here.
    const int32_t gap = Spacing > 0 && both ? Spacing : 0;
    QSize size;
    if (Layout == blGlyphLeft || Layout == blGlyphRight)
        size = QSize(GlyphSize.width() + CaptionSize.width() + gap, qMax(GlyphSize.height(), CaptionSize.height()));
    else
        size = QSize(qMax(GlyphSize.width(), CaptionSize.width()), GlyphSize.height() + CaptionSize.height() + gap);
    if (Margin > 0)
        size += QSize(2 * Margin, 2 * Margin);
    return size;
}

namespace {
// The glyph as a silhouette: every pixel that is not white (and not transparent) in Color.
QImage Silhouette(const QImage& Glyph, const QColor& Color)
{
    QImage out(Glyph.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    // In this format the alpha is not multiplied into the colours, so the source pixels can be
    // tested and the target colour written directly.
    const QImage src = Glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if (qAlpha(in[x]) >= 128 && qGray(in[x]) < 255)
                line[x] = Color.rgba();
    }
    return out;
}
} // namespace

// Measuring and drawing both take their flags from here, so that the measured rectangle fits the
// text as drawn. Qt's single-line flag treats a line break as a blank, which is why a caption
// containing one goes without it.
int CaptionLineFlags(const QString& Caption, bool WordWrap)
{
    if (WordWrap)
        return Qt::TextWordWrap;
    return Caption.contains(u'\n') ? 0 : Qt::TextSingleLine;
}

QRect DrawGlyphButtonFace(QPainter& Canvas, TCustomImageList* Images, int32_t ImageIndex, const QRect& ClientRect,
                          QPoint Offset, const QString& Caption, TButtonLayout Layout, int32_t Margin, int32_t Spacing,
                          bool WordWrap, bool DropDown, TButtonState State, bool GlyphEnabled)
{
    QRect client = ClientRect;
    // Room for the menu arrow is cut off on the right before the layout, so that glyph and caption
    // are centred in what remains. TImgButton::CalcOptSize adds the same scaled 14 pixels.
    const int32_t a = ScaleToDpi(14);
    if (DropDown)
        client.setRight(client.right() - a);
    QSize glyph(0, 0);
    // Without a list, an index of 5 or more is itself the edge length of an empty square: 18 keeps
    // 18 by 18 pixels free and nothing is drawn there. The usual -1 takes no room.
    if (Images && ImageIndex >= 0)
        glyph = QSize(Images->Width(), Images->Height());
    else if (!Images && ImageIndex >= 5)
        glyph = QSize(ImageIndex, ImageIndex);
    QSize caption(0, 0);
    const int textFlags = Qt::AlignHCenter | Qt::AlignTop | CaptionLineFlags(Caption, WordWrap) | Qt::TextShowMnemonic;
    if (!Caption.isEmpty()) {
        const QFontMetrics fm(Canvas.font());
        // Wrapped text has to share the width with the glyph. The lower bound of 1 keeps the
        // measuring rectangle valid on a button narrower than its glyph.
        const int width = WordWrap ? client.width() - glyph.width() : client.width();
        caption = fm.boundingRect(QRect(0, 0, qMax(1, width), 0), textFlags, Caption).size();
    }
    const TButtonFace face = ButtonFaceLayout(client, Offset, glyph, caption, Layout, Margin, Spacing);

    if (DropDown) {
        // The arrow is placed from the full ClientRect, not from the shortened one. With a = 14
        // the half width is 3 and the middle lies 7 + 3 = 10 pixels from the right edge.
        const int size = a / 4;
        const QPoint tip(ClientRect.left() + ClientRect.width() - a / 2 - a / 4,
                         ClientRect.top() + ClientRect.height() / 2);
        const QPolygon arrow({QPoint(tip.x() - size, tip.y() - size / 2), QPoint(tip.x() + size, tip.y() - size / 2),
                              QPoint(tip.x(), tip.y() + size / 2 + 1)});
        Canvas.save();
        Canvas.setPen(Qt::NoPen);
        Canvas.setBrush(State == bsDisabled ? QColorOf(clGrayText) : Canvas.pen().color());
        Canvas.drawPolygon(arrow);
        Canvas.restore();
    }
    // An index past the end of the list still took its room in the layout above, but draws
    // nothing.
    if (Images && ImageIndex >= 0 && Images->Width() > 0 && Images->Height() > 0 && ImageIndex < Images->Count()) {
        // A TMyImageList receives the disabled state and draws it by itself; any other list has
        // its greyed picture made here from a silhouette.
        if (GlyphEnabled || dynamic_cast<TMyImageList*>(Images)) {
            Images->Draw(Canvas, face.GlyphPos.x(), face.GlyphPos.y(), ImageIndex, GlyphEnabled);
        } else {
            const QImage picture = Images->Image(ImageIndex);
            // Without style services the glyph gets the engraved look: a light copy one pixel down
            // and to the right, then the shadow-coloured one on top. The order matters, as the
            // light copy may show only at the edges.
            if (!StyleServicesEnabled())
                Canvas.drawImage(face.GlyphPos + QPoint(1, 1), Silhouette(picture, QColorOf(clBtnHighlight)));
            Canvas.drawImage(face.GlyphPos, Silhouette(picture, QColorOf(clBtnShadow)));
        }
    }
    if (!Caption.isEmpty()) {
        if (State == bsDisabled) {
            DrawDisabledText(Canvas, Caption, face.CaptionRect, textFlags);
        } else {
            Canvas.save();
            Canvas.setBrush(Qt::NoBrush);
            Canvas.drawText(face.CaptionRect, textFlags, Caption);
            Canvas.restore();
        }
    }
    return face.CaptionRect;
}

// ---------------------------------------------------------------- glyph choice

TGlyphChoice ChooseGlyph(const TGlyphSource& S)
{
    // Used only for the two larger sets, so every size other than 32 can mean 22 here.
    auto standard = [&]() -> TCustomImageList* {
        return S.DefaultSize == dsImages32 ? DMStdImages()->StdImages32 : DMStdImages()->StdImages22;
    };
    // A standard kind takes precedence over indexes and lists. Picture numbers start at 0, so bkOK
    // draws picture 0. The 18-pixel set has separate lists for enabled and disabled glyphs, whose
    // pictures are drawn as they are; the larger sets have one list, and the third value asks for
    // greying instead.
    if (S.Kind != bkCustom) {
        if (S.DefaultSize == dsImages18)
            return {S.Enabled ? DefaultEnabledGlyphs() : DefaultDisabledGlyphs(), S.Kind - 1, true};
        return {standard(), S.Kind - 1, !S.Disabled};
    }
    if (S.DefaultImages) {
        if (S.DefaultSize != dsImages18)
            return {standard(), S.EnabledIndex, !S.Disabled};
        if (S.Disabled)
            return {DefaultDisabledGlyphs(), S.DisabledIndex, true};
        return {DefaultEnabledGlyphs(), S.EnabledIndex, true};
    }
    // With the button's own lists, a disabled picture counts only if it differs from the enabled
    // one in list or index. List A with index 3 for both states therefore falls through to the
    // last return and is greyed.
    if (!S.Disabled)
        return {S.EnabledImages, S.EnabledIndex, true};
    // A disabled picture that is the enabled one is drawn greyed, as a button without one.
    if (S.DisabledImages && (S.DisabledImages != S.EnabledImages || S.DisabledIndex != S.EnabledIndex))
        return {S.DisabledImages, S.DisabledIndex, true};
    return {S.EnabledImages, S.EnabledIndex, false};
}

namespace {
// The list whose cells size a button with a standard glyph: the set the button draws with.
TCustomImageList* DefaultSizeList(TBtnDefaultSize Size)
{
    switch (Size) {
    case dsImages18: return DefaultEnabledGlyphs();
    case dsImages32: return DMStdImages()->StdImages32;
    default: return DMStdImages()->StdImages22;
    }
}
} // namespace

// ---------------------------------------------------------------- TCustomSpeedBtn

namespace {
int32_t LivingSpeedButtons = 0;
// The button the repeat timer clicks for. As a QPointer it turns null when that button is
// destroyed, which is how the timer notices.
QPointer<TCustomSpeedBtn> RepeatOwner;

// The checkered look of a button held down: button face with highlight where x and y agree in parity.
const QImage& PatternBitmap()
{
    // Built at the first use and kept. The edge length is even, so tiles join without a break in
    // the pattern: 0,0 and 1,1 are highlight, 1,0 is button face.
    static QImage pattern;
    if (pattern.isNull()) {
        pattern = QImage(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.setPixelColor(x, y, QColorOf(x % 2 == y % 2 ? clBtnHighlight : clBtnFace));
    }
    return pattern;
}
} // namespace

// One timer serves the speed buttons, since a single mouse can hold only one of them. It is
// created at the first call and owned by the application object. A press starts it at 400
// milliseconds, and the first tick shortens the interval to 100 for those that follow.
QTimer* SpeedButtonRepeatTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        QObject::connect(t, &QTimer::timeout, t, [t] {
            t->setInterval(100);
            TCustomSpeedBtn* button = RepeatOwner;
            // A tick that finds the button not down or without the mouse grab clicks nothing but
            // lets the timer run, so repeating can resume when the pointer returns. Only a
            // destroyed button ends the timer here; a release stops it in mouseReleaseEvent.
            if (!button || button->State() != bsDown || QWidget::mouseGrabber() != button) {
                if (!button)
                    t->stop();
                return;
            }
            try {
                button->Click();
            } catch (...) {
                // The timer stops before the exception is handled, so further ticks cannot raise
                // the same error again meanwhile.
                t->stop();
                HandleControlException();
            }
        });
        return t;
    }();
    return timer;
}

TCustomSpeedBtn::TCustomSpeedBtn(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner)
{
    ++LivingSpeedButtons;
    resize(30, 30);
    // Qt reports moves without a pressed button only with tracking on, and the hover part of
    // mouseMoveEvent needs them.
    setMouseTracking(true);
}

TCustomSpeedBtn::~TCustomSpeedBtn() { --LivingSpeedButtons; }

void TCustomSpeedBtn::SetState(TButtonState Value)
{
    if (FState != Value) {
        FState = Value;
        repaint();
    }
}

void TCustomSpeedBtn::Click()
{
    if (OnClick)
        OnClick(this);
}

// Reaches the speed buttons that are direct children of the same parent, whatever their group; the
// receiver compares the group numbers. A group therefore never extends over two parents.
void TCustomSpeedBtn::NotifyGroup()
{
    if (!parentWidget())
        return;
    for (QObject* child : parentWidget()->children())
        if (auto* other = dynamic_cast<TCustomSpeedBtn*>(child); other && other != this)
            other->ButtonPressed(this);
}

// The receiving side of NotifyGroup. Number 0 means no group, so two buttons with 0 do not affect
// each other.
void TCustomSpeedBtn::ButtonPressed(TCustomSpeedBtn* Sender)
{
    if (Sender->FGroupIndex != FGroupIndex || FGroupIndex == 0)
        return;
    // When sender and receiver are both down, the receiver gives way. The fields are set directly
    // because ChangeDown would refuse to release a button in a group that must keep one down.
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = bsUp;
        update();
        if (OnBtnUp)
            OnBtnUp(this, true);
    }
    // The sender's setting is taken over even when nothing pops up, which keeps the whole group on
    // one value.
    FAllowAllUp = Sender->FAllowAllUp;
}

void TCustomSpeedBtn::SetGroupIndex(int32_t Value)
{
    if (FGroupIndex != Value) {
        FGroupIndex = Value;
        // Joining a group while down releases a member that is down there, and also hands this
        // button's FAllowAllUp to the others.
        NotifyGroup();
    }
}

void TCustomSpeedBtn::SetAllowAllUp(bool Value)
{
    if (FAllowAllUp != Value) {
        FAllowAllUp = Value;
        NotifyGroup();
    }
}

void TCustomSpeedBtn::ChangeDown(bool Value, bool Clicked)
{
    // A down button in a group without FAllowAllUp cannot be released here; it comes up only when
    // another member goes down. FDown is stored before NotifyGroup, because the siblings read it
    // from the sender.
    if (Value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = Value;
    if (Value) {
        // During a mouse click the state is bsDown at this point, and mouseReleaseEvent repaints
        // afterwards; only a change made by the program needs the update here.
        if (FState == bsUp)
            update();
        FState = bsExclusive;
        NotifyGroup();
    } else {
        FState = bsUp;
        repaint();
        if (FAllowAllUp && OnBtnUp)
            OnBtnUp(this, Clicked);
    }
}

void TCustomSpeedBtn::SetDown(bool Value)
{
    // Without a group a button cannot stay down, so a request for it counts as a release.
    if (FGroupIndex == 0)
        Value = false;
    if (Value == FDown)
        return;
    ChangeDown(Value, false);
    // FDown is tested again because the group notification can run handlers of other buttons,
    // which may have released this one.
    if (Value && FDown && OnBtnDown)
        OnBtnDown(this, false);
}

void TCustomSpeedBtn::SetLayout(TButtonLayout Value)
{
    if (FLayout != Value) {
        FLayout = Value;
        update();
    }
}

void TCustomSpeedBtn::SetSpacing(int32_t Value)
{
    if (FSpacing != Value) {
        FSpacing = Value;
        update();
    }
}

void TCustomSpeedBtn::SetMargin(int32_t Value)
{
    // The lowest value is -1, which stands for an automatic margin in the layout; smaller values
    // are ignored.
    if (Value >= -1 && FMargin != Value) {
        FMargin = Value;
        update();
    }
}

void TCustomSpeedBtn::SetFlat(bool Value)
{
    if (FFlat != Value) {
        FFlat = Value;
        // The attribute promises Qt that every pixel gets painted, so the parent is not drawn
        // beneath. A flat button fills no background and must let the parent show through, unless
        // it is set to be opaque.
        setAttribute(Qt::WA_OpaquePaintEvent, !Value || FAllwaysOpaque);
        update();
    }
}

void TCustomSpeedBtn::SetAllwaysOpaque(bool Value)
{
    if (FAllwaysOpaque == Value)
        return;
    FAllwaysOpaque = Value;
    if (Value && FFlat) {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        update();
    }
}

void TCustomSpeedBtn::SetCaption(const QString& Value)
{
    if (FCaption != Value) {
        FCaption = Value;
        update();
    }
}

bool TCustomSpeedBtn::InsideClient(QPoint P) const
{
    return P.x() >= 0 && P.x() < width() && P.y() >= 0 && P.y() <= height();
}

// Brings FState into line with the widget's enabled state. Disabling also ends a drag, so a later
// release is not taken for a click. After enabling, a group button that was down returns to
// bsExclusive instead of bsUp, since FDown was kept.
void TCustomSpeedBtn::UpdateState()
{
    if (!isEnabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
}

void TCustomSpeedBtn::mousePressEvent(QMouseEvent* Event)
{
    QWidget::mousePressEvent(Event);
    Guarded([&] {
        if (Event->button() == Qt::LeftButton && isEnabled()) {
            // A button that is already down keeps its look and sends no second OnBtnDown, but it
            // still enters the drag, so the release can toggle it.
            if (!FDown) {
                FState = bsDown;
                // Painted at once rather than queued, so that the pressed look shows even if the
                // handler takes long.
                repaint();
                if (OnBtnDown)
                    OnBtnDown(this, true);
            }
            FDragging = true;
        }
        if (FAutoRepeat) {
            RepeatOwner = this;
            // The interval is set anew on every press, because the last repeat left the timer at
            // 100.
            SpeedButtonRepeatTimer()->setInterval(400);
            SpeedButtonRepeatTimer()->start();
        }
        const QPoint p = Event->position().toPoint();
        MouseDown(ButtonOf(Event), ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
    });
}

void TCustomSpeedBtn::mouseMoveEvent(QMouseEvent* Event)
{
    QWidget::mouseMoveEvent(Event);
    const QPoint p = Event->position().toPoint();
    Guarded([&] {
        // While dragging, the look follows the pointer: outside the button it comes up, back
        // inside it goes down again. A button that was down before the press stays bsExclusive
        // throughout. The repaint happens only when the state changes.
        if (FDragging) {
            const TButtonState state = FDown ? bsExclusive : InsideClient(p) ? bsDown : bsUp;
            if (state != FState) {
                FState = state;
                repaint();
            }
        } else if (FMouseTracking) {
            const bool inside = rect().contains(p);
            if (FMouseInControl && !inside) {
                FMouseInControl = false;
                update();
            } else if (!FMouseInControl && inside && isEnabled()) {
                FMouseInControl = true;
                update();
            }
        }
        MouseMove(ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
    });
}

void TCustomSpeedBtn::mouseReleaseEvent(QMouseEvent* Event)
{
    QWidget::mouseReleaseEvent(Event);
    const QPoint p = Event->position().toPoint();
    // The handlers called below may delete the button. The pointer turns null in that case and the
    // later calls are skipped.
    QPointer<TCustomSpeedBtn> self(this);
    Guarded([&] {
        // The timer stops before any handler runs, so no repeated click can follow the release.
        if (RepeatOwner == this)
            SpeedButtonRepeatTimer()->stop();
        bool clicked = false;
        if (FDragging && Event->button() == Qt::LeftButton) {
            FDragging = false;
            const bool inside = InsideClient(p);
            // In a group the release toggles. For a button already down where one must stay down,
            // ChangeDown refuses and the button remains as it was. For an ungrouped button OnBtnUp
            // comes even after a release outside, while Click needs the release inside. The order
            // is OnBtnUp, Click, MouseUp.
            if (FGroupIndex != 0) {
                if (inside) {
                    ChangeDown(!FDown, true);
                    // ChangeDown queues no paint when it starts from bsDown, so the change from
                    // pressed to held down is painted here.
                    if (FDown)
                        repaint();
                } else {
                    if (FDown)
                        FState = bsExclusive;
                    repaint();
                }
            } else {
                FState = bsUp;
                FMouseInControl = FMouseTracking ? rect().contains(p) && inside : rect().contains(p);
                if (inside)
                    repaint();
                if (OnBtnUp)
                    OnBtnUp(this, true);
            }
            clicked = inside;
        }
        if (self && clicked)
            Click();
        if (self)
            MouseUp(ButtonOf(Event), ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
    });
}

void TCustomSpeedBtn::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // A second press of a double click is a press as well; a down button also reports the double click.
    mousePressEvent(Event);
    if (FDown)
        Guarded([&] { DblClick(); });
}

void TCustomSpeedBtn::enterEvent(QEnterEvent* Event)
{
    TWinControlBase<QWidget>::enterEvent(Event);
    // No hover look while some widget has grabbed the mouse, as the pointer is then only passing
    // over.
    if ((StyleServicesEnabled() || FFlat) && !FMouseInControl && isEnabled() && !QWidget::mouseGrabber()) {
        FMouseInControl = true;
        update();
    }
}

void TCustomSpeedBtn::leaveEvent(QEvent* Event)
{
    TWinControlBase<QWidget>::leaveEvent(Event);
    // During a drag the flag stays as it is; the release of an ungrouped button sets it anew from
    // the pointer's position.
    if (FMouseInControl && !FDragging) {
        FMouseInControl = false;
        update();
    }
}

void TCustomSpeedBtn::CMEnabledChanged()
{
    UpdateState();
    // A disabled widget gets no mouse moves, so the hover mark would otherwise remain and show
    // again after enabling.
    if (!isEnabled())
        FMouseInControl = false;
    repaint();
}

void TCustomSpeedBtn::paintEvent(QPaintEvent*)
{
    // The state is adjusted before painting, so that a change in isEnabled shows at once in the
    // frame and the content.
    UpdateState();
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    TRect r = ClientRect();
    const bool pressed = FState == bsDown || FState == bsExclusive;
    if (FFlat) {
        if (FAllwaysOpaque)
            p.fillRect(rect(), QColorOf(clBtnFace));
        if (pressed)
            DrawEdge(p, r, BDR_SUNKENOUTER, BF_RECT);
        else if (FMouseInControl && FState != bsDisabled)
            DrawEdge(p, r, BDR_RAISEDINNER, BF_RECT);
        // The flat frame may be absent, but its one pixel is always taken off, so the content does
        // not jump when the frame appears. In the other branch BF_ADJUST has DrawEdge shrink the
        // rectangle.
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    } else {
        p.fillRect(rect(), QColorOf(clBtnFace));
        DrawEdge(p, r, pressed ? BDR_SUNKENOUTER | BDR_SUNKENINNER : BDR_RAISEDOUTER | BDR_RAISEDINNER,
                 BF_RECT | BF_ADJUST);
    }
    QPoint offset;
    if (pressed) {
        offset = QPoint(1, 1);
        // The pattern marks a button held down, and is left out on a flat one while the pointer is
        // over it. It must be drawn before the content, which would disappear beneath it.
        if (FState == bsExclusive && !(FFlat && FMouseInControl))
            p.fillRect(r.ToQRect(), QBrush(PatternBitmap()));
    }
    Guarded([&] { PaintContent(p, r.ToQRect(), offset); });
}

void TCustomSpeedBtn::PaintContent(QPainter& Canvas, const QRect& Rect, QPoint Offset)
{
    // A null list with index -1 means no glyph and no room for one, so the base class shows just
    // the caption. Derived buttons override this to add their picture.
    DrawGlyphButtonFace(Canvas, nullptr, -1, Rect, Offset, FCaption, FLayout, FMargin, FSpacing, false, false, FState,
                        true);
}

// ---------------------------------------------------------------- TButtonGlyphs

TButtonGlyphs::~TButtonGlyphs()
{
    // The listeners hold a pointer to this object and must be taken off before it goes. A list
    // that was destroyed earlier has already set its field to null, so it is not touched again.
    Watch(FEnabledImages, FEnabledLink, nullptr);
    Watch(FDisabledImages, FDisabledLink, nullptr);
}

// Exchanges one of the two list fields and moves the change listener along with it. The listener
// keeps a reference to the field itself, so this object must stay at its address while a list is
// watched. When the list is destroyed, the field is cleared and the button repaints without it.
void TButtonGlyphs::Watch(TCustomImageList*& Field, int32_t& Link, TCustomImageList* Value)
{
    if (Field == Value)
        return;
    if (Field)
        Field->RemoveChangeListener(Link);
    Field = Value;
    Link = Value ? Value->AddChangeListener([this, &Field](bool Destroyed) {
        if (Destroyed)
            Field = nullptr;
        FOwner->update();
    })
                 : 0;
    FOwner->update();
}

void TButtonGlyphs::SetEnabledIndex(int32_t Value)
{
    if (FEnabledIndex == Value)
        return;
    // The disabled index follows as long as both were equal: 3 and 3 become 5 and 5, while 3 and 7
    // become 5 and 7. The comparison has to come before the new value is stored.
    if (FDisabledIndex == FEnabledIndex)
        FDisabledIndex = Value;
    FEnabledIndex = Value;
    if (FDefaultImages || FEnabledImages)
        FOwner->update();
}

void TButtonGlyphs::SetDisabledIndex(int32_t Value)
{
    if (FDisabledIndex == Value)
        return;
    FDisabledIndex = Value;
    if (FDefaultImages || FDisabledImages)
        FOwner->update();
}

void TButtonGlyphs::SetDefaultImages(bool Value)
{
    if (FDefaultImages != Value) {
        FDefaultImages = Value;
        FOwner->update();
    }
}

void TButtonGlyphs::SetDefaultSize(TBtnDefaultSize Value)
{
    if (FDefaultSize != Value) {
        FDefaultSize = Value;
        FOwner->update();
    }
}

void TButtonGlyphs::Assign(bool Default, TCustomImageList* EnabledImgs, TCustomImageList* DisabledImgs,
                           int32_t EnabledIdx, int32_t DisabledIdx)
{
    FDefaultImages = Default;
    Watch(FEnabledImages, FEnabledLink, EnabledImgs);
    Watch(FDisabledImages, FDisabledLink, DisabledImgs);
    // Written directly instead of through SetEnabledIndex, whose follow rule could change the
    // disabled index on the way.
    FEnabledIndex = EnabledIdx;
    FDisabledIndex = DisabledIdx;
    FOwner->update();
}

TGlyphChoice TButtonGlyphs::Choose(TImgButtonKind Kind, bool Enabled, bool Disabled) const
{
    return ChooseGlyph({Kind, FDefaultImages, FDefaultSize, Enabled, Disabled, FEnabledImages, FDisabledImages,
                        FEnabledIndex, FDisabledIndex});
}

QSize TButtonGlyphs::CellSize(TImgButtonKind Kind) const
{
    // Sized by the set the button draws with, so 22- and 32-pixel glyphs get their room.
    const bool standard = Kind != bkCustom || FDefaultImages;
    TCustomImageList* list = standard ? DefaultSizeList(FDefaultSize) : FEnabledImages;
    // A button of its own kind with a negative index shows no picture and gets no room for one. A
    // standard kind needs no index, because its picture follows from the kind.
    if (!list || (FEnabledIndex < 0 && Kind == bkCustom))
        return QSize(0, 0);
    return QSize(list->Width(), list->Height());
}

// ---------------------------------------------------------------- action link

bool TImgButtonActionLink::IsCheckedLinked() const
{
    // Only a speed button has a lasting down state that can show an action's checked state.
    return TActionLink::IsCheckedLinked() && dynamic_cast<TImgSpeedBtn*>(FClient);
}

void TImgButtonActionLink::SetChecked(bool Value)
{
    // SetDown accepts true only for a button with a group number, so an ungrouped one stays up
    // even if the action is checked.
    if (auto* speed = dynamic_cast<TImgSpeedBtn*>(FClient); speed && IsCheckedLinked())
        speed->SetDown(Value);
}

void TImgButtonActionLink::SetImageIndex(int32_t Value)
{
    if (!IsImageIndexLinked())
        return;
    if (auto* speed = dynamic_cast<TImgSpeedBtn*>(FClient)) {
        // Both indexes get the same value, which makes ChooseGlyph grey the picture for the
        // disabled state when the lists are the same too.
        speed->SetEnabledIndex(Value);
        speed->SetDisabledIndex(Value);
    } else if (auto* push = dynamic_cast<TImgButton*>(FClient)) {
        push->SetEnabledIndex(Value);
        push->SetDisabledIndex(Value);
    }
}

void TImgButtonActionLink::SetCaption(const QString& Value)
{
    if (auto* push = dynamic_cast<TImgButton*>(FClient))
        push->SetCaption(Value);
}

namespace {
// Links Client to Action (none: unlinks); true when there is an action to take over.
bool LinkAction(std::unique_ptr<TImgButtonActionLink>& Link, QWidget* Client, TAction* Action)
{
    // Unlinking drops the link only; caption, hint and picture taken from the former action stay
    // on the button.
    if (!Action) {
        Link.reset();
        return false;
    }
    if (!Link)
        Link = std::make_unique<TImgButtonActionLink>(Client);
    Link->SetAction(Action);
    return true;
}

// Enabled, hint and visibility of Action on a control; with CheckDefaults only where the control
// still has its default.
void TakeActionState(QWidget* Control, const TAction* Action, bool CheckDefaults)
{
    if (!CheckDefaults || Control->isEnabled())
        Control->setEnabled(Action->Enabled());
    if (!CheckDefaults || Control->toolTip().isEmpty())
        Control->setToolTip(Action->Hint());
    // isHidden is asked instead of isVisible, because a control whose parent is not shown yet is
    // invisible without having been hidden itself.
    if (!CheckDefaults || !Control->isHidden())
        Control->setVisible(Action->Visible());
}
} // namespace

// ---------------------------------------------------------------- TImgSpeedBtn

void TImgSpeedBtn::SetAction(TAction* Value)
{
    if (LinkAction(FActionLink, this, Value))
        ActionChange(Value, false);
}

void TImgSpeedBtn::ActionChange(TAction* Sender, bool CheckDefaults)
{
    TakeActionState(this, Sender, CheckDefaults);
    FGlyphs.SetEnabledIndex(Sender->ImageIndex());
    FGlyphs.SetDisabledIndex(Sender->ImageIndex());
    update();
}

void TImgSpeedBtn::Click()
{
    // A handler set on the button takes precedence over its action. Without one the action runs,
    // and if it reports false the base call finds no handler either.
    if (!OnClick && FActionLink && FActionLink->Execute())
        return;
    TCustomSpeedBtn::Click();
}

void TImgSpeedBtn::SetKind(TImgButtonKind Value)
{
    if (FKind != Value) {
        FKind = Value;
        update();
    }
}

void TImgSpeedBtn::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    // The size is calculated whenever true is set, even if it was true before, so setting it again
    // fits the button to a changed caption or glyph.
    if (Value)
        resize(CalcOptSize());
}

QSize TImgSpeedBtn::CalcOptSize() const
{
    const QSize glyph = FGlyphs.CellSize(FKind);
    QSize caption(0, 0);
    if (!Caption().isEmpty())
        caption =
            QFontMetrics(font()).boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, Caption()).size();
    return ButtonOptSize(glyph, caption, Layout(), Margin(), Spacing());
}

void TImgSpeedBtn::PaintContent(QPainter& Canvas, const QRect& Rect, QPoint Offset)
{
    const TGlyphChoice glyph = Glyph();
    DrawGlyphButtonFace(Canvas, glyph.Images, glyph.Index, Rect, Offset, Caption(), Layout(), Margin(), Spacing(),
                        false, false, State(), glyph.GlyphEnabled);
}

// ---------------------------------------------------------------- TCloseBtn

TCloseBtn::TCloseBtn(QWidget* AOwner) : TCustomSpeedBtn(AOwner) { resize(17, 17); }

void TCloseBtn::PaintContent(QPainter& Canvas, const QRect& Rect, QPoint Offset)
{
    // The close cross, drawn: a symbol font's letter would show as a plain letter where the font is
    // missing.
    const QRectF r = QRectF(Rect.translated(Offset));
    // The arms leave about 4 pixels free on every side, but never get shorter than 2: an area of
    // 15 by 15 gives (15 - 8) / 2 = 3.5, and below 12 the minimum applies.
    const double arm = qMax(2.0, (qMin(r.width(), r.height()) - 8) / 2);
    const QPointF c = r.center();
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(QPen(State() == bsDisabled ? palette().color(QPalette::Disabled, QPalette::ButtonText)
                                              : palette().color(QPalette::ButtonText),
                       1.6, Qt::SolidLine, Qt::RoundCap));
    Canvas.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    Canvas.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
    Canvas.restore();
}

// ---------------------------------------------------------------- popup menu notifications

QEvent::Type TPopupMenuEvent::EventType()
{
    // Registered once and kept, so sender and receiver compare against the same number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool TPopupListEx::eventFilter(QObject* Watched, QEvent* Event)
{
    // Installed on the application, this sees the events of every object and passes on only the
    // opening and closing of menus. The active window is told synchronously, so the event can live
    // on the stack. Closing sends two messages, closed before loop exit. The result is false
    // throughout, so no event is held back.
    const QEvent::Type type = Event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && qobject_cast<QMenu*>(Watched)) {
        if (QWidget* form = QApplication::activeWindow(); form && form != Watched) {
            auto tell = [form](uint32_t Msg) {
                TPopupMenuEvent e(Msg);
                QCoreApplication::sendEvent(form, &e);
            };
            if (type == QEvent::Show) {
                tell(WM_POPUPENTERLOOP);
            } else {
                tell(WM_POPUPCLOSED);
                tell(WM_POPUPEXITLOOP);
            }
        }
    }
    return false;
}

void InstallPopupListEx()
{
    static TPopupListEx* list = nullptr;
    // Called by every new TImgButton, but installed once, as a second filter would send each
    // message twice. Before the application object exists nothing happens, and a later call tries
    // again. The application owns the filter.
    if (!list && QCoreApplication::instance()) {
        list = new TPopupListEx(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(list);
    }
}

// ---------------------------------------------------------------- TImgButton

namespace {
THelpContextHandler& HelpHandler()
{
    // A static inside the function exists from the first use on, so setting the handler does not
    // depend on the initialisation order of other files.
    static THelpContextHandler handler;
    return handler;
}
} // namespace

void SetHelpContextHandler(THelpContextHandler Handler) { HelpHandler() = std::move(Handler); }

TImgButton::TImgButton(QWidget* AOwner) : TWinControlBase<QPushButton>(AOwner)
{
    setGeometry(0, 0, 125, 30);
    // By default a push button in a QDialog becomes the dialog's default button when it gets the
    // focus. That would change isDefault(), which Kind() compares, and a button could lose its
    // kind by being focused.
    setAutoDefault(false);
    InstallPopupListEx();
    InstallDialogButtonPictures();
    // The clicked signal also covers the keyboard and calls of click(), so Click runs for these as
    // well as for the mouse.
    connect(this, &QPushButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

QSize TImgButton::CalcOptSize() const
{
    const QSize glyph = FGlyphs.CellSize(PictureKind());
    QSize caption(0, 0);
    if (!text().isEmpty())
        caption = fontMetrics()
                      .boundingRect(QRect(), CaptionLineFlags(text(), false) | Qt::TextShowMnemonic, text())
                      .size();
    QSize size = ButtonOptSize(glyph, caption, FLayout, FMargin, FSpacing);
    if (FDropDownMenu)
        size.rwidth() += ScaleToDpi(14);
    return size;
}

QSize TImgButton::sizeHint() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Text and icon are emptied because CalcOptSize has already measured both; the style then adds
    // just its frame and padding.
    opt.text.clear();
    opt.icon = QIcon();
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, CalcOptSize(), this);
}

TImgButtonKind TImgButton::Kind() const
{
    // A kind lasts only while default role, cancel role and modal result still match it. A bkOK
    // button whose modal result is changed from 1 to 5 becomes bkCustom at the next query and
    // stays so. The caption is not compared, so it may be changed freely.
    if (FKind != bkCustom &&
        (isDefault() != KindIsDefault(FKind) || FCancel != KindIsCancel(FKind) ||
         FModalResult != KindModalResult(FKind)))
        FKind = bkCustom;
    return FKind;
}

TImgButtonKind TImgButton::PictureKind() const
{
    const TImgButtonKind kind = Kind();
    // The caption decides the picture only if the button has neither a kind nor an index of its
    // own. A plain button labelled "Abbrechen" thus shows the bkCancel picture, while its Kind()
    // remains bkCustom and its click behaviour does not change.
    if (kind != bkCustom || FGlyphs.EnabledIndex() >= 0)
        return kind;
    return DialogButtonKind(text());
}

void TImgButton::SetKind(TImgButtonKind Value)
{
    if (Value == Kind())
        return;
    // Choosing bkCustom leaves roles, result and caption as they are. Any other kind overwrites
    // them, and one without a caption empties the text.
    if (Value != bkCustom) {
        setDefault(KindIsDefault(Value));
        FCancel = KindIsCancel(Value);
        FModalResult = KindModalResult(Value);
        setText(KindCaption(Value));
    }
    // Stored last, because a call of Kind() while the properties above are half changed would set
    // the field to bkCustom.
    FKind = Value;
    update();
}

void TImgButton::SetEnabledImages(TCustomImageList* Value)
{
    FGlyphs.SetEnabledImages(Value);
    // Choosing a list gives up the kind, as ChooseGlyph would otherwise go on drawing the kind's
    // standard picture.
    FKind = bkCustom;
}

void TImgButton::SetDisabledImages(TCustomImageList* Value)
{
    FGlyphs.SetDisabledImages(Value);
    FKind = bkCustom;
}

void TImgButton::SetEnabledIndex(int32_t Value)
{
    FGlyphs.SetEnabledIndex(Value);
    FKind = bkCustom;
    update();
}

void TImgButton::SetAction(TAction* Value)
{
    if (LinkAction(FActionLink, this, Value))
        ActionChange(Value, false);
}

void TImgButton::ActionChange(TAction* Sender, bool CheckDefaults)
{
    if (!CheckDefaults || text().isEmpty())
        setText(Sender->Caption());
    TakeActionState(this, Sender, CheckDefaults);
    // Taking the action's index resets the kind to bkCustom, so the action's picture replaces that
    // of an earlier kind.
    SetEnabledIndex(Sender->ImageIndex());
    SetDisabledIndex(Sender->ImageIndex());
    update();
}

void TImgButton::SetImages(bool Default, TCustomImageList* EnabledImgs, TCustomImageList* DisabledImgs,
                           int32_t EnabledIdx, int32_t DisabledIdx)
{
    FGlyphs.Assign(Default, EnabledImgs, DisabledImgs, EnabledIdx, DisabledIdx);
}

namespace {
template <class T>
void StoreAndRepaint(QWidget* W, T& Field, T Value)
{
    if (Field != Value) {
        Field = Value;
        W->update();
    }
}
} // namespace

void TImgButton::SetLayout(TButtonLayout Value) { StoreAndRepaint(this, FLayout, Value); }
void TImgButton::SetSpacing(int32_t Value) { StoreAndRepaint(this, FSpacing, Value); }
void TImgButton::SetMargin(int32_t Value)
{
    if (Value >= -1)
        StoreAndRepaint(this, FMargin, Value);
}
void TImgButton::SetWordWrap(bool Value) { StoreAndRepaint(this, FWordWrap, Value); }

void TImgButton::Click()
{
    if (Kind() == bkHelp) {
        // The search starts at the button and goes up through its parents to the first nonzero
        // context; a widget without the property counts as 0. If no context or no handler is
        // found, the click continues below like an ordinary one.
        for (QWidget* w = this; w; w = w->parentWidget()) {
            const int32_t context = w->property("HelpContext").toInt();
            if (context != 0 && HelpHandler()) {
                HelpHandler()(context);
                return;
            }
        }
    } else if (Kind() == bkClose) {
        // Closing the window ends the click here, so neither the handler nor the modal result
        // comes into play.
        if (QWidget* form = window(); form && form != this) {
            form->close();
            return;
        }
    }
    if (OnClick)
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute();
    // Read after the handler has run, so the handler can still change the result, or set it to 0
    // to keep the dialog open.
    if (FModalResult != 0)
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->done(FModalResult);
}

void TImgButton::mousePressEvent(QMouseEvent* Event)
{
    if (FDropDownMenu && Event->button() == Qt::LeftButton) {
        // The menu opens below the button instead of a click; a press while it is open closes it.
        if (FDropDownMenu->isVisible())
            FDropDownMenu->hide();
        else
            FDropDownMenu->popup(mapToGlobal(QPoint(0, height())));
        // The press is not passed on to QPushButton, so it never goes down and no clicked signal
        // follows.
        Event->accept();
        return;
    }
    TWinControlBase<QPushButton>::mousePressEvent(Event);
}

void TImgButton::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // A double click is a second press.
    mousePressEvent(Event);
}

void TImgButton::mouseReleaseEvent(QMouseEvent* Event)
{
    // The push button's own release clicks (the clicked signal); only the mouse event is reported here.
    QPushButton::mouseReleaseEvent(Event);
    const QPoint p = Event->position().toPoint();
    Guarded([&] { MouseUp(ButtonOf(Event), ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y()); });
}

void TImgButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws only the bevel from this option; glyph and caption come from
    // DrawGlyphButtonFace, and leaving them in would risk drawing them twice.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const bool pressed = isDown();
    const TButtonState state = !isEnabled() ? bsDisabled : pressed ? bsDown : bsUp;
    const TGlyphChoice glyph = Glyph();
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    DrawGlyphButtonFace(p, glyph.Images, glyph.Index, r, pressed ? QPoint(1, 1) : QPoint(), text(), FLayout, FMargin,
                        FSpacing, FWordWrap, !FDropDownMenu.isNull(), state, glyph.GlyphEnabled);
}
