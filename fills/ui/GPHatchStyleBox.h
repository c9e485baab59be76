// The hatch style picker: a drop-down list of the 54 GDI+ hatch styles, each entry drawn as a swatch
// of its hatch in the box's fore and back colours; the last entry (53) stands for a solid fill.
#pragma once

#include "platform/gdiplus/GdiPlusEnums.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/Colors.h"
#include "ui/controls/DataComboBox.h"

class TGPHatchInfo;

class TGPHatchStyleBox : public TDataComboBox {
public:
    explicit TGPHatchStyleBox(QWidget* AOwner = nullptr);

    // The selected entry's style; HatchStyleTotal when none is selected. Writing selects the entry of
    // that style (none for a style no entry carries).
    ::HatchStyle Value() const;
    void SetValue(::HatchStyle Style);

    TColor BackColor() const;
    void SetBackColor(TColor Value);
    TColor ForeColor() const;
    void SetForeColor(TColor Value);
    uint8_t BackAlpha() const { return uint8_t(FBackColor >> 24); }
    void SetBackAlpha(uint8_t Value);
    uint8_t ForeAlpha() const { return uint8_t(FForeColor >> 24); }
    void SetForeAlpha(uint8_t Value);
    ARGB GetBackground() const { return FBackColor; }
    ARGB GetForeground() const { return FForeColor; }
    void SetBackground(ARGB Color);
    void SetForeground(ARGB Color);
    void SetBackground(uint8_t Alpha, TColor Color);
    void SetForeground(uint8_t Alpha, TColor Color);
    void SetHatchInfo(const TGPHatchInfo& HatchInfo);
    bool ShowEnabled() const { return FShowEnabled; }
    void SetShowEnabled(bool Value);
    // Given at 96 dpi, kept scaled to the monitor.
    void SetItemHeight96(int32_t Value);

    void FillHatchItems();
    void DrawHatchItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State) const;

private:
    ARGB FBackColor = 0xFFFFFFFF;
    ARGB FForeColor = 0xFF000000;
    bool FShowEnabled = true;
};
