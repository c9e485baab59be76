// The zoomable edit canvas of the polygon editor. TKalScrollingPaintBox is a scroll box holding one
// paint box as its scrollable work area; it hands the work area's mouse and paint events to
// overridable operations. TGPEditBox adds a zoom, turns mouse positions into logical (unzoomed)
// units and composes its picture from three layers, each drawn by its own event: an optional
// background, the objects (white shows through) and the work layer of handles and rubber bands,
// combined by XOR so that it can be redrawn alone at every mouse move.
#pragma once

#include "shapes/ShapeEditing.h"

#include "platform/vcl/Controls.h"

#include <QImage>
#include <QScrollArea>

#include <functional>
#include <memory>

class TGPExtPolygons;
class TGPGraphics;
class TGPEditBox;

class TKalScrollingPaintBox : public TWinControlBase<QScrollArea> {
public:
    explicit TKalScrollingPaintBox(QWidget* AOwner = nullptr);
    ~TKalScrollingPaintBox() override;

    int32_t ScrollWidth() const;
    int32_t ScrollHeight() const;
    void SetScrollSize(int32_t Width, int32_t Height);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    // Scrolls so that a point (a rectangle widened by the scroll bars' margins) of the work area shows.
    void MakeVisible(int32_t X, int32_t Y);
    void MakeVisible(TRect& R);
    TRect ScrollRect() const;
    TRect VisibleRect() const;
    QWidget* PaintBox() const;
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    TNotifyEvent OnPaint;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    virtual void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
    virtual void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void PaintBoxPaint(QPainter& Canvas);
    virtual void ScrollSizeChanged() {}
    virtual void SetScrollHeight(int32_t Value);
    virtual void SetScrollWidth(int32_t Value);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    class TWorkArea;
    void SetPaintBoxSize(int32_t Width, int32_t Height);

    bool FAutoSize = false;
    TWorkArea* FPaintBox = nullptr; // owned by the scroll box
};

using TGPEditBoxPaint = std::function<void(TGPEditBox* Sender, TGPGraphics* Canvas, TRect& OutRect, float Scale)>;
using TGPEditBoxZooming = std::function<void(TGPEditBox* Sender, float Scale)>;

class TGPEditBox : public TKalScrollingPaintBox, public TGPEditCanvas {
public:
    explicit TGPEditBox(QWidget* AOwner = nullptr);
    ~TGPEditBox() override;

    int32_t Zoom() const;
    void SetZoom(int32_t Value);
    float Scale() const { return FScale; }
    bool UseBackground() const { return FUseBackground; }
    void SetUseBackground(bool Value);
    const TRect& OutRect() const { return FOutRect; }
    // The composed picture as last shown (for tests and hosts that print it).
    const QImage& PaintBmp() const { return FPaintBmp; }

    void RepaintAll();
    void RepaintObjs();
    void RepaintBkGrd() override;
    void RepaintWork() override;
    void SetEditCursor(int32_t Id) override;
    int32_t EditCursor() const override { return FCursorId; }
    void SetEditPopup(TEditorPopup Popup, TGPExtPolygons* Shape) override;
    TEditorPopup EditPopup() const { return FPopup; }

    TGPEditBoxPaint OnPaintBkGrd;
    TGPEditBoxPaint OnPaintObjs;
    TGPEditBoxPaint OnPaintWork;
    TGPEditBoxZooming OnZooming;

    void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) override;
    void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void PaintBoxPaint(QPainter& Canvas) override;
    void ScrollSizeChanged() override;
    void SetScrollHeight(int32_t Value) override;
    void SetScrollWidth(int32_t Value) override;
    // Composes the layers into the paint bitmap (the paint box's paint event does this too).
    void Compose();

private:
    void DoPaintLayer(const TGPEditBoxPaint& Event, QImage& Layer);
    void DoPaintBkGrd();
    void DoPaintObjs();
    void DoPaintWork();
    void UpdateOutRect();
    int32_t Logical(int32_t Pixels) const;

    bool FUseBackground = false;
    std::unique_ptr<QImage> FBackground;
    QImage FObjectBmp;
    QImage FObjectMasked; // the object layer with its white made transparent
    QImage FSelectBmp;
    QImage FPaintBmp;
    float FScale = 1.0f;
    int32_t FSetScrollHeight = 0;
    int32_t FSetScrollWidth = 0;
    TRect FOutRect;
    int32_t FCursorId = 0;
    TEditorPopup FPopup = TEditorPopup::None;
    TGPExtPolygons* FPopupShape = nullptr;
};
