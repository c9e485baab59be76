/*
 * Draws and measures rows of tabs on top of QTabBar, and builds a tab control with hints, a page
 * control and a page control with check boxes on it. Measuring, painting and caption lookup share
 * one font hook and one caption-room setting, so the three agree only while they read the same
 * values. Sheets register themselves with their page control and push caption and visibility into
 * its tabs. For the check boxes, painting stores each box's rectangle in its sheet, the mouse
 * handlers search those rectangles, and a click changes the sheet's state, which in turn switches
 * the controls on the page.
 */
#include "ui/controls/buttons/MyTabCtrls.h"

#include "ui/controls/panels/KalPanel.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

// ---------------------------------------------------------------- TKalTabBar

int32_t TKalTabBar::LeftTab() const
{
    // Tabs scrolled off to the left have a negative x, so a tab cut by the left edge is passed
    // over for the next one.
    for (int32_t i = 0; i < count(); ++i)
        if (isTabVisible(i) && tabRect(i).x() >= 0)
            return i;
    return -1;
}

bool TKalTabBar::Overflows() const
{
    // right() is the last pixel inside the tab. In a row 200 wide, a tab at x 150 that is 50 wide
    // ends at 199 and fits; at 51 wide it ends at 200 and overflows.
    for (int32_t i = 0; i < count(); ++i)
        if (isTabVisible(i) && (tabRect(i).x() < 0 || tabRect(i).right() >= width()))
            return true;
    return false;
}

// The sign of Steps picks the arrow and its size gives the number of tabs. Without such a button
// nothing moves.
void TKalTabBar::Scroll(int32_t Steps)
{
    // The row's own scroll arrows; a press moves the row by about one tab (less when a tab is
    // wider than the row), so each step presses until the first visible tab changes.
    auto* arrow =
        findChild<QToolButton*>(Steps > 0 ? QStringLiteral("ScrollRightButton") : QStringLiteral("ScrollLeftButton"));
    for (int32_t step = 0; arrow && step < std::abs(Steps); ++step) {
        const int32_t before = LeftTab();
        // LeftTab is asked again after each click. The limit of 256 ends the loop should clicks
        // never bring another tab to the front.
        for (int32_t press = 0; press < 256 && LeftTab() == before; ++press) {
            // A disabled or hidden arrow means the row cannot move further that way, so the
            // remaining steps are dropped as well.
            if (!arrow->isEnabled() || !arrow->isVisible())
                return;
            arrow->click();
        }
    }
}

// Turns the target into a relative move: with tab 2 in front, a Value of 5 scrolls 3 steps right.
// Near the end of the row the arrow runs out first, and the row stays where it stopped.
void TKalTabBar::SetLeftTab(int32_t Value)
{
    Value = qBound(0, Value, count());
    const int32_t current = LeftTab();
    if (current >= 0 && Value != current)
        Scroll(Value - current);
}

void TKalTabBar::SetImages(TCustomImageList* Images)
{
    // Only the pointer is kept, and it is read again at every paint, so the list must outlive the
    // row or be replaced here first.
    FImages = Images;
    // A list 22 pixels high gives tabs of at least 30. Zero drops out of the maximum taken in
    // tabSizeHint.
    FTabHeight = Images ? Images->Height() + 8 : 0;
    if (Images)
        setIconSize(QSize(Images->Width(), Images->Height()));
    // The row measures its tabs again only on a style change.
    QEvent change(QEvent::StyleChange);
    // sendEvent delivers before it returns, so the event can live on the stack. Height and icon
    // size must be set before this, as the new measurement reads them.
    QCoreApplication::sendEvent(this, &change);
}

bool TKalTabBar::SideRow() const
{
    return shape() == RoundedWest || shape() == RoundedEast || shape() == TriangularWest ||
           shape() == TriangularEast;
}

void TKalTabBar::SetCaptionRoom(int32_t Percent)
{
    // 0 takes away all the room the style gives beside a caption, 100 leaves it untouched.
    // tabSizeHint depends on this value, hence the forced measurement below.
    FCaptionRoom = qBound(0, Percent, 100);
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(this, &change);
}

// Starts from the row's font and lets the hook alter it in place. Both measuring and painting ask
// here, so a hook that answers differently between the two makes captions miss their tabs.
QFont TKalTabBar::TabFontOf(int32_t Index) const
{
    QFont font = this->font();
    if (TabFont)
        TabFont(Index, font);
    return font;
}

