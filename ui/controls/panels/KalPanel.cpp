/*
 * Implements panels that carry their own enabled state while their Qt window stays on, together
 * with bevel painting, a group box, a panel governed by a check box and one that takes dropped
 * files. Switching a container off runs through its children by CascadeEnabled, which marks what
 * it switched so that a later switch-on restores just those; children added afterwards are caught
 * in childEvent. Frame setters store into FFrame and go through FrameChanged, so layout margins
 * follow the frame. PanelInnerRect and PaintFrame both walk that frame and have to be changed
 * together.
 */
#include "ui/controls/panels/KalPanel.h"

#include "foundation/settings/Basics.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/buttons/MyButtonControls.h"

#include <QChildEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QUrl>

// ---------------------------------------------------------------- the cascade

namespace {
// Set on a control the cascade switched off; only such a control is switched on again.
constexpr char CascadeOffProperty[] = "kalCascadeOff";

bool IsOwnWidget(QObject* Object) { return Object->isWidgetType() && !static_cast<QWidget*>(Object)->isWindow(); }
} // namespace

// Switching off leaves a control that is already off unmarked, and switching on skips whatever is
// unmarked. With button A on and button B off, an off-and-on cycle marks and restores A, while B
// stays off throughout.
void CascadeEnabled(QWidget* Control, bool Value)
{
    auto* panel = dynamic_cast<TKalEnabling*>(Control);
    // WA_ForceDisabled tells a widget switched off itself from one that is off because of its
    // parent; isEnabled() would mix the two.
    const bool ownOn = panel ? panel->OwnEnabled() : !Control->testAttribute(Qt::WA_ForceDisabled);
    if (!Value) {
        if (!ownOn || Control->property(CascadeOffProperty).toBool())
            return;
        Control->setProperty(CascadeOffProperty, true);
    } else {
        if (!Control->property(CascadeOffProperty).toBool())
            return;
        Control->setProperty(CascadeOffProperty, QVariant());
    }
    // Below a plain control Qt carries the state down and keeps each descendant's own.
    if (panel)
        panel->SetEnabled(Value);
    else
        Control->setEnabled(Value);
}

// Meant for plain containers: a control of type TKalEnabling passes the state on in its own
// SetEnabled. A null Control is accepted.
void EnableChildControls(QWidget* Control, bool Value)
{
    if (!Control || dynamic_cast<TKalEnabling*>(Control))
        return;
    for (QObject* child : Control->children())
        if (IsOwnWidget(child))
            CascadeEnabled(static_cast<QWidget*>(child), Value);
}

// ChildAdded arrives from the child's base constructor, when the dynamic_cast in CascadeEnabled
// could not yet see the derived type, so the work is posted. ChildPolished comes before the first
// showing and catches a container switched off in between.
void CascadeToLateChild(QWidget* Container, QChildEvent* Event, const std::function<bool(QWidget*)>& SwitchOff)
{
    if (!IsOwnWidget(Event->child()))
        return;
    auto* child = static_cast<QWidget*>(Event->child());
    // A child being added is not whole yet: it is switched once it is (or when it is shown first).
    auto apply = [Container, SwitchOff](QWidget* C) {
        // Checked again at the time of the call: by then the child may have another parent or the
        // container may be on again.
        if (C->parentWidget() == Container && SwitchOff(C))
            CascadeEnabled(C, false);
    };
    if (Event->type() == QEvent::ChildAdded) {
        if (SwitchOff(child))
            PostToControl(Container, [apply, guard = QPointer<QWidget>(child)] {
                if (guard)
                    apply(guard);
            });
    } else if (Event->type() == QEvent::ChildPolished) {
        apply(child);
    }
}

