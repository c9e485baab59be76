// The label workspace control: one sheet preview framed by two rulers in centimetres (with a moving
// mark at the mouse), two scroll bars over the printable area and optional bevels. It owns the zoom and
// republishes the preview's mouse, paint and drop events with positions measured from a movable
// origin. LayoutUpdate is the one request to repaint the workspace.
#pragma once

#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/layoutwindow/Preview.h"

#include <QScrollBar>

#include <optional>

// A scroll bar whose page is a real proportional page and whose position never passes the last full
// page (Min .. Max - PageSize + 1).
class TScrollBar95 : public TWinControlBase<QScrollBar> {
public:
    explicit TScrollBar95(Qt::Orientation Kind, QWidget* Parent = nullptr);

    int32_t Min() const { return FMin; }
    void SetMin(int32_t Value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t Value);
    int32_t PageSize() const { return FPageSize; }
    void SetPageSize(int32_t Value);
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t Value);
    int32_t SmallChange() const { return FSmallChange; }
    void SetSmallChange(int32_t Value);
    int32_t LargeChange() const { return FLargeChange; }
    void SetLargeChange(int32_t Value);
    bool Focus = false;
    TScrollEvent OnScroll;

    // The bar's scroll handling for a code and position: clamps, then OnScroll may change it; the
    // result becomes the position.
    void Scroll(TScrollCode ScrollCode, int32_t ScrollPos);

protected:
    void sliderChange(SliderChange Change) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    void Apply();
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPageSize = 0;
    int32_t FPosition = 0;
    int32_t FSmallChange = 1;
    int32_t FLargeChange = 1;
    bool FApplying = false;
};

class TLayoutWindow : public TCustomControlBase {
public:
    explicit TLayoutWindow(QWidget* Parent = nullptr);
    ~TLayoutWindow() override;

    TPreview* Preview() const { return FPreview; }
    TScrollBar95* HorzScrollBar() const { return FHorzScrollBar; }
    TScrollBar95* VertScrollBar() const { return FVertScrollBar; }
    QPainter* LayoutCanvas() const { return FPreview->PaintCanvas(); }

    int32_t Zoom() const { return FZoom; }
    void SetZoom(int32_t Value);
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool Value);
    int32_t RulerWidth() const { return FRulerWidth; }
    void SetRulerWidth(int32_t Value);
    int32_t RulerHeight() const { return FRulerHeight; }
    void SetRulerHeight(int32_t Value);
    const QString& UnitText() const { return FUnitText; }
    void SetUnitText(const QString& Value);
    bool UpdateRuler = false;
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool Value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    int32_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int32_t Value);
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int32_t OriginX = 0;
    int32_t OriginY = 0;

    // Passed to the preview; reading returns the preview's value.
    bool Centered() const { return FPreview->Centered(); }
    void SetCentered(bool Value);
    bool PrinterPage() const { return FPreview->PrinterPage(); }
    void SetPrinterPage(bool Value) { FPreview->SetPrinterPage(Value); }
    TColor SheetColor() const { return FPreview->SheetColor(); }
    void SetSheetColor(TColor Value) { FPreview->SetSheetColor(Value); }
    bool ShowPrintRect() const { return FPreview->ShowPrintRect(); }
    void SetShowPrintRect(bool Value) { FPreview->SetShowPrintRect(Value); }
    bool Transparent() const { return FPreview->Transparent(); }
    void SetTransparent(bool Value) { FPreview->SetTransparent(Value); }
    int32_t UserWidth() const { return FPreview->UserWidth(); }
    void SetUserWidth(int32_t Value);
    int32_t UserHeight() const { return FPreview->UserHeight(); }
    void SetUserHeight(int32_t Value);
    int32_t UserBorderX() const { return FPreview->UserBorderX(); }
    void SetUserBorderX(int32_t Value);
    int32_t UserBorderY() const { return FPreview->UserBorderY(); }
    void SetUserBorderY(int32_t Value);
    bool AcceptFiles() const { return FPreview->AcceptFiles(); }
    void SetAcceptFiles(bool Value) { FPreview->SetAcceptFiles(Value); }
    int32_t PrintScale() const { return FPreview->PrintScale; }
    void SetPrintScale(int32_t Value) { FPreview->PrintScale = Value; }
    TRect VisibleRect() const;
    TRect GetClientRect() const { return FClientRect; }
    const TRect& HorzRulerRect() const { return FHorzRuler; }
    const TRect& VertRulerRect() const { return FVertRuler; }
    // Ruler marks in window pixels; none while no mark is drawn.
    std::optional<int32_t> HorzRulerMark() const { return FHorzMark; }
    std::optional<int32_t> VertRulerMark() const { return FVertMark; }

    // ---- operations
    void LayoutUpdate();
    void SetUserSize(int32_t Height, int32_t Width, int32_t BorderX, int32_t BorderY);
    void UpdateUserSize();
    void SetViewport(double Width, double Height, double OffsetX, double OffsetY);
    int32_t OptimalZoom(double Breite, double Hoehe) const;
    bool PtInLayoutRect(int32_t X, int32_t Y) const;
    TRect VisibleSheetRect() const { return FPreview->VisibleSheetRect(); }
    void DrawSelectRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
    void DrawSelectRect(const TRect& Rect);
    void MouseWheelDown(TShiftState Shift, const TPoint& MousePos);
    void MouseWheelUp(TShiftState Shift, const TPoint& MousePos);
    int32_t MMToPixelX(double MM) const;
    int32_t MMToPixelY(double MM) const;
    // The ruler's step choice: step, middle, long and label intervals in millimetres.
    struct TRulerSteps {
        int32_t Step, Middle, Long, Label;
    };
    TRulerSteps HorzRulerSteps() const;
    TRulerSteps VertRulerSteps() const;
    void UpdateScrollBars();

    // ---- events (positions in sheet units from the origin)
    TMouseEvent OnLayoutMouseDown;
    TMouseMoveEvent OnLayoutMouseMove;
    TMouseEvent OnLayoutMouseUp;
    TNotifyEvent OnLayoutDblClick;
    TNotifyEvent OnLayoutMouseLeaving;
    TNotifyEvent OnPaint;
    TAcceptFilesEvent OnAcceptFiles;
    TDropFilesEvent OnDropFiles;
    TScrollEvent OnHorzScroll;
    TScrollEvent OnVertScroll;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ArrangeParts();
    void DrawHorzRuler(QPainter& Canvas, bool Erase);
    void DrawVertRuler(QPainter& Canvas, bool Erase);
    void RepaintRulers();
    void PreviewMouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void PreviewMouseLeaving();
    void HorzScroll(TObject* Sender, TScrollCode Code, int32_t& Pos);
    void VertScroll(TObject* Sender, TScrollCode Code, int32_t& Pos);

    TPreview* FPreview;
    TScrollBar95* FHorzScrollBar;
    TScrollBar95* FVertScrollBar;
    int32_t FZoom = 100;
    bool FShowRuler = true;
    int32_t FRulerWidth = 24;
    int32_t FRulerHeight = 24;
    QString FUnitText = QStringLiteral("cm");
    bool FShowScrollBars = true;
    TPanelBevel FBevelOuter = bvRaised;
    TPanelBevel FBevelInner = bvNone;
    int32_t FBevelWidth = 1;
    int32_t FBorderWidth = 0;
    TColor FColor = 0xF0F0F0;
    TRect FClientRect;
    TRect FHorzRuler;
    TRect FVertRuler;
    std::optional<int32_t> FHorzMark;
    std::optional<int32_t> FVertMark;
};
