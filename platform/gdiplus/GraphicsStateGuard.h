// A scope guard for the graphics state: saved when made, restored when the scope ends, also when an
// exception passes.
#pragma once

#include "platform/gdiplus/Graphics.h"

class TGPStateGuard {
public:
    explicit TGPStateGuard(TGPGraphics* Graphics) : FGraphics(Graphics), FState(Graphics->Save()) {}
    ~TGPStateGuard() { FGraphics->Restore(FState); }
    TGPStateGuard(const TGPStateGuard&) = delete;
    TGPStateGuard& operator=(const TGPStateGuard&) = delete;

private:
    TGPGraphics* FGraphics;
    GraphicsState FState;
};
