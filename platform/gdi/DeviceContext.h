// A GDI device context: a QPainter (owned or borrowed), the device's capabilities, the mapping
// from logical to device units, the selected objects, text state, clipping and a path bracket.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Object.h"

#include <QColor>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class TGdiObject;
class TGdiFont;
class TGdiPen;
class TGdiBrush;
class TGdiRegion;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// What GetDeviceCaps reports. Sizes in device pixels unless named otherwise.
struct TDeviceCaps {
    int LogPixelsX = 96;
    int LogPixelsY = 96;
    int HorzRes = 1920;       // printable width
    int VertRes = 1080;       // printable height
    int PhysicalWidth = 1920; // whole page (printers) or surface
    int PhysicalHeight = 1080;
    int PhysicalOffsetX = 0; // printable area's offset on the page
    int PhysicalOffsetY = 0;
    int BitsPixel = 32;
    int Planes = 1;
    int Technology = 1; // DT_RASDISPLAY; DT_RASPRINTER 2
    // HORZSIZE / VERTSIZE in millimetres, derived from HorzRes and the resolution.
    int HorzSizeMM() const;
    int VertSizeMM() const;
};

class TDeviceContext : public TObject {
public:
    // An information context of the screen: 96 dpi, no surface; measuring works, drawing is dropped.
    TDeviceContext();
    // Paints on Device through a painter of its own, ended when the context is destroyed.
    // Capabilities are read from the device (resolution, size; a QPrinter's page and offsets).
    explicit TDeviceContext(QPaintDevice* Device);
    // Paints through a painter owned elsewhere. The painter's transform at this moment is taken
    // as device space; the painter must outlive the context.
    explicit TDeviceContext(QPainter* Painter);
    ~TDeviceContext() override;
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // Null for an information context.
    QPainter* Painter() const { return FPainter; }
    QPaintDevice* Device() const { return FDevice; }
    bool OwnsPainter() const { return FOwnedPainter != nullptr; }
    const TDeviceCaps& Caps() const { return FCaps; }
    void SetCaps(const TDeviceCaps& Caps) { FCaps = Caps; }
    // The painter's transform when the context was made: device pixels to the painter's device.
    const QTransform& BaseTransform() const { return FBaseTransform; }

    // Mapping: device = (logical - WindowOrg) * ViewportExt / WindowExt + ViewportOrg.
    int MapMode() const { return FState.MapMode; }
    int SetMapMode(int Mode); // returns the previous mode, 0 for an unknown mode
    TSize WindowExt() const { return FState.WindowExt; }
    TSize ViewportExt() const { return FState.ViewportExt; }
    TPoint WindowOrg() const { return FState.WindowOrg; }
    TPoint ViewportOrg() const { return FState.ViewportOrg; }
    bool SetWindowExt(int Cx, int Cy, TSize* Old = nullptr);
    bool SetViewportExt(int Cx, int Cy, TSize* Old = nullptr);
    bool SetWindowOrg(int X, int Y, TPoint* Old = nullptr);
    bool SetViewportOrg(int X, int Y, TPoint* Old = nullptr);
    bool OffsetWindowOrg(int Dx, int Dy, TPoint* Old = nullptr);
    bool OffsetViewportOrg(int Dx, int Dy, TPoint* Old = nullptr);
    bool ScaleWindowExt(int XNum, int XDenom, int YNum, int YDenom, TSize* Old = nullptr);
    bool ScaleViewportExt(int XNum, int XDenom, int YNum, int YDenom, TSize* Old = nullptr);
    // Logical units to device pixels of this context, and back.
    QTransform LogicalToDevice() const;
    QTransform DeviceToLogical() const;
    // Logical units to the painter's own coordinates (LogicalToDevice, then BaseTransform).
    QTransform PainterTransform() const { return LogicalToDevice() * FBaseTransform; }
    TPoint LPtoDP(const TPoint& P) const;
    TPoint DPtoLP(const TPoint& P) const;
    // Device pixels per logical unit along x and y (signed: negative for a flipped axis).
    double ScaleX() const;
    double ScaleY() const;

    // Selected objects; null means the stock default of that kind.
    TGdiFont* SelectedFont() const { return FState.Font; }
    TGdiPen* SelectedPen() const { return FState.Pen; }
    TGdiBrush* SelectedBrush() const { return FState.Brush; }
    // Selects Obj and returns the previously selected object of its kind (a stock object when
    // nothing was selected); for a region, the region result code cast to a pointer is not used:
    // SelectObject of gdi handles that case.
    TGdiObject* Select(TGdiObject* Obj);
    // The font used for text: the selected one or the stock system font.
    const TGdiFont& CurrentFont() const;

    // Text and background state.
    int BkMode() const { return FState.BkMode; }
    int SetBkMode(int Mode);
    COLORREF TextColor() const { return FState.TextColor; }
    COLORREF SetTextColor(COLORREF Color);
    COLORREF BkColor() const { return FState.BkColor; }
    COLORREF SetBkColor(COLORREF Color);
    UINT TextAlign() const { return FState.TextAlign; }
    UINT SetTextAlign(UINT Align);
    int PolyFillMode() const { return FState.PolyFillMode; }
    int SetPolyFillMode(int Mode);
    TPoint CurrentPos() const { return FState.CurrentPos; }
    void SetCurrentPos(const TPoint& P) { FState.CurrentPos = P; }

    // Clipping, kept in device pixels of this context; nullopt means no clip.
    const std::optional<QRegion>& ClipRegion() const { return FState.Clip; }
    void SetClipRegion(const std::optional<QRegion>& Clip);
    // The painter's clip for drawing in logical coordinates is refreshed from the state.
    void ApplyToPainter();

    // Path bracket: figures collected in logical coordinates between BeginPath and EndPath.
    bool InPathBracket() const { return FPathOpen; }
    bool HasPath() const { return FPathClosed; }
    QPainterPath& PathRef() { return FPath; }
    void BeginPathBracket();
    bool EndPathBracket();
    void AbortPathBracket();
    // Takes the finished path away (StrokePath, FillPath, PathToRegion consume it).
    QPainterPath TakePath();

    // SaveDC / RestoreDC: returns the new level (>= 1), or 0 on failure.
    int Save();
    // Level > 0: back to that saved level; Level < 0: that many levels back.
    bool Restore(int Level);

private:
    struct TState {
        int MapMode = MM_TEXT;
        TSize WindowExt{1, 1};
        TSize ViewportExt{1, 1};
        TPoint WindowOrg;
        TPoint ViewportOrg;
        TGdiFont* Font = nullptr;
        TGdiPen* Pen = nullptr;
        TGdiBrush* Brush = nullptr;
        int BkMode = 2; // OPAQUE
        COLORREF TextColor = 0x000000;
        COLORREF BkColor = 0xFFFFFF;
        UINT TextAlign = 0;
        int PolyFillMode = 1; // ALTERNATE
        TPoint CurrentPos;
        std::optional<QRegion> Clip;
    };
    void ReadCaps(QPaintDevice* Device);
    void FixedModeExtents();
    void AdjustIsotropic();

    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FOwnedPainter;
    QPaintDevice* FDevice = nullptr;
    QTransform FBaseTransform;
    TDeviceCaps FCaps;
    TState FState;
    std::vector<TState> FSaved;
    QPainterPath FPath;
    bool FPathOpen = false;
    bool FPathClosed = false;
};

using HDC = TDeviceContext*;
