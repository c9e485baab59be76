// The colour picking controls: the base TColorControl (one colour held as ARGB, as hue, saturation
// and value, and as red, green and blue, kept consistent), the colour wheel TColorCircle (a hue
// ring round a triangle whose corners are the pure hue, white and black) and the channel slider
// TColorSlider. Mouse only; OnColorChanged means the user picked a colour.
//
// The wheel's geometry (TColorWheelGeometry) needs no screen: where the triangle and the marker
// lie and which hue, saturation and value a point picks.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "ui/controls/panels/KalPanel.h"

#include <QImage>

#include <cstdint>
#include <functional>

class TColorControl;
using TOnColorChanged = std::function<void(TColorControl* Sender)>;

// Angles are counter-clockwise on the screen from the positive x axis, in degrees.
struct TColorWheelGeometry {
    TGPPointF Center;
    float InnerRadius = 0;

    // The ring of a paint box of Width x Height: the ellipse (10, 10, W - 20, H - 20) less the same
    // shrunk by 15; the centre and inner radius come from the shrunk ellipse.
    static TColorWheelGeometry ForSize(int32_t Width, int32_t Height);
    TGPPointF Turn(const TGPPointF& P, double Degrees) const;
    // The corners in the frame of hue 0: pure hue (right), white (lower left), black (upper left).
    TGPPointF HueCorner() const { return TGPPointF{Center.X + InnerRadius, Center.Y}; }
    TGPPointF WhiteCorner() const { return Turn(HueCorner(), -120); }
    TGPPointF BlackCorner() const { return Turn(HueCorner(), 120); }
    // The marker of a saturation and value in the frame of hue 0.
    TGPPointF MarkerPos(uint8_t Saturation, uint8_t Value) const;
    // Hue, rounded, of a point about the centre (-180..180).
    int32_t HueAt(float X, float Y) const;
    // Saturation and value of a point of the triangle turned to Hue.
    void TrianglePick(float X, float Y, int32_t Hue, uint8_t& Saturation, uint8_t& Value) const;
    bool InRing(float X, float Y) const;
    bool InTriangle(float X, float Y, int32_t Hue) const;
};

class TColorControl : public TKalPanel {
public:
    explicit TColorControl(QWidget* AOwner = nullptr);

    ARGB GPColor() const { return FGPColor; }
    void ApplyGPColor(ARGB Value);
    void SetGPColor(ARGB Value) { ApplyGPColor(Value); }
    int32_t Hue() const { return FHue; }
    // Negative values get 360 added, others are taken modulo 360.
    void ApplyHue(int32_t Value);
    void SetHue(int32_t Value) { ApplyHue(Value); }
    uint8_t Saturation() const { return FSaturation; }
    void ApplySaturation(int32_t Value);
    void SetSaturation(int32_t Value) { ApplySaturation(Value); }
    int32_t Value() const { return FValue; }
    // Limited to MaxValue; the colour takes at most 100.
    void ApplyBrightness(int32_t Value);
    void SetValue(int32_t Value) { ApplyBrightness(Value); }
    uint8_t Red() const { return FRed; }
    void ApplyRed(uint8_t Value);
    uint8_t Green() const { return FGreen; }
    void ApplyGreen(uint8_t Value);
    uint8_t Blue() const { return FBlue; }
    void ApplyBlue(uint8_t Value);

    // The drawing surface; mouse positions are in its coordinates.
    QWidget* PaintBox() const { return FPaintBox; }
    // The whole picture as the paint box shows it (built when missing).
    const QImage& Buffer();

    TOnColorChanged OnColorChanged;

protected:
    friend class TColorPaintBox;
    virtual void BuildBuffer() = 0;
    virtual int32_t MaxValue() const { return 100; }
    virtual void ColorChanged() = 0;
    virtual void PaintBoxMouseDown(Qt::MouseButton Button, int32_t X, int32_t Y) = 0;
    virtual void PaintBoxMouseMove(int32_t X, int32_t Y) = 0;
    virtual void PaintBoxMouseUp(Qt::MouseButton Button, int32_t X, int32_t Y) = 0;
    virtual void PaintBoxResized() { FBuffer = QImage(); }
    void DoColorChanged();
    void Paint(QPainter& Canvas) override;
    void resizeEvent(QResizeEvent* Event) override;
    // Recomputes GPColor and the channels from hue, saturation and value.
    void ColorFromHSV();
    // Stores both components, recomputes the colour and runs ColorChanged once.
    void ApplySaturationAndValue(uint8_t Saturation, uint8_t Value);
    QImage FBuffer;

private:
    void ChannelsFromColor();
    QWidget* FPaintBox;
    ARGB FGPColor = 0xFFFF0000;
    int32_t FHue = 0;
    uint8_t FSaturation = 100;
    int32_t FValue = 100;
    uint8_t FRed = 255;
    uint8_t FGreen = 0;
    uint8_t FBlue = 0;
};

class TColorCircle : public TColorControl {
public:
    explicit TColorCircle(QWidget* AOwner = nullptr);

    TColorWheelGeometry Geometry() const { return FGeometry; }
    // The marker in the frame of hue 0.
    TGPPointF TrianglePos() const { return FTrianglePos; }

protected:
    void BuildBuffer() override;
    void ColorChanged() override;
    void PaintBoxMouseDown(Qt::MouseButton Button, int32_t X, int32_t Y) override;
    void PaintBoxMouseMove(int32_t X, int32_t Y) override;
    void PaintBoxMouseUp(Qt::MouseButton Button, int32_t X, int32_t Y) override;
    void PaintBoxResized() override;

private:
    void BuildCircle();
    void ComputeMarker() { FTrianglePos = FGeometry.MarkerPos(Saturation(), uint8_t(qMin(Value(), 100))); }
    void TrianglePick(int32_t X, int32_t Y);
    QImage FBmpCircle;
    TColorWheelGeometry FGeometry;
    TGPPointF FTrianglePos;
    bool FMouseInCircle = false;
    bool FMouseInTriangle = false;
};

enum TColorSliderType : uint8_t { cstHue, cstSaturation, cstValue, cstRed, cstGreen, cstBlue, cstBrightness };

class TColorSlider : public TColorControl {
public:
    explicit TColorSlider(QWidget* AOwner = nullptr);

    TColorSliderType SliderType() const { return FSliderType; }
    void SetSliderType(TColorSliderType Value);
    // The band's rectangle when it was drawn (the paint box's client rectangle).
    QRect ColorsRect() const { return FColorsRect; }
    // The x of the marker of the current component.
    int32_t MarkerX() const;

protected:
    void BuildBuffer() override;
    int32_t MaxValue() const override { return FSliderType == cstBrightness ? 200 : 100; }
    void ColorChanged() override;
    void PaintBoxMouseDown(Qt::MouseButton Button, int32_t X, int32_t Y) override;
    void PaintBoxMouseMove(int32_t X, int32_t Y) override;
    void PaintBoxMouseUp(Qt::MouseButton Button, int32_t X, int32_t Y) override;
    void PaintBoxResized() override;

private:
    void BuildColors();
    void SliderPick(int32_t X);
    TColorSliderType FSliderType = cstHue;
    QImage FBmpColors;
    QRect FColorsRect;
    bool FMouseInRect = false;
};
