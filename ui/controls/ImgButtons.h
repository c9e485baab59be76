// Buttons with a glyph: the speed button of the pickers (colour button) and the push button with
// an optional glyph, plus the event through which a picker's colour button asks for a colour.
#pragma once

#include "platform/vcl/Controls.h"

#include <QPushButton>
#include <QToolButton>

#include <cstdint>
#include <functional>

// Sender, current colour (platform colour) and alpha in; the handler returns the new ones with
// Changed set, or leaves Changed false.
using THCBBtnClick = std::function<void(TObject* Sender, uint32_t& Color, uint8_t& Alpha, bool& Changed)>;

enum TDefaultGlyphSize : uint8_t { dgs16, dgs22, dgs32 };

class TImgSpeedBtn : public TWinControlBase<QToolButton> {
public:
    explicit TImgSpeedBtn(QWidget* AOwner = nullptr);

    int32_t EnabledIndex() const { return FEnabledIndex; }
    void SetEnabledIndex(int32_t Value) { ApplyEnabledIndex(Value); }
    void ApplyEnabledIndex(int32_t Value);
    int32_t DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int32_t Value);
    bool DefaultImages() const { return FDefaultImages; }
    void SetDefaultImages(bool Value) { ApplyDefaultImages(Value); }
    void ApplyDefaultImages(bool Value);
    TDefaultGlyphSize GlyphSize() const { return FGlyphSize; }

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int32_t FEnabledIndex = -1;
    int32_t FDisabledIndex = -1;
    bool FDefaultImages = false;
    TDefaultGlyphSize FGlyphSize = dgs22;
};

class TImgButton : public TWinControlBase<QPushButton> {
public:
    explicit TImgButton(QWidget* AOwner = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    int32_t Spacing() const { return FSpacing; }
    int32_t Margin() const { return FMargin; }
    int32_t EnabledIndex() const { return FEnabledIndex; }
    int32_t DisabledIndex() const { return FDisabledIndex; }

    TNotifyEvent OnClick;

private:
    int32_t FSpacing = 4;
    int32_t FMargin = -1;
    int32_t FEnabledIndex = -1;
    int32_t FDisabledIndex = -1;
};
