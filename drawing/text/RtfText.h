// Draws RTF text (the subset RtfReader reads) into a rectangle of a GDI+ graphics: word wrap,
// indents, bullets, tab stops with alignment and leaders, right, centred and justified lines,
// superscript and subscript, highlight bands and underlines, all through GDI+ text calls.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TMyGraphics;
class TGPFont;
class TGPFontFamily;
class TRtfDocument;

enum TSuperSubType : uint8_t { ssNone, ssSuper, ssSub };

namespace RtfText {

// The renderer's own font state (distinct from the platform's font class); one per call.
// Sizes are points, metrics twips, the drawing space's unit.
class TFont : public TObject {
public:
    TFont(TMyGraphics* Graphics, const TRtfDocument* Document);
    ~TFont() override;

    // Rebuilds the GDI+ font only when id, size, style or script type change.
    void ChangeFont(int32_t FontID, float FontSize, int32_t Style, TSuperSubType SuperSub);

    const TGPFont* GPFont() const { return FGPFont.get(); }
    const TGPFontFamily* GPFamily() const { return FGPFamily; }
    float LineHeight() const { return FLineHeight; }
    int32_t EMHeight() const { return FEMHeight; }
    float Ascent() const { return FAscent; }
    float Descent() const { return FDescent; }
    float Underline() const { return FUnderline; }
    float SpaceWidth() const { return FSpaceWidth; }

private:
    TMyGraphics* FGraphics;
    const TRtfDocument* FDocument;
    const TGPFontFamily* FGPFamily = nullptr;
    std::unique_ptr<TGPFont> FGPFont;
    int32_t FFontID = -1;
    float FFontSize = 0;
    int32_t FFontStyle = 0;
    TSuperSubType FSuperSub = ssNone;
    float FLineHeight = 0;
    int32_t FEMHeight = 0;
    float FAscent = 0;
    float FDescent = 0;
    float FUnderline = 0;
    float FSpaceWidth = 0;
};

} // namespace RtfText

// A piece of text as the drawing pass places it, in twips of the drawing space (alignment offsets
// applied; the vertical shift of VAlign is part of the transform, not of Top).
struct TRtfPlacedPiece {
    QString Text;
    float X = 0;
    float Top = 0; // line top
    float Width = 0;
    int32_t Line = 0; // running number of the line drawn
    bool Bullet = false;
};

// Draws Rtf into Rect (world units of Graphics, which are tenths of a millimetre at whatever scale the world
// transform gives them), turned by Angle degrees about the rectangle's centre and aligned to its top (VAlign 0),
// middle (1) or bottom (2). The graphics state is kept.
void DrawRtfText(TMyGraphics* Graphics, const QByteArray& Rtf, const TGPRectF& Rect, float Angle, int32_t VAlign);

// The same layout without drawing: the pieces the drawing pass would draw, in order.
std::vector<TRtfPlacedPiece> LayoutRtfText(TMyGraphics* Graphics, const QByteArray& Rtf, const TGPRectF& Rect,
                                           int32_t VAlign);