// With all edges, a raised and a lowered bevel of width 1 and a border of 1 take 3 pixels per
// side: 100 by 30 becomes 3, 3, 97, 27. With fewer edges the border does not count, and the bevels
// inset the chosen sides: width 2 with both bevels and beLeft moves Left by 4.
TRect PanelInnerRect(const TRect& FrameRect, const TPanelFrame& Frame)
{
    TRect r = FrameRect;
    auto shrink = [&](int32_t W) { r = TRect(r.Left + W, r.Top + W, r.Right - W, r.Bottom - W); };
    if (Frame.Edges == AllBevelEdges) {
        if (Frame.Flat) {
            shrink(Frame.BevelWidth);
        } else {
            if (Frame.Outer != bvNone)
                shrink(Frame.BevelWidth);
            shrink(Frame.BorderWidth);
            if (Frame.Inner != bvNone)
                shrink(Frame.BevelWidth);
        }
        return r;
    }
    int32_t w = Frame.Flat ? Frame.BevelWidth : 0;
    if (!Frame.Flat)
        w = Frame.BevelWidth * ((Frame.Inner != bvNone ? 1 : 0) + (Frame.Outer != bvNone ? 1 : 0));
    if (Frame.Edges & beLeft)
        r.Left += w;
    if (Frame.Edges & beTop)
        r.Top += w;
    if (Frame.Edges & beRight)
        r.Right -= w;
    if (Frame.Edges & beBottom)
        r.Bottom -= w;
    return r;
}

// ---------------------------------------------------------------- TCustomKalPanel

TCustomKalPanel::TCustomKalPanel(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner)
{
    resize(185, 41);
    ApplyClientIndent(0);
}

// Keeps the state in FEnabled and does not call QWidget::setEnabled on the panel itself. The field
// changes before the message and the cascade, so code they run, childEvent among it, sees the new
// state.
void TCustomKalPanel::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
    for (QObject* child : children())
        if (IsOwnWidget(child) && !CascadeSkips(static_cast<QWidget*>(child)))
            CascadeEnabled(static_cast<QWidget*>(child), Value);
    // A panel that holds no controls is a control itself (a colour of a set, a pager) and keeps its
    // window on: it shows switched off as a control that is off. What a panel holds dims by itself.
    ShowSwitchedOff(this, !Value && !findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    update();
    Change();
}

void TCustomKalPanel::childEvent(QChildEvent* Event)
{
    TWinControlBase<QWidget>::childEvent(Event);
    CascadeToLateChild(this, Event, [this](QWidget* Child) { return !FEnabled && !CascadeSkips(Child); });
}

namespace {
template <class T>
bool Store(T& Field, T Value)
{
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}
} // namespace

void TCustomKalPanel::SetBevelOuter(TPanelBevel Value)
{
    if (Store(FFrame.Outer, Value))
        FrameChanged();
}

void TCustomKalPanel::SetBevelInner(TPanelBevel Value)
{
    if (Store(FFrame.Inner, Value))
        FrameChanged();
}

void TCustomKalPanel::SetBevelWidth(int32_t Value)
{
    if (Store(FFrame.BevelWidth, qMax(1, Value)))
        FrameChanged();
}

void TCustomKalPanel::SetBorderWidth(int32_t Value)
{
    if (Store(FFrame.BorderWidth, qMax(0, Value)))
        FrameChanged();
}

void TCustomKalPanel::ApplyBevelEdges(TBevelEdges Value)
{
    // Stray bits are masked off, or the comparisons with AllBevelEdges would fail for a full set.
    if (Store(FFrame.Edges, TBevelEdges(Value & AllBevelEdges)))
        FrameChanged();
}

void TCustomKalPanel::SetBevelKind(TBevelKind Value)
{
    if (Store(FBevelKind, Value))
        update();
}

void TCustomKalPanel::ApplyBorderColor(TColor Value)
{
    if (Store(FBorderColor, Value))
        update();
}

// Margins depend on bevels, border, edges and flatness, so they are worked out again with the
// stored indent; the colour and caption setters need just update().
void TCustomKalPanel::FrameChanged()
{
    ApplyClientIndent(FClientIndent);
    update();
}

