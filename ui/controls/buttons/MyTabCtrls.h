// Tab strip and page controls of the dialogs: TKalTabControl (a tab row with per-tab fonts and
// hints), TMyPageControl with its pages TMyTabSheet, and TCheckPageControl whose tabs carry a
// check box that switches the page's contents (TCheckTabSheet). All of them scroll an overflowing
// single-line tab row with the mouse wheel, expose the first visible tab as LeftTab, size their
// tabs to their images and call a hook before each tab is drawn.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"

#include <QTabBar>
#include <QTabWidget>

#include <cstdint>
#include <functional>

class QFont;

using TDrawTabEvent = std::function<void(TObject* Control, int32_t TabIndex, const TRect& Rect, bool Active)>;
class TKalTabControl;
using TGetTabFont = std::function<void(TKalTabControl* Sender, int32_t Index, QFont& Font)>;
using TGetTabHint = std::function<void(TKalTabControl* Sender, int32_t Index, QString& TabHint)>;

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The tab row every control here uses: wheel scrolling, LeftTab, image height, per-tab font and
// the hook before a tab is drawn.
class TKalTabBar : public QTabBar {
public:
    explicit TKalTabBar(QWidget* Parent) : QTabBar(Parent) { setUsesScrollButtons(true); }

    // The first tab starting at x >= 0; -1 for a multi-line row or none.
    int32_t LeftTab() const;
    // Scrolls the row so that tab Value comes first (clamped to 0..count).
    void SetLeftTab(int32_t Value);
    // Whether the row is wider than the control.
    bool Overflows() const;
    // Whether the row stands at the left or right side of its pages.
    bool SideRow() const;
    // Tab images: tabs as high as the images plus 8 (none: automatic height).
    void SetImages(TCustomImageList* Images);
    TCustomImageList* Images() const { return FImages; }
    // The image a tab shows: ImageIndex's answer, else the tab's own index.
    int32_t GetImageIndex(int32_t TabIndex) const { return ImageIndex ? ImageIndex(TabIndex) : TabIndex; }
    // Room beside each caption in percent of what the style gives (100, the style's own, by default): a row
    // of many tabs takes less. The tabs are sized and their captions placed by it under any style.
    void SetCaptionRoom(int32_t Percent);
    int32_t CaptionRoom() const { return FCaptionRoom; }
    // The font tab Index is drawn in: the row's, or TabFont's answer.
    QFont TabFontOf(int32_t Index) const;
    // Where tab Index draws its caption.
    QRect TabTextRect(int32_t Index) const;

    std::function<int32_t(int32_t TabIndex)> ImageIndex;

    std::function<void(int32_t Index, QFont& Font)> TabFont;
    std::function<void(int32_t Index, const QRect& Rect, bool Active)> BeforeDrawTab;

protected:
    QSize tabSizeHint(int Index) const override;
    void wheelEvent(QWheelEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    // Paints tab Index (the row paints the frame first).
    virtual void PaintTab(QPainter& Painter, int32_t Index);
    void Scroll(int32_t Steps);

private:
    // The pixels the narrower room takes off tab Index, and the tab's rectangle as the style places its
    // caption and picture in it (wider than the tab by those pixels).
    int32_t SavedRoom(int32_t Index) const;
    QRect LabelRect(int32_t Index, const QRect& Tab) const;
    int32_t FCaptionRoom = 100;
    int32_t FTabHeight = 0;
    TCustomImageList* FImages = nullptr;
};

class TKalTabControl : public TWinControlBase<QWidget> {
public:
    explicit TKalTabControl(QWidget* AOwner = nullptr);

    QStringList Tabs() const;
    void SetTabs(const QStringList& Value);
    int32_t TabIndex() const { return FTabBar->currentIndex(); }
    void SetTabIndex(int32_t Value) { FTabBar->setCurrentIndex(Value); }
    int32_t LeftTab() const { return FTabBar->LeftTab(); }
    void SetLeftTab(int32_t Value) { FTabBar->SetLeftTab(Value); }
    void SetImages(TCustomImageList* Images);
    TKalTabBar* TabBar() const { return FTabBar; }
    // The area below the tabs where the contents go.
    QRect DisplayRect() const;
    // The tab under a point: -2 keeps the control's own hint, -1 shows none, else the tab.
    int32_t HintTabAt(QPoint P) const;

