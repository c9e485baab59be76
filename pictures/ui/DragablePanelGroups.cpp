#include "pictures/ui/DragablePanelGroups.h"

#include "platform/rtl/Exceptions.h"
#include "ui/controls/buttons/MyImgList.h"
#include "ui/controls/buttons/StdImages.h"

#include <QLinearGradient>
#include <qdrawutil.h>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {
constexpr int32_t CollapsedEdge = 6;
constexpr int32_t DragThreshold = 4;
} // namespace

// ================================================================ TDragablePanel

TDragablePanel::TDragablePanel(TDragablePanelGroup* Group, int32_t Index)
    : TWinControlBase<QWidget>(Group->FContent), FPanelIndex(Index), FPanelGroup(Group)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
}

TDragablePanel::~TDragablePanel() = default;

int32_t TDragablePanel::HeaderHeight() const { return FPanelGroup ? FPanelGroup->HeaderHeight() : 28; }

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
    if (FClient)
        FClient->setParent(this);
    UpdateHeight();
}

void TDragablePanel::ClientResized()
{
    UpdateHeight();
    if (FPanelGroup)
        FPanelGroup->Realign();
}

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
        FPanelGroup->ensureWidgetVisible(this, 0, 0);
    }
    if (OnExpand)
        OnExpand(this);
    if (FPanelGroup)
        FPanelGroup->SelectPanel(this);
}

void TDragablePanel::Collapse()
{
    if (FCollapsed)
        return;
    DoCollapse();
    // Collapsing any panel opens the last one.
    if (FPanelGroup && !FPanelGroup->FPanels.empty())
        FPanelGroup->FPanels.back()->DoExpand();
}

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

void TDragablePanel::UpdateHeaderRects()
{
    const int32_t w = width();
    const int32_t h = HeaderHeight();
    const int32_t glyph = 16;
    FGlyphRect = QRect(4, (h - glyph) / 2 - 1, glyph, glyph);
    if (FCanDelete) {
        FButtonRect = QRect(w - 30, (h - 26) / 2, 26, 26);
        FTextRect = QRect(glyph + 8, 0, std::max(0, FButtonRect.left() - 4 - (glyph + 8)), h);
    } else {
        FButtonRect = QRect();
        FTextRect = QRect(glyph + 8, 0, std::max(0, w - glyph - 8 - (glyph + 8)), h);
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
    UpdateHeaderRects();
    const int32_t w = width();
    const int32_t h = HeaderHeight();
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, FPanelGroup ? FPanelGroup->GradientBaseColor : QColor(240, 240, 240));
    gradient.setColorAt(1, FPanelGroup ? FPanelGroup->GradientColor : QColor(192, 192, 192));
    Canvas.fillRect(QRect(0, 0, w, h), gradient);

    // The double chevron: down when expanded, right when collapsed.
    const QColor chevron = FHeaderState == hsNormal ? (FPanelGroup ? FPanelGroup->ChevronColor : Qt::black)
                                                    : (FPanelGroup ? FPanelGroup->ChevronHotColor : Qt::gray);
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(QPen(chevron, 1.5));
    int32_t x = FGlyphRect.left() + (FGlyphRect.width() - 6) / 2 - 1;
    int32_t y = (h - 6) / 2;
    for (int32_t i = 0; i < 2; ++i) {
        if (FCollapsed) {
            const int32_t cx = x + 2 + i * 4;
            Canvas.drawPolyline(QPolygon({QPoint(cx, y), QPoint(cx + 3, y + 3), QPoint(cx, y + 6)}));
        } else {
            const int32_t cy = y + 2 + i * 4;
            Canvas.drawPolyline(QPolygon({QPoint(x, cy), QPoint(x + 3, cy + 3), QPoint(x + 6, cy)}));
        }
    }
    Canvas.restore();

    Canvas.setFont(FPanelGroup ? FPanelGroup->HeaderFont() : font());
    Canvas.setPen(palette().color(QPalette::WindowText));
    const QString text = Canvas.fontMetrics().elidedText(FCaption, Qt::ElideRight, FTextRect.width());
    Canvas.drawText(FTextRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(2, 2, w - 4, h - 3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &Canvas, this);
    }

    if (FCanDelete) {
        if (FButtonState == hsHot)
            qDrawShadeRect(&Canvas, FButtonRect, palette(), false, 1);
        else if (FButtonState == hsPressed)
            qDrawShadeRect(&Canvas, FButtonRect, palette(), true, 1);
        TMyImageList* images = DMStdImages()->StdImages22;
        const QImage glyph = images->Image(12);
        Canvas.drawImage(FButtonRect.left() + (FButtonRect.width() - glyph.width()) / 2,
                         FButtonRect.top() + (FButtonRect.height() - glyph.height()) / 2, glyph);
    }

    if (FCollapsed) {
        Canvas.fillRect(QRect(0, h, w, CollapsedEdge), palette().color(QPalette::Window));
        Canvas.setPen(palette().color(QPalette::Light));
        Canvas.drawLine(5, h + 2, w - 5, h + 2);
        Canvas.setPen(palette().color(QPalette::Dark));
        Canvas.drawLine(5, h + 3, w - 5, h + 3);
    }
}

