/*
 * Implements a scrolling stack of collapsible panels whose self-drawn headers react to clicks,
 * keys, dragging and a delete button. The group holds the panels in display order in FPanels;
 * ReorderPanels numbers them after a change and Realign places them from top to bottom. A panel
 * reaches its group through FPanelGroup, which is cleared before either side goes away, so panel
 * code has to cope with null. User actions run through Toggle, Expand and Collapse, which also
 * adjust the other panels, while DoExpand and DoCollapse change a single one and raise its events.
 * Sizes must be settled by UpdateHeight before Realign, as positions follow from heights.
 */
#include "pictures/ui/DragablePanelGroups.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ImgList.h"
#include "ui/controls/buttons/MyImgList.h"
#include "ui/controls/buttons/StdImages.h"

#include <QLinearGradient>
#include <qdrawutil.h>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace {
// Height in pixels of the strip that stays visible below a collapsed header; PaintHeader draws its
// separating line there.
constexpr int32_t CollapsedEdge = 6;
// Distance in pixels the mouse must travel from the press before a drag begins, so a slightly
// shaky click does not move a panel.
constexpr int32_t DragThreshold = 4;
} // namespace

// ================================================================ TDragablePanel

TDragablePanel::TDragablePanel(TDragablePanelGroup* Group, int32_t Index)
    : TWinControlBase<QWidget>(Group->FContent), FPanelIndex(Index), FPanelGroup(Group)
{
    setFocusPolicy(Qt::StrongFocus);
    // Makes move events arrive without a pressed button, which the hover states in MouseMove
    // depend on.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

TDragablePanel::~TDragablePanel() = default;

// A panel without a group, for instance during its deletion, falls back to 28 pixels.
int32_t TDragablePanel::HeaderHeight() const { return FPanelGroup ? FPanelGroup->HeaderHeight() : 28; }

// With a header of 28 pixels a closed panel is 28 + 6 = 34 high; with a client of 200 pixels the
// open one is 228.
int32_t TDragablePanel::CollapsedHeight() const { return HeaderHeight() + CollapsedEdge; }

int32_t TDragablePanel::ExpandedHeight() const { return HeaderHeight() + (FClient ? FClient->height() : 0); }

void TDragablePanel::SetCaption(const QString& Value)
{
    FCaption = Value;
    setAccessibleName(Value);
    update();
}

void TDragablePanel::SetCanDelete(bool Value)
{
    FCanDelete = Value;
    UpdateHeaderRects();
    update();
}

void TDragablePanel::SetClient(QWidget* Value)
{
    if (Value == FClient)
        return;
    FClient = Value;
    // The panel becomes the Qt parent and so deletes the client along with itself. Reparenting
    // hides a widget; UpdateHeight shows it again if the panel is open.
    if (FClient)
        FClient->setParent(this);
    UpdateHeight();
}

// To be called after the client has changed its own height. The panel takes over that height, and
// the group then moves the panels below.
void TDragablePanel::ClientResized()
{
    UpdateHeight();
    if (FPanelGroup)
        FPanelGroup->Realign();
}

// Fits the panel to the viewport's width and to its state. The client gets the full width but
// keeps its own height, and is hidden when closed so that it cannot take the focus. The header
// areas come last because they depend on the new width. Positions of other panels are left to
// Realign.
void TDragablePanel::UpdateHeight()
{
    const int32_t w = FPanelGroup ? FPanelGroup->viewport()->width() : width();
    if (FClient) {
        FClient->setGeometry(0, HeaderHeight(), w, FClient->height());
        FClient->setVisible(!FCollapsed);
    }
    resize(w, FCollapsed ? CollapsedHeight() : ExpandedHeight());
    UpdateHeaderRects();
}

void TDragablePanel::SetCollapsed(bool Value)
{
    if (Value == FCollapsed)
        return;
    if (Value)
        Collapse();
    else
        Expand();
}

// Closes this panel alone. A second call does nothing and raises no event. The group is realigned
// before OnCollapse, so a handler sees the finished layout.
void TDragablePanel::DoCollapse()
{
    if (FCollapsed)
        return;
    FCollapsed = true;
    UpdateHeight();
    if (FPanelGroup)
        FPanelGroup->Realign();
    if (OnCollapse)
        OnCollapse(this);
}

void TDragablePanel::DoExpand()
{
    if (!FCollapsed)
        return;
    FCollapsed = false;
    UpdateHeight();
    if (FPanelGroup) {
        FPanelGroup->Realign();
        // Scrolling comes after Realign, since only then does the panel have its final position.
        FPanelGroup->ensureWidgetVisible(this, 0, 0);
    }
    if (OnExpand)
        OnExpand(this);
    // The group is tested anew because OnExpand ran in between and may have detached the panel.
    if (FPanelGroup)
        FPanelGroup->SelectPanel(this);
}

// Closes the panel and opens the last one in its place. With panels A, B and C and B open, closing
// B opens C. Closing C itself collapses it and expands it again at once, so C stays open and both
// events are raised.
void TDragablePanel::Collapse()
{
    if (FCollapsed)
        return;
    DoCollapse();
    // Collapsing any panel opens the last one.
    if (FPanelGroup && !FPanelGroup->FPanels.empty())
        FPanelGroup->FPanels.back()->DoExpand();
}

// Opens the panel by way of the group, which closes the others. Without a group nothing happens.
void TDragablePanel::Expand()
{
    if (FCollapsed && FPanelGroup)
        FPanelGroup->ExpandOnly(this);
}

void TDragablePanel::Toggle()
{
    if (FCollapsed)
        Expand();
    else
        Collapse();
}

// Images are used only if the group has a list and there is a normal image for the present state,
// row 0 for collapsed and row 1 for expanded. A negative index stands for no image.
bool TDragablePanel::UsesImages() const
{
    return FPanelGroup && FPanelGroup->Images() && FImageIndex[FCollapsed ? 0 : 1][hsNormal] >= 0;
}

int32_t TDragablePanel::GlyphImageIndex() const
{
    if (!UsesImages())
        return -1;
    const int32_t* indexes = FImageIndex[FCollapsed ? 0 : 1];
    // A hot or pressed header without an image of its own keeps the normal one.
    return FHeaderState != hsNormal && indexes[FHeaderState] >= 0 ? indexes[FHeaderState] : indexes[hsNormal];
}

void TDragablePanel::SetImageIndex(bool Collapsed, THeaderState State, int32_t Value)
{
    int32_t& slot = FImageIndex[Collapsed ? 0 : 1][State];
    if (slot == Value)
        return;
    slot = Value;
    UpdateHeaderRects();
    update();
}

void TDragablePanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    update();
}

