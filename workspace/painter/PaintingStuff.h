// The workspace painter: paints the layout window's frame by the current interaction (text editing
// of a field, moving or sizing fields, moving a guide line, normal painting). Moving and sizing frames
// are composed from cached images, so each mouse move redraws only the fields being dragged; the
// guide lines, touch and snap crosses and alignment lines are drawn over the page. The content of the
// page is left to the program painter's overrides.
#pragma once

#include "document/fields/FeldBasis.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class TGitter;
class TFuehrungslinien;
class TGPBitmap;
class TGPPen;
class TLayoutWindow;
class TMyGraphics;

// The view switches of the main window that painting reads.
struct TWorkspaceFlags {
    bool InnereMarkierungen = false;    // "&Innere Markierungen"
    bool UnbedruckbarerBereich = false; // "&Unbedruckbarer Bereich"
    bool Schnittmarken = false;
    bool Schnittlinien = false;
    bool SeriendruckVorschau = false; // "Seriendruck: weitere Daten"
    bool TextPfadEditieren = false;   // the current field's text path is edited
    bool TextRechteckEditieren = false;
};
extern TWorkspaceFlags WorkspaceFlags;

// The grid and guide lines of the page shown (nil when no page is shown).
TGitter* AktGitter();
TFuehrungslinien* AktFLinien();

class TPainter : public TObject {
public:
    explicit TPainter(TLayoutWindow* LWPreview);
    ~TPainter() override;
    TPainter(const TPainter&) = delete;
    TPainter& operator=(const TPainter&) = delete;

    TLayoutWindow* LWPreview() const { return FLWPreview; }
    bool Zoomed() const { return FZoomed; }
    void SetZoomed(bool Value) { FZoomed = Value; }
    bool Moving() const { return FMoving; }
    bool Sizing() const { return FSizing; }
    bool LineMoving() const { return FLineMoving; }
    bool HasBackground() const { return FBmpBackground != nullptr; }
    bool HasEditBGBitmap() const { return FEditBGBitmap != nullptr; }

    // One frame, painted into the layout window's canvas; the window's paint event calls it.
    void Paint(bool MouseDown);
    void StartMoving(bool Mouse);
    void StartSizing(bool Mouse);
    void BeginMoving();
    void BeginSizing();
    void BeginLineMoving();
    void StartLineMoving(bool Mouse);
    void EndMoving();
    void EndSizing();
    void EndLineMoving();
    void UpdateSizing();
    void KeyUp(uint16_t& Key, TShiftState Shift);
    static void AfterScrolling(TPainter* Painter);
    static void AfterZooming(TPainter* Painter);
    static void ClearEditBGBitmap(TPainter* Painter);
    void PaintAlignLines(TMyGraphics* Graphics, int32_t Zoom);
    void PaintSnapPos(TMyGraphics* Graphics, int32_t Zoom);
    void PaintTouchPos(TMyGraphics* Graphics, int32_t Zoom, TTouchPos TouchPos, const TLayoutBereich* Bereich);

    // ---- virtual operations
    virtual void PaintGrid(TMyGraphics* Graphics);
    virtual void PaintLayers(TMyGraphics* Graphics);
    virtual void PaintGuideMarks(TMyGraphics* Graphics);
    virtual void AfterForeground(TMyGraphics*) {}
    virtual void LeaveRegion(TMyGraphics*) {}
    virtual void EnterRegion(TMyGraphics*) {}
    virtual void PaintRegionBackground(TMyGraphics*) {}
    virtual void PaintGuideLines(TMyGraphics* Graphics);
    virtual void PaintRegionMarks(TMyGraphics*) {}
    virtual void PaintMovingFields(TMyGraphics* Graphics);
    virtual void PaintSizingFields(TMyGraphics* Graphics) { PaintMovingFields(Graphics); }
    virtual void AfterPaint(TMyGraphics*) {}
    virtual void PaintRegionFrame(TMyGraphics*) {}
    virtual void PaintNormal() {}
    virtual void PaintWorkSpace(TMyGraphics* Graphics);

protected:
    int32_t Zoom() const;
    // A surface on a bitmap of the visible sheet rectangle with the workspace transform applied.
    std::unique_ptr<TGPBitmap> NewSheetBitmap() const;
    void ApplyWorkspaceTransform(TMyGraphics* Graphics) const;
    // The window canvas in its own pixels; nil outside the window's paint.
    QPainter* Canvas() const;

private:
    void PaintMoving();
    void PaintSizing();
    void PaintLineMoving();
    void PaintTextEdit(bool MouseDown);
    void BuildCachedImages();
    void BuildMoveBitmaps();
    void ComposeFrame(bool Sizing);
    void StatusBeim(const QString& Text) const;
    void PaintMarksOverlay(QPainter& Canvas);
    // Leaves moving or sizing: the cached images and the fields' dragged images go.
    void EndDrag(bool& Mode);

    std::unique_ptr<TGPBitmap> FEditBGBitmap;
    std::unique_ptr<TGPBitmap> FBmpBackground;
    std::unique_ptr<TGPBitmap> FBmpForeground;
    std::unique_ptr<TGPBitmap> FBmpGitter;
    std::unique_ptr<TGPBitmap> FBmpLineMoving;
    TLayoutWindow* FLWPreview;
    bool FZoomed = false;
    bool FMoving = false;
    bool FSizing = false;
    bool FLineMoving = false;
    bool FCreateFieldBmp = false;
    std::unique_ptr<TGPPen> FDashPen;
    std::unique_ptr<TGPPen> FSnapPen;
};
