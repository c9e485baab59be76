// A simple stroke as fills and shape frames store it: drawn or not, colour, width in tenths of a
// millimetre and one of the extended dash styles.
#pragma once

#include "drawing/gdiplus/GPExtPen.h"
#include "platform/rtl/Object.h"

#include <cstdint>

class TGPGraphicsPath;
class TMyGraphics;
class TReader;
class TWriter;

class TLineStyle : public TObject {
public:
    TLineStyle(uint32_t Color, float Width, TExtDashStyle Style, bool Used);
    explicit TLineStyle(TReader* Reader);
    explicit TLineStyle(const TLineStyle* Source);
    TLineStyle(const TLineStyle&) = delete;
    TLineStyle& operator=(const TLineStyle&) = delete;

    void Assign(const TLineStyle* Source);
    // A new pen (the caller frees it); Used is not looked at.
    TGPExtPen* CreatePen() const;
    void SetPen(TGPExtPen* Pen) const;
    void Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const;
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    bool Used() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }
    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t Value) { FColor = Value; }
    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    TExtDashStyle Style() const { return FStyle; }
    void SetStyle(TExtDashStyle Value) { FStyle = Value; }

private:
    bool FUsed = false;
    uint32_t FColor = 0xFF000000;
    float FWidth = 1;
    TExtDashStyle FStyle = edsSolid;
};
