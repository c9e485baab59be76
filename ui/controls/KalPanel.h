// The panel beneath the picker controls: a plain widget with the panel's bevel settings and a
// border colour; the pickers set their own size and switch the outer bevel off.
#pragma once

#include "platform/vcl/Controls.h"

#include <QWidget>

#include <cstdint>

enum TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomKalPanel : public TWinControlBase<QWidget> {
public:
    explicit TCustomKalPanel(QWidget* AOwner = nullptr);

    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    uint32_t BorderColor() const { return FBorderColor; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TPanelBevel FBevelOuter = bvRaised;
    TPanelBevel FBevelInner = bvNone;
    uint32_t FBorderColor = 0xFF00000F; // clBtnFace
    QString FCaption;
};

class TKalPanel : public TCustomKalPanel {
public:
    using TCustomKalPanel::TCustomKalPanel;
};
