// A vertical, scrolling stack of collapsible panels that each host one frame: an accordion in which
// one panel is normally expanded. A panel's header shows a chevron, its caption and, for deletable
// panels, a delete button. The user re-orders the panels by dragging a header caption onto another
// panel and deletes a panel with its button; the host learns both through the group's events and
// keeps its own model in the panels' order (PanelIndex). The first and the last panel (Init) are
// fixed: they are neither dragged nor deleted, and nothing can be dropped onto the first.
//
// Headers come in three styles: a two-colour gradient, a picture stretched over the header, or the
// look of the desktop's style (header section, arrow and tool button). The glyph is the chevron, or
// the panel's image of its state when the group has an image list.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/VclTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TCustomImageList;
class TDragablePanelGroup;

class TDragablePanel : public TWinControlBase<QWidget> {
public:
    enum THeaderState : uint8_t { hsNormal, hsHot, hsPressed };

    TDragablePanel(TDragablePanelGroup* Group, int32_t Index);
    // Frees the hosted frame (a child of the panel).
    ~TDragablePanel() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int32_t PanelIndex() const { return FPanelIndex; }
    TDragablePanelGroup* PanelGroup() const { return FPanelGroup; }
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool Value);
    bool Dragable() const { return FDragable; }
    void SetDragable(bool Value) { FDragable = Value; }
    bool CanDelete() const { return FCanDelete; }
    void SetCanDelete(bool Value);
    QWidget* Client() const { return FClient; }
    // Hosts Value below the header; the panel's height becomes the frame's height and the header's.
    void SetClient(QWidget* Value);
    // Takes a new height of the hosted frame over.
    void ClientResized();
    TObject* Data() const { return FData; }
    void SetData(TObject* Value) { FData = Value; }
    THeaderState HeaderState() const { return FHeaderState; }
    THeaderState ButtonState() const { return FButtonState; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    // Header images of the group's image list per state; -1 for none.
    int32_t CollapsedImageIndex() const { return FImageIndex[0][hsNormal]; }
    void SetCollapsedImageIndex(int32_t Value) { SetImageIndex(true, hsNormal, Value); }
    int32_t CollapsedHotImageIndex() const { return FImageIndex[0][hsHot]; }
    void SetCollapsedHotImageIndex(int32_t Value) { SetImageIndex(true, hsHot, Value); }
    int32_t CollapsedPressedImageIndex() const { return FImageIndex[0][hsPressed]; }
    void SetCollapsedPressedImageIndex(int32_t Value) { SetImageIndex(true, hsPressed, Value); }
    int32_t ExpandedImageIndex() const { return FImageIndex[1][hsNormal]; }
    void SetExpandedImageIndex(int32_t Value) { SetImageIndex(false, hsNormal, Value); }
    int32_t ExpandedHotImageIndex() const { return FImageIndex[1][hsHot]; }
    void SetExpandedHotImageIndex(int32_t Value) { SetImageIndex(false, hsHot, Value); }
    int32_t ExpandedPressedImageIndex() const { return FImageIndex[1][hsPressed]; }
    void SetExpandedPressedImageIndex(int32_t Value) { SetImageIndex(false, hsPressed, Value); }
    // The group has an image list and the normal image of the current state is set.
    bool UsesImages() const;
    // The image the header shows now, or -1 (the chevron).
    int32_t GlyphImageIndex() const;

    void Collapse();
    void Expand();
    // The panel's height when collapsed: the header and the edge below it.
    int32_t CollapsedHeight() const;
    int32_t ExpandedHeight() const;
    // In panel coordinates.
    QRect GlyphRect() const { return FGlyphRect; }
    QRect ButtonRect() const { return FButtonRect; }
    QRect TextRect() const { return FTextRect; }

    TNotifyEvent OnCollapse;
    TNotifyEvent OnExpand;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void leaveEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    friend class TDragablePanelGroup;
    void UpdateHeaderRects();
    void PaintHeader(QPainter& Canvas);
    void PaintHeaderBackground(QPainter& Canvas, const QRect& Rect);
    void PaintHeaderGlyph(QPainter& Canvas);
    void PaintHeaderCaption(QPainter& Canvas);
    void PaintDeleteButton(QPainter& Canvas);
    void SetImageIndex(bool Collapsed, THeaderState State, int32_t Value);
    // The chevron's alignment with left and right swapped under right-to-left reading.
    TAlignment EffectiveChevronAlignment() const;
    void DoCollapse();
    void DoExpand();
    void Toggle();
    int32_t HeaderHeight() const;
    // Places the client below the header and sets the panel's height.
    void UpdateHeight();

    int32_t FPanelIndex;
    bool FCollapsed = false;
    QRect FGlyphRect, FButtonRect, FTextRect;
    THeaderState FHeaderState = hsNormal;
    THeaderState FButtonState = hsNormal;
    TDragablePanelGroup* FPanelGroup;
    bool FCanDelete = true;
    bool FDragable = true;
    QWidget* FClient = nullptr;
    TObject* FData = nullptr;
    QString FCaption;
    TAlignment FAlignment = taLeftJustify;
    int32_t FImageIndex[2][3] = {{-1, -1, -1}, {-1, -1, -1}}; // [expanded][state]
    // A press on the caption that may become a drag.
    bool FDragArmed = false;
    bool FDragging = false;
    QPoint FDragStart;
};