TRect TCustomKalPanel::ClientAreaRect() const
{
    const TRect r = InnerRect();
    const int32_t i = qMax(0, FClientIndent);
    return TRect(r.Left + i, r.Top + i, r.Right - i, r.Bottom - i);
}

void TCustomKalPanel::ApplyClientIndent(int32_t Value)
{
    FClientIndent = Value;
    // Layouts of the children keep to the area inside the frame and the indent.
    const TRect c = ClientRect();
    const TRect a = ClientAreaRect();
    // Margins are distances from the client edges, so they do not change with the panel's size: a
    // frame of 3 and an indent of 5 give 8 on each side.
    setContentsMargins(a.Left - c.Left, a.Top - c.Top, c.Right - a.Right, c.Bottom - a.Bottom);
}

void TCustomKalPanel::ApplyFlat(bool Value)
{
    if (Store(FFrame.Flat, Value))
        FrameChanged();
}

void TCustomKalPanel::ApplyTransparent(bool Value)
{
    if (!Store(FTransparent, Value))
        return;
    // An opaque widget promises Qt to paint all its pixels, so Qt skips what lies beneath; a
    // transparent one must not make that promise.
    setAttribute(Qt::WA_OpaquePaintEvent, !Value);
    if (Value && parentWidget())
        parentWidget()->update(geometry());
    update();
}

void TCustomKalPanel::ApplyCtlThreeD(bool Value)
{
    if (Store(FCtl3D, Value))
        update();
}

void TCustomKalPanel::SetColor(TColor Value)
{
    if (Store(FColor, Value))
        update();
}

void TCustomKalPanel::SetCaption(const QString& Value)
{
    if (Store(FCaption, Value))
        update();
}

void TCustomKalPanel::SetAlignment(TAlignment Value)
{
    if (Store(FAlignment, Value))
        update();
}

void TCustomKalPanel::QueryInnerRect(TRect& Rect) const
{
    TRect frame;
    GetFrameRect(frame);
    Rect = PanelInnerRect(frame, FFrame);
}

