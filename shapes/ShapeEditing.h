// What the polygon editor of a shape needs from the canvas it is edited on, the editor's cursor ids
// and the engine-wide editing state: the shape that hears Shift and Ctrl, the shape or outline in
// rotation mode, and the copied outline and shape. The canvas itself (shapes/editor) implements
// TGPEditCanvas; the shape's mouse state machine talks only to this interface, so it can be driven
// without a window.
#pragma once

#include <cstdint>
#include <memory>

class TGPExtPolygon;
class TGPExtPolygons;

// Editor cursors; 0 is the default cursor.
inline constexpr int32_t CR_EPMOVE = 2200;
inline constexpr int32_t CR_EPSIZEH = 2201;
inline constexpr int32_t CR_EPSIZEV = 2202;
inline constexpr int32_t CR_EPSIZENOSW = 2203;
inline constexpr int32_t CR_EPSIZENWSO = 2204;
inline constexpr int32_t CR_EPMOVEPOINT = 2205;
inline constexpr int32_t CR_EPNEWPOINT = 2206;
inline constexpr int32_t CR_EPDELPOINT = 2207;
inline constexpr int32_t CR_EPADDPART = 2208;
inline constexpr int32_t CR_EPROTATE1 = 2209;
inline constexpr int32_t CR_EPROTATE2 = 2210;

// No handle grabbed.
inline constexpr uint8_t NoAnchor = 255;

// Which pop-up menu the canvas shows when the right button is released.
enum class TEditorPopup : uint8_t { None, Part, Shape };

class TGPEditCanvas {
public:
    virtual ~TGPEditCanvas() = default;
    virtual void RepaintWork() = 0;
    virtual void RepaintBkGrd() = 0;
    virtual void SetEditCursor(int32_t Id) = 0;
    virtual int32_t EditCursor() const = 0;
    virtual void SetEditPopup(TEditorPopup Popup, TGPExtPolygons* Shape) = 0;
};

// The shape that received the last editor mouse move (it hears Shift and Ctrl), the shape in
// whole-shape rotation mode and the outline in rotation mode. A shape clears each of them that
// points at it or at one of its outlines when it goes.
TGPExtPolygons* ActiveShape();
void SetActiveShape(TGPExtPolygons* Shape);
TGPExtPolygons* RotatingShape();
void SetRotatingShape(TGPExtPolygons* Shape);
TGPExtPolygon* RotatingOutline();
void SetRotatingOutline(TGPExtPolygon* Outline);

// The editor's own clipboard (the system clipboard is not used).
const TGPExtPolygon* ClipboardOutline();
const TGPExtPolygons* ClipboardShape();
void CopyOutlineToClipboard(const TGPExtPolygon& Source);
void CopyShapeToClipboard(const TGPExtPolygons& Source);
// Appends a copy of the copied outline to Shape at its last mouse position and makes it current;
// nothing without a copied outline.
void PasteClipboardOutline(TGPExtPolygons* Shape);
void FreeEditorClipboard();

// A shape or outline that goes clears the editing state that points at it.
void ForgetEditedShape(const TGPExtPolygons* Shape);
void ForgetEditedOutline(const TGPExtPolygon* Outline);