int32_t TKalTabBar::SavedRoom(int32_t Index) const
{
    // Side rows lay out their captions themselves with the full room, so nothing is saved there.
    if (FCaptionRoom >= 100 || SideRow())
        return 0;
    QStyleOptionTab opt;
    initStyleOption(&opt, Index);
    const int room = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    // With a room of 24 and 50 percent, 12 pixels are saved. The division rounds the room kept
    // down: 20 at 33 percent keeps 6 and saves 14.
    return room - room * FCaptionRoom / 100;
}

// The style takes its full room out of whatever rectangle it gets, so the narrowed tab is widened
// again by the saved pixels to leave the caption its width. An odd pixel goes to the right: 5
// saved gives 2 left and 3 right.
QRect TKalTabBar::LabelRect(int32_t Index, const QRect& Tab) const
{
    const int saved = SavedRoom(Index);
    return Tab.adjusted(-saved / 2, 0, saved - saved / 2, 0);
}

QSize TKalTabBar::tabSizeHint(int Index) const
{
    QStyleOptionTab opt;
    initStyleOption(&opt, Index);
    const QFont font = TabFontOf(Index);
    if (SideRow()) {
        // A row at the side reads like a list: captions stay horizontal, with the style's room on both sides.
        const int room = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
        const int height = std::max(FTabHeight, QFontMetrics(font).height() +
                                                    style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this));
        // No image width is added, in step with PaintTab, which draws only the caption in a side
        // row.
        return {QFontMetrics(font).horizontalAdvance(tabText(Index)) + room, height};
    }
    QSize size = QTabBar::tabSizeHint(Index);
    // The row measures the caption in its own font: a tab drawn in another one is as much wider or narrower.
    const QSize own = QFontMetrics(font).size(Qt::TextShowMnemonic, tabText(Index));
    // Both measurements use the mnemonic flag, so an ampersand that only marks a shortcut adds no
    // width.
    const QSize rows = fontMetrics().size(Qt::TextShowMnemonic, tabText(Index));
    // Swaps the row font's caption width for the tab's own: a base width of 80, captions of 50 and
    // 42 and 12 saved give 80 + 50 - 42 - 12 = 76.
    size.setWidth(size.width() + own.width() - rows.width() - SavedRoom(Index));
    // As high as the images, and higher where a caption of two lines needs it (the row measures one line).
    const int lines = std::max(own.height(), rows.height()) +
                      style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    // The largest of the three wins: 30 for images, 24 from the row and 38 for two lines give 38.
    size.setHeight(std::max({FTabHeight, size.height(), lines}));
    return size;
}

void TKalTabBar::wheelEvent(QWheelEvent* Event)
{
    // Accepted even when the row does not scroll, so the wheel is not handed on to a parent.
    // QTabBar's own wheel handling is not called.
    Event->accept();
    if (!Overflows())
        return;
    // Only over the tabs themselves, not below the first tab.
    if (count() > 0 && Event->position().y() > tabRect(0).bottom())
        return;
    // Each event moves one tab whatever the size of its delta; wheel down goes right. A purely
    // horizontal turn has y 0 and does nothing.
    const int delta = Event->angleDelta().y();
    if (delta != 0)
        Scroll(delta < 0 ? 1 : -1);
}

// Rebuilds the option with the same picture, font and widened rectangle that PaintTab uses for its
// label. A change to one must be made in the other, or the check box placed from this rectangle
// drifts off the caption.
QRect TKalTabBar::TabTextRect(int32_t Index) const
{
    QStyleOptionTab opt;
    initStyleOption(&opt, Index);
    if (const int32_t image = GetImageIndex(Index); FImages && image >= 0 && image < FImages->Count()) {
        opt.icon = QIcon(QPixmap::fromImage(FImages->Image(image)));
        opt.iconSize = QSize(FImages->Width(), FImages->Height());
    }
    opt.fontMetrics = QFontMetrics(TabFontOf(Index));
    opt.rect = LabelRect(Index, opt.rect);
    return style()->subElementRect(QStyle::SE_TabBarTabText, &opt, this);
}