// Mirrors left and right for right-to-left layouts; a centred glyph stays centred. Placement and
// arrow direction both use this result, so they always agree.
TAlignment TDragablePanel::EffectiveChevronAlignment() const
{
    const TAlignment a = FPanelGroup ? FPanelGroup->ChevronAlignment() : taLeftJustify;
    if (layoutDirection() != Qt::RightToLeft || a == taCenter)
        return a;
    return a == taLeftJustify ? taRightJustify : taLeftJustify;
}

// Computes the areas for glyph, caption and delete button, used both for painting and for hit
// tests in the mouse handlers. They have to be renewed whenever width, header height, image size
// or delete state changes, or clicks would miss what is drawn.
void TDragablePanel::UpdateHeaderRects()
{
    const int32_t w = width();
    const int32_t h = HeaderHeight();
    const bool themed = FPanelGroup && FPanelGroup->HeaderStyle() == TDragablePanelGroup::hsThemed;
    QSize glyph(16, 16);
    if (!themed && UsesImages())
        glyph = QSize(FPanelGroup->Images()->Width(), FPanelGroup->Images()->Height());
    int32_t left = 4;
    switch (EffectiveChevronAlignment()) {
    case taRightJustify: left = w - glyph.width() - 4; break;
    case taCenter: left = (w - glyph.width()) / 2; break;
    default: break;
    }
    // For a header of 28 and a glyph of 16 pixels this gives 6 - 1 = 5; a collapsed themed header
    // moves the glyph one pixel down.
    const int32_t top = (h - glyph.height()) / 2 - 1 + (themed && FCollapsed ? 1 : 0);
    FGlyphRect = QRect(QPoint(left, top), glyph);
    const int32_t gw = glyph.width();
    if (FCanDelete) {
        FButtonRect = QRect(w - 30, (h - 26) / 2, 26, 26);
        // In a panel 200 wide with a 16-pixel glyph the button starts at 170 and the caption runs
        // from 24 with a width of 170 - 4 - 24 = 142. The maximum with 0 prevents a negative width
        // in very narrow panels.
        FTextRect = QRect(gw + 8, 0, std::max(0, FButtonRect.left() - 4 - (gw + 8)), h);
    } else {
        FButtonRect = QRect();
        // Without a button the same margin is kept on both sides, so a glyph at either end has
        // room: 200 - 24 - 24 = 152 for the caption.
        FTextRect = QRect(gw + 8, 0, std::max(0, w - gw - 8 - (gw + 8)), h);
    }
}

