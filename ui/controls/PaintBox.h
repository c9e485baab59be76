// The paint box of the forms: a plain control whose owner paints it (OnPaint) and hears its mouse
// (the control base's OnMouseDown, OnMouseMove, OnMouseUp, OnClick and OnDblClick).
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/SwitchedOff.h"

#include <QPainter>

#include <functional>

class TPaintBox : public TCustomControlBase {
public:
    explicit TPaintBox(QWidget* AOwner = nullptr) : TCustomControlBase(AOwner) { DimWhenSwitchedOff(this); }

    // Painter on the box, and its client rectangle.
    std::function<void(QPainter& Canvas, const QRect& Rect)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!OnPaint)
            return;
        QPainter painter(this);
        Guarded([&] { OnPaint(painter, rect()); });
    }
};