void TKalTabBar::PaintTab(QPainter& Painter, int32_t Index)
{
    QStyleOptionTab opt;
    initStyleOption(&opt, Index);
    const QFont font = TabFontOf(Index);
    Painter.setFont(font);
    // setColor without a group writes all colour groups, so the caption comes out in the disabled
    // colour whichever group the style reads.
    if (!isEnabled())
        opt.palette.setColor(QPalette::WindowText, opt.palette.color(QPalette::Disabled, QPalette::WindowText));
    // An image index outside the list, such as -1, leaves the icon as initStyleOption set it.
    if (const int32_t image = GetImageIndex(Index); FImages && image >= 0 && image < FImages->Count()) {
        opt.icon = QIcon(QPixmap::fromImage(FImages->Image(image)));
        opt.iconSize = QSize(FImages->Width(), FImages->Height());
    }
    // The hook runs before anything of this tab is drawn and gets its real rectangle, not the
    // widened one used for the label.
    if (BeforeDrawTab)
        BeforeDrawTab(Index, opt.rect, Index == currentIndex());
    style()->drawControl(QStyle::CE_TabBarTabShape, &opt, &Painter, this);
    if (SideRow()) {
        // Half the room on each side matches the full room tabSizeHint added: 24 leaves 12 left
        // and 12 right of the text. The text is drawn directly because the style's label would be
        // turned along the side.
        const int room = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this) / 2;
        const QRect text = opt.rect.adjusted(room, 0, -room, 0);
        style()->drawItemText(&Painter, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, opt.palette,
                              isEnabled(), opt.text, QPalette::WindowText);
        return;
    }
    // The caption and picture where TabTextRect says: the style's place in the tab widened by the room saved.
    QStyleOptionTab label = opt;
    // initStyleOption filled in the metrics of the row's font; the label needs those of the font
    // it is drawn in. The copy keeps the shape's rectangle unwidened.
    label.fontMetrics = QFontMetrics(font);
    label.rect = LabelRect(Index, opt.rect);
    style()->drawControl(QStyle::CE_TabBarTabLabel, &label, &Painter, this);
}

void TKalTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    // The active tab last, over its neighbours.
    for (int32_t i = 0; i < count(); ++i)
        if (i != currentIndex() && isTabVisible(i))
            PaintTab(p, i);
    if (currentIndex() >= 0)
        PaintTab(p, currentIndex());
}

// ---------------------------------------------------------------- TKalTabControl

TKalTabControl::TKalTabControl(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner), FTabBar(new TKalTabBar(this))
{
    resize(289, 193);
    FTabBar->setDrawBase(true);
    // The row's hooks look up the control's handlers at each call, so handlers may be assigned or
    // replaced at any time after construction.
    FTabBar->TabFont = [this](int32_t Index, QFont& Font) {
        if (OnGetTabFont)
            OnGetTabFont(this, Index, Font);
    };
    FTabBar->BeforeDrawTab = [this](int32_t Index, const QRect& Rect, bool Active) {
        if (OnBeforeDrawTab)
            OnBeforeDrawTab(this, Index, TRect::FromQRect(Rect), Active);
    };
    // The signal also comes for changes made in code, so SetTabIndex and the rebuild in SetTabs
    // can run OnChange too.
    connect(FTabBar, &QTabBar::currentChanged, this, [this](int) {
        Guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
    FTabBar->installEventFilter(this);
}

QStringList TKalTabControl::Tabs() const
{
    QStringList tabs;
    for (int32_t i = 0; i < FTabBar->count(); ++i)
        tabs << FTabBar->tabText(i);
    return tabs;
}

void TKalTabControl::SetTabs(const QStringList& Value)
{
    // Removing from the end leaves the indexes of the remaining tabs unchanged.
    while (FTabBar->count() > 0)
        FTabBar->removeTab(FTabBar->count() - 1);
    for (const QString& tab : Value)
        FTabBar->addTab(tab);
    // The new tabs may need another row height. The handler ignores its argument, so null is fine
    // here.
    resizeEvent(nullptr);
}

void TKalTabControl::SetImages(TCustomImageList* Images)
{
    FTabBar->SetImages(Images);
    resizeEvent(nullptr);
}

void TKalTabControl::resizeEvent(QResizeEvent*) { FTabBar->setGeometry(0, 0, width(), FTabBar->sizeHint().height()); }

QRect TKalTabControl::DisplayRect() const
{
    // With a height of 193 and a row of 30 the contents get 163 from y 30 on; a control lower than
    // its row gets height 0, not a negative one.
    return QRect(0, FTabBar->height(), width(), qMax(0, height() - FTabBar->height()));
}

int32_t TKalTabControl::HintTabAt(QPoint P) const
{
    if (!OnGetTabHint || FTabBar->count() == 0)
        return -2;
    const QRect row(0, 0, width(), height() - DisplayRect().height());
    // Above the control no hint is shown; beside or below the row the control's own hint stays.
    if (!row.contains(P))
        return P.y() < 0 ? -1 : -2;
    // In an overflowing row 289 wide, x from 250 on counts as no tab.
    if (FTabBar->Overflows() && P.x() > width() - 40)
        return -1;
    // tabAt gives -1 where no tab lies, which here already means no hint.
    return FTabBar->tabAt(FTabBar->mapFrom(this, P));
}

bool TKalTabControl::HandleHintEvent(QEvent* Event, QPoint Pos)
{
    if (Event->type() == QEvent::ToolTip && OnGetTabHint) {
        const auto* help = static_cast<QHelpEvent*>(Event);
        // The control's own hint is the starting text: the handler may change it, -1 clears it and
        // -2 leaves it as it is.
        QString hint = toolTip();
        Guarded([&] {
            FLastHintTab = HintTabAt(Pos);
            if (FLastHintTab >= 0)
                OnGetTabHint(this, FLastHintTab, hint);
            else if (FLastHintTab == -1)
                hint.clear();
        });
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // Used up even when the text is empty, otherwise the default handling would show the
        // control's own hint after all.
        return true;
    }
    // The hint of a tab goes as soon as the mouse leaves that tab.
    if (Event->type() == QEvent::MouseMove && FLastHintTab >= 0 && HintTabAt(Pos) != FLastHintTab) {
        FLastHintTab = -2;
        QToolTip::hideText();
    }
    // Mouse moves are only watched, so they go on to their normal handling.
    return false;
}

bool TKalTabControl::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip || Event->type() == QEvent::MouseMove) {
        const QPoint pos = Event->type() == QEvent::ToolTip ? static_cast<QHelpEvent*>(Event)->pos()
                                                            : static_cast<QMouseEvent*>(Event)->position().toPoint();
        if (HandleHintEvent(Event, pos))
            return true;
    }
    return TWinControlBase<QWidget>::event(Event);
}