void TDragablePanel::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), palette().color(QPalette::Window));
    PaintHeader(canvas);
}

void TDragablePanel::PaintHeader(QPainter& Canvas)
{
    // Renewed on every paint, because a plain resize does not pass through the setters that update
    // the areas.
    UpdateHeaderRects();
    PaintHeaderBackground(Canvas, QRect(0, 0, width(), HeaderHeight()));
    PaintHeaderGlyph(Canvas);
    PaintHeaderCaption(Canvas);
    if (FCanDelete)
        PaintDeleteButton(Canvas);
    // Draws a light and a dark line next to each other, which look like an engraved groove. With a
    // header of 28 pixels they lie at y = 30 and 31, inside the strip of CollapsedEdge.
    if (FCollapsed) {
        const int32_t w = width(), h = HeaderHeight();
        Canvas.fillRect(QRect(0, h, w, CollapsedEdge), palette().color(QPalette::Window));
        Canvas.setPen(palette().color(QPalette::Light));
        Canvas.drawLine(5, h + 2, w - 5, h + 2);
        Canvas.setPen(palette().color(QPalette::Dark));
        Canvas.drawLine(5, h + 3, w - 5, h + 3);
    }
}

void TDragablePanel::PaintHeaderBackground(QPainter& Canvas, const QRect& Rect)
{
    const TDragablePanelGroup* g = FPanelGroup;
    // The image is stretched to the header's size. If the image style is set but no image is
    // present, the code runs on to the gradient at the end.
    if (g && g->HeaderStyle() == TDragablePanelGroup::hsImage && !g->HeaderImage().isNull()) {
        Canvas.drawImage(Rect, g->HeaderImage());
        return;
    }
    if (g && g->HeaderStyle() == TDragablePanelGroup::hsThemed) {
        Canvas.fillRect(Rect, palette().color(QPalette::Button));
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = Rect;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.orientation = Qt::Horizontal;
        option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
        if (FHeaderState == hsHot)
            option.state |= QStyle::State_MouseOver;
        else if (FHeaderState == hsPressed)
            option.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_HeaderSection, &option, &Canvas, this);
        return;
    }
    // Also serves panels without a group, which get a vertical gradient between two fixed greys.
    const bool vertical = !g || g->GradientDirection() == TDragablePanelGroup::gdVertical;
    QLinearGradient gradient(Rect.topLeft(), vertical ? Rect.bottomLeft() : Rect.topRight());
    gradient.setColorAt(0, g ? g->GradientBaseColor : QColor(240, 240, 240));
    gradient.setColorAt(1, g ? g->GradientColor : QColor(192, 192, 192));
    Canvas.fillRect(Rect, gradient);
}

