// The zoomable view of one sheet: a paper of a size in millimetres (or the current printer's page),
// fitted into the control with a 4-pixel margin, magnified by the zoom and scrolled by pixel offsets.
// The owner draws in sheet units (millimetres × PrintScale) through OnPaint on an off-screen image;
// mouse and drop positions are reported in sheet units.
//
// Rubber bands and focus outlines are not drawn inverted onto the screen: they are kept as state
// (toggled like an inverting pen) and drawn over the picture at every paint. A requested repaint of the
// picture (Invalidate) takes them all off, as repainting the window wiped inverted drawings, so no
// outline outlives the gesture that drew it.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Controls.h"

#include <QImage>
#include <QStringList>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

using TAcceptFilesEvent = std::function<void(TObject* Sender, const QStringList& Files, bool& Accept)>;
using TDropFilesEvent = std::function<void(TObject* Sender, const QStringList& Files, const TPoint& DropPos)>;

class TPreview : public TCustomControlBase {
public:
    explicit TPreview(QWidget* Parent = nullptr);
    ~TPreview() override;

    // ---- published properties
    int32_t UserWidth() const { return FUserWidth; }
    void SetUserWidth(int32_t Value);
    int32_t UserHeight() const { return FUserHeight; }
    void SetUserHeight(int32_t Value);
    int32_t UserBorderX() const { return FUserBorderX; }
    void SetUserBorderX(int32_t Value);
    int32_t UserBorderY() const { return FUserBorderY; }
    void SetUserBorderY(int32_t Value);
    bool PrinterPage() const { return FPrinterPage; }
    void SetPrinterPage(bool Value);
    bool Centered() const { return FCentered; }
    void SetCentered(bool Value);
    int32_t Zoom() const { return FZoom; }
    void SetZoom(int32_t Value);
    bool ShowPrintRect() const { return FShowPrintRect; }
    void SetShowPrintRect(bool Value);
    TColor SheetColor() const { return FSheetColor; }
    void SetSheetColor(TColor Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool RawMousePos() const { return FRawMousePos; }
    void SetRawMousePos(bool Value) { FRawMousePos = Value; }
    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // ---- public properties
    int32_t PrintScale = 100;
    int32_t UserOffsetX() const { return FUserOffsetX; }
    void SetUserOffsetX(int32_t Value);
    int32_t UserOffsetY() const { return FUserOffsetY; }
    void SetUserOffsetY(int32_t Value);
    int32_t OffsetH() const { return FOffsetH; }
    void SetOffsetH(int32_t Value);
    int32_t OffsetV() const { return FOffsetV; }
    void SetOffsetV(int32_t Value);
    const TRect& SheetRect() const { return FSheetRect; }
    const TRect& PrintRect() const { return FPrintRect; }
    int32_t PrintWidth() const { return FPrintWidth; }
    int32_t PrintHeight() const { return FPrintHeight; }
    double Scale() const { return FScale; }
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    double Dx() const { return FDx; }
    double Dy() const { return FDy; }
    double PixelsPerInch() const { return FPixelsPerInch; }
    TRect PageRect() const;
    TRect VisibleRect() const;
    // The off-screen image's painter, mapped to sheet units; only inside OnPaint.
    QPainter* PaintCanvas() const { return FPaintCanvas; }
    const QImage& Bitmap() const { return FBitmap; }

    // ---- conversions (sheet units are mm × PrintScale)
    int32_t PixelsToUnitsX(int32_t P) const;
    int32_t PixelsToUnitsY(int32_t P) const;
    int32_t MouseXToMM(int32_t X) const;
    int32_t MouseYToMM(int32_t Y) const;
    TPoint SheetPosToWinPos(const TPoint& P) const;
    TRect SheetRectToWinRect(const TRect& R) const;
    float GetOffsetH() const;
    float GetOffsetV() const;
    TRect VisibleSheetRect() const;
    // Sheet units to the control's pixels; RotRect turns everything by 180° within that rectangle.
    QTransform SheetTransform(const TRect* RotRect = nullptr) const;

    // ---- sizing
    void SetUserSize(int32_t Height, int32_t Width);
    void SetUserSize(int32_t Height, int32_t Width, int32_t BorderX, int32_t BorderY);
    void SetViewport(double Width, double Height, double OffsetX, double OffsetY);

    // ---- drawing outside OnPaint
    // Drawing twice removes it again, as an inverting pen would.
    void DrawFocusRect(const TRect& FocusRect, const TRect* RotRect = nullptr);
    void DrawFocusPolygon(const std::vector<TPoint>& Points, const TRect* RotRect = nullptr);
    void DrawSelectRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
    void DrawSelectRect(const TRect& Rect);
    void ClearOverlays();
    // Pixel outlines drawn over the picture, dotted: focus outlines blue, the rubber band black.
    struct TOverlay {
        QPolygonF Points;
        bool Select;
        bool operator==(const TOverlay&) const = default;
    };
    const std::vector<TOverlay>& Overlays() const { return FOverlays; }
    // The owner's pixel overlay (selection marks), drawn after OnPaint and the outlines.
    std::function<void(QPainter& Canvas)> OnPaintOverlay;

    // The captured mouse is watched for leaving the client area.
    void SetMouseCapture(bool Value) { FMouseCapture = Value; }
    bool MouseCapture() const { return FMouseCapture; }
    // Paints now into the off-screen image (the paint event does this and copies it).
    void PaintBitmap();
    // Repaints the picture; the outlines drawn so far are gone.
    void Invalidate();
    // Counts the repaints Invalidate requested: outlines drawn at one count are still shown while it holds.
    uint64_t InvalidateCount() const { return FInvalidateCount; }

    TNotifyEvent OnPaint;
    TNotifyEvent OnMouseLeaving;
    TAcceptFilesEvent OnAcceptFiles;
    TDropFilesEvent OnDropFiles;

    // Runs the drop of these files at a window pixel, as the platform's drop does.
    void DropFiles(const QStringList& Files, const QPoint& Pos);

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void UpdateGeometry();
    void ToggleOverlay(TOverlay Overlay);

    int32_t FUserWidth = 100;
    int32_t FUserHeight = 100;
    int32_t FUserBorderX = 0;
    int32_t FUserBorderY = 0;
    bool FPrinterPage = false;
    bool FCentered = true;
    int32_t FZoom = 100;
    bool FShowPrintRect = false;
    TColor FSheetColor = 0xFFFFFF;
    bool FTransparent = false;
    bool FRawMousePos = false;
    bool FAcceptFiles = false;
    TColor FColor = 0xF0F0F0;
    int32_t FUserOffsetX = 0;
    int32_t FUserOffsetY = 0;
    int32_t FOffsetH = 0;
    int32_t FOffsetV = 0;

    int32_t FPageWidth = 100;
    int32_t FPageHeight = 100;
    double FPageOffsetX = 0;
    double FPageOffsetY = 0;
    int32_t FPrintWidth = 100;
    int32_t FPrintHeight = 100;
    double FDx = 0;
    double FDy = 0;
    double FScale = 0;
    double FScaleX = 0;
    double FScaleY = 0;
    double FPixelsPerInch = 0;
    TRect FSheetRect;
    TRect FPrintRect;

    QImage FBitmap;
    QPainter* FPaintCanvas = nullptr;
    bool FPainting = false;
    bool FRefreshPending = false;
    bool FMouseCapture = false;
    std::vector<TOverlay> FOverlays;
    uint64_t FInvalidateCount = 0;
};