bool TKalTabControl::eventFilter(QObject* Watched, QEvent* Event)
{
    // Hints are asked of the tab row, the widget under the mouse.
    if (Watched == FTabBar && (Event->type() == QEvent::ToolTip || Event->type() == QEvent::MouseMove)) {
        const QPoint pos = Event->type() == QEvent::ToolTip ? static_cast<QHelpEvent*>(Event)->pos()
                                                            : static_cast<QMouseEvent*>(Event)->position().toPoint();
        // The filter gets positions in the row's coordinates, while HandleHintEvent expects those
        // of the control.
        return HandleHintEvent(Event, FTabBar->mapTo(this, pos));
    }
    return TWinControlBase<QWidget>::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- pages

TMyTabSheet::TMyTabSheet(TMyPageControl* APageControl) : TWinControlBase<QWidget>(nullptr)
{
    if (APageControl)
        SetPageControl(APageControl);
}

void TMyTabSheet::SetPageControl(TMyPageControl* Value)
{
    if (FPageControl == Value)
        return;
    // removeTab takes the page out without deleting it, so the sheet can move to another control,
    // or stay without one when Value is null.
    if (FPageControl)
        FPageControl->removeTab(FPageControl->indexOf(this));
    FPageControl = Value;
    if (Value) {
        const int index = Value->addTab(this, Value->TabText(FCaption));
        // A new tab starts out visible, so a sheet hidden before it joined has to be hidden again
        // here.
        Value->setTabVisible(index, FTabVisible);
    }
}

void TMyTabSheet::SetCaption(const QString& Value)
{
    // The caption is kept as given; only the tab gets the TabText form. In a check box page
    // control " Colour " shows as five blanks and "Colour", while Caption still returns the
    // original.
    FCaption = Value;
    if (FPageControl)
        FPageControl->setTabText(FPageControl->indexOf(this), FPageControl->TabText(Value));
}

void TMyTabSheet::SetTabVisible(bool Value)
{
    FTabVisible = Value;
    if (FPageControl)
        FPageControl->setTabVisible(FPageControl->indexOf(this), Value);
}

TMyPageControl::TMyPageControl(QWidget* AOwner) : TMyPageControl(AOwner, new TKalTabBar(nullptr)) {}

TMyPageControl::TMyPageControl(QWidget* AOwner, TKalTabBar* TabBar)
    : TWinControlBase<QTabWidget>(AOwner), FTabBar(TabBar)
{
    // Must come before any page is added. It also makes the tab widget the parent and owner of the
    // row, which is created without one; TCheckTabBar finds its pages through that parent.
    setTabBar(TabBar);
    resize(289, 193);
    FTabBar->BeforeDrawTab = [this](int32_t Index, const QRect& Rect, bool Active) {
        if (OnBeforeDrawTab)
            OnBeforeDrawTab(this, Index, TRect::FromQRect(Rect), Active);
    };
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        Guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

void TMyPageControl::SetShowBorder(bool Value)
{
    if (FShowBorder != Value) {
        FShowBorder = Value;
        // Without the border only the tabs are drawn round the pages.
        setDocumentMode(!Value);
        update();
    }
}

void TMyPageControl::SetImages(TCustomImageList* Images) { FTabBar->SetImages(Images); }

// ---------------------------------------------------------------- check box tabs

namespace {
// The tab row of the check box page control: a check box before each caption.
class TCheckTabBar : public TKalTabBar {
public:
    using TKalTabBar::TKalTabBar;

protected:
    // Relies on tab and page sharing one index. Null when the page is not a TCheckTabSheet, so
    // callers have to test the result.
    TCheckTabSheet* Sheet(int32_t Index) const
    {
        auto* pages = qobject_cast<QTabWidget*>(parentWidget());
        return pages ? dynamic_cast<TCheckTabSheet*>(pages->widget(Index)) : nullptr;
    }
    int32_t BoxAt(QPoint P) const
    {
        // The rectangles date from the last paint. A sheet never painted has an empty one that
        // contains no point, and a hidden tab keeps its old one, hence the visibility test.
        for (int32_t i = 0; i < count(); ++i)
            if (TCheckTabSheet* sheet = Sheet(i); sheet && isTabVisible(i) && sheet->CheckBoxRect().contains(P))
                return i;
        return -1;
    }
    void PaintTab(QPainter& Painter, int32_t Index) override
    {
        TKalTabBar::PaintTab(Painter, Index);
        TCheckTabSheet* sheet = Sheet(Index);
        if (!sheet)
            return;
        // The box covers the blanks in front of the caption: 3 pixels left of the text, 14 x 14.
        const QRect text = TabTextRect(Index);
        const int textWidth = fontMetrics().horizontalAdvance(tabText(Index));
        // The caption is taken as centred in its rectangle, blanks included: left 10, width 80 and
        // a caption of 60 put the box at 10 + 10 - 3 = 17. A caption wider than the rectangle
        // starts at its left edge.
        const int left = text.left() + qMax(0, (text.width() - textWidth) / 2) - 3;
        const QRect box(left, text.top() + (text.height() - 14) / 2, 14, 14);
        // This is what BoxAt searches, so the clickable area moves only when the tab is painted.
        sheet->SetCheckBoxRect(box);
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = box;
        // initFrom describes the whole row, which counts as hovered with the mouse over any tab.
        // These flags are cleared and set again for this one box.
        opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_MouseOver);
        opt.state |= sheet->CheckBoxState() == cbChecked ? QStyle::State_On
            : sheet->CheckBoxState() == cbGrayed         ? QStyle::State_NoChange
                                                         : QStyle::State_Off;
        if (FPressed == Index)
            opt.state |= QStyle::State_Sunken;
        else if (FHotIndex == Index)
            opt.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &Painter, this);
    }
    void mousePressEvent(QMouseEvent* Event) override
    {
        FPressed = -1;
        if (Event->button() == Qt::LeftButton) {
            const int32_t box = BoxAt(Event->position().toPoint());
            if (box >= 0) {
                // The box is pressed; the page does not change.
                FPressed = box;
                update();
                Event->accept();
                return;
            }
        }
        // Reached only for clicks outside the boxes; QTabBar changes the page from here.
        TKalTabBar::mousePressEvent(Event);
    }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        FPressed = -1;
        if (Event->button() == Qt::LeftButton) {
            const int32_t box = BoxAt(Event->position().toPoint());
            if (box >= 0) {
                // The toggle runs the user's OnClickCheck handler, and an exception from it must
                // not travel through Qt's event delivery.
                try {
                    Sheet(box)->ToggleClickCheck();
                } catch (...) {
                    HandleControlException();
                }
                // ToggleClickCheck does not repaint the row, unlike SetCheckBoxState, so it is
                // done here.
                update();
                Event->accept();
                return;
            }
        }
        TKalTabBar::mouseReleaseEvent(Event);
    }
    void mouseMoveEvent(QMouseEvent* Event) override
    {
        TKalTabBar::mouseMoveEvent(Event);
        const int32_t hot = BoxAt(Event->position().toPoint());
        // Repaints only when the mouse enters or leaves a box, not at every move.
        if (hot != FHotIndex) {
            FHotIndex = hot;
            update();
        }
    }
    void leaveEvent(QEvent* Event) override
    {
        TKalTabBar::leaveEvent(Event);
        if (FHotIndex != -1) {
            FHotIndex = -1;
            update();
        }
    }

private:
    // Tab indexes of the box under the mouse and of the box held down; -1 for none.
    int32_t FHotIndex = -1;
    int32_t FPressed = -1;
};
} // namespace