void TDragablePanel::PaintHeaderGlyph(QPainter& Canvas)
{
    const TDragablePanelGroup* g = FPanelGroup;
    const bool right = EffectiveChevronAlignment() == taRightJustify;
    if (g && g->HeaderStyle() == TDragablePanelGroup::hsThemed) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = FGlyphRect;
        if (FHeaderState != hsNormal)
            option.state |= QStyle::State_MouseOver;
        const QStyle::PrimitiveElement arrow = !FCollapsed ? QStyle::PE_IndicatorArrowDown
            : right                                        ? QStyle::PE_IndicatorArrowLeft
                                                           : QStyle::PE_IndicatorArrowRight;
        style()->drawPrimitive(arrow, &option, &Canvas, this);
        return;
    }
    // An index of 0 or more implies that there is a group with an image list, as UsesImages has
    // checked both; g therefore needs no test here.
    if (const int32_t index = GlyphImageIndex(); index >= 0) {
        g->Images()->Draw(Canvas, FGlyphRect.left(), FGlyphRect.top(), index);
        return;
    }
    // The double chevron: down when expanded, right (left for a right-aligned glyph) when collapsed.
    const QColor chevron = FHeaderState == hsNormal ? (g ? g->ChevronColor : Qt::black)
                                                    : (g ? g->ChevronHotColor : Qt::gray);
    // Saving and restoring keeps the antialiasing and the thicker pen away from the caption, the
    // button and the lines painted afterwards.
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(QPen(chevron, 1.5));
    // Top left corner of a chevron area 6 pixels wide. A glyph at 4 with width 16 gives x = 4 + 5
    // - 1 = 8, a header of 28 gives y = 11. The two strokes then start at x = 10 and 14 when
    // collapsed, and at y = 13 and 17 when expanded.
    const int32_t x = FGlyphRect.left() + (FGlyphRect.width() - 6) / 2 - 1;
    const int32_t y = (HeaderHeight() - 6) / 2;
    for (int32_t i = 0; i < 2; ++i) {
        if (FCollapsed) {
            const int32_t cx = x + 2 + i * 4;
            if (right)
                Canvas.drawPolyline(QPolygon({QPoint(cx + 3, y), QPoint(cx, y + 3), QPoint(cx + 3, y + 6)}));
            else
                Canvas.drawPolyline(QPolygon({QPoint(cx, y), QPoint(cx + 3, y + 3), QPoint(cx, y + 6)}));
        } else {
            const int32_t cy = y + 2 + i * 4;
            Canvas.drawPolyline(QPolygon({QPoint(x, cy), QPoint(x + 3, cy + 3), QPoint(x + 6, cy)}));
        }
    }
    Canvas.restore();
}

void TDragablePanel::PaintHeaderCaption(QPainter& Canvas)
{
    // The font has to be set before the caption is shortened, since the measurement below uses the
    // painter's current font.
    Canvas.setFont(FPanelGroup ? FPanelGroup->HeaderFont() : font());
    Canvas.setPen(palette().color(QPalette::WindowText));
    const Qt::Alignment horizontal = FAlignment == taRightJustify ? Qt::AlignRight
        : FAlignment == taCenter                                  ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
    const QString text = Canvas.fontMetrics().elidedText(FCaption, Qt::ElideRight, FTextRect.width());
    // Swaps left and right alignment in right-to-left layouts, in keeping with the mirrored glyph.
    const Qt::Alignment flags = QStyle::visualAlignment(layoutDirection(), horizontal) | Qt::AlignVCenter;
    if (FPanelGroup && FPanelGroup->HeaderStyle() == TDragablePanelGroup::hsThemed)
        style()->drawItemText(&Canvas, FTextRect, int(flags) | Qt::TextSingleLine, palette(), isEnabled(), text,
                              QPalette::ButtonText);
    else
        Canvas.drawText(FTextRect, int(flags) | Qt::TextSingleLine | Qt::TextExpandTabs, text);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(2, 2, width() - 4, HeaderHeight() - 3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &Canvas, this);
    }
}

void TDragablePanel::PaintDeleteButton(QPainter& Canvas)
{
    if (FPanelGroup && FPanelGroup->HeaderStyle() == TDragablePanelGroup::hsThemed) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        option.rect = FButtonRect;
        option.state |= QStyle::State_AutoRaise | QStyle::State_Enabled;
        if (FButtonState == hsHot)
            option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        else if (FButtonState == hsPressed)
            option.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &Canvas, this);
    } else if (FButtonState == hsHot)
        qDrawShadeRect(&Canvas, FButtonRect, palette(), false, 1);
    else if (FButtonState == hsPressed)
        qDrawShadeRect(&Canvas, FButtonRect, palette(), true, 1);
    // The symbol is centred in the button and drawn in every state. Outside the themed style the
    // frame around it appears only while the button is hot or pressed.
    TMyImageList* images = DMStdImages()->StdImages22;
    images->Draw(Canvas, FButtonRect.left() + (FButtonRect.width() - images->Width()) / 2,
                 FButtonRect.top() + (FButtonRect.height() - images->Height()) / 2, 12);
}