using TOnPanelCanDelete = std::function<void(TObject* Sender, TDragablePanel* Panel, bool& Allowed)>;
using TOnPanelEvent = std::function<void(TObject* Sender, TDragablePanel* Panel)>;

class TDragablePanelGroup : public TWinControlBase<QScrollArea> {
public:
    enum THeaderStyle : uint8_t { hsGradient, hsImage, hsThemed };
    enum TGradientDirection : uint8_t { gdHorizontal, gdVertical };

    explicit TDragablePanelGroup(QWidget* AOwner = nullptr);
    ~TDragablePanelGroup() override;

    // The fixed first and last panels for the frames First and Last; expands the first only.
    void Init(QWidget* First, const QString& FirstTitle, QWidget* Last, const QString& LastTitle);
    // A new panel for Client just before the last panel, expanded as the only one, not selected.
    TDragablePanel* AddPanel(QWidget* Client);
    // Frees every panel between the first and the last; expands the first. No delete events.
    void Clear();
    int32_t Count() const { return int32_t(FPanels.size()); }
    // Raises EListError outside the list.
    TDragablePanel* GetPanel(int32_t Idx) const;
    void ExpandOnly(TDragablePanel* Panel);
    TDragablePanel* CurrentPanel() const { return FCurrentPanel; }
    void SetCurrentPanel(TDragablePanel* Value);
    int32_t CurrentIndex() const { return FCurrentPanel ? FCurrentPanel->PanelIndex() : -1; }
    void SetCurrentIndex(int32_t Value);
    TDragablePanel* FirstPanel() const { return FFirstPanel; }
    TDragablePanel* LastPanel() const { return FLastPanel; }

    int32_t HeaderHeight() const { return FHeaderHeight; }
    // Every panel grows or shrinks by the difference.
    void SetHeaderHeight(int32_t Value);
    const QFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const QFont& Value);
    QColor ChevronColor = QColor(0, 0, 0);
    QColor ChevronHotColor = QColor(128, 128, 128);
    QColor GradientBaseColor = QColor(240, 240, 240);
    QColor GradientColor = QColor(192, 192, 192);

    // ---- header look; each writer repaints every header when the value changes
    THeaderStyle HeaderStyle() const { return FHeaderStyle; }
    void SetHeaderStyle(THeaderStyle Value);
    // The header background of the image style (a copy is kept).
    const QImage& HeaderImage() const { return FHeaderImage; }
    void SetHeaderImage(const QImage& Value);
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value);
    TAlignment ChevronAlignment() const { return FChevronAlignment; }
    void SetChevronAlignment(TAlignment Value);
    // The captions' alignment, handed to every panel.
    TAlignment HeaderAlignment() const { return FHeaderAlignment; }
    void SetHeaderAlignment(TAlignment Value);
    // The header images (not owned); nil for the chevron.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    void RefreshHeaders();

    // ---- drag and drop of panels; the header's mouse handling drives them
    // A drop of Source onto Target is accepted when Source is a panel of this group and Target is not
    // the first panel.
    bool PanelDragOver(TDragablePanel* Target, TDragablePanel* Source) const;
    // Places Source immediately before Target (before the last panel when Target is the last).
    void PanelDragDrop(TDragablePanel* Target, TDragablePanel* Source);
    // Renumbers the panels and reports the drag.
    void PanelEndDrag(TDragablePanel* Panel);
    // The panel under a point of the group's viewport, or nullptr.
    TDragablePanel* PanelAt(const QPoint& GlobalPos) const;

    // Asks OnPanelCanDeleted, then deletes.
    void RequestDelete(TDragablePanel* Panel);
    void DeletePanel(TDragablePanel* Panel);

    TOnPanelCanDelete OnPanelCanDeleted;
    TOnPanelEvent OnPanelDelete;
    TOnPanelEvent OnPanelDraged;
    TOnPanelEvent OnPanelSelected;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    friend class TDragablePanel;
    TDragablePanel* CreatePanel(QWidget* Client, const QString& Caption, bool Fixed);
    void SelectPanel(TDragablePanel* Panel);
    // Stacks the panels top-down in list order and sets each PanelIndex.
    void ReorderPanels();
    void Realign();

    QWidget* FContent;
    int32_t FHeaderHeight = 28;
    QFont FHeaderFont;
    THeaderStyle FHeaderStyle = hsGradient;
    QImage FHeaderImage;
    TGradientDirection FGradientDirection = gdVertical;
    TAlignment FChevronAlignment = taLeftJustify;
    TAlignment FHeaderAlignment = taLeftJustify;
    TCustomImageList* FImages = nullptr;
    std::vector<TDragablePanel*> FPanels; // children of FContent
    TDragablePanel* FCurrentPanel = nullptr;
    TDragablePanel* FFirstPanel = nullptr;
    TDragablePanel* FLastPanel = nullptr;
};