TCheckPageControl::TCheckPageControl(QWidget* AOwner) : TMyPageControl(AOwner, new TCheckTabBar(nullptr)) {}

TCheckTabSheet* TCheckPageControl::ActivePage() const { return dynamic_cast<TCheckTabSheet*>(currentWidget()); }

TCheckTabSheet* TCheckPageControl::GetTabSheet(int32_t TabIndex) const
{
    int32_t tab = -1;
    // The counter advances only on visible tabs: with page 1 of three hidden, TabIndex 1 gives
    // page 2.
    for (int32_t i = 0; i < count(); ++i)
        if (isTabVisible(i) && ++tab == TabIndex)
            return dynamic_cast<TCheckTabSheet*>(widget(i));
    return nullptr;
}

TCheckTabSheet::TCheckTabSheet(TCheckPageControl* APageControl) : TMyTabSheet(APageControl) {}

void TCheckTabSheet::SetAutoEnable(bool Value)
{
    if (FAutoEnable == Value)
        return;
    FAutoEnable = Value;
    // Switching it on applies the check state at once; switching it off leaves the controls as
    // they are.
    if (Value)
        UpdateControls();
}

void TCheckTabSheet::SetShowCheckbox(bool Value)
{
    if (FShowCheckBox != Value) {
        FShowCheckBox = Value;
        update();
    }
}