// Full frames go through Frame3D, with r shrinking from ring to ring; partial flat ones are single
// lines, and other partial ones go to DrawEdge.
void TCustomKalPanel::PaintFrame(QPainter& Canvas)
{
    TRect r;
    GetFrameRect(r);
    auto bevel = [&](TPanelBevel B) {
        const bool lowered = B == bvLowered;
        Frame3D(Canvas, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
                FFrame.BevelWidth);
    };
    if (FFrame.Edges == AllBevelEdges) {
        if (FFrame.Flat) {
            Frame3D(Canvas, r, clBtnHighlight, clBtnHighlight, FFrame.BevelWidth);
            return;
        }
        if (FFrame.Outer != bvNone)
            bevel(FFrame.Outer);
        Frame3D(Canvas, r, FBorderColor, FBorderColor, FFrame.BorderWidth);
        if (FFrame.Inner != bvNone)
            bevel(FFrame.Inner);
        return;
    }
    if (FFrame.Flat) {
        Canvas.setPen(QColorOf(clBtnHighlight));
        if (FFrame.Edges & beLeft)
            Canvas.drawLine(r.Left, r.Top, r.Left, r.Bottom - 1);
        if (FFrame.Edges & beTop)
            Canvas.drawLine(r.Left, r.Top, r.Right - 1, r.Top);
        if (FFrame.Edges & beRight)
            Canvas.drawLine(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
        if (FFrame.Edges & beBottom)
            Canvas.drawLine(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
        return;
    }
    uint32_t edge = 0;
    // Inner and outer bevels set separate flags, so a raised outer and a lowered inner give
    // BDR_RAISEDOUTER with BDR_SUNKENINNER; bvNone adds nothing.
    edge |= FFrame.Inner == bvLowered ? BDR_SUNKENINNER : FFrame.Inner == bvRaised ? BDR_RAISEDINNER : 0;
    edge |= FFrame.Outer == bvLowered ? BDR_SUNKENOUTER : FFrame.Outer == bvRaised ? BDR_RAISEDOUTER : 0;
    uint32_t flags = BF_ADJUST;
    flags |= (FFrame.Edges & beLeft) ? BF_LEFT : 0;
    flags |= (FFrame.Edges & beTop) ? BF_TOP : 0;
    flags |= (FFrame.Edges & beRight) ? BF_RIGHT : 0;
    flags |= (FFrame.Edges & beBottom) ? BF_BOTTOM : 0;
    flags |= FBevelKind == bkSoft ? BF_SOFT : FBevelKind == bkFlat ? BF_FLAT : 0;
    flags |= FCtl3D ? 0 : BF_MONO;
    DrawEdge(Canvas, r, edge, flags);
}

void TCustomKalPanel::PaintInner(QPainter& Canvas)
{
    QRect r = InnerRect().ToQRect();
    if (!FTransparent)
        Canvas.fillRect(r, QColorOf(FColor));
    if (FCaption.isEmpty())
        return;
    Canvas.setFont(font());
    const int h = Canvas.fontMetrics().height();
    // Centres one line of height h: top 3, height 35 and h 15 give 26 / 2 = 13. setTop keeps the
    // bottom and so changes the height, which is why the height is set afterwards.
    r.setTop((r.top() + r.top() + r.height() - h) / 2);
    r.setHeight(h);
    const int flags = Qt::AlignVCenter | Qt::TextExpandTabs |
        (FAlignment == taLeftJustify        ? Qt::AlignLeft
             : FAlignment == taRightJustify ? Qt::AlignRight
                                            : Qt::AlignHCenter);
    if (FEnabled)
        DrawCaption(Canvas, r, flags);
    else
        DrawDisabledText(Canvas, FCaption, r, flags);
}

void TCustomKalPanel::DrawCaption(QPainter& Canvas, const QRect& Rect, int Flags)
{
    Canvas.setPen(palette().color(QPalette::WindowText));
    Canvas.drawText(Rect, Flags, FCaption);
}

void TCustomKalPanel::Paint(QPainter& Canvas)
{
    PaintFrame(Canvas);
    PaintInner(Canvas);
    if (OnPaint)
        OnPaint(this);
}

void TCustomKalPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Guarded([&] { Paint(p); });
}

void TCustomKalPanel::enterEvent(QEnterEvent* Event)
{
    TWinControlBase<QWidget>::enterEvent(Event);
    Guarded([&] {
        MouseEnter();
        if (OnMouseEnter)
            OnMouseEnter(this);
    });
}

void TCustomKalPanel::leaveEvent(QEvent* Event)
{
    TWinControlBase<QWidget>::leaveEvent(Event);
    Guarded([&] {
        MouseLeave();
        if (OnMouseLeave)
            OnMouseLeave(this);
    });
}

// ---------------------------------------------------------------- TKalGroupBox

TKalGroupBox::TKalGroupBox(QWidget* AOwner) : TWinControlBase<QGroupBox>(AOwner) { resize(185, 105); }

// Same scheme as the panel's, but without CascadeSkips.
void TKalGroupBox::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
    for (QObject* child : children())
        if (IsOwnWidget(child))
            CascadeEnabled(static_cast<QWidget*>(child), Value);
    update();
    if (OnChange)
        OnChange(this);
}

void TKalGroupBox::childEvent(QChildEvent* Event)
{
    TWinControlBase<QGroupBox>::childEvent(Event);
    CascadeToLateChild(this, Event, [this](QWidget*) { return !FEnabled; });
}

