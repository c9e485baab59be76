/*
 * Fills a combo box with one data entry per hatch style and paints the entries itself from two
 * stored ARGB colours. The colour and alpha setters merge their part with the stored other part
 * and end in the two ARGB setters, which repaint only on a real difference. Painting takes the
 * entry index as the style number, so the list must be filled without gaps, in ascending order
 * from zero.
 */
#include "fills/ui/GPHatchStyleBox.h"

#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/GPHatchInfo.h"
#include "platform/gdi/DeviceContext.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

TGPHatchStyleBox::TGPHatchStyleBox(QWidget* AOwner) : TDataComboBox(AOwner)
{
    SetStyle(csOwnerDrawFixed);
    SetItemHeight96(ItemHeight());
    SetOwnSwitchedOffLook(FShowEnabled); // grey on white; without it, the box dims the colours
    OnDrawItem = [this](TObject*, int32_t Index, const TRect& Rect, TOwnerDrawState State, QPainter* Canvas) {
        DrawHatchItem(Canvas, Index, Rect, State);
    };
    FillHatchItems();
}

void TGPHatchStyleBox::FillHatchItems()
{
    // Value() gives HatchStyleTotal both for the last entry and for no selection, so hadSelection
    // tells the two apart after clear().
    const ::HatchStyle keep = Value();
    const bool hadSelection = ItemIndex() >= 0;
    clear();
    for (int32_t style = HatchStyleHorizontal; style <= HatchStyleTotal; ++style)
        AddData(QStringLiteral("X"), style);
    SetItemIndex(hadSelection ? int32_t(keep) : -1);
}

::HatchStyle TGPHatchStyleBox::Value() const
{
    const int32_t i = ItemIndex();
    return i < 0 ? HatchStyleTotal : ::HatchStyle(Data(i));
}

void TGPHatchStyleBox::SetValue(::HatchStyle Style)
{
    SetItemIndex(-1);
    SelectByData(intptr_t(Style));
}

TColor TGPHatchStyleBox::BackColor() const { return ARGBToColor(FBackColor); }
TColor TGPHatchStyleBox::ForeColor() const { return ARGBToColor(FForeColor); }

void TGPHatchStyleBox::SetBackColor(TColor Value) { SetBackground(BackAlpha(), Value); }
void TGPHatchStyleBox::SetForeColor(TColor Value) { SetForeground(ForeAlpha(), Value); }
// The part not given is kept: with 0x80FF0000 stored, an alpha of 0x40 makes 0x40FF0000.
void TGPHatchStyleBox::SetBackAlpha(uint8_t Value) { SetBackground(Value, BackColor()); }
void TGPHatchStyleBox::SetForeAlpha(uint8_t Value) { SetForeground(Value, ForeColor()); }

void TGPHatchStyleBox::SetBackground(ARGB Color)
{
    if (Color == FBackColor)
        return;
    FBackColor = Color;
    update();
}

void TGPHatchStyleBox::SetForeground(ARGB Color)
{
    if (Color == FForeColor)
        return;
    FForeColor = Color;
    update();
}

void TGPHatchStyleBox::SetBackground(uint8_t Alpha, TColor Color) { SetBackground(RGBToARGB(Alpha, Color)); }
void TGPHatchStyleBox::SetForeground(uint8_t Alpha, TColor Color) { SetForeground(RGBToARGB(Alpha, Color)); }

void TGPHatchStyleBox::SetHatchInfo(const TGPHatchInfo& HatchInfo)
{
    // The colours are written directly, so one update() at the end serves both.
    FBackColor = HatchInfo.BackColor();
    FForeColor = HatchInfo.ForeColor();
    SetValue(HatchInfo.HatchStyle());
    update();
}

void TGPHatchStyleBox::SetShowEnabled(bool Value)
{
    FShowEnabled = Value;
    SetOwnSwitchedOffLook(Value);
    update();
}

void TGPHatchStyleBox::SetItemHeight96(int32_t Value) { SetItemHeight(ScaleToDpi(Value)); }

void TGPHatchStyleBox::DrawHatchItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State) const
{
    if (Index < 0)
        return;
    const QPalette& pal = palette();
    QRect r = Rect.ToQRect();
    Canvas->fillRect(r, State.testFlag(odSelected) ? pal.highlight() : pal.base());
    // The insets leave a 2 px selection border and a 1 px white line: a 100 x 19 entry keeps 94 x
    // 13 for the hatch. Translucent colours mix with the white beneath.
    r.adjust(2, 2, -2, -2);
    Canvas->fillRect(r, Qt::white);
    r.adjust(1, 1, -1, -1);
    ARGB fore = FForeColor;
    ARGB back = FBackColor;
    // Greying needs FShowEnabled; without it, a disabled box still paints its real colours.
    if (FShowEnabled && (!isEnabled() || State.testFlag(odDisabled))) {
        fore = 0xFF000000 | (pal.color(QPalette::Disabled, QPalette::Text).rgb() & 0xFFFFFF);
        back = 0xFFFFFFFF;
    }
    TDeviceContext dc(Canvas);
    FillCanvasRectWithHatch(&dc, TRect::FromQRect(r), ::HatchStyle(Index), fore, back);
}