// Splits the header into three zones: the delete button, the caption, from which a drag can start,
// and the rest with the glyph, which toggles. A press only records the zone; the action follows in
// MouseUp. Presses below the header or with another button just go to the base class.
void TDragablePanel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && Y < HeaderHeight()) {
        const QPoint p(X, Y);
        if (FCanDelete && FButtonRect.contains(p)) {
            FButtonState = hsPressed;
            update();
        } else if (FTextRect.contains(p)) {
            // Only arms the drag. For a panel that is not dragable nothing is armed, so a click on
            // its caption has no effect.
            FDragArmed = FDragable;
            FDragStart = p;
        } else {
            FHeaderState = hsPressed;
            update();
            if (TabStop())
                SetFocus();
        }
    }
    TWinControlBase<QWidget>::MouseDown(Button, Shift, X, Y);
}

void TDragablePanel::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    const QPoint p(X, Y);
    // Horizontal and vertical distance are added: from (50, 10) to (52, 12) is 2 + 2 = 4 and
    // starts the drag.
    if (FDragArmed && !FDragging && (p - FDragStart).manhattanLength() >= DragThreshold) {
        FDragging = true;
        setCursor(Qt::DragMoveCursor);
    }
    if (!FDragging && Y < HeaderHeight()) {
        const THeaderState button = FCanDelete && FButtonRect.contains(p) ? hsHot : hsNormal;
        const THeaderState glyph = !FTextRect.contains(p) && button == hsNormal ? hsHot : hsNormal;
        // A pressed state is not replaced by hovering, because MouseUp uses it to recognise which
        // zone the press began in.
        if (FButtonState != hsPressed && button != FButtonState) {
            FButtonState = button;
            update();
        }
        if (FHeaderState != hsPressed && glyph != FHeaderState) {
            FHeaderState = glyph;
            update();
        }
    }
    TWinControlBase<QWidget>::MouseMove(Shift, X, Y);
}

void TDragablePanel::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // The actions below run event handlers that may delete this panel. The guarded pointer becomes
    // null in that case, and the base class call at the end is skipped.
    QPointer<TDragablePanel> self(this);
    const QPoint p(X, Y);
    if (Button == mbLeft) {
        if (FDragging) {
            FDragging = false;
            FDragArmed = false;
            unsetCursor();
            if (FPanelGroup) {
                // The panel where the button was pressed keeps receiving the mouse events, so the
                // target has to be looked up by its screen position.
                TDragablePanel* target = FPanelGroup->PanelAt(mapToGlobal(p));
                if (target && FPanelGroup->PanelDragOver(target, this))
                    FPanelGroup->PanelDragDrop(target, this);
                // Runs after every drag, including one that ended over no valid target.
                FPanelGroup->PanelEndDrag(this);
            }
        } else if (FDragArmed) {
            FDragArmed = false; // a click on the caption toggles nothing
        } else if (FButtonState == hsPressed) {
            FButtonState = hsHot;
            update();
            // The button must still be under the mouse on release; moving off it before letting go
            // cancels the deletion.
            if (FCanDelete && FButtonRect.contains(p) && FPanelGroup)
                FPanelGroup->RequestDelete(this);
        } else if (FHeaderState == hsPressed) {
            FHeaderState = hsHot;
            Toggle();
        }
    }
    if (self)
        TWinControlBase<QWidget>::MouseUp(Button, Shift, X, Y);
}

// Return and Space toggle, Left closes and Right opens. The key is passed on to the base class
// unchanged in any case.
void TDragablePanel::KeyDown(uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_RETURN || Key == VK_SPACE)
        Toggle();
    else if (Key == VK_LEFT && !FCollapsed)
        Collapse();
    else if (Key == VK_RIGHT && FCollapsed)
        Expand();
    TWinControlBase<QWidget>::KeyDown(Key, Shift);
}

