// The scroll bars of the formatted-text editor: the editor is a plain control that shows a bitmap
// at its scroll offsets, so it keeps the positions, ranges and steps itself and drives a platform
// scroll bar per direction. Positions and ranges are bitmap pixels.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/vcl/Colors.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/grid/InputStuff.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMyFormTextEdit;
class TMFTEBarWidget;

enum class TScrollBarStyle : uint8_t { ssRegular, ssFlat, ssHotTrack };

class TMFTEScrollBar : public TObject {
public:
    TMFTEScrollBar(TMyFormTextEdit* AControl, TScrollBarKind Kind);
    ~TMFTEScrollBar() override;
    TMFTEScrollBar(const TMFTEScrollBar&) = delete;
    TMFTEScrollBar& operator=(const TMFTEScrollBar&) = delete;

    void Assign(const TMFTEScrollBar* Source);

    TScrollBarKind Kind() const { return FKind; }
    int32_t Increment() const { return FIncrement; }
    void SetIncrement(int32_t Value) { FIncrement = std::max(Value, 1); }
    int32_t PageIncrement() const { return FPageIncrement; }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t Value);
    int32_t Range() const { return FRange; }
    // A range given from outside: the editor no longer sets it from its bitmap.
    void SetRange(int32_t Value);
    void SetRangeAuto(int32_t Value);
    // The scroll limit: range minus the visible extent, at least 0.
    int32_t CalcRange() const { return FCalcRange; }
    int32_t Margin() const { return FMargin; }
    void SetMargin(int32_t Value) { FMargin = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    int32_t Delay() const { return FDelay; }
    void SetDelay(int32_t Value) { FDelay = std::max(Value, 0); }
    int32_t ButtonSize() const { return FButtonSize; }
    void SetButtonSize(int32_t Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    int32_t Size() const { return FSize; }
    void SetSize(int32_t Value);
    TScrollBarStyle Style() const { return FStyle; }
    void SetStyle(TScrollBarStyle Value);
    int32_t ThumbSize() const { return FThumbSize; }
    void SetThumbSize(int32_t Value);
    bool Scaled() const { return FScaled; }
    // The position while the bar shows, else 0.
    int32_t ScrollPos() const { return FVisible ? FPosition : 0; }
    bool IsScrollBarVisible() const;

    // The client extent in the bar's direction, adjusted by the other bar's thickness (Own: not at
    // all; Assumed: the other bar is taken as shown).
    int32_t ControlSize(bool Own, bool Assumed) const;
    bool NeedsScrollBarVisible() const;
    void Update(bool Own, bool Assumed);
    // A scroll request of the bar; ThumbPos for the thumb codes.
    void ScrollMessage(TScrollCode Code, int32_t ThumbPos);
    // The steps a smooth move of Distance makes in Div parts: Div steps of Distance div Div and a
    // last one of the remainder.
    static std::vector<int32_t> SmoothSteps(int32_t Distance, int32_t Div);

    QScrollBar* Widget() const;
    // The thickness the bar takes from the client area (0 while hidden).
    int32_t Thickness() const;

private:
    friend class TMFTEBarWidget;
    void Changed();
    void SmoothMove(int32_t Distance, int32_t Div);

    TMyFormTextEdit* FControl;
    int32_t FIncrement = 8;
    int32_t FPageIncrement = 80;
    int32_t FPosition = 0;
    int32_t FRange = 0;
    int32_t FCalcRange = 0;
    TScrollBarKind FKind;
    int32_t FMargin = 0;
    bool FVisible = true;
    bool FTracking = false;
    bool FScaled = false;
    bool FSmooth = false;
    int32_t FDelay = 10;
    int32_t FButtonSize = 0;
    TColor FColor;
    bool FParentColor = true;
    int32_t FSize = 0;
    TScrollBarStyle FStyle = TScrollBarStyle::ssRegular;
    int32_t FThumbSize = 0;
    int32_t FPageDiv = 12;
    int32_t FLineDiv = 4;
    bool FUpdateNeeded = true;
    bool FSyncing = false;
    std::unique_ptr<TMFTEBarWidget> FWidget;
};