void TDragablePanel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && Y < HeaderHeight()) {
        const QPoint p(X, Y);
        if (FCanDelete && FButtonRect.contains(p)) {
            FButtonState = hsPressed;
            update();
        } else if (FTextRect.contains(p)) {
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
    if (FDragArmed && !FDragging && (p - FDragStart).manhattanLength() >= DragThreshold) {
        FDragging = true;
        setCursor(Qt::DragMoveCursor);
    }
    if (!FDragging && Y < HeaderHeight()) {
        const THeaderState button = FCanDelete && FButtonRect.contains(p) ? hsHot : hsNormal;
        const THeaderState glyph = !FTextRect.contains(p) && button == hsNormal ? hsHot : hsNormal;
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
    QPointer<TDragablePanel> self(this);
    const QPoint p(X, Y);
    if (Button == mbLeft) {
        if (FDragging) {
            FDragging = false;
            FDragArmed = false;
            unsetCursor();
            if (FPanelGroup) {
                TDragablePanel* target = FPanelGroup->PanelAt(mapToGlobal(p));
                if (target && FPanelGroup->PanelDragOver(target, this))
                    FPanelGroup->PanelDragDrop(target, this);
                FPanelGroup->PanelEndDrag(this);
            }
        } else if (FDragArmed) {
            FDragArmed = false; // a click on the caption toggles nothing
        } else if (FButtonState == hsPressed) {
            FButtonState = hsHot;
            update();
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
    setWidget(FContent);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FHeaderFont.setBold(true);
    resize(200, 350);
}

TDragablePanelGroup::~TDragablePanelGroup()
{
    for (TDragablePanel* p : FPanels)
        p->FPanelGroup = nullptr;
}

TDragablePanel* TDragablePanelGroup::CreatePanel(QWidget* Client, const QString& Caption, bool Fixed)
{
    auto* panel = new TDragablePanel(this, Count());
    panel->setFont(font());
    panel->SetCaption(Caption);
    if (Fixed) {
        panel->SetDragable(false);
        panel->SetCanDelete(false);
    }
    panel->SetClient(Client);
    panel->show();
    return panel;
}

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
            p->FPanelGroup = nullptr;
            delete p;
        }
    FPanels = keep;
    if (FFirstPanel)
        ExpandOnly(FFirstPanel);
    ReorderPanels();
}

TDragablePanel* TDragablePanelGroup::GetPanel(int32_t Idx) const
{
    if (Idx < 0 || Idx >= Count())
        throw EListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Idx)}));
    return FPanels[size_t(Idx)];
}

void TDragablePanelGroup::ExpandOnly(TDragablePanel* Panel)
{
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
        if (p->width() != w)
            p->UpdateHeight();
        p->move(0, top);
        top += p->height();
    }
    FContent->resize(w, std::max(top, viewport()->height()));
}

void TDragablePanelGroup::resizeEvent(QResizeEvent* Event)
{
    TWinControlBase<QScrollArea>::resizeEvent(Event);
    Realign();
}

bool TDragablePanelGroup::PanelDragOver(TDragablePanel* Target, TDragablePanel* Source) const
{
    return Source && Source->FPanelGroup == this && Target && !FPanels.empty() && Target != FPanels.front();
}

void TDragablePanelGroup::PanelDragDrop(TDragablePanel* Target, TDragablePanel* Source)
{
    if (!PanelDragOver(Target, Source) || Target == Source || Source == FFirstPanel || Source == FLastPanel)
        return;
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
    const QPoint p = FContent->mapFromGlobal(GlobalPos);
    for (TDragablePanel* panel : FPanels)
        if (panel->geometry().contains(p))
            return panel;
    return nullptr;
}

void TDragablePanelGroup::RequestDelete(TDragablePanel* Panel)
{
    bool allowed = !OnPanelCanDeleted;
    if (OnPanelCanDeleted)
        OnPanelCanDeleted(this, Panel, allowed);
    if (allowed)
        DeletePanel(Panel);
}

void TDragablePanelGroup::DeletePanel(TDragablePanel* Panel)
{
    if (OnPanelDelete)
        OnPanelDelete(this, Panel);
    const bool wasExpanded = !Panel->Collapsed();
    std::erase(FPanels, Panel);
    if (FCurrentPanel == Panel)
        FCurrentPanel = nullptr;
    Panel->FPanelGroup = nullptr;
    Panel->hide();
    Panel->deleteLater();
    if (wasExpanded && FFirstPanel)
        ExpandOnly(FFirstPanel);
    ReorderPanels();
}