void TDragablePanel::leaveEvent(QEvent* Event)
{
    FHeaderState = hsNormal;
    FButtonState = hsNormal;
    update();
    QWidget::leaveEvent(Event);
}

void TDragablePanel::focusInEvent(QFocusEvent* Event)
{
    TWinControlBase<QWidget>::focusInEvent(Event);
    if (FPanelGroup)
        FPanelGroup->ensureWidgetVisible(this, 0, 0);
    update();
}

void TDragablePanel::focusOutEvent(QFocusEvent* Event)
{
    TWinControlBase<QWidget>::focusOutEvent(Event);
    update();
}

// ================================================================ TDragablePanelGroup

TDragablePanelGroup::TDragablePanelGroup(QWidget* AOwner) : TWinControlBase<QScrollArea>(AOwner)
{
    FContent = new QWidget;
    FContent->setAutoFillBackground(true);
    QPalette pal = FContent->palette();
    pal.setColor(QPalette::Window, QColor(160, 160, 164));
    FContent->setPalette(pal);
    // The scroll area takes ownership of the content widget, the parent of all panels.
    setWidget(FContent);
    // Realign sets the content's size itself, so the scroll area must not resize it. A horizontal
    // bar is not needed because panels are given the viewport's width.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FHeaderFont.setBold(true);
    resize(200, 350);
}

// The panels are children of the content widget and are destroyed only in the base class
// destructor, when the group's own members no longer exist. Clearing the pointers keeps them from
// calling back into it.
TDragablePanelGroup::~TDragablePanelGroup()
{
    for (TDragablePanel* p : FPanels)
        p->FPanelGroup = nullptr;
}

// Makes a panel but does not add it to FPanels; that and the final numbering are left to the
// caller. Count() supplies only a provisional index. A fixed panel can be neither dragged nor
// deleted by its button.
TDragablePanel* TDragablePanelGroup::CreatePanel(QWidget* Client, const QString& Caption, bool Fixed)
{
    auto* panel = new TDragablePanel(this, Count());
    panel->setFont(font());
    panel->FAlignment = FHeaderAlignment;
    panel->SetCaption(Caption);
    if (Fixed) {
        panel->SetDragable(false);
        panel->SetCanDelete(false);
    }
    panel->SetClient(Client);
    // A child created while its parent is already visible stays hidden until it is shown
    // explicitly.
    panel->show();
    return panel;
}

// Sets up the two fixed panels that frame the stack. AddPanel inserts between them, dragging
// leaves them in place, and Clear keeps them.
void TDragablePanelGroup::Init(QWidget* First, const QString& FirstTitle, QWidget* Last, const QString& LastTitle)
{
    FFirstPanel = CreatePanel(First, FirstTitle, true);
    FLastPanel = CreatePanel(Last, LastTitle, true);
    FPanels = {FFirstPanel, FLastPanel};
    ReorderPanels();
    ExpandOnly(FFirstPanel);
}

TDragablePanel* TDragablePanelGroup::AddPanel(QWidget* Client)
{
    TDragablePanel* panel = CreatePanel(Client, QString(), false);
    // Just before the panel that was last in the list.
    FPanels.insert(FPanels.empty() ? FPanels.end() : FPanels.end() - 1, panel);
    ReorderPanels();
    panel->FCollapsed = true; // expanded below as the only one, without selecting it
    for (TDragablePanel* p : FPanels)
        if (p != panel)
            p->DoCollapse();
    // Setting the flag directly avoids DoExpand, so neither OnExpand nor OnPanelSelected is raised
    // for the new panel. Height, layout and scrolling therefore have to be handled here.
    panel->FCollapsed = false;
    panel->UpdateHeight();
    Realign();
    ensureWidgetVisible(panel, 0, 0);
    return panel;
}