// A change made in code does not call OnClickCheck; that is kept for ToggleClickCheck. The box is
// drawn by the tab row, not the sheet, so the row is repainted too.
void TCheckTabSheet::SetCheckBoxState(TCheckBoxState Value)
{
    if (FCheckBoxState == Value)
        return;
    FCheckBoxState = Value;
    if (FAutoEnable)
        UpdateControls();
    update();
    if (PageControl())
        PageControl()->tabBar()->update();
}

// Without AllowGrayed the box goes unchecked, checked, unchecked; with it, grayed comes before
// checked. The page's controls are switched before the handler runs, so it sees them in their new
// state.
void TCheckTabSheet::ToggleClickCheck()
{
    switch (FCheckBoxState) {
    case cbUnchecked: FCheckBoxState = FAllowGrayed ? cbGrayed : cbChecked; break;
    case cbChecked: FCheckBoxState = cbUnchecked; break;
    case cbGrayed: FCheckBoxState = cbChecked; break;
    }
    if (FAutoEnable)
        UpdateControls();
    DoClickCheck();
}

void TCheckTabSheet::DoClickCheck()
{
    if (OnClickCheck)
        OnClickCheck(this);
}

// A control added later must follow the box as well. The lambda answers the opposite of the value
// in UpdateControls: true while the page's controls are to be off.
void TCheckTabSheet::childEvent(QChildEvent* Event)
{
    TMyTabSheet::childEvent(Event);
    if (FAutoEnable)
        CascadeToLateChild(this, Event,
                           [this](QWidget*) { return !(!testAttribute(Qt::WA_ForceDisabled) && Checked()); });
}

void TCheckTabSheet::UpdateControls()
{
    // WA_ForceDisabled is set when the sheet itself was disabled, not when only a parent is, so a
    // disabled parent does not alter the result. A grayed box counts as not checked and turns the
    // controls off.
    const bool value = !testAttribute(Qt::WA_ForceDisabled) && Checked();
    // The widget test must come before the cast, as children may be plain objects. Windows owned
    // by the page, such as dialogs, keep their own state.
    for (QObject* child : children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            CascadeEnabled(static_cast<QWidget*>(child), value);
    update();
}
