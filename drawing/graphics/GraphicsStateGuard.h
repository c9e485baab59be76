// Saves the drawing state of a graphics object and restores it when leaving the scope, also when
// painting raises.
#pragma once

#include "platform/gdiplus/Graphics.h"

class TGraphicsStateGuard {
public:
    explicit TGraphicsStateGuard(TGPGraphics* Graphics) : FGraphics(Graphics), FState(Graphics->Save()) {}
    ~TGraphicsStateGuard() { FGraphics->Restore(FState); }
    TGraphicsStateGuard(const TGraphicsStateGuard&) = delete;
    TGraphicsStateGuard& operator=(const TGraphicsStateGuard&) = delete;

private:
    TGPGraphics* FGraphics;
    GraphicsState FState;
};
