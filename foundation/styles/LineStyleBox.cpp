/*
 * Lets the user pick a stroke's width, dash style and colour in one row, and holds the choice in
 * four fields. Setters write the fields and bring the child controls into line through
 * UpdateControls. User actions take the other way: a handler updates the fields and calls Changed,
 * which repaints and then notifies OnChanged. The list is drawn by the box itself, as sample lines
 * in the rows and as a preview with the width when closed.
 */
#include "foundation/styles/LineStyleBox.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Brush.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/edits/UpDownFloat.h"

#include <QResizeEvent>

namespace {
// The platform's system colours of selected list entries.
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clHighlightText = 0xFF00000E;
} // namespace

TLineStyleBox::TLineStyleBox(QWidget* AOwner) : TCustomKalPanel(AOwner)
{
    SetCaption(QString());
    SetBevelOuter(bvNone);
    resize(width(), 25);
    // One row high: a layout's taller cell gets the box in its middle, level with its caption.
    setMaximumHeight(ScaleToDpi(25));

    FUpDownFloat = new TUpDownFloat(this);
    FUpDownFloat->setGeometry(0, 0, 13, 25);
    FUpDownFloat->SetMin(0.1);
    FUpDownFloat->SetMax(5);
    FUpDownFloat->SetIncrement(0.1);
    FUpDownFloat->SetPosition(1);
    // Attached after range and start value are set: the handler can reach Changed, which uses the
    // combo box, and that does not exist yet.
    FUpDownFloat->OnChangeValue = [this](TObject* S) { UpDownChangeValue(S); };

    FComboBox = new TDataComboBox(this);
    FComboBox->setGeometry(13, 1, FComboBox->width(), 25);
    FComboBox->SetStyle(csOwnerDrawFixed);
    FComboBox->SetItemHeight(18);
    // The list draws a line, no text: it needs no room for the entries' texts.
    FComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FComboBox->setMinimumContentsLength(2);
    FComboBox->OnClick = [this](TObject* S) { ComboBoxClick(S); };
    FComboBox->OnDrawItem = [this](TObject* C, int32_t I, const TRect& R, TOwnerDrawState St, QPainter* P) {
        ComboBoxDrawItem(C, I, R, St, P);
    };
    // Entry 0 switches the line off; entry i shows dash style i - 1. The text is never shown.
    FComboBox->AddData(QStringLiteral("X"), -1);
    for (int32_t i = 0; i < ExtDashStyleCount; ++i)
        FComboBox->AddData(QStringLiteral("X"), i);
    // Entry 0 matches the initial FUsed of false.
    FComboBox->SetItemIndex(0);

    FColorBtn = new TImgSpeedBtn(this);
    FColorBtn->setGeometry(0, 0, 25, 25);
    FColorBtn->SetDefaultImages(true);
    FColorBtn->SetEnabledIndex(18);
    FColorBtn->OnClick = [this](TObject* S) { ColorBtnClick(S); };

    PlaceChildren();
    UpdateControls();
}

void TLineStyleBox::GetInfos(TLineStyle* LineStyle) const
{
    // Colour, style and width are handed over even when the line is switched off.
    LineStyle->SetColor(FColor);
    LineStyle->SetStyle(FStyle);
    LineStyle->SetUsed(FUsed);
    LineStyle->SetWidth(FWidth);
}

void TLineStyleBox::SetInfos(const TLineStyle* LineStyle)
{
    FColor = LineStyle->Color();
    FStyle = LineStyle->Style();
    FUsed = LineStyle->Used();
    FWidth = LineStyle->Width();
    // The field counts tenths of a millimetre and the spinner millimetres, so 25 is shown as 2.5.
    FUpDownFloat->SetPosition(FWidth / 10.0);
    UpdateControls();
    update();
}

// Leaves FUsed alone: a box that is switched off takes the new values but keeps showing entry 0.
void TLineStyleBox::SetInfos(uint32_t Color, float Width, TExtDashStyle Style)
{
    FColor = Color;
    FStyle = Style;
    FWidth = Width;
    FUpDownFloat->SetPosition(FWidth / 10.0);
    UpdateControls();
    update();
}

void TLineStyleBox::SetLineWidth(float Value)
{
    if (Value == FWidth)
        return;
    FUpDownFloat->SetPosition(Value / 10.0);
    FWidth = Value;
    UpdateControls();
    update();
}

void TLineStyleBox::SetLineColor(uint32_t Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    UpdateControls();
    update();
}

void TLineStyleBox::SetLineStyle(TExtDashStyle Value)
{
    if (Value == FStyle)
        return;
    // While the line is off, the style is just remembered; the list shows it once
    // SetLineUsed(true) is called.
    FStyle = Value;
    UpdateControls();
}

void TLineStyleBox::SetLineUsed(bool Value)
{
    if (Value == FUsed)
        return;
    FUsed = Value;
    UpdateControls();
}

void TLineStyleBox::UpdateControls()
{
    // Selected by value and not by index, since entry 0 shifts the styles by one: style 0 sits in
    // entry 1.
    if (FUsed)
        FComboBox->SelectByValue(static_cast<int32_t>(FStyle));
    else
        FComboBox->SetItemIndex(0);
    FUpDownFloat->SetEnabled(FUsed);
    FColorBtn->SetEnabled(FUsed);
    FComboBox->update();
}