void TDragablePanelGroup::Clear()
{
    std::vector<TDragablePanel*> keep;
    for (TDragablePanel* p : FPanels)
        if (p == FFirstPanel || p == FLastPanel)
            keep.push_back(p);
        else {
            if (FCurrentPanel == p)
                FCurrentPanel = nullptr;
            // Detached before it is deleted, so nothing that runs during destruction reaches the
            // group. The panel is gone at once, and pointers to it held elsewhere become invalid.
            p->FPanelGroup = nullptr;
            delete p;
        }
    // The list must be replaced before ExpandOnly runs through it, as it still contains the
    // deleted panels.
    FPanels = keep;
    if (FFirstPanel)
        ExpandOnly(FFirstPanel);
    ReorderPanels();
}

TDragablePanel* TDragablePanelGroup::GetPanel(int32_t Idx) const
{
    // With three panels 0 to 2 are valid; -1 and 3 raise EListError.
    if (Idx < 0 || Idx >= Count())
        throw EListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Idx)}));
    return FPanels[size_t(Idx)];
}

void TDragablePanelGroup::ExpandOnly(TDragablePanel* Panel)
{
    // Runs over a copy because the events raised by opening and closing may change FPanels, which
    // would invalidate the iterators. If Panel is not in the list, all panels end up closed.
    for (TDragablePanel* p : std::vector<TDragablePanel*>(FPanels))
        if (p == Panel)
            p->DoExpand();
        else
            p->DoCollapse();
}

void TDragablePanelGroup::SetCurrentPanel(TDragablePanel* Value)
{
    if (Value == FCurrentPanel || !Value)
        return;
    FCurrentPanel = Value;
    // For a closed panel the event comes from DoExpand, which calls SelectPanel; an open one is
    // reported directly. OnPanelSelected is thus raised in both cases. Null is ignored above, so
    // the selection cannot be cleared this way.
    if (Value->Collapsed())
        Value->Expand();
    else
        SelectPanel(Value);
}

void TDragablePanelGroup::SetCurrentIndex(int32_t Value)
{
    if (Value != CurrentIndex())
        SetCurrentPanel(GetPanel(Value));
}

void TDragablePanelGroup::SelectPanel(TDragablePanel* Panel)
{
    FCurrentPanel = Panel;
    if (OnPanelSelected)
        OnPanelSelected(this, Panel);
}

void TDragablePanelGroup::SetHeaderHeight(int32_t Value)
{
    if (Value == FHeaderHeight)
        return;
    FHeaderHeight = Value;
    // The header is part of the height of open and closed panels alike, so all are resized first
    // and then placed in a single pass.
    for (auto it = FPanels.rbegin(); it != FPanels.rend(); ++it)
        (*it)->UpdateHeight();
    Realign();
}

void TDragablePanelGroup::SetHeaderFont(const QFont& Value)
{
    FHeaderFont = Value;
    for (TDragablePanel* p : FPanels)
        p->update();
}

// Shared last step of the setters for header properties that affect layout. The group's alignment
// replaces one given to a single panel through SetAlignment.
void TDragablePanelGroup::RefreshHeaders()
{
    for (TDragablePanel* p : FPanels) {
        p->FAlignment = FHeaderAlignment;
        p->UpdateHeaderRects();
        p->update();
    }
}

void TDragablePanelGroup::SetHeaderStyle(THeaderStyle Value)
{
    if (Value == FHeaderStyle)
        return;
    FHeaderStyle = Value;
    RefreshHeaders();
}

void TDragablePanelGroup::SetHeaderImage(const QImage& Value)
{
    // A deep copy, so the group does not depend on a pixel buffer that the caller may own and
    // change or free later.
    FHeaderImage = Value.copy();
    RefreshHeaders();
}

void TDragablePanelGroup::SetGradientDirection(TGradientDirection Value)
{
    if (Value == FGradientDirection)
        return;
    FGradientDirection = Value;
    RefreshHeaders();
}

void TDragablePanelGroup::SetChevronAlignment(TAlignment Value)
{
    if (Value == FChevronAlignment)
        return;
    FChevronAlignment = Value;
    RefreshHeaders();
}

void TDragablePanelGroup::SetHeaderAlignment(TAlignment Value)
{
    if (Value == FHeaderAlignment)
        return;
    FHeaderAlignment = Value;
    RefreshHeaders();
}

void TDragablePanelGroup::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    FImages = Value;
    RefreshHeaders();
}

