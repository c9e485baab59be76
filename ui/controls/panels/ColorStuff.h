// The colour field TKalColorBox (a colour with its opacity and a drop button that asks the owner
// for a new colour), the two-colour gradient chooser TColorBlend, and the colour-model routines
// ColorToHSV and HSVToARGB.
#pragma once

#include "foundation/styles/BlendInfo.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"

#include <cstdint>

class TDataComboBox;
class TReader;
class TWriter;

// Hue in degrees (0..360), Saturation and Value in per cent; opaque result, channels rounded
// halves to even.
ARGB HSVToARGB(int32_t Hue, uint8_t Saturation, uint8_t Value);
// Hue 0..359 degrees, Saturation and Value 0..100 of the red, green and blue of Color (alpha ignored).
void ColorToHSV(ARGB Color, int32_t& Hue, uint8_t& Saturation, uint8_t& Value);

// The colour the dialog returns for "transparent".
inline constexpr TColor clTransparentColor = 0x10FFFFFF;

class TKalColorBox : public TCustomKalPanel {
public:
    explicit TKalColorBox(QWidget* AOwner = nullptr);

    TColor InnerColor() const { return FInnerColor; }
    void ApplyInnerColor(TColor Value);
    void SetInnerColor(TColor Value) { ApplyInnerColor(Value); }
    uint8_t InnerAlpha() const { return FInnerAlpha; }
    void ApplyInnerAlpha(uint8_t Value);
    void SetInnerAlpha(uint8_t Value) { ApplyInnerAlpha(Value); }
    // 30-pixel (true) or 25-pixel box.
    bool NewStyle() const { return FNewStyle; }
    void ApplyNewStyle(bool Value);
    void SetNewStyle(bool Value) { ApplyNewStyle(Value); }
    // ARGB of InnerAlpha and InnerColor; 0 for no colour. Setting it fires nothing.
    ARGB GetGPColor() const;
    void SetGPColor(ARGB Value);
    void SetEnabled(bool Value) override;
    TImgSpeedBtn* Button() const { return FButton; }
    // What a click on the button does: asks OnBtnClick and takes its answer when Changed.
    void BtnClick();
    // The text the colour area shows ("Transparent", "50%" or none).
    QString ShownText() const;
    // Room for the button and, beside it, a colour area that holds "Transparent"; at least the
    // button and a colour area as wide as the button.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TKCBBtnClick OnBtnClick;
    TNotifyEvent OnChanged;

protected:
    void Paint(QPainter& Canvas) override;
    bool CascadeSkips(const QWidget* Child) const override { return Child == FButton; }
    void resizeEvent(QResizeEvent* Event) override;

private:
    TImgSpeedBtn* FButton;
    TColor FInnerColor = clWhite;
    uint8_t FInnerAlpha = 255;
    bool FNewStyle = true;
};

class TColorBlend : public TCustomKalPanel {
public:
    explicit TColorBlend(QWidget* AOwner = nullptr);

    TColor Color1() const { return FColor1; }
    void SetColor1(TColor Value);
    TColor Color2() const { return FColor2; }
    void SetColor2(TColor Value);
    uint8_t Alpha1() const { return FAlpha1; }
    void SetAlpha1(uint8_t Value);
    uint8_t Alpha2() const { return FAlpha2; }
    void SetAlpha2(uint8_t Value);
    TBlendFillType BlendFill() const { return FBlendFill; }
    void SetBlendFill(TBlendFillType Value);
    int32_t BtnWidths() const { return FBtnWidths; }
    void SetBtnWidths(int32_t Value);
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool Value);
    void SetEnabled(bool Value) override;

    void GetBlendInfo(TBlendInfo* BlendInfo) const;
    void SetBlendInfo(const TBlendInfo* BlendInfo);
    void GetColorInfo(TColorInfo& ColorInfo) const;
    void SetColorInfo(const TColorInfo& ColorInfo);
    // The state as a value stream: kind, colour 1, colour 2, alpha 1, alpha 2, enabled.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    TKalColorBox* ColorBox1() const { return FColorBox1; }
    TKalColorBox* ColorBox2() const { return FColorBox2; }
    TDataComboBox* ComboBox() const { return FComboBox; }

    TKCBBtnClick OnColorBox1Click;
    TKCBBtnClick OnColorBox2Click;

protected:
    bool CascadeSkips(const QWidget* Child) const override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Changed();
    void Arrange();
    void BoxClick(int32_t Box, uint32_t& Color, uint8_t& Alpha, bool& Changed);
    void DrawKind(QPainter* Canvas, int32_t Index, const TRect& Rect, bool Focused);
    TKalColorBox* FColorBox1;
    TKalColorBox* FColorBox2;
    TDataComboBox* FComboBox;
    bool FDoNotify = false;
    int32_t FBtnWidths = 75;
    TBlendFillType FBlendFill = bfColor1;
    TColor FColor1 = clAqua;
    uint8_t FAlpha1 = 255;
    TColor FColor2 = clBlue;
    uint8_t FAlpha2 = 255;
    bool FNewStyle = true;
};