void TKalGroupBox::paintEvent(QPaintEvent*)
{
    // The style's group box with the own enabled state: the window itself stays enabled.
    QStylePainter p(this);
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    // The style draws the frame alone; the title is put on by hand below, because its look follows
    // FEnabled.
    opt.text.clear();
    if (!FEnabled)
        opt.state &= ~QStyle::State_Enabled;
    p.drawComplexControl(QStyle::CC_GroupBox, opt);
    if (title().isEmpty())
        return;
    // The style places the label by the title it is given: measured with the title, not without
    // (an empty one puts it half above the box).
    QStyleOptionGroupBox withTitle = opt;
    withTitle.text = title();
    const QRect text = style()->subControlRect(QStyle::CC_GroupBox, &withTitle, QStyle::SC_GroupBoxLabel, this);
    // Four extra pixels give the text 2 on either side; the patch filled next covers the frame
    // line behind it.
    const QRect r(text.left(), text.top(), fontMetrics().horizontalAdvance(title()) + 4,
                  qMax(text.height(), fontMetrics().height()));
    p.fillRect(r, palette().window());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (FEnabled) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(2, 0, 0, 0), flags, title());
    } else {
        DrawDisabledText(p, title(), r.adjusted(2, 0, 0, 0), flags);
    }
}

// ---------------------------------------------------------------- TKalCheckPanel

TKalCheckPanel::TKalCheckPanel(QWidget* AOwner) : TCustomKalPanel(AOwner), FCheckBox(new TMyCheckBox(this))
{
    SetBevelInner(bvRaised);
    SetBevelOuter(bvLowered);
    resize(185, 105);
    FCheckBox->move(FIndent, 0);
    FCheckBox->OnClick = [this](TObject*) { CheckBoxClick(); };
    FitCheckBox();
    // The box starts unchecked, so the contents start off.
    TCustomKalPanel::SetEnabled(false);
}

// The check box has to stay usable while the contents are off, or the user could not switch them
// on again.
bool TKalCheckPanel::CascadeSkips(const QWidget* Child) const { return Child == FCheckBox; }

bool TKalCheckPanel::Checked() const { return FCheckBox->Checked(); }

// SetChecked raises CheckBoxClick, which sets the contents by the tick. FClicked then marks the
// second call as coming from the tick as well, so SetEnabled leaves FOwnEnabled alone; a panel
// that is itself off just records the tick.
void TKalCheckPanel::ApplyChecked(bool Value)
{
    if (Value == FCheckBox->Checked())
        return;
    FCheckBox->SetChecked(Value); // clicks, as the user's click does
    if (FOwnEnabled) {
        FClicked = true;
        const auto done = qScopeGuard([this] { FClicked = false; });
        SetEnabled(Enabled() && Value);
    }
}

void TKalCheckPanel::CheckBoxClick()
{
    // On a switched-off panel a tick set by code neither wakes the contents nor raises OnChecked.
    if (!FCheckBox->isEnabled())
        return;
    {
        // Cleared at the end of this block, so a SetEnabled call made in OnChecked counts as a
        // change of the panel's own state.
        FClicked = true;
        const auto done = qScopeGuard([this] { FClicked = false; });
        SetEnabled(FCheckBox->Checked());
    }
    if (OnChecked)
        OnChecked(this);
}

// Contents are on when the panel is on and the box is ticked: SetEnabled(true) with the box clear
// leaves them off yet makes the box clickable. The panel's own state is kept in FOwnEnabled, which
// a tick does not touch.
void TKalCheckPanel::SetEnabled(bool Value)
{
    TCustomKalPanel::SetEnabled(Value && FCheckBox->Checked());
    if (FClicked)
        return;
    FOwnEnabled = Value;
    FCheckBox->setEnabled(Value);
    // With the box clear the contents were off and stay off, so the base returns before its own
    // notification; it is made here instead.
    if (!FCheckBox->Checked() && OnChange)
        OnChange(this);
}

void TKalCheckPanel::ApplyIndent(int32_t Value)
{
    FIndent = Value;
    FCheckBox->move(Value, FCheckBox->y());
}

void TKalCheckPanel::SetGroupBoxFrame(bool Value)
{
    if (Store(FGroupBoxFrame, Value))
        update();
}