// Has to follow every change to FPanels, so that a panel's index equals its position and the
// layout matches the order.
void TDragablePanelGroup::ReorderPanels()
{
    for (size_t i = 0; i < FPanels.size(); ++i)
        FPanels[i]->FPanelIndex = int32_t(i);
    Realign();
}

void TDragablePanelGroup::Realign()
{
    const int32_t w = viewport()->width();
    int32_t top = 0;
    for (TDragablePanel* p : FPanels) {
        // Recomputes a panel only if its width is out of date. UpdateHeight does not call Realign
        // itself, so the two cannot call each other endlessly.
        if (p->width() != w)
            p->UpdateHeight();
        p->move(0, top);
        // Heights of 34, 228 and 34 give the positions 0, 34 and 262 and a content height of 296.
        top += p->height();
    }
    // The content is at least as high as the viewport, so its background also fills the space
    // below the last panel.
    FContent->resize(w, std::max(top, viewport()->height()));
}

void TDragablePanelGroup::resizeEvent(QResizeEvent* Event)
{
    TWinControlBase<QScrollArea>::resizeEvent(Event);
    // The viewport also changes its width when the vertical scroll bar appears or disappears, and
    // the panels have to follow.
    Realign();
}

// Accepts only panels of this group, and no drop on the first one, which therefore keeps its place
// at the top.
bool TDragablePanelGroup::PanelDragOver(TDragablePanel* Target, TDragablePanel* Source) const
{
    return Source && Source->FPanelGroup == this && Target && !FPanels.empty() && Target != FPanels.front();
}

void TDragablePanelGroup::PanelDragDrop(TDragablePanel* Target, TDragablePanel* Source)
{
    if (!PanelDragOver(Target, Source) || Target == Source || Source == FFirstPanel || Source == FLastPanel)
        return;
    // The source is removed before the target is looked up, because erasing shifts positions and
    // invalidates iterators. Insertion is in front of the target: in F, A, B, L, dropping A on L
    // gives F, B, A, L, and the last panel stays last.
    std::erase(FPanels, Source);
    const auto at = std::find(FPanels.begin(), FPanels.end(), Target);
    FPanels.insert(at, Source);
    ReorderPanels();
}

void TDragablePanelGroup::PanelEndDrag(TDragablePanel* Panel)
{
    ReorderPanels();
    if (OnPanelDraged)
        OnPanelDraged(this, Panel);
}

TDragablePanel* TDragablePanelGroup::PanelAt(const QPoint& GlobalPos) const
{
    // Panel geometry is relative to the content widget, so converting to its coordinates takes the
    // scroll position into account. Null is returned for a point outside all panels.
    const QPoint p = FContent->mapFromGlobal(GlobalPos);
    for (TDragablePanel* panel : FPanels)
        if (panel->geometry().contains(p))
            return panel;
    return nullptr;
}

void TDragablePanelGroup::RequestDelete(TDragablePanel* Panel)
{
    // Without a handler deletion is allowed. With one it starts out as refused, and the handler
    // has to set it to true.
    bool allowed = !OnPanelCanDeleted;
    if (OnPanelCanDeleted)
        OnPanelCanDeleted(this, Panel, allowed);
    if (allowed)
        DeletePanel(Panel);
}

// Removes a panel without asking for permission. OnPanelDelete comes first, while the panel is
// still in the list and attached, so a handler can read its index and contents.
void TDragablePanelGroup::DeletePanel(TDragablePanel* Panel)
{
    if (OnPanelDelete)
        OnPanelDelete(this, Panel);
    // Read before the panel is detached; if the open panel is removed, the first one opens in its
    // place.
    const bool wasExpanded = !Panel->Collapsed();
    std::erase(FPanels, Panel);
    if (FCurrentPanel == Panel)
        FCurrentPanel = nullptr;
    Panel->FPanelGroup = nullptr;
    Panel->hide();
    // Deletion waits for the event loop because the call can come from the panel's own MouseUp,
    // which is still running. Until then the panel is hidden and detached.
    Panel->deleteLater();
    if (wasExpanded && FFirstPanel)
        ExpandOnly(FFirstPanel);
    ReorderPanels();
}