void TLineStyleBox::Changed()
{
    // The fields are already updated by now, so a listener can fetch the new state with GetInfos.
    update();
    FComboBox->update();
    if (OnChanged)
        OnChanged(this);
}

void TLineStyleBox::UpDownChangeValue(TObject*)
{
    // Converted to float before comparing, so that a tiny difference in the double product does
    // not count as a change: 0.3 mm matches a stored 3.
    const auto width = static_cast<float>(FUpDownFloat->Position() * 10);
    if (width != FWidth) {
        FWidth = width;
        Changed();
    }
}

void TLineStyleBox::ComboBoxClick(TObject*)
{
    // Index 0 is the "off" entry, and -1, no selection, also counts as off. FStyle then keeps its
    // last value.
    FUsed = FComboBox->ItemIndex() > 0;
    FUpDownFloat->SetEnabled(FUsed);
    FColorBtn->SetEnabled(FUsed);
    if (FUsed) {
        const int32_t value = FComboBox->SelectedValue();
        if (value >= 0 && value < ExtDashStyleCount)
            FStyle = static_cast<TExtDashStyle>(value);
    }
    Changed();
}

void TLineStyleBox::ColorBtnClick(TObject*)
{
    if (!OnBtnClick)
        return;
    // The handler works on a plain colour and a separate alpha, so the ARGB value is split and
    // joined again afterwards: 0x80FF0000 gives alpha 128 and pure red. The result is taken over
    // when the handler sets changed.
    uint32_t color = ARGBToColor(FColor);
    uint8_t alpha = static_cast<uint8_t>(FColor >> 24);
    bool changed = false;
    OnBtnClick(this, color, alpha, changed);
    if (changed) {
        FColor = RGBToARGB(alpha, color);
        Changed();
    }
}

void TLineStyleBox::ComboBoxDrawItem(TObject*, int32_t Index, const TRect& Rect, TOwnerDrawState State,
                                     QPainter* Canvas)
{
    TMyGraphics g(Canvas, false, true);
    const TGPRectF rect{float(Rect.Left), float(Rect.Top), float(Rect.Right - Rect.Left),
                        float(Rect.Bottom - Rect.Top)};
    // The integer division comes before the conversion, so the line sits on a whole pixel: 0 and
    // 25 give 12.
    const float y = float((Rect.Top + Rect.Bottom) / 2);
    if (Index == 0) {
        g.FillRectangle(SharedWhiteBrush(), rect);
        g.DrawText(QStringLiteral("(Keine)"), Rect, 0xFF000000, ScaleToDpi(10));
        return;
    }
    // Must come before Data(Index), which needs an existing entry.
    if (Index < 0 || Index >= FComboBox->count())
        return;
    const auto dash = static_cast<TExtDashStyle>(FComboBox->Data(Index));
    // Rows of the open list show their dash style in fixed colours, not in FColor. The shared
    // brush and pen are set anew for each row, since the previous row may have left other values
    // in them.
    if (!State.testFlag(odComboBoxEdit)) {
        const bool selected = State.testFlag(odSelected);
        SharedBrush()->SetColor(selected ? ColorToARGB(clHighlight) : 0xFFFFFFFF);
        SetSharedExtPen(selected ? ColorToARGB(clHighlightText) : 0xFF000000, selected ? 2 : 3, dash);
        g.FillRectangle(SharedBrush(), rect);
        g.DrawLine(SharedExtPen(), float(Rect.Left + 2), y, float(Rect.Right - 2), y);
        return;
    }
    // The closed box: the line in its colour, on black when the colour is very light.
    g.FillRectangle(GrayValue(FColor) > 192 ? SharedBrush2() : SharedWhiteBrush(), rect);
    // The preview line has a fixed width of 3; the real width appears as text, so 25 reads "2.5
    // mm".
    SetSharedExtPen(FColor, 3, dash);
    g.DrawLine(SharedExtPen(), float(Rect.Left + 2), y, float(Rect.Right - 2), y);
    g.DrawText(Format(QStringLiteral("%.1f mm"), {double(FWidth) / 10}), Rect, 0xFF808080, ScaleToDpi(10));
}

void TLineStyleBox::resizeEvent(QResizeEvent* Event)
{
    TCustomKalPanel::resizeEvent(Event);
    const int32_t h = ScaleToDpi(25);
    // The box keeps its height of one row. Calling resize here leads to another resize event, and
    // the test ends that chain because the height then matches.
    if (height() != h)
        resize(width(), h);
    PlaceChildren();
}

void TLineStyleBox::PlaceChildren()
{
    // Also at creation: a box on a page not shown yet gets its resize event only when the page shows.
    FColorBtn->move(width() - ScaleToDpi(25), FColorBtn->y());
    // The list fills what lies between its left edge and the button: unscaled, a box 200 wide puts
    // the button at 175 and leaves 162 for a list starting at 13.
    FComboBox->resize(width() - ScaleToDpi(25) - FComboBox->x(), FComboBox->height());
}