    TDrawTabEvent OnBeforeDrawTab;
    TGetTabFont OnGetTabFont;
    TGetTabHint OnGetTabHint;
    TNotifyEvent OnChange;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Shows the hint of the tab under Pos (control coordinates); true when the event was used.
    bool HandleHintEvent(QEvent* Event, QPoint Pos);
    TKalTabBar* FTabBar;
    int32_t FLastHintTab = -2;
};

class TMyPageControl;

class TMyTabSheet : public TWinControlBase<QWidget> {
public:
    explicit TMyTabSheet(TMyPageControl* APageControl = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    TMyPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TMyPageControl* Value);

private:
    TMyPageControl* FPageControl = nullptr;
    QString FCaption;
    bool FTabVisible = true;
};

class TMyPageControl : public TWinControlBase<QTabWidget> {
public:
    explicit TMyPageControl(QWidget* AOwner = nullptr);

    TMyTabSheet* ActivePage() const { return static_cast<TMyTabSheet*>(currentWidget()); }
    void SetActivePage(TMyTabSheet* Page) { setCurrentWidget(Page); }
    int32_t PageCount() const { return count(); }
    TMyTabSheet* Pages(int32_t Index) const { return static_cast<TMyTabSheet*>(widget(Index)); }
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool Value);
    int32_t LeftTab() const { return FTabBar->LeftTab(); }
    void SetLeftTab(int32_t Value) { FTabBar->SetLeftTab(Value); }
    void SetImages(TCustomImageList* Images);
    TKalTabBar* TabBar() const { return FTabBar; }
    // The text a sheet's tab shows for its caption.
    virtual QString TabText(const QString& Caption) const { return Caption; }

    TDrawTabEvent OnBeforeDrawTab;
    TNotifyEvent OnChange;

protected:
    explicit TMyPageControl(QWidget* AOwner, TKalTabBar* TabBar);

private:
    friend class TMyTabSheet;
    TKalTabBar* FTabBar;
    bool FShowBorder = true;
};

class TCheckTabSheet;

class TCheckPageControl : public TMyPageControl {
public:
    explicit TCheckPageControl(QWidget* AOwner = nullptr);

    TCheckTabSheet* ActivePage() const;
    // The page shown on tab TabIndex (pages without a tab are skipped).
    TCheckTabSheet* GetTabSheet(int32_t TabIndex) const;
    // Room for the check box in front of the caption.
    QString TabText(const QString& Caption) const override { return QStringLiteral("     ") + Caption.trimmed(); }
};

class TCheckTabSheet : public TMyTabSheet {
public:
    explicit TCheckTabSheet(TCheckPageControl* APageControl = nullptr);

    bool AutoEnable() const { return FAutoEnable; }
    void SetAutoEnable(bool Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool ShowCheckbox() const { return FShowCheckBox; }
    void SetShowCheckbox(bool Value);
    TCheckBoxState CheckBoxState() const { return FCheckBoxState; }
    void SetCheckBoxState(TCheckBoxState Value);
    bool Checked() const { return FCheckBoxState == cbChecked; }
    void SetChecked(bool Value) { SetCheckBoxState(Value ? cbChecked : cbUnchecked); }
    // Where the tab's check box was last drawn, in the page control's tab row.
    QRect CheckBoxRect() const { return FCheckBoxRect; }
    void SetCheckBoxRect(const QRect& Value) { FCheckBoxRect = Value; }
    // The user's click on the box: unchecked, (grayed,) checked, unchecked ...
    void ToggleClickCheck();
    // The page's controls are on only while the sheet is enabled and checked.
    void UpdateControls();

    TNotifyEvent OnClickCheck;

protected:
    virtual void DoClickCheck();
    void childEvent(QChildEvent* Event) override;

private:
    bool FAutoEnable = true;
    bool FAllowGrayed = false;
    bool FShowCheckBox = true;
    QRect FCheckBoxRect;
    TCheckBoxState FCheckBoxState = cbUnchecked;
};