void TKalCheckPanel::SetCaption(const QString& Value)
{
    TCustomKalPanel::SetCaption(Value);
    FCheckBox->SetCaption(Value);
    FitCheckBox();
}

void TKalCheckPanel::CMFontChanged()
{
    FCheckBox->setFont(font());
    FitCheckBox();
}

QSize TKalCheckPanel::minimumSizeHint() const
{
    return TCustomKalPanel::minimumSizeHint().expandedTo(
        QSize(FCheckBox->x() + FCheckBox->width() + FIndent, FCheckBox->height()));
}

void TKalCheckPanel::FitCheckBox()
{
    const QFontMetrics fm(font());
    const QSize extent(fm.horizontalAdvance(QStringLiteral("  ") + Caption()), fm.height());
    const int glyph = FCheckBox->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, FCheckBox);
    const int glyphH = FCheckBox->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, FCheckBox);
    FCheckBox->resize(extent.width() + glyph, qMax(extent.height(), glyphH));
}

void TKalCheckPanel::GetFrameRect(TRect& Rect) const
{
    Rect = ClientRect();
    // Lowers the frame's top line so that it runs behind the check box, which sits at y = 0; a
    // panel 105 high has its frame from 8 to 105.
    Rect.Top += 8;
}

void TKalCheckPanel::Paint(QPainter& Canvas)
{
    Canvas.fillRect(rect(), QColorOf(Color()));
    // The frame line breaks behind the check box, which shows the caption.
    QRegion clip(rect());
    clip -= FCheckBox->geometry().adjusted(-2, 0, 2, 0);
    Canvas.save();
    Canvas.setClipRegion(clip);
    PaintFrame(Canvas);
    Canvas.restore();
    if (OnPaint)
        OnPaint(this);
}

// ---------------------------------------------------------------- TDropFilesPanel

TDropFilesPanel::TDropFilesPanel(QWidget* AOwner)
    : TKalPanel(AOwner), FDropedFiles(std::make_unique<TStringList>()), FAllowedFileExt(std::make_unique<TStringList>())
{
    setAcceptDrops(true);
}

// An entry TXT becomes .txt. If every entry is empty, the list ends up empty, which IsAllowedFile
// takes as no limit.
void TDropFilesPanel::ApplyAllowedFileExt(const QStringList& Value)
{
    FAllowedFileExt->Clear();
    for (QString ext : Value) {
        if (ext.isEmpty())
            continue;
        ext = ext.toLower();
        if (!ext.startsWith(u'.'))
            ext.prepend(u'.');
        FAllowedFileExt->Add(ext);
    }
}

bool TDropFilesPanel::IsAllowedFile(const QString& FileName) const
{
    if (FAllowedFileExt->Count() == 0)
        return true;
    const QString name = FileName.toLower();
    for (int i = 0; i < FAllowedFileExt->Count(); ++i)
        if (name.endsWith(FAllowedFileExt->Get(i)))
            return true;
    return false;
}

// Each drop replaces the list, and refused files are left out without notice; when none remain the
// list stays empty and OnDropFiles is not raised.
void TDropFilesPanel::DropFiles(const QStringList& Files)
{
    FDropedFiles->Clear();
    for (const QString& file : Files)
        if (IsAllowedFile(file))
            FDropedFiles->Add(file);
    if (OnDropFiles && FDropedFiles->Count() > 0)
        OnDropFiles(this);
}

void TDropFilesPanel::dragEnterEvent(QDragEnterEvent* Event)
{
    // Extensions are not looked at here, so a drag of unsuitable files is accepted and filtered at
    // the drop.
    if (Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TDropFilesPanel::dropEvent(QDropEvent* Event)
{
    QStringList files;
    // Web addresses and other remote URLs have no local path and are passed over.
    for (const QUrl& url : Event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    Event->acceptProposedAction();
    Guarded([&] { DropFiles(files); });
}
